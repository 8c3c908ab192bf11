// Drag and drop between controls, driven by the mouse while the drag manager
// holds the mouse capture.
#pragma once

#include "windows/controls.h"

class TDragObject : public TObject {
    QX_CLASS(TDragObject)
public:
    // The control under the pointer and the pointer's screen position.
    TControl* GetDragTarget() const { return FDragTarget; }
    TPoint GetDragPos() const { return FDragPos; }
    // The outcome, set when the drag ends, before the final leave reaches the
    // target: cancelled (Escape, CancelDrag), or dropped on an accepting target.
    bool GetCancelling() const { return FCancelling; }
    bool GetDropped() const { return FDropped; }
    // The cursor shown while over a control that accepts (or refuses) the drop.
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
    // Called once when the drag ends.
    virtual void Finished(TObject* Target, int X, int Y, bool Accepted);
    // What target controls receive as Source: the object itself, or for a
    // control's own drag object, the control.
    virtual TObject* SourceForTarget() { return this; }

    // Platform side: the drag manager keeps these up to date.
    void SetDragTarget(TControl* Target, TPoint Pos) {
        FDragTarget = Target;
        FDragPos = Pos;
    }
    void SetOutcome(bool Cancelling, bool Dropped) {
        FCancelling = Cancelling;
        FDropped = Dropped;
    }
private:
    TControl* FDragTarget = nullptr;
    TPoint FDragPos;
    bool FCancelling = false;
    bool FDropped = false;
};

// The object the drag manager makes for a control that hands out none: targets
// see the control itself as Source.
class TBaseDragControlObject : public TDragObject {
    QX_CLASS(TBaseDragControlObject)
public:
    explicit TBaseDragControlObject(TControl* AControl) : FControl(AControl) {}
    TControl* GetControl() const { return FControl; }
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
    TObject* SourceForTarget() override { return FControl; }
private:
    TControl* FControl;
};

class TDragControlObject : public TBaseDragControlObject {
    QX_CLASS(TDragControlObject)
public:
    using TBaseDragControlObject::TBaseDragControlObject;
};

// What docking events carry. The platform does not dock: nothing makes one.
class TDragDockObject : public TBaseDragControlObject {
    QX_CLASS(TDragDockObject)
public:
    using TBaseDragControlObject::TBaseDragControlObject;
};

// True while a drag is in progress anywhere in the application.
bool IsDragging();
// The running drag's object and source control, or none.
TDragObject* CurrentDragObject();
TControl* DragSourceControl();
// Ends the running drag without dropping.
void CancelDrag();
