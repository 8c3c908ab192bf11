// The drag manager: while a drag runs it takes every mouse message, tells the
// control under the pointer with enter, move and leave notifications, drops
// on release and tells the source at the end.
#include "windows/dragdrop.h"

#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <QApplication>

#include <cstdlib>

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }

void TDragObject::Finished(TObject*, int, int, bool) {}

// An accepting target gets the dragged control's own DragCursor; the pointer position plays no
// part.
TCursor TBaseDragControlObject::GetDragCursor(bool Accepted, int, int) {
    return Accepted ? FControl->GetDragCursor() : crNoDrop;
}

namespace {

// Active is set from Begin() on, Started only once the pointer has moved far enough or the drag
// was immediate. In between, the mouse is already taken but no target has been notified.
struct DragState {
    bool Active = false;
    bool Started = false;
    TControl* Source = nullptr;
    TDragObject* Object = nullptr;
    int Threshold = 5;
    TPoint StartPos;
    TPoint Pos;
    TControl* Target = nullptr;
    bool Accepted = false;
    bool CursorSet = false;
};

DragState gDrag;

// Qt keeps override cursors on a stack. Only the first call pushes one and later calls replace it,
// so a single restore undoes the whole drag.
void SetDragCursor(TCursor c) {
    if (gDrag.CursorSet) QApplication::changeOverrideCursor(CursorFor(c));
    else QApplication::setOverrideCursor(CursorFor(c));
    gDrag.CursorSet = true;
}

void RestoreCursor() {
    if (gDrag.CursorSet) QApplication::restoreOverrideCursor();
    gDrag.CursorSet = false;
}

// The answer starts as false, so a control that leaves it alone refuses the drag.
bool Notify(TControl* target, TDragState state) {
    if (!target || !gDrag.Object) return false;
    TPoint p = target->ScreenToClient(gDrag.Pos);
    gDrag.Object->SetDragTarget(target, gDrag.Pos);
    bool accept = false;
    target->DragOver(gDrag.Object->SourceForTarget(), p.X, p.Y, state, accept);
    return accept;
}

void DragTo(TPoint global) {
    gDrag.Pos = global;
    TControl* target = FindDragTarget(global, false);
    if (target != gDrag.Target) {
        TControl* old = gDrag.Target;
        // Target is empty while the old control handles its leave, so nested calls do not take it
        // for the current target.
        gDrag.Target = nullptr;
        if (old) Notify(old, dsDragLeave);
        gDrag.Target = target;
        gDrag.Accepted = target ? Notify(target, dsDragEnter) : false;
    } else if (target) {
        gDrag.Accepted = Notify(target, dsDragMove);
    }
    // A handler may have ended the drag, which clears Object; the cursor must then stay restored.
    if (gDrag.Object) {
        TPoint p = target ? target->ScreenToClient(global) : global;
        SetDragCursor(gDrag.Object->GetDragCursor(gDrag.Accepted, p.X, p.Y));
    }
}

void Done(bool Drop) {
    if (!gDrag.Active) return;
    // State is copied and reset first, so the drop and end handlers find no active drag and a
    // Cancel() from them returns at once.
    DragState s = gDrag;
    gDrag = DragState();
    // The reset would forget the pushed cursor, so the flag is carried over for RestoreCursor().
    gDrag.CursorSet = s.CursorSet;
    RestoreCursor();
    bool accepted = s.Started && Drop && s.Accepted && s.Target;
    // The outcome is known before the target hears the pointer leave, so a
    // target can tell a leave before its drop from a cancel or a refusal.
    if (s.Object) s.Object->SetOutcome(!Drop, accepted);
    // The target hears the pointer leave, also just before a drop.
    if (s.Started && s.Target && s.Object) {
        // Notify() reads the position and object from gDrag, so the saved state is put back for
        // this one call.
        DragState keep = gDrag;
        gDrag = s;
        Notify(s.Target, dsDragLeave);
        gDrag = keep;
    }
    TPoint p = s.Target ? s.Target->ScreenToClient(s.Pos) : s.Pos;
    if (accepted && s.Object) s.Target->DragDrop(s.Object->SourceForTarget(), p.X, p.Y);
    if (s.Object) s.Object->Finished(accepted ? s.Target : nullptr, p.X, p.Y, accepted);
    if (s.Source) s.Source->DoEndDrag(accepted ? s.Target : nullptr, p.X, p.Y);
    // Freed last, because the drop and Finished() still use it.
    FreeObject(s.Object);
}

}  // namespace

