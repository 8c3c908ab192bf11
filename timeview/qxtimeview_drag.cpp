// Dragging: working-hours lines and item edges with the view's own mouse
// handling, whole items through the platform's drag manager (also from one
// view to another), with the hints the handlers give.
#include "qxtimeview.h"

#include <algorithm>
#include <cmath>

namespace {

TDateTime TimeOfDay(TDateTime T) { return T - std::floor(T); }

std::vector<TQXTimeViewItemDragObject*>& AliveDragObjects() {
    static std::vector<TQXTimeViewItemDragObject*> alive;
    return alive;
}

}  // namespace

// ---------------------------------------------------------------- the drag object

TQXTimeViewItemDragObject::TQXTimeViewItemDragObject(TQXTimeViewItem* AItem) : FItem(AItem) {
    AliveDragObjects().push_back(this);
}

TQXTimeViewItemDragObject::~TQXTimeViewItemDragObject() {
    auto& alive = AliveDragObjects();
    alive.erase(std::find(alive.begin(), alive.end(), this));
}

void TQXTimeViewItemDragObject::ItemGone(TQXTimeViewItem* Item) {
    for (TQXTimeViewItemDragObject* o : AliveDragObjects()) {
        if (o->FItem != Item) continue;
        o->FItem = nullptr;
        if (o == CurrentDragObject())
            if (auto* source = dynamic_cast<TWinControl*>(DragSourceControl()); source && source->HandleAllocated())
                PostMessage(source, WM_QXTVCANCELDRAG, 0, 0);
    }
}

// ---------------------------------------------------------------- settings

void TQXTimeView::SetItemDragResolution(int Value) { FItemDragResolution = std::clamp(Value, 1, 60); }

void TQXTimeView::SetItemsSnap(int Value) { FItemsSnap = Value <= 0 ? 1 : Value; }

void TQXTimeView::SetMinItemLength(int Value) { FMinItemLength = std::max(Value, 5); }

// ---------------------------------------------------------------- what a drag leaves behind

void TQXTimeView::ForgetDraggedItem(TQXTimeViewItem* Item) {
    // An edge drag whose item goes ends without more events.
    if (FEdgeItem == Item) EndEdgeDrag(false);
    if (FDragCopy == Item) FDragCopy = nullptr;
}

void TQXTimeView::ForgetDraggedDay(TQXTimeviewDay* Day) {
    // Days rebuilt under a working-hours drag end it without an end event.
    if (FDragDay == Day) EndWorkDrag(false);
}

bool TQXTimeView::HandleOperation(int X, int Y) {
    if (FDraggingBeginWork) HandleDraggingBeginWork(X, Y);
    else if (FDraggingEndWork) HandleDraggingEndWork(X, Y);
    else if (FDraggingItemStart) HandleDraggingItemStart(X, Y);
    else if (FDraggingItemEnd) HandleDraggingItemEnd(X, Y);
    else if (FDraggingItemBody && FHotItem && FHotItem->Dragging) HandleDraggingItemBody(X, Y);
    else return false;
    return true;
}

void TQXTimeView::EndEdgeAndWorkDrags() {
    if (FDraggingBeginWork || FDraggingEndWork) EndWorkDrag(true);
    if (FDraggingItemStart || FDraggingItemEnd) EndEdgeDrag(true);
}

// ---------------------------------------------------------------- working hours

void TQXTimeView::BeginWorkDrag(bool EndLine) {
    if (!FOverDay) return;
    (EndLine ? FDraggingEndWork : FDraggingBeginWork) = true;
    FDragDay = FOverDay;
    const TQXTVDayDragEvent& event = EndLine ? FOnDragEndWork : FOnDragBeginWork;
    if (event) event(this, FDragDay, dmStartDrag);
}

void TQXTimeView::EndWorkDrag(bool Events) {
    const bool endLine = FDraggingEndWork;
    TQXTimeviewDay* day = FDragDay;
    HideHintWindow();
    KillAutoScrolling();
    FDraggingBeginWork = FDraggingEndWork = false;
    FDragDay = nullptr;
    if (!Events || !day) return;
    const TQXTVDayDragEvent& event = endLine ? FOnDragEndWork : FOnDragBeginWork;
    if (event) event(this, day, dmEndDrag);
}

void TQXTimeView::HandleDraggingBeginWork(int X, int Y) { DragWorkLine(false, X, Y); }

void TQXTimeView::HandleDraggingEndWork(int X, int Y) { DragWorkLine(true, X, Y); }

