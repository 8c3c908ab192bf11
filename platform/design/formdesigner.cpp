/*
 * Turns mouse and key messages sent to a form's controls into edits of that form: selecting,
 * moving, sizing, aligning, dropping and deleting. IsDesignMsg is the entry point and keeps the
 * state of a drag from press to release. The other edits work on the list of selected instances. A
 * change to that list goes through SelectionChanged, and a finished edit sets a step name and then
 * calls Modified; both bring the grab handles into line with the selection. The pointers held here
 * are not owned, so a watcher component reports removals and Forget clears whatever still points
 * at the removed one.
 */
#include "design/formdesigner.h"
#include "graphics/canvas.h"

#include "stdctrls/menus.h"

#include <algorithm>
#include <utility>

// Hears when a component the designer points at goes away.
class TFormDesigner::TWatch : public TComponent {
public:
    explicit TWatch(TFormDesigner* Designer) : TComponent(nullptr), FDesigner(Designer) {}
    // Registered through FreeNotification on the form, on selected components and on the controls
    // of a running drag, so one handler covers all the pointers that Forget clears.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) FDesigner->Forget(AComponent);
    }
private:
    TFormDesigner* FDesigner;
};

// A small square at a corner or an edge of a selected control: dragging it
// sizes the control. It belongs to no form file: nobody owns it, it sits on
// the designed form above the controls, and takes the mouse itself.
class TFormDesigner::TGrabHandle : public TCustomControl {
    QX_CLASS(TGrabHandle)
public:
    static constexpr int kSize = 5;
    TGrabHandle(TFormDesigner* Designer, TControl* Control, TGrabPosition Position)
        : TCustomControl(nullptr), FDesigner(Designer), FControl(Control), FPosition(Position) {
        // Indexed by position, as are the tables in Place: clockwise from the top left corner.
        // Opposite handles share a cursor, which is why the row of four repeats.
        static const TCursor cursors[] = {crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE,
                                          crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE};
        SetCursor(cursors[Position]);
        SetTabStop(false);
        SetBounds(0, 0, kSize, kSize);
    }
    // With several controls selected the handles are drawn gray instead of black. PlaceHandles
    // passes the state on each run, so an unchanged value must not cause a repaint.
    void SetMulti(bool Value) {
        if (Value != FMulti) {
            FMulti = Value;
            Invalidate();
        }
    }
    // Centred on its corner or edge of the control, in the form's client area.
    void Place() {
        TCustomForm* form = FDesigner->FRoot;
        // From the control's outer edge, not its client area (a border lies between).
        TWinControl* parent = FControl->GetParent();
        const TPoint at(FControl->GetLeft(), FControl->GetTop());
        const TPoint tl = parent ? form->ScreenToClient(parent->ClientToScreen(at)) : at;
        const TRect r(tl.X, tl.Y, tl.X + FControl->GetWidth(), tl.Y + FControl->GetHeight());
        // The last column and row are Right - 1 and Bottom - 1, the last pixels inside the
        // control. A control at 10 with width 20 gives 10, 20 and 29, and after taking off half of
        // kSize the handles start at 8, 18 and 27.
        const int xs[] = {r.Left, (r.Left + r.Right) / 2, r.Right - 1};
        const int ys[] = {r.Top, (r.Top + r.Bottom) / 2, r.Bottom - 1};
        static const int col[] = {0, 1, 2, 2, 2, 1, 0, 0}, row[] = {0, 0, 0, 1, 2, 2, 2, 1};
        SetBounds(xs[col[FPosition]] - kSize / 2, ys[row[FPosition]] - kSize / 2, kSize, kSize);
        BringToFront();
    }

