// Selection, clicks and keys: the zones under the pointer, presses and
// releases, time and day selection, click-to-edit, double clicks,
// type-to-create, and the hint window that shows the handlers' texts.
#include "qxtimeview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr uintptr_t kEditTimer = 2;
constexpr uint32_t kEditDelay = 500;

// Negative or not a number: no bound.
bool NoBound(TDateTime T) { return !(T >= 0) || !std::isfinite(T); }

// The length of UTF-8 text in the edit's units (UTF-16).
int Utf16Length(const std::string& Text) {
    int n = 0;
    for (unsigned char c : Text) {
        if ((c & 0xC0) != 0x80) ++n;  // a lead byte starts a character
        if (c >= 0xF0) ++n;           // beyond the 16-bit plane: two units
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------- references

TQXTimeView::TWatch::TWatch(TQXTimeView* View, TQXTimeViewItem* Item, TQXTimeviewDay* Day)
    : FView(View), FViewWatch(View), Item(Item), Day(Day) {
    FView->FWatches.push_back(this);
}

TQXTimeView::TWatch::~TWatch() {
    if (!FViewWatch) return;
    auto& w = FView->FWatches;
    w.erase(std::find(w.begin(), w.end(), this));
}

void TQXTimeView::ForgetItem(TQXTimeViewItem* Item) {
    for (TWatch* w : FWatches)
        if (w->Item == Item) w->Item = nullptr;
    if (FEditedItem == Item) {
        // A new item going other than by the editor's cancel closes the
        // editor without storing; any other item keeps what was typed.
        if (Item->CreatedOnType) CloseEditor();
        else HideItemEditor(true);
        FEditedItem = nullptr;
    }
    if (FSelectedItem == Item) {
        if (FEditPending || FItemPressed || FEditTimer) KillEditTimer();
        FEditPending = false;
        FItemPressed = false;
        SetSelectedItem(nullptr);
    }
    if (FHotItem == Item) {
        FHotItem = nullptr;
        FOverItemStart = FOverItemEnd = FOverItemBody = false;
    }
    ForgetDraggedItem(Item);
}

void TQXTimeView::ForgetDay(TQXTimeviewDay* Day) {
    for (TWatch* w : FWatches)
        if (w->Day == Day) w->Day = nullptr;
    if (FOverDay == Day) FOverDay = nullptr;
    if (FEditorDay == Day) FEditorDay = nullptr;
    if (FEditDay == Day) {
        FEditDay = nullptr;
        FEditPending = false;
    }
    ForgetDraggedDay(Day);
}

// ---------------------------------------------------------------- selection

void TQXTimeView::SetSelectedTimeStart(TDateTime Value) {
    if (Value == FSelectedTimeStart) return;
    FSelectedTimeStart = Value;
    if (FOnSelectionChanged) FOnSelectionChanged(this, FSelectedTimeStart, FSelectedTimeEnd);
    Invalidate();
}

void TQXTimeView::SetSelectedTimeEnd(TDateTime Value) {
    if (Value == FSelectedTimeEnd) return;
    FSelectedTimeEnd = Value;
    if (FOnSelectionChanged) FOnSelectionChanged(this, FSelectedTimeStart, FSelectedTimeEnd);
    Invalidate();
}

void TQXTimeView::SetAllDaySelectedStart(TDateTime Value) {
    if (Value == FAllDaySelectedStart) return;
    FAllDaySelectedStart = Value;
    if (FOnAllDaySelectionChanged) FOnAllDaySelectionChanged(this, FAllDaySelectedStart, FAllDaySelectedEnd);
    Invalidate();
}

void TQXTimeView::SetAllDaySelectedEnd(TDateTime Value) {
    if (Value == FAllDaySelectedEnd) return;
    FAllDaySelectedEnd = Value;
    if (FOnAllDaySelectionChanged) FOnAllDaySelectionChanged(this, FAllDaySelectedStart, FAllDaySelectedEnd);
    Invalidate();
}

void TQXTimeView::SelectTime(TDateTime StartTime, TDateTime EndTime) {
    if (StartTime == FSelectedTimeStart && EndTime == FSelectedTimeEnd) return;
    FSelectedTimeStart = StartTime;
    FSelectedTimeEnd = EndTime;
    if (NoBound(StartTime) || NoBound(EndTime)) FSelectedTimeStart = FSelectedTimeEnd = -1;
    if (FOnSelectionChanged) FOnSelectionChanged(this, FSelectedTimeStart, FSelectedTimeEnd);
    Invalidate();
}

void TQXTimeView::SelectAllDay(TDateTime StartTime, TDateTime EndTime) {
    if (StartTime == FAllDaySelectedStart && EndTime == FAllDaySelectedEnd) return;
    FAllDaySelectedStart = StartTime;
    FAllDaySelectedEnd = EndTime;
    if (NoBound(StartTime) || NoBound(EndTime)) FAllDaySelectedStart = FAllDaySelectedEnd = -1;
    if (FOnAllDaySelectionChanged) FOnAllDaySelectionChanged(this, FAllDaySelectedStart, FAllDaySelectedEnd);
    Invalidate();
}

void TQXTimeView::HandleSelecting(int X, int Y) {
    HandleAutoScrolling(X, Y);
    TDateTime anchor = FSelectionAnchor;
    TDateTime base = FOptions.Contains(tvoMutipleDaySelection) && FOverDay ? FOverDay->GetDate() : std::floor(anchor);
    TDateTime c = PosToTime(Y, FSelectResolution, false);
    TDateTime p = base + c, step = FSelectResolution / 1440.0;
    if (p <= anchor) SelectTime(p, anchor + step);
    else if (c < 1) SelectTime(anchor, p + step);
    else SelectTime(anchor, p);  // at the grid bottom: exactly 24:00
    FireSelectionHint(false, X, Y);
}

void TQXTimeView::HandleAllDaySelecting(int X, int Y) {
    TDateTime anchor = FAllDaySelectionAnchor;
    TDateTime base = FOptions.Contains(tvoMutipleDaySelection) && FOverDay ? FOverDay->GetDate() : anchor;
    SelectAllDay(std::min(base, anchor), std::max(base, anchor));
    FireSelectionHint(true, X, Y);
}

void TQXTimeView::FireSelectionHint(bool AllDay, int X, int Y) {
    const TQXTVSelectionHintEvent& event = AllDay ? FOnAllDaySelectionHint : FOnSelectionHint;
    if (!FHintsOptions.Contains(AllDay ? hoAllDaySelection : hoSelection) || !event) return;
    std::string hint;
    int width = 100;
    if (AllDay) event(this, FAllDaySelectedStart, FAllDaySelectedEnd, hint, width);
    else event(this, FSelectedTimeStart, FSelectedTimeEnd, hint, width);
    ActivateHint(X, Y, width, hint);
}

// ---------------------------------------------------------------- the pointer

void TQXTimeView::SetCursor(TCursor Value) {
    FCursor = Value;
    ShowCursor(Value);
}

void TQXTimeView::ShowCursor(TCursor Cursor) {
    if (TControl::GetCursor() != Cursor) TControl::SetCursor(Cursor);
}

void TQXTimeView::UpdateHover(int X, int Y) {
    FOverDay = GetOverDay(X, Y);
    FOverBeginWork = FOverEndWork = FOverItemEnd = FOverItemBody = FOverItemStart = false;
    FOverTimeArea = FOverAllDayArea = false;
    FHotItem = nullptr;
    FDraggingItemBody = false;
    FEditPending = false;
    TCursor cursor = FCursor;
    // Read-only views offer no edges or lines to drag.
    const bool zones = !FReadOnly;
    const int g = GetGridTop();
    if (!FOverDay) {
        ShowCursor(cursor);
        return;
    }
    if (TQXTimeViewItem* item = FOverDay->GetItemAt(X, Y)) {
        TRect r = FOverDay->GetItemRect(item);
        const bool allDay = item->GetAllDay();
        FHotItem = item;
        if (zones && FDragOptions.Contains(doItemStart) && std::abs(allDay ? r.Left - X : r.Top - Y) < 4) {
            FOverItemStart = true;
            cursor = allDay ? crSizeWE : crSizeNS;
        } else if (zones && FDragOptions.Contains(doItemEnd) && std::abs(allDay ? r.Right - X : r.Bottom - Y) < 4) {
            FOverItemEnd = true;
            cursor = allDay ? crSizeWE : crSizeNS;
        } else {
            FOverItemBody = true;
        }
        ShowCursor(cursor);
        return;
    }
    // The working-hours lines only on the grid: scrolled above it they
    // would catch presses meant for the all-day area.
    const bool lines = zones && Y > g && FOverDay->GetShowWorkingHours();
    const int b = TimeToPos(FOverDay->GetBeginWork(), 1), e = TimeToPos(FOverDay->GetEndWork(), 1);
    if (lines && std::abs(b - Y) < 4 && FDragOptions.Contains(doBeginWork)) {
        FOverBeginWork = true;
        cursor = crSizeNS;
    } else if (lines && std::abs(e - Y) < 4 && FDragOptions.Contains(doEndWork)) {
        FOverEndWork = true;
        cursor = crSizeNS;
    } else if (FCaptionHeight < Y && Y <= g) {
        FOverAllDayArea = true;
    } else if (Y > g) {
        FOverTimeArea = true;
    }
    ShowCursor(cursor);
}

void TQXTimeView::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    FOverDay = GetOverDay(X, Y);
    if (HandleOperation(X, Y)) return;
    if (FItemPressed) {
        if (!FDraggingItemBody && std::abs(X - FMouseDownPos.X) + std::abs(Y - FMouseDownPos.Y) >= DragThreshold() &&
            !Dragging() && FDragOptions.Contains(doItem) && !FReadOnly)
            BeginItemDrag();
        return;
    }
    if (FAllDaySelecting) {
        HandleAllDaySelecting(X, Y);
        return;
    }
    if (FTimeSelecting) {
        HandleSelecting(X, Y);
        return;
    }
    UpdateHover(X, Y);
}

void TQXTimeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (CanFocus() && !Focused()) SetFocus();
    KillEditTimer();
    HideItemEditor(true);
    // The zones of this very point: a press with no move before it would act
    // on stale ones. While something goes on they stay as they are.
    if (!OperationInProgress()) UpdateHover(X, Y);
    if (Button != mbLeft || Shift.Contains(ssDouble)) return;
    if (FOverBeginWork || FOverEndWork) {
        BeginWorkDrag(FOverEndWork);
        return;
    }
    if (FOverItemStart || FOverItemEnd) {
        bool end = FOverItemEnd;
        TWatch watch(this, FHotItem, nullptr);
        SelectTime(-1, -1);
        SelectAllDay(-1, -1);
        if (!watch.Item) return;
        SetSelectedItem(watch.Item);
        BeginEdgeDrag(end);
        return;
    }
    if (FOverItemBody && FOptions.Contains(tvoItemsSelection)) {
        TWatch watch(this, FHotItem, FOverDay);
        SelectTime(-1, -1);
        SelectAllDay(-1, -1);
        if (!watch.Item) return;  // a handler deleted it
        SetSelectedItem(watch.Item);
        FEditDay = watch.Day;
        FItemPressed = true;
        FEditPending = false;
        FMouseDownPos = TPoint(X, Y);
        if (watch.Day) {
            TRect r = watch.Day->GetItemRect(watch.Item);
            FPressInItem = TPoint(X - r.Left, Y - r.Top);
        }
        if (FOnDragItem) FOnDragItem(this, watch.Item, dmStartDrag);
        // Read-only views do not edit on a click.
        if (!FItemPressed || !watch.Item || FReadOnly || !HandleAllocated()) return;
        if (SetTimer(this, kEditTimer, kEditDelay)) FEditTimer = kEditTimer;
        return;
    }
    if (FOverAllDayArea) {
        TWatch watch(this, nullptr, FOverDay);
        SetSelectedItem(nullptr);
        SelectTime(-1, -1);
        if (!watch.Day) return;
        FAllDaySelecting = true;
        FAllDaySelectionAnchor = watch.Day->GetDate();
        SelectAllDay(FAllDaySelectionAnchor, FAllDaySelectionAnchor);
        return;
    }
    if (FOverTimeArea && FOptions.Contains(tvoTimeSelection)) {
        TWatch watch(this, nullptr, FOverDay);
        SetSelectedItem(nullptr);
        SelectAllDay(-1, -1);
        if (!watch.Day) return;
        TDateTime t = PosToTime(Y, FSelectResolution, false) + watch.Day->GetDate();
        FSelectionAnchor = t;
        FTimeSelecting = true;
        SelectTime(t, t + FSelectResolution / 1440.0);
    }
}

