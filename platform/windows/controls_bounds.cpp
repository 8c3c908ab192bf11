// Controls: bounds and the client area, screen coordinates, anchors, size
// constraints and the alignment of a windowed control's children.
#include "windows/controls.h"

#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <algorithm>

// ---------------------------------------------------------------- TControl

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    // Clamping comes first, so the limits and the equality test below work on the values that
    // would be stored.
    ALeft = ClampSide(ALeft);
    ATop = ClampSide(ATop);
    AWidth = ClampSide(AWidth);
    AHeight = ClampSide(AHeight);
    // The limits are copied to locals because ConstrainedResize takes them by reference: a handler
    // can change them for this call and FConstraints stays as it was.
    int minW = FConstraints->MinWidth, minH = FConstraints->MinHeight;
    int maxW = FConstraints->MaxWidth, maxH = FConstraints->MaxHeight;
    ConstrainedResize(minW, minH, maxW, maxH);
    // A limit of 0 or less means none. The maximum is applied after the minimum and wins a
    // conflict: with minW 200 and maxW 100, a requested 150 becomes 200 and then 100.
    if (minW > 0 && AWidth < minW) AWidth = minW;
    if (maxW > 0 && AWidth > maxW) AWidth = maxW;
    if (minH > 0 && AHeight < minH) AHeight = minH;
    if (maxH > 0 && AHeight > maxH) AHeight = maxH;
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    // Unchanged bounds stop here, so a layout pass that puts a control where it already is causes
    // no widget update, repaint or further layout.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    TRect old = GetBoundsRect();
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // While the parent is aligning, the anchor reference must stay as recorded. Taken anew on each
    // pass, it would lose the rounding of dw / 2: ten growths of one pixel would move a centred
    // control by 0 instead of 5.
    if (!FParent || !FParent->FAligning) UpdateAnchorRules();
    // This must follow the assignments above, because a windowed control's UpdateBounds reads the
    // fields to place its widget.
    BoundsChanged();
    if (FParent) {
        // A control without a widget is painted on its parent, so both the area it left and the
        // area it now covers have to be repainted.
        if (!dynamic_cast<TWinControl*>(this)) {
            FParent->InvalidateRect(&old, true);
            TRect now = GetBoundsRect();
            FParent->InvalidateRect(&now, true);
        }
        // A changed aligned control alters the room of its siblings. The FAligning test keeps the
        // SetBounds calls made by AlignControls from asking for another pass.
        if (FAlign != alNone && !FParent->FAligning) FParent->Realign();
    }
    // Windowed controls are left out because WMSize raises Resize for them.
    if (resized && !dynamic_cast<TWinControl*>(this) && !IsLoading()) Resize();
}

// Stores the parent's client size and the control's bounds as a pair, from which AlignControls
// works out later positions. Without a parent there is nothing to measure against, and
// AlignControls skips the control.
void TControl::UpdateAnchorRules() {
    if (!FParent) {
        FAnchorsValid = false;
        return;
    }
    TRect pc = FParent->GetClientRect();
    FAnchorOrigin = TPoint(pc.Right, pc.Bottom);
    FAnchorBounds = GetBoundsRect();
    FAnchorsValid = true;
}

TRect TControl::GetClientRect() { return TRect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int32_t Value) { SetClientSize(Value, GetClientHeight()); }
void TControl::SetClientHeight(int32_t Value) { SetClientSize(GetClientWidth(), Value); }

// Changes the outer size by the difference between the wanted and the present client size, which
// keeps the frame: width 300 with client width 290, asked for 400, gives 300 + 400 - 290 = 410.
// The sum is made in 64 bits so that it cannot overflow before ClampSide.
void TControl::SetClientSize(int32_t W, int32_t H) {
    TRect c = GetClientRect();
    SetBounds(FLeft, FTop, ClampSide(int64_t(FWidth) + W - c.Right), ClampSide(int64_t(FHeight) + H - c.Bottom));
}