bool TDragManager::Active() { return gDrag.Active; }
bool TDragManager::Dragging() { return gDrag.Active && gDrag.Started; }
TControl* TDragManager::Source() { return gDrag.Active ? gDrag.Source : nullptr; }
TDragObject* TDragManager::Object() { return gDrag.Active ? gDrag.Object : nullptr; }

// Does nothing during a running drag or for a null control. The start handler may supply its own
// object; otherwise a default one is made.
void TDragManager::Begin(TControl* Control, bool Immediate, int Threshold) {
    if (gDrag.Active || !Control) return;
    TDragObject* object = nullptr;
    Control->DoStartDrag(object);
    if (!object) object = new TDragControlObject(Control);
    // The drag manager holds the mouse from now on.
    SetCaptureControl(nullptr);
    gDrag = DragState();
    gDrag.Active = true;
    gDrag.Source = Control;
    gDrag.Object = object;
    // A negative threshold selects the system-wide one; with 0 the first move event starts the
    // drag.
    gDrag.Threshold = Threshold < 0 ? DragThreshold() : Threshold;
    GetCursorPos(gDrag.StartPos);
    gDrag.Pos = gDrag.StartPos;
    if (Immediate) {
        gDrag.Started = true;
        DragTo(gDrag.StartPos);
    }
}

bool TDragManager::Mouse(TMouseKind Kind, QPoint Global, TShiftState) {
    if (!gDrag.Active) return false;
    TPoint p(Global.x(), Global.y());
    switch (Kind) {
    case TMouseKind::Move:
        if (!gDrag.Started) {
            // Either axis is enough: with threshold 5 and a start at (100, 100), (104, 104) still
            // waits and (105, 100) starts.
            if (std::abs(p.X - gDrag.StartPos.X) >= gDrag.Threshold ||
                std::abs(p.Y - gDrag.StartPos.Y) >= gDrag.Threshold) {
                gDrag.Started = true;
                DragTo(p);
            }
        } else {
            DragTo(p);
        }
        break;
    case TMouseKind::Up:
        // The drop uses the release position, but the target and its answer come from the last
        // move.
        gDrag.Pos = p;
        Done(true);
        break;
    default:
        break;
    }
    return true;
}

bool TDragManager::Key(uint16_t VirtualKey) {
    if (!gDrag.Active) return false;
    // Other keys are swallowed too while a drag is active.
    if (VirtualKey == VK_ESCAPE) Done(false);
    return true;
}

void TDragManager::Cancel() { Done(false); }
void TDragManager::End(bool Drop) { Done(Drop); }

void TDragManager::ControlDestroyed(TControl* Control) {
    if (!gDrag.Active) return;
    // Cleared before the source check, since a control can be both and Done() must not notify it.
    if (gDrag.Target == Control) {
        gDrag.Target = nullptr;
        gDrag.Accepted = false;
    }
    if (gDrag.Source == Control) {
        // The source went away: the drag ends without it hearing.
        gDrag.Source = nullptr;
        Done(false);
    }
}

// Also true before the threshold is reached, unlike TDragManager::Dragging().
bool IsDragging() { return TDragManager::Active(); }
TDragObject* CurrentDragObject() { return TDragManager::Object(); }
TControl* DragSourceControl() { return TDragManager::Source(); }
void CancelDrag() { TDragManager::Cancel(); }