bool TQXTimeView::OperationInProgress() const {
    return FDraggingBeginWork || FDraggingEndWork || FDraggingItemStart || FDraggingItemEnd || FItemPressed ||
           FTimeSelecting || FAllDaySelecting;
}

void TQXTimeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Only the left button ends what its press began.
    if (Button == mbLeft) EndOperations(true);
}

void TQXTimeView::WMLButtonUp(TMessage& Message) {
    struct TRelease {
        bool& Flag;
        explicit TRelease(bool& F) : Flag(F) { Flag = true; }
        ~TRelease() { Flag = false; }
    } release(FReleasing);
    TCustomControl::WMLButtonUp(Message);
}

// The capture lost other than by a release (a dialog, another window taking
// the mouse) ends what was going on, as a release would but without a click
// or an edit. A whole-item drag hands the mouse to the drag manager.
void TQXTimeView::WMCaptureChanged(TMessage& Message) {
    TCustomControl::WMCaptureChanged(Message);
    if (!FReleasing && !FDraggingItemBody) EndOperations(false);
}

void TQXTimeView::EndOperations(bool Released) {
    EndEdgeAndWorkDrags();
    if (FItemPressed) {
        FItemPressed = false;
        TWatch watch(this, FSelectedItem, FEditDay);
        const bool dragged = FDraggingItemBody || Dragging();
        if (!Released) KillEditTimer();
        if (Released && FOnItemClick && (FItemClickOnDrag || !dragged)) FOnItemClick(this, watch.Item);
        if (FEditPending) {
            FEditPending = false;
            if (Released && !dragged && watch.Item) EditAtPress(watch.Item, watch.Day);
        }
    }
    if (FTimeSelecting) {
        HideHintWindow();
        KillAutoScrolling();
        FTimeSelecting = false;
    }
    if (FAllDaySelecting) {
        HideHintWindow();
        FAllDaySelecting = false;
    }
}

