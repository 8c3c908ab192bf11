// Mouse interaction, scroll buttons, timers and the animated group switch.
#include "qxbar.h"
#include "windows/forms.h"

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {
constexpr uintptr_t kButtonTimer = 1;
constexpr uintptr_t kHoverTimer = 2;
}  // namespace

// ---------------------------------------------------------------- scroll steps

void TQXBarGroup::ClickNextButton() {
    // The handler runs before the scroll: with FStartItem at 4 it is told 5 while the group still
    // starts at 4.
    int v = FStartItem + 1;
    if (FBar && FBar->FOnNextButtonClick) FBar->FOnNextButtonClick(FBar, this, v);
    SetStartItem(v);
}

void TQXBarGroup::ClickPrevButton() {
    int v = FStartItem - 1;
    if (FBar && FBar->FOnPrevButtonClick) FBar->FOnPrevButtonClick(FBar, this, v);
    SetStartItem(v);
}

// ---------------------------------------------------------------- helpers

void TQXBar::UpdateHotCursor() { TControl::SetCursor(FHotGroup != -1 ? crHandPoint : FCursor); }

// The flag is cleared even without a window handle, since a window's timers end with the window.
// Left true, it would keep DragOver from starting the timer again.
void TQXBar::StopTimer(uintptr_t Id, bool& Running) {
    if (Running && HandleAllocated()) KillTimer(this, Id);
    Running = false;
}

// Removes the bar's pointers to an item so that code resuming after a handler can notice the loss:
// MouseUp tests FPressedItem, and HideEditor compares FStoringItem. An edit of the item is closed
// without storing its text.
void TQXBar::Forget(TQXBarItem* Item) {
    if (FPressedItem == Item) {
        FPressedItem = nullptr;
        FItemPressed = false;
        FPointerOnPressedItem = false;
    }
    if (FStoringItem == Item) FStoringItem = nullptr;
    if (FEditedItem == Item) {
        FEditedItem = nullptr;
        if (FEditor && !FEditingGroup) HideEditor(false);
    }
}

void TQXBar::Forget(TQXBarGroup* Group) {
    // Entries are set to null rather than erased, so the list keeps its length and a loop running
    // over it keeps its place.
    std::replace(FPaintingGroups.begin(), FPaintingGroups.end(), Group, static_cast<TQXBarGroup*>(nullptr));
    // The conditional expression yields a copy of the item list, or an empty one if the group has
    // none, so whatever happens to the list meanwhile can't upset this loop.
    for (TQXBarItem* item : Group->FItems ? Group->FItems->FList : std::deque<TQXBarItem*>()) Forget(item);
    if (FStoringGroup == Group) FStoringGroup = nullptr;
    if (FEditedGroup == Group) {
        FEditedGroup = nullptr;
        if (FEditor && FEditingGroup) HideEditor(false);
    }
}

// ---------------------------------------------------------------- mouse

void TQXBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Comes before the tests below, so a press of any mouse button on the bar, even during a
    // switch, stores the text of a running edit.
    HideEditor(true);
    if (FSwitching || Button != mbLeft) return;
    FHotGroup = GetOnGroup(X, Y);
    if (FHotGroup != -1) {
        TQXBarGroup* group = FGroups->GetGroup(FHotGroup);
        bool allow = true;
        if (FOnGroupCanClick) FOnGroupCanClick(this, group, allow);
        if (!allow) return;
        // The press is merely noted here; MouseUp opens the group, provided the pointer is on the
        // caption again. FPressedGroup remembers which one it was, as FHotGroup follows the
        // pointer.
        FCaptionPressed = true;
        FPointerOnPressedCaption = true;
        FPressedGroup = FHotGroup;
        RepaintRect(group->GetCaptionRect());
        return;
    }
    TQXBarGroup* open = GetVisibleGroupObject();
    if (!open) return;
    TPoint p(X, Y);
    if (open->GetPrevButtonVisible() && PtInRect(open->GetPrevButtonRect(), p)) {
        // Both flags are needed for WMTimer to repeat the scroll. The first step is taken at once
        // below, and the timer supplies the later ones while the button is held.
        FPrevButtonPressed = true;
        FPointerOnPrevButton = true;
        RepaintRect(open->GetPrevButtonRect());
        open->ClickPrevButton();
    } else if (open->GetNextButtonVisible() && PtInRect(open->GetNextButtonRect(), p)) {
        FNextButtonPressed = true;
        FPointerOnNextButton = true;
        RepaintRect(open->GetNextButtonRect());
        open->ClickNextButton();
    } else {
        // FHotItem comes from an earlier mouse move rather than from X and Y, and items may have
        // been removed since, so it is checked against the current count.
        if (FHotItem == -1 || FHotItem >= open->GetItems()->GetCount()) return;
        FItemPressed = true;
        FPointerOnPressedItem = true;
        FPressedItem = open->GetItems()->GetItem(FHotItem);
        RepaintRect(FPressedItem->GetClientRect());
        FMouseDownPos = p;
        return;
    }
    // Reached from the two scroll button branches alone; a press on a caption, an item or nothing
    // has returned by now.
    if (HandleAllocated()) {
        SetTimer(this, kButtonTimer, uint32_t(FButtonClickDelay));
        FButtonTimer = true;
    }
}

void TQXBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    TQXBarGroup* open = GetVisibleGroupObject();
    if (FSwitching || FEditorShown || !open) return;
    TPoint p(X, Y);
    // Repaints just when the pointer crosses the button's edge. Because WMTimer tests the same
    // flag, dragging off a held button pauses the scrolling and coming back resumes it.
    auto track = [&](bool& OnButton, const TRect& R) {
        bool inside = PtInRect(R, p);
        if (inside != OnButton) {
            OnButton = inside;
            RepaintRect(R);
        }
    };
    if (FPrevButtonPressed) {
        track(FPointerOnPrevButton, open->GetPrevButtonRect());
        return;
    }
    if (FNextButtonPressed) {
        track(FPointerOnNextButton, open->GetNextButtonRect());
        return;
    }
    if (FItemPressed) {
        FHotItem = open->GetOnItem(X, Y);
        // The distance is the sum of both axes: from (10, 10) to (13, 12) it is 3 + 2 = 5, enough
        // for a threshold of 5.
        if (std::abs(X - FMouseDownPos.X) + std::abs(Y - FMouseDownPos.Y) >= DragThreshold() && !IsDragging() &&
            FAllowDragging) {
            // Cleared before the drag starts, so that a later MouseUp doesn't report an item
            // click. FPressedItem must stay, because DoStartDrag hands it to the drag object.
            FItemPressed = false;
            BeginDrag(true);
            return;
        }
        TQXBarItem* under =
            FHotItem >= 0 && FHotItem < open->GetItems()->GetCount() ? open->GetItems()->GetItem(FHotItem) : nullptr;
        bool on = under == FPressedItem;
        if (on != FPointerOnPressedItem) {
            FPointerOnPressedItem = on;
            if (FPressedItem) RepaintRect(FPressedItem->GetClientRect());
        }
        return;
    }
    if (PtInRect(open->GetPrevButtonRect(), p) || PtInRect(open->GetNextButtonRect(), p)) {
        if (FHotItem != -1) {
            FHotItem = -1;
            RepaintBar();
        }
        return;
    }
    int g = GetOnGroup(X, Y);
    if (FCaptionPressed) {
        if (g == FHotGroup) return;
        FPointerOnPressedCaption = g == FPressedGroup;
        // The groups may have changed while the button was held, so the remembered index is
        // checked before use.
        if (FPressedGroup >= 0 && FPressedGroup < FGroups->GetCount())
            RepaintRect(FGroups->GetGroup(FPressedGroup)->GetCaptionRect());
        FHotGroup = g;
        return;
    }
    if (g != FHotGroup) {
        // FHotGroup has to be set first, since UpdateHotCursor chooses the cursor from it.
        FHotGroup = g;
        UpdateHotCursor();
        RepaintBar();
    }
    int i = open->GetOnItem(X, Y);
    if (i != FHotItem) {
        FHotItem = i;
        RepaintBar();
    }
}

void TQXBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    FHotGroup = GetOnGroup(X, Y);
    UpdateHotCursor();
    // Releasing another button updates the hot caption and cursor above but ends no press.
    if (Button != mbLeft) return;
    if (FItemPressed) {
        // The handler runs while the item still shows pressed, so a repaint
        // in it shows the sunken frame; it may delete the item, which
        // forgets the press.
        if (FPointerOnPressedItem && FPressedItem && FOnItemClick) FOnItemClick(this, FPressedItem);
        FItemPressed = false;
        FPointerOnPressedItem = false;
        RepaintBar();
    }
    if (FCaptionPressed) {
        FCaptionPressed = false;
        // The index was taken at the press and groups may have been removed since; in that case
        // the click is dropped.
        int pressed = FPressedGroup;
        if (pressed < 0 || pressed >= FGroups->GetCount()) return;
        TQXBarGroup* group = FGroups->GetGroup(pressed);
        RepaintRect(group->GetCaptionRect());
        if (FPointerOnPressedCaption) {
            // The group is asked to open before the handler hears of the click. With animation the
            // switch may still be running then, so the handler can't count on the group being open
            // yet.
            group->SetVisible(true);
            if (FOnGroupClick) FOnGroupClick(this, group);
        }
        return;
    }
    // Looked up a second time because the item click handler above may have changed the groups.
    FHotGroup = GetOnGroup(X, Y);
    UpdateHotCursor();
    TQXBarGroup* open = GetVisibleGroupObject();
    if (FPrevButtonPressed) {
        StopTimer(kButtonTimer, FButtonTimer);
        FPrevButtonPressed = false;
        if (FPointerOnPrevButton && open) RepaintRect(open->GetPrevButtonRect());
    }
    if (FNextButtonPressed) {
        StopTimer(kButtonTimer, FButtonTimer);
        FNextButtonPressed = false;
        if (FPointerOnNextButton && open) RepaintRect(open->GetNextButtonRect());
    }
}

void TQXBar::CMMouseLeave(TMessage& Message) {
    TCustomControl::CMMouseLeave(Message);
    // While a caption is pressed its state is kept, so that returning to it with the button down
    // still counts. If nothing is hot there is nothing to redraw.
    if (FCaptionPressed || (FHotGroup == -1 && FHotItem == -1)) return;
    FHotGroup = -1;
    FHotItem = -1;
    TControl::SetCursor(FCursor);
    RepaintBar();
}

void TQXBar::WMTimer(TMessage& Message) {
    TCustomControl::WMTimer(Message);
    if (Message.WParam == kButtonTimer) {
        TQXBarGroup* open = GetVisibleGroupObject();
        if (!open) return;
        // Ticks keep coming while the pointer is off the held button; the pointer flag makes them
        // do nothing.
        if (FPrevButtonPressed && FPointerOnPrevButton) open->ClickPrevButton();
        if (FNextButtonPressed && FPointerOnNextButton) open->ClickNextButton();
    } else if (Message.WParam == kHoverTimer) {
        // The insert position was counted in the group that is about to close, so it means nothing
        // in the next one. If no caption is hot, FHotGroup is -1 and SetVisibleGroup ignores it.
        FInsertIndex = -1;
        SetVisibleGroup(FHotGroup);
    }
}

void TQXBar::WMMouseWheel(TMessage& Message) {
    TCustomControl::WMMouseWheel(Message);
    TQXBarGroup* open = GetVisibleGroupObject();
    if (!open || FSwitching) return;
    const TPoint p = ScreenToClient(PointFromLParam(Message.LParam));
    if (!PtInRect(open->GetClientRect(), p)) return;  // over the captions the wheel does nothing
    Message.Result = 1;
    // The high word is signed, hence the cast: 0xFF88 is -120, not 65416. Movement is summed
    // because fine wheels send parts of a notch: two messages of 60 make one step, while 180 makes
    // one step and leaves 60 for later.
    FWheelDelta += int16_t(HiWord(Message.WParam));
    // Each notch is a button click; its handler may change the groups.
    for (; FWheelDelta >= 120; FWheelDelta -= 120)
        if (TQXBarGroup* g = GetVisibleGroupObject(); g && g->GetPrevButtonVisible()) g->ClickPrevButton();
    // A notch is used up even when the button is hidden, so turning the wheel at the end of the
    // list leaves no backlog of steps.
    for (; FWheelDelta <= -120; FWheelDelta += 120)
        if (TQXBarGroup* g = GetVisibleGroupObject(); g && g->GetNextButtonVisible()) g->ClickNextButton();
}

// ---------------------------------------------------------------- switching

void TQXBar::SetVisibleGroup(int Index) {
    if (Index < 0 || Index > FGroups->GetCount() - 1 || Index == FVisibleGroup || Index == FTargetGroup) return;
    // A second request while a switch runs: the running one completes at once,
    // then this one starts from the group it opened.
    if (FSwitching) {
        FinishSwitch(true);
        // FinishSwitch changes the open group, and queued calls can run while it waits, so Index
        // is compared once more.
        if (Index == FVisibleGroup) return;
    }
    // Without a style, while loading, with a single group or with no group open there is nothing
    // to slide from, so the change is made at once.
    if (FAnimationStyle == asNone || IsLoading() || FGroups->GetCount() == 1 || FVisibleGroup < 0) {
        FTargetGroup = -1;
        InternalSetVisibleGroup(Index);
        return;
    }
    // The state must be complete before Start, as the worker's first step reads FTargetGroup. The
    // link is also taken beforehand: with FreeOnTerminate the thread object may be gone soon after
    // it starts, while the shared link outlives it.
    FSwitching = true;
    FTargetGroup = Index;
    auto* thread = new TQXBarAnimThread(this);
    thread->FreeOnTerminate = true;
    FAnimThread = thread;
    FAnimLink = thread->GetLink();
    thread->Start();
}