void TQXTimeView::DragWorkLine(bool EndLine, int X, int Y) {
    if (!FDragDay) return;
    HandleAutoScrolling(X, Y);
    if (!FDragDay) return;
    Y = std::clamp(Y, FCaptionHeight, std::max(FCaptionHeight, GetClientHeight() - 1));
    TWatch watch(this, nullptr, FDragDay);
    const TDateTime t0 = PosToTime(Y, FItemDragResolution, true), least = FMinWorkingHours / 1440.0;
    TDateTime t = t0;
    // The limits stay within the day: when the shortest span leaves no room
    // the line stays where it is.
    if (!EndLine) {
        if (FDragDay->GetEndWork() - t < least) t = FDragDay->GetEndWork() - least;
        if (t >= 0) FDragDay->SetBeginWork(t);
    } else {
        if (t - FDragDay->GetBeginWork() < least) t = FDragDay->GetBeginWork() + least;
        if (t <= 1) FDragDay->SetEndWork(t);
    }
    if (!watch.Day) return;
    const TQXTVWorkingHoursDragHintEvent& hint = EndLine ? FOnEndWorkDragHint : FOnBeginWorkDragHint;
    if (FHintsOptions.Contains(EndLine ? hoEndWorkDrag : hoBeginWorkDrag) && hint) {
        std::string text;
        int width = 100;
        hint(this, watch.Day->GetBeginWork(), watch.Day->GetEndWork(), watch.Day, text, width);
        if (!watch.Day) return;
        ActivateHint(X, Y, width, text);
    }
    const TQXTVDayDragEvent& event = EndLine ? FOnDragEndWork : FOnDragBeginWork;
    if (event) event(this, watch.Day, dmDragging);
}

// ---------------------------------------------------------------- item edges

void TQXTimeView::BeginEdgeDrag(bool EndEdge) {
    if (!FSelectedItem || !FOverDay) return;
    FEdgeItem = FSelectedItem;
    FEdgeDate = FOverDay->GetDate();
    (EndEdge ? FDraggingItemEnd : FDraggingItemStart) = true;
    const TQXTVItemDragEvent& event = EndEdge ? FOnDragItemEnd : FOnDragItemStart;
    if (event) event(this, FEdgeItem, dmStartDrag);
}

void TQXTimeView::EndEdgeDrag(bool Events) {
    const bool endEdge = FDraggingItemEnd;
    TQXTimeViewItem* item = FEdgeItem;
    HideHintWindow();
    KillAutoScrolling();
    FDraggingItemStart = FDraggingItemEnd = false;
    FEdgeItem = nullptr;
    if (!Events || !item) return;
    const TQXTVItemDragEvent& event = endEdge ? FOnDragItemEnd : FOnDragItemStart;
    if (event) event(this, item, dmEndDrag);
}

void TQXTimeView::HandleDraggingItemStart(int X, int Y) { DragEdge(false, X, Y); }

void TQXTimeView::HandleDraggingItemEnd(int X, int Y) { DragEdge(true, X, Y); }

void TQXTimeView::DragEdge(bool EndEdge, int X, int Y) {
    if (!FEdgeItem) return;
    TWatch watch(this, FEdgeItem, FOverDay);
    HandleAutoScrolling(X, Y);
    Y = std::clamp(Y, FCaptionHeight, std::max(FCaptionHeight, GetClientHeight() - 1));
    TQXTimeViewItem* item = watch.Item;
    TQXTimeviewDay* over = watch.Day ? watch.Day : GetOverDay(X, Y);
    if (!item || !over) return;
    // Without the other-day option both edges keep the date of the day the
    // drag began on: the end's own date would throw an item ending at 24:00
    // into the next day.
    const bool otherDay = FDragOptions.Contains(EndEdge ? doItemEndToOtherDay : doItemStartToOtherDay);
    const TDateTime date = otherDay ? over->GetDate() : FEdgeDate;
    TDateTime t;
    if (Y < GetGridTop()) {
        KillAutoScrolling();
        item->SetAllDay(true);
        // The end takes the day after, so the item covers the day under the pointer.
        t = EndEdge ? date + 1 : date;
    } else {
        item->SetAllDay(false);
        if (!watch.Item) return;
        t = PosToTime(Y, FItemDragResolution, true) + date;
        const TDateTime s = FItemsSnap / 1440.0;
        if (FOptions.Contains(tvoSnapItemToItem)) {
            // Timed items only; a later match overrides an earlier one.
            for (TQXTimeViewItem* q : over->Items()) {
                if (q == item || q->GetAllDay()) continue;
                TDateTime edge = EndEdge ? q->GetStartTime() : q->GetEndTime();
                if (std::fabs(edge - t) <= s) t = edge;
            }
        }
        if (FOptions.Contains(tvoSnapItemToWorkingHours) && over->GetShowWorkingHours()) {
            TDateTime work = (EndEdge ? over->GetEndWork() : over->GetBeginWork()) + over->GetDate();
            if (std::fabs(work - t) <= s) t = work;
        }
    }
    const TDateTime least = FMinItemLength / 1440.0;
    if (!EndEdge) {
        if (item->GetEndTime() - t < least) t = item->GetEndTime() - least;
        item->SetStartTime(t);
    } else {
        if (t - item->GetStartTime() < least) t = item->GetStartTime() + least;
        item->SetEndTime(t);
    }
    if (!watch.Item) return;
    const TQXTVItemDragHintEvent& hint = EndEdge ? FOnItemEndDragHint : FOnItemStartDragHint;
    if (FHintsOptions.Contains(EndEdge ? hoItemEndDrag : hoItemStartDrag) && hint) {
        std::string text;
        int width = 100;
        hint(this, item, item->GetStartTime(), item->GetEndTime(), text, width);
        if (!watch.Item) return;
        ActivateHint(X, Y, width, text);
    }
    const TQXTVItemDragEvent& event = EndEdge ? FOnDragItemEnd : FOnDragItemStart;
    if (event) event(this, item, dmDragging);
}