    // A press may give a handle the focus: the keys are the designer's still.
    void WndProc(TMessage& Message) override {
        if (Message.Msg >= WM_KEYDOWN && Message.Msg <= WM_CHAR && FDesigner->FRoot) {
            // Delete or Escape can change the selection and so free this handle. Nothing here may
            // touch a member after the call.
            FDesigner->IsDesignMsg(FDesigner->FRoot, Message);
            return;
        }
        TCustomControl::WndProc(Message);
    }

protected:
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(FMulti ? clGray : clBlack);
        GetCanvas()->FillRect(TRect(0, 0, GetWidth(), GetHeight()));
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        if (Button != mbLeft) return;
        // Kept in screen coordinates because the handle moves along with the edge it drags, so
        // client coordinates would shift under the mouse.
        FFrom = ClientToScreen(TPoint(X, Y));
        FStart = FControl->GetBoundsRect();
        FSizing = true;
        FSized = false;
        SetMouseCapture(true);
    }
    void MouseMove(TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseMove(Shift, X, Y);
        if (!FSizing) return;
        const TPoint now = ClientToScreen(TPoint(X, Y));
        const int dx = now.X - FFrom.X, dy = now.Y - FFrom.Y;
        // A press without movement changes nothing. Once a size has been applied, coming back to
        // the starting point must still be handled, or the control would keep its last size.
        if (!dx && !dy && !FSized) return;
        // The edges this handle pulls; each snaps to the grid on its own.
        const bool left = FPosition == gpTopLeft || FPosition == gpLeft || FPosition == gpBottomLeft;
        const bool right = FPosition == gpTopRight || FPosition == gpRight || FPosition == gpBottomRight;
        const bool top = FPosition == gpTopLeft || FPosition == gpTop || FPosition == gpTopRight;
        const bool bottom = FPosition == gpBottomLeft || FPosition == gpBottom || FPosition == gpBottomRight;
        const bool snap = !Shift.Contains(ssCtrl);
        TRect r = FStart;
        // Each step is worked out from the bounds at the press, not from the current ones, so
        // rounding to the grid does not add up. The opposite edge stays fixed and limits the
        // pulled one: with Right at 50, Left stops at 49 and the width never falls below 1.
        if (left) r.Left = std::min(FDesigner->Snap(FStart.Left + dx, snap), FStart.Right - 1);
        if (right) r.Right = std::max(FDesigner->Snap(FStart.Right + dx, snap), FStart.Left + 1);
        if (top) r.Top = std::min(FDesigner->Snap(FStart.Top + dy, snap), FStart.Bottom - 1);
        if (bottom) r.Bottom = std::max(FDesigner->Snap(FStart.Bottom + dy, snap), FStart.Top + 1);
        FSized = true;
        TFormDesigner* designer = FDesigner;
        designer->SetControlBounds(FControl, r);
        if (designer->OnBoundsChanging) designer->OnBoundsChanging();
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TCustomControl::MouseUp(Button, Shift, X, Y);
        if (Button != mbLeft || !FSizing) return;
        SetMouseCapture(false);
        FSizing = false;
        // Modified may reselect and so free this handle: nothing after it.
        if (std::exchange(FSized, false)) {
            FDesigner->SetStepName("Size " + FControl->GetName());
            FDesigner->Modified();
        }
    }

private:
    TFormDesigner* FDesigner;
    // PlaceHandles frees the handle when this control leaves the selection, and Forget triggers
    // that when the control goes away.
    TControl* FControl;
    TGrabPosition FPosition;
    // FSizing holds from press to release; FSized tells whether bounds were set in between, and
    // only then does the release count as a modification.
    bool FMulti = false, FSizing = false, FSized = false;
    TPoint FFrom;
    TRect FStart;
};

namespace {

// One side of the rubber band, above the controls it crosses.
class TBandEdge : public TCustomControl {
    QX_CLASS(TBandEdge)
public:
    TBandEdge() : TCustomControl(nullptr) { SetTabStop(false); }
protected:
    void Paint() override {
        GetCanvas()->GetBrush()->SetColor(clGray);
        GetCanvas()->FillRect(TRect(0, 0, GetWidth(), GetHeight()));
    }
};

// Puts two drag points in order, so a band drawn up or to the left still has Left <= Right and Top
// <= Bottom: (30, 5) and (10, 20) give (10, 5, 30, 20).
TRect Normalized(TPoint A, TPoint B) {
    return TRect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
}

}  // namespace

TFormDesigner::TFormDesigner(TCustomForm* Root) : FRoot(Root), FWatch(std::make_unique<TWatch>(this)) {
    FRoot->SetDesigning(true);
    FRoot->SetDesigner(this);
    // The form can go before the designer does. Forget then sets FRoot to null, which is why many
    // methods test it first.
    FWatch->FreeNotification(FRoot);
}

TFormDesigner::~TFormDesigner() {
    // With the selection empty, PlaceHandles finds no control to keep and frees all the handles.
    FSelection.clear();
    PlaceHandles();
    HideBand();
    // The form may have been given another designer since, and that one must stay in place.
    if (FRoot && FRoot->GetDesigner() == this) FRoot->SetDesigner(nullptr);
}