void TQXTimeView::KillEditTimer() {
    if (FEditTimer && HandleAllocated()) KillTimer(this, FEditTimer);
    FEditTimer = 0;
}

// A single click edits 500 ms after its press: at the release when the
// button is still down then, at once otherwise.
void TQXTimeView::EditTimerTick() {
    // A tick already on its way when the timer was stopped does nothing.
    if (!FEditTimer) return;
    KillEditTimer();
    if (FItemPressed && FClickToEdit) {
        FEditPending = true;
    } else if (!FItemPressed && !FDraggingItemBody && !Dragging() && FClickToEdit && !FReadOnly && FSelectedItem) {
        EditAtPress(FSelectedItem, FEditDay);
    }
}

void TQXTimeView::EditAtPress(TQXTimeViewItem* Item, TQXTimeviewDay* Day) {
    if (!EditItem(Item, Day) || !FEditor || !FEditorDay || !FEditedItem) return;
    // Opening may have scrolled the item into view: the press is taken
    // relative to where the item is now.
    TRect r = FEditorDay->GetItemRect(FEditedItem);
    TPoint p(r.Left + FPressInItem.X - FEditor->GetLeft(), r.Top + FPressInItem.Y - FEditor->GetTop());
    int pos = FEditor->CharAtPos(p);
    FEditor->SetSelStart(pos >= 0 ? pos : Utf16Length(FEditor->GetText()));
}