// Makes the change without animation and is also the last stage of an animated one. Offsets return
// to 0 before the repaint so that the captions are drawn at rest.
void TQXBar::InternalSetVisibleGroup(int Index) {
    if (Index == FVisibleGroup) return;
    FVisibleGroup = Index;
    for (int i = 0; i < FGroups->GetCount(); ++i) FGroups->GetGroup(i)->AnimOffset = 0;
    RepaintBar();
    FTargetGroup = -1;
    // The open group is stored with the form: the designer hears of the change.
    if (IsDesigning())
        if (TCustomForm* form = GetParentForm(); form && form->GetDesigner()) form->GetDesigner()->Modified();
}

void TQXBar::ReleaseSwitchImages() {
    FVisibleGroupImage.reset();
    FTargetGroupImage.reset();
}

// Ends a running switch early, by opening its target or staying with the present group. Does
// nothing if no switch is running, so it can be called freely.
void TQXBar::FinishSwitch(bool OpenTarget) {
    if (!FSwitching && !FAnimThread) return;
    // Copied because FTargetGroup is reset further down, before the target is opened.
    int target = FTargetGroup;
    if (FAnimThread) {
        // From now on every pending or later step of the worker returns at once.
        FAnimLink->Released = true;
        FAnimThread = nullptr;
    }
    FAnimating = false;
    FSwitching = false;
    ReleaseSwitchImages();
    for (int i = 0; i < FGroups->GetCount(); ++i) {
        FGroups->GetGroup(i)->AnimOffset = 0;
        FGroups->GetGroup(i)->PaintAtOrigin = false;
    }
    FTargetGroup = -1;
    if (OpenTarget && target >= 0 && target < FGroups->GetCount()) InternalSetVisibleGroup(target);
    else RepaintBar();
    // Wait for the worker to end, serving its steps meanwhile. Inside one of
    // its own steps the worker cannot end before that step returns; it is
    // already let go, so it ends on its own right after.
    std::shared_ptr<TQXBarAnimThread::TLink> link = std::move(FAnimLink);
    // Moving the link out empties the field, so a switch started during this wait can store its
    // own. CheckSynchronize runs the worker's queued step; without it the worker would stay
    // blocked in Synchronize and Finished would never turn true.
    if (link && FSyncDepth == 0)
        while (!link->Finished) CheckSynchronize(5);
}

// ---------------------------------------------------------------- the worker

TQXBarAnimThread::TQXBarAnimThread(TQXBar* ABar)
    : TThread(true), FBar(ABar), FLink(std::make_shared<TLink>()) {}

// Runs Proc on the main thread while the worker waits, and returns false once the switch has been
// let go. Released is tested again inside the call because it may be set between the request and
// its turn; the bar may be gone by then, so it must not be touched.
bool TQXBarAnimThread::Step(const std::function<void()>& Proc) {
    if (FLink->Released) return false;
    std::shared_ptr<TLink> link = FLink;
    TQXBar* bar = FBar;
    Synchronize([&] {
        if (link->Released) return;
        // A handler run by the step may free the bar; its destruction lets go
        // of the switch, and nothing of the bar is touched after.
        TComponentWatch life(bar);
        // Tells FinishSwitch that it was called from inside a step. Waiting there would hang both
        // threads, the worker waiting for the step and the step for the worker.
        ++bar->FSyncDepth;
        try {
            Proc();
        } catch (...) {
            // A failing handler (painting the captured groups) ends the
            // switch rather than leaving the bar switching for good.
            if (life && !link->Released) bar->FinishSwitch(true);
        }
        if (life) --bar->FSyncDepth;
    });
    return !FLink->Released;
}