void TFormDesigner::Forget(TPersistent* Instance) {
    // The instance has to leave the list before PlaceHandles runs, because SelectedControls casts
    // each entry and must not meet one that is going away. The form is left to the last step,
    // where FRoot is cleared first so that PlaceHandles drops all handles instead of placing them
    // on it.
    if (std::erase(FSelection, Instance) && Instance != FRoot) PlaceHandles();
    if (FPassing == Instance) FPassing = nullptr;
    if (FMoving == Instance) FMoving = nullptr;
    std::erase_if(FMoveStarts, [Instance](const auto& M) { return M.first == Instance; });
    if (FBanding == Instance) {
        FBanding = nullptr;
        HideBand();
    }
    if (Instance == FRoot) {
        FRoot = nullptr;
        PlaceHandles();
    }
}

// Hands out the name once and clears it, so it cannot label a later step. Without a set name it
// falls back to the selection: "Change QXBar1" for one instance, "Change Selection" for several,
// plain "Change" for none.
std::string TFormDesigner::TakeStepName() {
    std::string name = std::exchange(FStepName, {});
    if (!name.empty()) return name;
    const std::vector<TPersistent*> s = FSelection;
    if (s.empty()) return "Change";
    return "Change " + (s.size() > 1 ? std::string("Selection") : s.front()->GetNamePath());
}

namespace {
// "QXBar1" or, for several, "Selection".
std::string Subject(const std::vector<TControl*>& Controls) {
    return Controls.size() == 1 ? Controls.front()->GetName() : std::string("Selection");
}
}  // namespace

// Leaves out the form and anything that is not a control. The order of selection is kept, and
// AlignSelection, SelectNextControl and SelectParent rely on it by taking the front one as their
// reference.
std::vector<TControl*> TFormDesigner::SelectedControls() const {
    std::vector<TControl*> controls;
    for (TPersistent* p : FSelection)
        if (auto* c = dynamic_cast<TControl*>(p); c && c != FRoot) controls.push_back(c);
    return controls;
}

// Brings the handles into line with the selection: it drops the stale sets, creates the missing
// ones and moves the rest. It can be called after any change, and without a form it only frees.
void TFormDesigner::PlaceHandles() {
    const std::vector<TControl*> controls = FRoot ? SelectedControls() : std::vector<TControl*>();
    // Handles of controls no longer selected go; the others stay (a handle
    // being dragged must outlive the step it is dragged in).
    for (auto it = FHandles.begin(); it != FHandles.end();) {
        if (std::find(controls.begin(), controls.end(), it->Control) == controls.end()) {
            for (TGrabHandle* h : it->Handles) FreeObject(h);
            it = FHandles.erase(it);
        } else {
            ++it;
        }
    }
    for (TControl* c : controls) {
        auto it = std::find_if(FHandles.begin(), FHandles.end(), [c](const THandles& H) { return H.Control == c; });
        if (it == FHandles.end()) {
            THandles h{c, {}};
            for (int i = 0; i < 8; ++i) {
                // The handle is made without an owner and only parented to the form, so freeing it
                // is up to this method.
                h.Handles[size_t(i)] = new TGrabHandle(this, c, TGrabPosition(i));
                h.Handles[size_t(i)]->SetParent(FRoot);
            }
            FHandles.push_back(std::move(h));
            it = FHandles.end() - 1;
        }
        for (TGrabHandle* h : it->Handles) {
            h->SetMulti(controls.size() > 1);
            h->Place();
        }
    }
}

// Takes screen coordinates and draws the band as four controls one pixel thick, in the order top,
// bottom, left, right. The far corner is included, hence the + 1: client corners (10, 10) and (30,
// 20) give a top side of (10, 10, 31, 11) and a right side of (30, 10, 31, 21).
void TFormDesigner::ShowBand(const TRect& Screen) {
    if (!FRoot) return;
    const TPoint a = FRoot->ScreenToClient(Screen.TopLeft()), b = FRoot->ScreenToClient(Screen.BottomRight());
    const TRect sides[] = {TRect(a.X, a.Y, b.X + 1, a.Y + 1), TRect(a.X, b.Y, b.X + 1, b.Y + 1),
                           TRect(a.X, a.Y, a.X + 1, b.Y + 1), TRect(b.X, a.Y, b.X + 1, b.Y + 1)};
    for (size_t i = 0; i < FBand.size(); ++i) {
        // The sides are created at the first movement and reused until HideBand. The release in
        // IsDesignMsg reads a non-null first side as a sign that the band was dragged.
        if (!FBand[i]) {
            FBand[i] = new TBandEdge;
            FBand[i]->SetParent(FRoot);
        }
        FBand[i]->SetBoundsRect(sides[i]);
        FBand[i]->BringToFront();
    }
}