// ---------------------------------------------------------------- whole items

void TQXTimeView::BeginItemDrag() {
    FDraggingItemBody = true;
    FEditPending = false;
    KillEditTimer();
    // The item keeps the offset at which it was grabbed, not the one where
    // the pointer crossed the drag threshold a few pixels on.
    TQXTimeviewDay* day = GetOverDay(FMouseDownPos.X, FMouseDownPos.Y);
    if (FHotItem && day) {
        FItemDragDate = std::floor(FHotItem->GetStartTime());
        FDragTimeOffset = FHotItem->GetStartTime() - PosToTime(FMouseDownPos.Y, FItemDragResolution, true) -
                          (FDragOptions.Contains(doItemToOtherDay) ? day->GetDate() : FItemDragDate);
        FFirstDragOver = false;
    }
    BeginDrag(true);
}

void TQXTimeView::DoStartDrag(TDragObject*& DragObject) {
    if (!FDraggingItemBody || !FHotItem) {
        TCustomControl::DoStartDrag(DragObject);
        return;
    }
    auto* object = new TQXTimeViewItemDragObject(FHotItem);
    FDragStartTime = FHotItem->GetStartTime();
    DragObject = object;
    TCustomControl::DoStartDrag(DragObject);
    // A handler that hands its own object drags that one instead.
    if (DragObject != object) FreeObject(object);
    else FItemDragObject = object;
}

void TQXTimeView::EndItemDrag() {
    HideHintWindow();
    KillAutoScrolling();
    FDraggingItemBody = false;
    FEditPending = false;
    KillEditTimer();
    FFirstDragOver = true;
}

void TQXTimeView::EnterItemDrag(TQXTimeViewItem* Carried, bool Own, int X, int Y) {
    TQXTimeviewDay* day = GetOverDay(X, Y);
    if (!day) return;
    if (Own) {
        if (FFirstDragOver) {
            FItemDragDate = std::floor(Carried->GetStartTime());
            FDragTimeOffset = Carried->GetStartTime() - PosToTime(Y, FItemDragResolution, true) -
                              (FDragOptions.Contains(doItemToOtherDay) ? day->GetDate() : FItemDragDate);
            FFirstDragOver = false;
        }
        FHotItem = Carried;
        Carried->Dragging = true;
    } else {
        FDraggingItemBody = true;
        KillEditTimer();
        FEditPending = false;
        const TDateTime b = TimeOfDay(Carried->GetStartTime()) + day->GetDate();
        TWatch watch(this, AddDragCopy(Carried, b), nullptr);
        if (!watch.Item) return;  // a handler of the addition deleted it
        FDragCopy = watch.Item;
        FHotItem = watch.Item;
        SetSelectedItem(watch.Item);
        FDragTimeOffset = 0;
        FItemDragDate = day->GetDate();
        watch.Item->Dragging = true;
    }
    // Dragging frees the item's column: lay out, not only repaint.
    CalcDisplay();
    Invalidate();
}

void TQXTimeView::LeaveItemDrag(TQXTimeViewItemDragObject* Object, bool Own) {
    TPoint p;
    GetCursorPos(p);
    p = ScreenToClient(p);
    KillAutoScrolling();
    HideHintWindow();
    // A drop follows only when the pointer was let go here and the drop was
    // taken: a move out of the view, Escape or a refusal puts things back.
    const bool dropFollows = PtInRect(GetClientRect(), p) && Object->GetDropped() && Object->GetItem();
    if (Own) {
        TQXTimeViewItem* item = Object->GetItem();
        if (item && item->Dragging) {
            item->Dragging = false;
            if (!dropFollows) item->MoveTo(FDragStartTime);
            CalcDisplay();
            Invalidate();
        }
    } else {
        if (TQXTimeViewItem* copy = FDragCopy) {
            if (dropFollows) {
                copy->Dragging = false;
                CalcDisplay();
                Invalidate();
            } else {
                FDragCopy = nullptr;
                copy->Delete();
            }
        }
        if (!dropFollows) FDraggingItemBody = false;
    }
    FFirstDragOver = true;
}