// ---------------------------------------------------------------- the wheel

void TQXTimeView::WMMouseWheel(TMessage& Message) {
    // The application's handlers may free the control.
    TComponentWatch watch(this);
    TCustomControl::WMMouseWheel(Message);
    if (!watch || Message.Result || !HandleAllocated()) return;
    Message.Result = 1;
    const int delta = int16_t(HiWord(Message.WParam));
    const TShiftState shift = KeysToShiftState(LoWord(Message.WParam));
    if (!shift.Contains(ssCtrl)) {
        // Three marks a notch; a touchpad's finer turns scroll as finely.
        FWheelRest += delta * 3 * FRulerMarkHeight;
        const int pixels = FWheelRest / 120;
        FWheelRest -= pixels * 120;
        if (pixels) ScrollBy(-pixels);
        return;
    }
    FZoomRest += delta;
    int steps = FZoomRest / 120;
    FZoomRest -= steps * 120;
    // Up zooms in: fewer minutes a mark. The time under the pointer stays.
    int scale = std::clamp(int(FRulerMarkMinutes) - steps, int(rmm5Minutes), int(rmm60Minutes));
    if (scale == int(FRulerMarkMinutes)) return;
    const int y = ScreenToClient(PointFromLParam(Message.LParam)).Y;
    const int g = GetGridTop();
    const double minutes = double(std::clamp(y - g, 0, GetClientHeight()) + FVScrollOffset) * 1440 / FDayHeight;
    SetRulerMarkMinutes(TQXTVRulerMarkMinutes(scale));
    if (!watch) return;
    SetVScrollPosition(int(std::nearbyint(minutes * FDayHeight / 1440)) - std::clamp(y - g, 0, GetClientHeight()));
}