void TFormDesigner::HideBand() {
    for (TControl*& edge : FBand) {
        FreeObject(edge);
        edge = nullptr;
    }
}

// Band is in the client coordinates of Parent, the same as the bounds of its direct children;
// deeper controls are not looked at. If nothing is touched, Parent itself becomes the selection.
void TFormDesigner::SelectTouched(TWinControl* Parent, const TRect& Band) {
    std::vector<TPersistent*> touched;
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        // Passes over controls the form does not own, among them the grab handles and the sides of
        // the band.
        if (c->Owner() != FRoot) continue;
        TRect common;
        // A band of no width still touches what it lies on.
        const TRect band(Band.Left, Band.Top, Band.Right + 1, Band.Bottom + 1);
        if (IntersectRect(common, band, c->GetBoundsRect())) touched.push_back(c);
    }
    if (touched.empty()) touched.push_back(Parent);
    SetSelection(touched);
}

// Returns null when the control has no handles, which is the case while it is not selected.
TControl* TFormDesigner::GrabHandle(TControl* Control, TGrabPosition Position) const {
    for (const THandles& h : FHandles)
        if (h.Control == Control) return h.Handles[size_t(Position)];
    return nullptr;
}

int TFormDesigner::Snap(int Value, bool Snapping) const {
    if (!Snapping || !FSnapToGrid || FGridSize <= 1) return Value;
    const int g = FGridSize;
    // Rounds down to a multiple of the grid for negative values too, where plain division would
    // round towards zero. With a grid of 8, -5 gives -8.
    const int down = Value >= 0 ? Value / g * g : -((-Value + g - 1) / g * g);
    // Takes the nearer line, and the upper one at a tie. With a grid of 8, 11 goes to 8, while 12
    // and 13 go to 16; -4 goes to 0.
    return Value - down < g - (Value - down) ? down : down + g;
}

// Keeps the control at least one pixel wide and high and moves its handles along. It does not call
// Modified, so a drag can call it at each movement and report a single step at the end.
void TFormDesigner::SetControlBounds(TControl* Control, TRect Bounds) {
    Bounds.Right = std::max(Bounds.Right, Bounds.Left + 1);
    Bounds.Bottom = std::max(Bounds.Bottom, Bounds.Top + 1);
    Control->SetBoundsRect(Bounds);
    PlaceHandles();
}

// Moves each selected control by the distance, or with Size shifts only its right and bottom
// edges. Nothing snaps to the grid here. A control 3 wide that is narrowed by 8 stops at width 1.
void TFormDesigner::NudgeSelection(int DX, int DY, bool Size) {
    const std::vector<TControl*> controls = SelectedControls();
    if (controls.empty() || (!DX && !DY)) return;
    for (TControl* c : controls) {
        TRect r = c->GetBoundsRect();
        if (Size) {
            r.Right = std::max(r.Left + 1, r.Right + DX);
            r.Bottom = std::max(r.Top + 1, r.Bottom + DY);
        } else {
            r = TRect(r.Left + DX, r.Top + DY, r.Right + DX, r.Bottom + DY);
        }
        c->SetBoundsRect(r);
    }
    PlaceHandles();
    // The name is set ahead of Modified, so it is already there if the OnModified handler asks for
    // it with TakeStepName. The other edits keep this order too.
    SetStepName((Size ? "Size " : "Move ") + Subject(controls));
    Modified();
}