void TQXTimeView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    // Every source is welcome unless the application's handler says no.
    if (GetOnDragOver()) TCustomControl::DragOver(Source, X, Y, State, Accept);
    else Accept = true;
    auto* object = dynamic_cast<TQXTimeViewItemDragObject*>(Source);
    if (!object) return;
    // A drag began here when its item is one of this view's own.
    TQXTimeViewItem* carried = object->GetItem();
    const bool own = carried ? Owns(carried) : !FDragCopy;
    if (State == dsDragLeave) {
        LeaveItemDrag(object, own);
        return;
    }
    if (!carried) return;  // its item went away: only OnDragOver hears of it
    if (!own && FReadOnly) {
        Accept = false;
        return;
    }
    // Until the item is in place here (an enter over no day, a copy deleted
    // by a handler) a move enters again rather than moving an item the
    // pointer merely passed.
    TQXTimeViewItem* placed = own ? carried : FDragCopy;
    if (!placed || !placed->Dragging || FHotItem != placed) EnterItemDrag(carried, own, X, Y);
    else if (State == dsDragMove) HandleDraggingItemBody(X, Y);
}

TQXTimeViewItem* TQXTimeView::AddDragCopy(TQXTimeViewItem* Source, TDateTime Start) {
    // Only the caption, the times and the all-day flag come along.
    return FItems->Add(Source->GetCaption(), Start, Start + Source->GetEndTime() - Source->GetStartTime(),
                       Source->GetAllDay());
}

void TQXTimeView::HandleDraggingItemBody(int X, int Y) {
    if (!FHotItem) return;
    TWatch watch(this, FHotItem, nullptr);
    TQXTimeViewItem* item = FHotItem;
    if (!item->GetAllDay()) HandleAutoScrolling(X, Y);
    if (!watch.Item) return;
    TDateTime t = PosToTime(Y, FItemDragResolution, true) + FDragTimeOffset;
    if (FDragOptions.Contains(doItemToOtherDay)) {
        if (TQXTimeviewDay* day = GetOverDay(X, Y)) t += day->GetDate();
    } else {
        // The item keeps the date it had when its drag began here and stays
        // inside it, ending by 24:00; one longer than a day starts at 0:00.
        t = std::clamp(t, 0.0, std::max(0.0, 1 - item->GetDuration())) + FItemDragDate;
    }
    const int g = GetGridTop();
    if (Y > g && item->GetAllDay()) {
        bool canDrag = true;
        if (FOnDragItemFromAllDay) FOnDragItemFromAllDay(this, item, canDrag);
        if (!watch.Item) return;
        if (canDrag) item->SetAllDay(false);
    } else if (Y <= g && !item->GetAllDay()) {
        bool canDrag = true;
        if (FOnDragItemToAllDay) FOnDragItemToAllDay(this, item, canDrag);
        if (!watch.Item) return;
        if (canDrag) {
            item->SetAllDay(true);
            KillAutoScrolling();
        }
    }
    if (!watch.Item) return;
    item->MoveTo(t);
    if (!watch.Item) return;
    if (FHintsOptions.Contains(hoItemDrag) && FOnItemDragHint) {
        std::string text;
        int width = 100;
        FOnItemDragHint(this, item, item->GetStartTime(), item->GetEndTime(), text, width);
        if (!watch.Item) return;
        ActivateHint(X, Y + 16, width, text);
    }
    if (FOnDragItem) FOnDragItem(this, item, dmDragging);
}

void TQXTimeView::DragDrop(TObject* Source, int X, int Y) {
    TCustomControl::DragDrop(Source, X, Y);
    auto* object = dynamic_cast<TQXTimeViewItemDragObject*>(Source);
    if (!object || !object->GetItem()) return;
    TWatch watch(this, FHotItem, nullptr);
    if (watch.Item) watch.Item->Dragging = false;
    FDragCopy = nullptr;
    EndItemDrag();
    if (watch.Item && FOnDragItem) FOnDragItem(this, watch.Item, dmEndDrag);
    CalcDisplay();
    Invalidate();
}

// The drag manager takes the release: MouseUp never comes for a whole-item
// drag, so its end ends the press here, with its click when clicks count
// after drags (not after Escape).
void TQXTimeView::DoEndDrag(TObject* Target, int X, int Y) {
    const bool released = FItemDragObject && !FItemDragObject->GetCancelling();
    FItemDragObject = nullptr;
    TCustomControl::DoEndDrag(Target, X, Y);
    const bool pressed = FItemPressed;
    FItemPressed = false;
    EndItemDrag();
    if (pressed && released && FItemClickOnDrag && FOnItemClick) FOnItemClick(this, FSelectedItem);
}