// Adds up the offsets through the parent chain. A control without a parent takes its own position
// as the screen position.
TPoint TControl::GetClientOrigin() {
    if (!FParent) return TPoint(FLeft, FTop);
    TPoint p = FParent->GetClientOrigin();
    return TPoint(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint P) {
    TPoint o = GetClientOrigin();
    return TPoint(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint P) {
    TPoint o = GetClientOrigin();
    return TPoint(P.X - o.X, P.Y - o.Y);
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    const TAlign old = FAlign;
    FAlign = Value;
    // Turning from a side to the top or bottom (or back) turns the control
    // with it: a 4 x 470 splitter on the left becomes 470 x 4 at the top,
    // and the siblings aligned after it keep their room.
    auto vertical = [](TAlign A) { return A == alLeft || A == alRight; };
    auto horizontal = [](TAlign A) { return A == alTop || A == alBottom; };
    if (!IsLoading() && ((vertical(old) && horizontal(Value)) || (horizontal(old) && vertical(Value)))) {
        FAlign = alNone;  // turn it without aligning midway
        // Width and height are passed swapped, and SetBounds still holds them to the size limits.
        SetBounds(FLeft, FTop, FHeight, FWidth);
        FAlign = Value;
    }
    // Needed for a change to alNone too, since the remaining aligned siblings may take over the
    // freed room.
    if (FParent) FParent->Realign();
}

// Moves nothing by itself: the present bounds become the reference for the next change of the
// parent's client size.
void TControl::SetAnchors(TAnchors Value) {
    if (FAnchors == Value) return;
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::RequestAlign() {
    if (FParent) FParent->Realign();
}

void TControl::Resize() {
    if (FOnResize) FOnResize(this);
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (FOnConstrainedResize) FOnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// The answer is true unless the handler clears it; the handler may also change the proposed size
// in place.
bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool result = true;
    if (FOnCanResize) FOnCanResize(this, NewWidth, NewHeight, result);
    return result;
}

// ---------------------------------------------------------------- TWinControl

void TWinControl::UpdateBounds() {
    // Until the widget exists the bounds live only in the fields.
    if (!FHandle || !FHandle->Widget) return;
    QWidget* w = FHandle->Widget.data();
    QRect g;
    if (FHandle->TopLevel) {
        // FWidth and FHeight include the window frame, while Qt's geometry leaves it out. With a
        // frame of 4 left, right and bottom and 30 on top, a 400 x 300 form at 0, 0 gets the
        // geometry 4, 30, 392 x 266.
        if (FHandle->Frame) {
            TRect f = static_cast<TCustomForm*>(this)->FrameMetrics();
            g = QRect(FLeft + f.Left, FTop + f.Top, std::max(0, FWidth - f.Left - f.Right),
                      std::max(0, FHeight - f.Top - f.Bottom));
            // The window system holds the user's resizing to the constraints too.
            const int fw = f.Left + f.Right, fh = f.Top + f.Bottom;
            // Turns an outer limit into an inner one, so 500 with a frame of 8 gives 492; an
            // absent limit gives None.
            auto inner = [](int Limit, int Frame, int None) { return Limit > 0 ? std::max(0, Limit - Frame) : None; };
            QSize least(inner(FConstraints->MinWidth, fw, 0), inner(FConstraints->MinHeight, fh, 0));
            QSize most(inner(FConstraints->MaxWidth, fw, QWIDGETSIZE_MAX),
                       inner(FConstraints->MaxHeight, fh, QWIDGETSIZE_MAX));
            // A border that does not size keeps the window at the size the program gave it.
            const TFormBorderStyle style = static_cast<TCustomForm*>(this)->GetBorderStyle();
            if (style == bsSingle || style == bsDialog || style == bsToolWindow) least = most = g.size();
            // New limits can make Qt resize the widget at once, and the flag makes SyncFromWidget
            // ignore that passing size. The limits go in before the geometry because Qt holds
            // setGeometry to them.
            FSyncing = true;
            if (w->minimumSize() != least) w->setMinimumSize(least);
            if (w->maximumSize() != most) w->setMaximumSize(most);
            FSyncing = false;
        } else {
            g = QRect(FLeft, FTop, FWidth, FHeight);
        }
    } else {
        QPoint off;
        // A child's position counts from the parent's client area, so the offset of that area
        // within the parent's widget is added.
        if (FParent && FParent->FHandle) off = FParent->FHandle->ClientRect().topLeft();
        g = QRect(off.x() + FLeft, off.y() + FTop, FWidth, FHeight);
    }
    FSyncing = true;
    if (w->geometry() != g) w->setGeometry(g);
    FSyncing = false;
    FHandle->Layout();
}

// The way back from UpdateBounds: a top-level window's fields take over the geometry of its
// widget. They are written directly, since SetBounds would push the values back to the widget. For
// a child the fields decide, and only the layout is renewed.
void TWinControl::SyncFromWidget() {
    if (FSyncing || !FHandle || !FHandle->Widget) return;
    QWidget* w = FHandle->Widget.data();
    if (FHandle->TopLevel) {
        QRect g = w->geometry();
        int32_t l = ClampSide(g.x()), t = ClampSide(g.y()), wd = ClampSide(g.width()), ht = ClampSide(g.height());
        if (FHandle->Frame) {
            TRect f = static_cast<TCustomForm*>(this)->FrameMetrics();
            // Adds the frame back, so the geometry 4, 30, 392 x 266 from the example in
            // UpdateBounds becomes 0, 0, 400 x 300 again.
            l -= f.Left;
            t -= f.Top;
            wd += f.Left + f.Right;
            ht += f.Top + f.Bottom;
        }
        if (l != FLeft || t != FTop || wd != FWidth || ht != FHeight) {
            bool resized = wd != FWidth || ht != FHeight;
            FLeft = l;
            FTop = t;
            FWidth = wd;
            FHeight = ht;
            if (resized) FHandle->Layout();
        }
        return;
    }
    FHandle->Layout();
}

void TWinControl::BoundsChanged() { UpdateBounds(); }

// The result starts at 0, 0 wherever the client area lies in the widget. Before there is a widget,
// the whole control counts as client area.
TRect TWinControl::GetClientRect() {
    if (FHandle && FHandle->Widget) {
        QRect r = FHandle->ClientRect();
        return TRect(0, 0, r.width(), r.height());
    }
    return TControl::GetClientRect();
}

TPoint TWinControl::GetClientOrigin() {
    QPoint off = FHandle ? FHandle->ClientRect().topLeft() : QPoint();
    if (FHandle && FHandle->TopLevel) {
        // An embedded window sits in a foreign layout, so its own fields do not tell its place on
        // the screen and Qt is asked instead.
        if (FHandle->Embedded && FHandle->Widget) {
            QPoint g = FHandle->Widget->mapToGlobal(off);
            return TPoint(g.x(), g.y());
        }
        return TPoint(FLeft + off.x(), FTop + off.y());
    }
    TPoint p = TControl::GetClientOrigin();
    return TPoint(p.X + off.x(), p.Y + off.y());
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The children are laid out before Resize, so its handler finds them in their new places. Loading
// holds back the event but not the layout.
void TWinControl::WMSize(TMessage&) {
    Realign();
    if (!IsLoading()) Resize();
}

// ---------------------------------------------------------------- alignment

void TWinControl::DisableAlign() { ++FAlignLevel; }

// Calls nest: the one that brings the level back to 0 makes up for the requests dropped meanwhile.
// A surplus call does nothing.
void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
    // Requests that arrive during a pass are dropped, not queued.
    if (FAlignLevel > 0 || FAligning) return;
    TRect r = GetClientRect();
    AdjustClientRect(r);
    FAligning = true;
    try {
        AlignControls(nullptr, r);
    } catch (...) {
        // A handler called during the pass may throw. With the flag left set, this control would
        // never align its children again.
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AdjustClientRect(TRect&) {}

// Places the anchored children first, then lets the aligned ones cut their strips from Rect, which
// shrinks until the alClient children get what is left.
void TWinControl::AlignControls(TControl*, TRect& Rect) {
    // Anchored controls follow the parent's client size.
    TRect client = GetClientRect();
    for (TControl* c : FControls) {
        if (c->FAlign != alNone || !c->FAnchorsValid) continue;
        TAnchors a = c->FAnchors;
        // Measured from the recorded reference, not from the last pass. With dw 100, a child at
        // left 10 and 80 wide becomes 180 wide with both side anchors, moves to 110 with akRight
        // alone and to 60 with neither; akLeft alone changes nothing.
        int dw = client.Right - c->FAnchorOrigin.X, dh = client.Bottom - c->FAnchorOrigin.Y;
        TRect b = c->FAnchorBounds;
        int l = b.Left, t = b.Top, w = b.Width(), h = b.Height();
        if (a.Contains(akRight)) {
            if (a.Contains(akLeft)) w += dw;
            else l += dw;
        } else if (!a.Contains(akLeft)) {
            l += dw / 2;
        }
        if (a.Contains(akBottom)) {
            if (a.Contains(akTop)) h += dh;
            else t += dh;
        } else if (!a.Contains(akTop)) {
            t += dh / 2;
        }
        c->SetBounds(l, t, w, h);
    }
    auto place = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == align && c->GetVisible()) list.push_back(c);
        // Sorting by the present outer edge keeps the order seen on the screen, nearest to the
        // parent's edge first. Equal positions keep their order in FControls.
        std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->FTop < b->FTop;
            case alBottom: return a->FTop + a->FHeight > b->FTop + b->FHeight;
            case alLeft: return a->FLeft < b->FLeft;
            case alRight: return a->FLeft + a->FWidth > b->FLeft + b->FWidth;
            default: return false;
            }
        });
        for (TControl* c : list) {
            int w = c->FWidth, h = c->FHeight;
            switch (align) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), h);
                // Uses the height after SetBounds, since a constraint may have changed it: a strip
                // asking for 20 with a minimum of 30 takes 30 from Rect.
                Rect.Top += c->FHeight;
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - h, Rect.Width(), h);
                Rect.Bottom -= c->FHeight;
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, w, Rect.Height());
                Rect.Left += c->FWidth;
                break;
            case alRight:
                c->SetBounds(Rect.Right - w, Rect.Top, w, Rect.Height());
                Rect.Right -= c->FWidth;
                break;
            // Rect is not reduced here, so several alClient children cover the same area.
            case alClient: c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
            default: break;
            }
        }
    };
    // The order decides the corners: top and bottom strips span the full width, side strips only
    // the height between. In 400 x 300, strips of 30 on top, 20 at the bottom and 100 on the left
    // leave 300 x 250 for alClient.
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
}

void TWinControl::ScaleBy(int, int) {}