void TFormDesigner::AlignSelection(TDesignAlign How) {
    std::vector<TControl*> controls = SelectedControls();
    if (controls.size() < 2) return;
    // The control selected first is the model for the others. It is read before the sort below,
    // which can put another control in front.
    const TRect first = controls.front()->GetBoundsRect();
    if (How == daSpaceAcross || How == daSpaceDown) {
        const bool across = How == daSpaceAcross;
        // Spacing follows the position on the form, not the order of selection. Controls at the
        // same position keep their order of selection.
        std::stable_sort(controls.begin(), controls.end(), [across](TControl* A, TControl* B) {
            return across ? A->GetLeft() < B->GetLeft() : A->GetTop() < B->GetTop();
        });
        // Equal gaps between the controls from the first's start to the last's end.
        const TRect lo = controls.front()->GetBoundsRect(), hi = controls.back()->GetBoundsRect();
        int sizes = 0;
        for (TControl* c : controls) sizes += across ? c->GetWidth() : c->GetHeight();
        // For widths 10, 20 and 10 over a span of 61 there are 21 pixels to share between two
        // gaps, which become 11 and 10. The last control then ends where it did before.
        const int span = across ? hi.Right - lo.Left : hi.Bottom - lo.Top;
        const int gaps = int(controls.size()) - 1;
        int at = across ? lo.Left : lo.Top;
        for (int i = 0; i <= gaps; ++i) {
            TControl* c = controls[size_t(i)];
            if (across) c->SetLeft(at);
            else c->SetTop(at);
            // The remainder of an uneven split goes to the first gaps.
            const int gap = (span - sizes) / gaps + (i < (span - sizes) % gaps ? 1 : 0);
            at += (across ? c->GetWidth() : c->GetHeight()) + gap;
        }
    } else {
        for (TControl* c : controls) {
            TRect r = c->GetBoundsRect();
            // Taken before the switch, which changes only Left or Top and leaves Right and Bottom
            // behind. SetBounds below uses these sizes and not the rectangle's.
            const int w = r.Width(), h = r.Height();
            switch (How) {
            case daLefts: r.Left = first.Left; break;
            case daRights: r.Left = first.Right - w; break;
            case daTops: r.Top = first.Top; break;
            case daBottoms: r.Top = first.Bottom - h; break;
            case daCentresAcross: r.Left = (first.Left + first.Right) / 2 - w / 2; break;
            case daCentresDown: r.Top = (first.Top + first.Bottom) / 2 - h / 2; break;
            default: break;
            }
            const int nw = How == daSameWidth ? first.Width() : w, nh = How == daSameHeight ? first.Height() : h;
            c->SetBounds(r.Left, r.Top, nw, nh);
        }
    }
    PlaceHandles();
    SetStepName("Align");
    Modified();
}

// Walks the controls in the order of the form's component list, whatever their parents, and wraps
// at both ends. With three controls, going back from index 0 gives (0 + 3 - 1) % 3 = 2. With no
// control selected it starts at the first, or at the last when going back.
void TFormDesigner::SelectNextControl(bool Forward) {
    if (!FRoot) return;
    std::vector<TControl*> order;
    for (int i = 0; i < FRoot->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(FRoot->Components(i))) order.push_back(c);
    if (order.empty()) return;
    const std::vector<TControl*> selected = SelectedControls();
    auto at = selected.empty() ? order.end() : std::find(order.begin(), order.end(), selected.front());
    size_t next = 0;
    if (at == order.end()) next = Forward ? 0 : order.size() - 1;
    else if (Forward) next = (size_t(at - order.begin()) + 1) % order.size();
    else next = (size_t(at - order.begin()) + order.size() - 1) % order.size();
    SelectComponent(order[next]);
}

void TFormDesigner::SelectParent() {
    const std::vector<TControl*> selected = SelectedControls();
    if (selected.empty()) return;
    TControl* parent = selected.front()->GetParent();
    // A parent the form does not own cannot be selected as a component of it, so the form is taken
    // instead. The same happens for controls lying directly on the form.
    SelectComponent(parent && parent->Owner() == FRoot ? static_cast<TPersistent*>(parent) : FRoot);
}

// Replaces the selection, leaving out nulls and repeats, and reports once at the end. Components
// are watched so that Forget can remove them from the list. The argument must not be FSelection
// itself, which is cleared first.
void TFormDesigner::SetSelection(const std::vector<TPersistent*>& Instances) {
    FSelection.clear();
    for (TPersistent* p : Instances) {
        if (!p || std::find(FSelection.begin(), FSelection.end(), p) != FSelection.end()) continue;
        FSelection.push_back(p);
        if (auto* c = dynamic_cast<TComponent*>(p)) FWatch->FreeNotification(c);
    }
    SelectionChanged();
}

void TFormDesigner::ToggleSelection(TPersistent* Instance) {
    std::vector<TPersistent*> s = FSelection;
    // The form itself is no part of a selection of controls.
    std::erase(s, static_cast<TPersistent*>(FRoot));
    if (std::find(s.begin(), s.end(), Instance) != s.end()) std::erase(s, Instance);
    else s.push_back(Instance);
    // Taking out the last control selects the form rather than leaving nothing selected.
    if (s.empty()) s.push_back(FRoot);
    SetSelection(s);
}