void TQXBarAnimThread::Execute() {
    // Sets Finished on every return from Execute, early ones included, since FinishSwitch loops
    // until it is true.
    struct TFinish {
        std::shared_ptr<TLink> Link;
        ~TFinish() { Link->Finished = true; }
    } finish{FLink};
    // Filled by the first step on the main thread and read here after it returns. Synchronize
    // blocks the worker meanwhile, so these variables need no lock.
    int v = -1, t = -1;
    float distance = 0, speed = 0;
    TQXBAnimationStyle style = asLinear;
    bool ok = Step([&] {
        TQXBar* bar = FBar;
        style = bar->FAnimationStyle;
        speed = float(bar->FAnimationSpeed);
        TQXBarGroups* groups = bar->FGroups.get();
        v = bar->FVisibleGroup;
        t = bar->FTargetGroup;
        int n = groups->GetCount();
        // Groups may have been removed between Start and this step, so both indexes are checked
        // before use.
        if (v < 0 || v >= n || t < 0 || t >= n) {
            bar->FinishSwitch(true);
            return;
        }
        int E = bar->FAlignment == baVertical ? bar->GetClientHeight() : bar->GetClientWidth();
        // The space left for the open group once all captions are placed: a height of 400 with 5
        // groups and captions of 20 leaves 400 - 100 = 300. That is also how far the captions
        // travel.
        distance = float(E - int64_t(n) * bar->FGroupCaptionHeight);
        // The picture is the switch's only once it is complete: a handler
        // that ends the switch while it is painted lets go of the switch's
        // pictures, never of the one being drawn.
        auto capture = [&](int Index, std::unique_ptr<TBitmap>& Image) {
            TQXBarGroup* group = groups->GetGroup(Index);
            // Set before the bounds are read and the group painted, so that it draws at the corner
            // of its own picture instead of at its place in the bar.
            group->PaintAtOrigin = true;
            TRect b = group->GetBoundsRect();
            auto picture = std::make_unique<TBitmap>(std::max(b.Width(), 0), std::max(b.Height(), 0));
            picture->GetCanvas()->GetBrush()->SetColor(bar->GetColor());
            picture->GetCanvas()->FillRect(TRect(0, 0, b.Width(), b.Height()));
            group->Paint(picture->GetCanvas());
            if (!FLink->Released) Image = std::move(picture);
        };
        groups->GetGroup(v)->PaintAtOrigin = true;
        groups->GetGroup(t)->PaintAtOrigin = true;
        capture(v, bar->FVisibleGroupImage);
        // Handlers run while painting may have ended the switch.
        if (FLink->Released) return;
        capture(t, bar->FTargetGroupImage);
        if (FLink->Released) return;
        groups->GetGroup(v)->PaintAtOrigin = false;
        groups->GetGroup(t)->PaintAtOrigin = false;
        // Turned on last, when both pictures are stored; the returns above leave it off for a
        // switch that has already ended.
        bar->FAnimating = true;
    });
    if (!ok) return;
    // Going from group 3 to group 1 moves captions 2 and 3 down, with positive offsets; going from
    // 1 to 3 moves the same two up, with negative ones.
    bool down = t < v;
    FLimit = down ? distance : -distance;
    FStep = down ? speed : -speed;
    FPosition = FStart;
    while (down ? FPosition < FLimit : FPosition > FLimit) {
        // Only the drawn offset is rounded. FPosition keeps its fraction, so small steps add up
        // instead of being lost.
        FOffset = int32_t(std::nearbyint(FPosition));
        int32_t offset = FOffset;
        if (!Step([&] {
                TQXBarGroups* groups = FBar->FGroups.get();
                // The count is tested on each pass because groups may be removed while the
                // animation runs.
                for (int i = std::min(v, t) + 1; i <= std::max(v, t) && i < groups->GetCount(); ++i)
                    groups->GetGroup(i)->AnimOffset = offset;
                FBar->RepaintBar();
            }))
            return;
        // The step grows before it is added: a speed of 5 moves by 5.2, then 5.4, so the position
        // gains 10.6 in two passes.
        if (style == asAccelerate) FStep += down ? 0.2f : -0.2f;
        FPosition += FStep;
        // The pause is on the worker, which leaves the main thread free to handle input and paint
        // between steps.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Closes the switch from within, doing the work of FinishSwitch without its wait. With
    // FSwitching off and FAnimThread null, a later FinishSwitch returns at once, and this Step
    // returns false because Released is set.
    Step([&] {
        TQXBar* bar = FBar;
        bar->InternalSetVisibleGroup(t);
        bar->FAnimating = false;
        bar->FSwitching = false;
        bar->ReleaseSwitchImages();
        FLink->Released = true;
        bar->FAnimThread = nullptr;
        bar->FAnimLink.reset();
        // The click that started the switch was told before the group opened.
        AccessibleInputDone(bar);
    });
}