void TQXTimeView::DblClick() {
    // Over an item its own event replaces OnDblClick, assigned or not.
    if (FOverItemBody) {
        if (FOnItemDblClick) FOnItemDblClick(this, FHotItem);
        return;
    }
    TCustomControl::DblClick();
}

bool TQXTimeView::AutoScrollStep(int X, int Y) {
    FOverDay = GetOverDay(X, Y);
    if (HandleOperation(X, Y)) return true;
    if (FTimeSelecting) {
        HandleSelecting(X, Y);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- keys

void TQXTimeView::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    // Control characters (Enter, Escape, Backspace, Ctrl+letter, Delete)
    // would go into the caption: they make no item.
    const unsigned char c = static_cast<unsigned char>(Key);
    if (c < 32 || c == 127) return;
    TypeToCreate(std::string(1, Key));
}

void TQXTimeView::KeyPressText(std::string& Text) {
    TCustomControl::KeyPressText(Text);
    if (!Text.empty()) TypeToCreate(Text);
}

TQXTimeviewDay* TQXTimeView::DayToEdit(TDateTime StartTime, TDateTime EndTime) const {
    if (TQXTimeviewDay* day = GetDayFromDate(StartTime)) return day;
    for (TQXTimeviewDay* day : FDays)
        if (day->GetDate() + 1 > StartTime && day->GetDate() < EndTime) return day;
    return nullptr;
}

void TQXTimeView::TypeToCreate(const std::string& Text) {
    if (FEditor || FEditing || !FCreateOnType || FReadOnly) return;
    bool allDay;
    TDateTime s, e, shownStart, shownEnd;
    if (FSelectedTimeStart != -1 && FSelectedTimeEnd != -1) {
        allDay = false;
        s = shownStart = FSelectedTimeStart;
        e = shownEnd = FSelectedTimeEnd;
    } else if (FAllDaySelectedStart != -1 && FAllDaySelectedEnd != -1) {
        allDay = true;
        shownStart = FAllDaySelectedStart;
        shownEnd = FAllDaySelectedEnd;
        s = shownStart;
        e = shownEnd + 1;
    } else {
        return;
    }
    // An item must end after its start, and a shown day must take its editor.
    if (NoBound(s) || NoBound(e) || !(e > s) || !DayToEdit(s, e)) return;
    bool allow = true;
    if (FOnCreateOnType) FOnCreateOnType(this, shownStart, shownEnd, allDay, allow);
    if (!allow || FEditor || FEditing) return;
    TWatch watch(this, FItems->Add(std::string(), s, e, allDay), nullptr);
    if (allDay) SelectAllDay(-1, -1);
    else SelectTime(-1, -1);
    if (!watch.Item) return;
    watch.Item->CreatedOnType = true;
    if (FOnCreatedOnType) FOnCreatedOnType(this, watch.Item);
    if (!watch.Item) return;
    // The days may have changed under the handlers: ask again.
    TQXTimeviewDay* day = DayToEdit(s, e);
    if (!day || !EditItem(watch.Item, day) || !FEditor) {
        // No editor: the new item goes as a cancelled one would.
        if (watch.Item) watch.Item->Delete();
        return;
    }
    FEditor->SetText(Text);
    FEditor->SetSelStart(Utf16Length(Text));
}

// ---------------------------------------------------------------- hints

void TQXTimeView::ActivateHint(int X, int Y, int HintWidth, const std::string& Hint) {
    if (!FHintWindow) return;
    if (Hint.empty()) {
        HideHintWindow();
        return;
    }
    if (HintWidth < 1) HintWidth = 100;
    TPoint p = ClientToScreen(TPoint(X, Y));
    TRect r = FHintWindow->CalcHintRect(HintWidth, Hint, nullptr);
    OffsetRect(r, p.X, p.Y);
    OffsetRect(r, (16 - r.Width()) / 2, 16);
    FHintWindow->ActivateHint(r, Hint);
}

void TQXTimeView::HideHintWindow() {
    if (FHintWindow && FHintWindow->HandleAllocated()) FHintWindow->ReleaseHandle();
}

TQXTimeViewHintWindow::TQXTimeViewHintWindow(TComponent* AOwner, TQXTimeView* AView)
    : THintWindow(AOwner), FView(AView) {}

uint32_t TQXTimeViewHintWindow::BiDiFlags() const { return FView ? FView->DrawTextBiDiModeFlagsReadingOnly() : 0; }

TRect TQXTimeViewHintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
    TRect r(0, 0, MaxWidth, 0);
    GetCanvas()->SetFont(GetFont());
    DrawText(GetCanvas(), AHint, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | BiDiFlags());
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void TQXTimeViewHintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
    if (AHint != FHintText) {
        FHintText = AHint;
        Repaint();
    }
    Rect.Bottom += 4;
    THintWindow::ActivateHint(Rect, AHint);
}

void TQXTimeViewHintWindow::Paint() {
    TRect r = GetClientRect();
    r.Left += 2;
    r.Top += 2;
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    c->GetFont()->SetColor(clInfoText);
    c->SetBkMode(TRANSPARENT);
    DrawText(c, FHintText, r, DT_WORDBREAK | DT_NOPREFIX | BiDiFlags());
}

// The system's own frame: a plain border.
void TQXTimeViewHintWindow::WMNCPaint(TMessage& Message) { TCustomControl::WMNCPaint(Message); }