bool TFormDesigner::IsSelected(TPersistent* Instance) const {
    return std::find(FSelection.begin(), FSelection.end(), Instance) != FSelection.end();
}

void TFormDesigner::SelectionChanged() {
    PlaceHandles();
    if (OnSelectionChanged) OnSelectionChanged();
}

void TFormDesigner::SetGridSize(int Value) {
    // PaintGrid divides by the grid size and steps by it, so zero would break the division and the
    // loops.
    Value = Value < 1 ? 1 : Value;
    if (FGridSize == Value) return;
    FGridSize = Value;
    if (FShowGrid && FRoot->HandleAllocated()) FRoot->Invalidate();
}

void TFormDesigner::SetShowGrid(bool Value) {
    if (FShowGrid == Value) return;
    FShowGrid = Value;
    if (FRoot->HandleAllocated()) FRoot->Invalidate();
}

void TFormDesigner::PaintGrid(TCanvas* Canvas) {
    if (!FShowGrid || !Canvas) return;
    // Only the steps inside the area being painted.
    const TRect clip = Canvas->GetClipRect();
    const int step = FGridSize;
    // Rounds up to a multiple of the step, so the dots fall in the same places whichever part is
    // repainted. With a step of 8, a clip starting at 13 begins at 16; zero and negative starts
    // begin at 0.
    const auto first = [step](int From) { return From <= 0 ? 0 : (From + step - 1) / step * step; };
    for (int y = first(clip.Top); y < clip.Bottom; y += step)
        for (int x = first(clip.Left); x < clip.Right; x += step) Canvas->SetPixel(x, y, clBlack);
}

// The common end of a finished edit. Changes while the form is loading or being destroyed are not
// counted or reported.
void TFormDesigner::Modified() {
    if (!FRoot || FRoot->IsLoading() || FRoot->IsDestroying()) return;
    ++FModifiedCount;
    // A control dropped, moved or resized past the form's edge can be scrolled to.
    FRoot->UpdateDesignScrollBars();
    // An inspector edit may have moved or sized a selected control.
    PlaceHandles();
    if (OnModified) OnModified();
}

// Makes the instance the whole selection; null leaves it empty. The listener is told even when the
// same instance was already selected.
void TFormDesigner::SelectComponent(TPersistent* Instance) {
    FSelection.clear();
    if (Instance) {
        FSelection.push_back(Instance);
        if (auto* c = dynamic_cast<TComponent*>(Instance)) FWatch->FreeNotification(c);
    }
    SelectionChanged();
}

// Drops a leading T and adds the lowest free number: with Button1, Button2 and Button4 on the
// form, "TButton" gives Button3. The form's own name counts as taken as well, and case is ignored
// in the comparison.
std::string TFormDesigner::UniqueName(const std::string& ClassName) const {
    const std::string base = ClassName.size() > 1 && ClassName[0] == 'T' ? ClassName.substr(1) : ClassName;
    if (!FRoot) return base + "1";
    // One pass over the names: the numbers taken after this base.
    std::vector<bool> taken(size_t(FRoot->ComponentCount()) + 2);
    auto mark = [&](const std::string& Name) {
        if (Name.size() <= base.size() || !SameText(Name.substr(0, base.size()), base)) return;
        const std::string digits = Name.substr(base.size());
        // Only a plain number after the base counts, so "Button01" and "Button1a" block nothing.
        // The limit of nine digits keeps the value within what std::stoul can return.
        if (digits[0] == '0' || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        const size_t n = size_t(std::stoul(digits));
        if (n < taken.size()) taken[n] = true;
    };
    mark(FRoot->GetName());
    for (int i = 0; i < FRoot->ComponentCount(); ++i) mark(FRoot->Components(i)->GetName());
    size_t n = 1;
    while (taken[n]) ++n;
    return base + IntToStr(int(n));
}

TComponent* TFormDesigner::CreateComponent(const std::string& ClassName, TWinControl* Parent, const TRect& Bounds) {
    if (!FRoot) throw EInvalidOperation("No form to design");
    TComponentFactory factory = FindComponentClass(ClassName);
    if (!factory) throw EPackageError("Class " + ClassName + " is not registered");
    // The form is passed to the factory as the owner. From here on a failure in naming or placing
    // must free the component again, which the catch block does before passing the exception on.
    TComponent* c = factory(FRoot);
    try {
        c->SetName(UniqueName(c->ClassName()));
        if (auto* control = dynamic_cast<TControl*>(c)) {
            control->SetParent(Parent ? Parent : FRoot);
            // An empty rectangle, as from a click without a drag, gives only the position; the
            // control keeps the size it was created with.
            if (!IsRectEmpty(Bounds)) control->SetBoundsRect(Bounds);
            else control->SetBounds(Bounds.Left, Bounds.Top, control->GetWidth(), control->GetHeight());
        }
    } catch (...) {
        FreeObject(c);
        throw;
    }
    SelectComponent(c);
    SetStepName("Drop " + c->GetName());
    Modified();
    return c;
}

void TFormDesigner::DeleteSelection() {
    // Collected first because selecting the form below rewrites FSelection. The form and
    // components it does not own are left out.
    std::vector<TComponent*> doomed;
    for (TPersistent* p : FSelection)
        if (auto* c = dynamic_cast<TComponent*>(p); c && c != FRoot && c->Owner() == FRoot) doomed.push_back(c);
    if (doomed.empty()) return;
    // Built while the components still exist, as the name of a single one is part of it.
    const std::string name = "Delete " + (doomed.size() == 1 ? doomed.front()->GetName() : std::string("Selection"));
    // Takes the handles away and empties the list of doomed components before the first of them is
    // freed.
    SelectComponent(FRoot);
    for (TComponent* c : doomed) FreeObject(c);
    // A cut names its own step.
    if (FStepName.empty()) SetStepName(name);
    Modified();
}

// Climbs from the control under the mouse to the nearest one the form owns, or to the form itself.
// A press on an inner part of a compound control thus selects the whole control. If the climb
// finds neither, Sender is returned.
TControl* TFormDesigner::Designed(TControl* Sender) const {
    TControl* c = Sender;
    while (c && c != FRoot && c->Owner() != FRoot) c = c->GetParent();
    return c ? c : Sender;
}

void TFormDesigner::PopupVerbs(TComponent* Component, TPoint Screen) {
    // The click handlers refer to this variable, so it must outlive the menu; declared first, it
    // is destroyed last.
    std::unique_ptr<TComponentEditor> editor = CreateComponentEditor(Component, this);
    const int count = editor->GetVerbCount();
    if (count <= 0) return;
    TPopupMenu menu(nullptr);
    for (int i = 0; i < count; ++i) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(editor->GetVerb(i));
        item->SetOnClick([&editor, i](TObject*) { editor->ExecuteVerb(i); });
        menu.GetItems()->Add(item);
    }
    menu.Popup(Screen.X, Screen.Y);
}

// Returns true when the message is used up here and false when the control should handle it
// itself. A left press picks one of three modes, held in FPassing, FBanding or FMoving, and the
// moves and the release follow that mode.
bool TFormDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
    if (!FRoot) return false;
    TControl* target = Designed(Sender);
    const TPoint at = PointFromLParam(Message.LParam);
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // A control that answers its design hit test with 1 takes the press
        // itself (a bar's caption switches groups), and what follows it.
        if (target != FRoot && Sender->Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam) == 1) {
            FPassing = Sender;
            FWatch->FreeNotification(Sender);
            return false;
        }
        // Toggles the control and starts no drag.
        if ((Message.WParam & MK_SHIFT) && target != FRoot) {
            ToggleSelection(target);
            return true;
        }
        // A press on the form starts a rubber band. On a control that accepts others a plain press
        // moves it, so there the band needs Ctrl.
        if (auto* holder = dynamic_cast<TWinControl*>(target);
            holder && (target == FRoot || ((Message.WParam & MK_CONTROL) &&
                                           holder->GetControlStyle().Contains(csAcceptsControls)))) {
            SelectComponent(target);
            FBanding = holder;
            FWatch->FreeNotification(holder);
            FBandFrom = Sender->ClientToScreen(at);
            SetCaptureControl(Sender);
            return true;
        }
        // A press on a control of a multi-selection moves them all.
        if (!IsSelected(target) || target == FRoot) SelectComponent(target);
        FMoving = target != FRoot ? target : nullptr;
        if (FMoving) {
            FWatch->FreeNotification(FMoving);
            FMoveFrom = Sender->ClientToScreen(at);
            FMoveStart = FMoving->GetBoundsRect();
            FMoveStarts.clear();
            // The start bounds of all selected controls are kept, so each movement is counted from
            // the press and not from the step before.
            for (TControl* c : SelectedControls()) FMoveStarts.push_back({c, c->GetBoundsRect()});
            FMoved = false;
            SetCaptureControl(Sender);
        }
        return true;
    case WM_MOUSEMOVE:
        if (FPassing == Sender) return false;
        if (FBanding && (Message.WParam & MK_LBUTTON)) {
            ShowBand(Normalized(FBandFrom, Sender->ClientToScreen(at)));
            return true;
        }
        if (FMoving && (Message.WParam & MK_LBUTTON)) {
            const TPoint now = Sender->ClientToScreen(at);
            const int dx = now.X - FMoveFrom.X, dy = now.Y - FMoveFrom.Y;
            if (dx || dy || FMoved) {
                // The pressed control snaps; the others keep their places to it.
                const bool snap = !(Message.WParam & MK_CONTROL);
                // The snapped distance of the pressed control is applied to all. With a grid of 8,
                // a control at 13 pulled by 4 goes to 16, a shift of 3, and another one at 20 goes
                // to 23.
                const int sx = Snap(FMoveStart.Left + dx, snap) - FMoveStart.Left;
                const int sy = Snap(FMoveStart.Top + dy, snap) - FMoveStart.Top;
                for (const auto& [c, r] : FMoveStarts) c->SetBounds(r.Left + sx, r.Top + sy, r.Width(), r.Height());
                FMoved = true;
                PlaceHandles();
                if (OnBoundsChanging) OnBoundsChanging();
            }
        }
        return true;
    case WM_LBUTTONUP:
        if (FPassing == Sender) {
            FPassing = nullptr;
            return false;
        }
        if (FBanding) {
            TWinControl* parent = std::exchange(FBanding, nullptr);
            if (GetCaptureControl() == Sender) ReleaseCapture();
            // Has to be read before HideBand clears the sides. A click without movement skips
            // SelectTouched, so the holder selected at the press stays selected.
            const bool dragged = FBand[0] != nullptr;
            HideBand();
            const TPoint now = Sender->ClientToScreen(at);
            if (dragged || now != FBandFrom)
                SelectTouched(parent, Normalized(parent->ScreenToClient(FBandFrom), parent->ScreenToClient(now)));
            return true;
        }
        if (FMoving) {
            if (GetCaptureControl() == Sender) ReleaseCapture();
            const bool moved = FMoved;
            const std::vector<TControl*> controls = SelectedControls();
            // The drag state is cleared before Modified, so a handler that runs from there does
            // not find a move still in progress.
            FMoving = nullptr;
            FMoved = false;
            if (moved) {
                SetStepName("Move " + Subject(controls));
                Modified();
            }
        }
        return true;
    case WM_LBUTTONDBLCLK:
        if (FPassing == Sender) return false;
        SelectComponent(target);
        if (auto* c = dynamic_cast<TComponent*>(target); c && c != FRoot) CreateComponentEditor(c, this)->Edit();
        return true;
    case WM_RBUTTONDOWN:
        SelectComponent(target);
        return true;
    case WM_RBUTTONUP:
        if (target != FRoot) PopupVerbs(target, Sender->ClientToScreen(at));
        return true;
    case WM_KEYDOWN: {
        // For key messages LParam carries the shift state as set bits, not a position, so the
        // point worked out above is not used here.
        const TShiftState shift = TShiftState::FromBits(uint64_t(Message.LParam));
        // Arrows go by one pixel, or by a grid step with Ctrl; Shift sizes instead of moving. With
        // a grid of 8, Ctrl+Shift+Right widens the selected controls by 8.
        const int step = shift.Contains(ssCtrl) ? FGridSize : 1;
        int dx = 0, dy = 0;
        switch (Message.WParam) {
        // Deleting can free Sender and the selected controls, so neither Sender nor target is used
        // after this switch.
        case VK_DELETE: DeleteSelection(); break;
        case VK_ESCAPE: SelectParent(); break;
        case VK_TAB: SelectNextControl(!shift.Contains(ssShift)); break;
        case VK_LEFT: dx = -step; break;
        case VK_RIGHT: dx = step; break;
        case VK_UP: dy = -step; break;
        case VK_DOWN: dy = step; break;
        default:
            if (OnShortCut) OnShortCut(uint16_t(Message.WParam), shift);
            break;
        }
        if (dx || dy) NudgeSelection(dx, dy, shift.Contains(ssShift));
        return true;
    }
    default:
        // Nothing else of the mouse or the keys reaches a designed control.
        return true;
    }
}
