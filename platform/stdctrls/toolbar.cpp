/*
 * Lays out and paints a bar of tool buttons and tracks their mouse and check state. The bar
 * positions its visible buttons in AlignControls, and its size setters call Realign to get there.
 * A button asks its parent bar for the flat look, captions and picture list while painting, so
 * changes to these on the bar need a repaint. Mouse handlers maintain FHot and FPressed, which
 * together with FDown choose the frame. The bar registers FImageLink with the picture list and has
 * to take it back before either the list is replaced or the bar dies.
 */
#include "stdctrls/toolbar.h"

#include "filer/filer.h"
#include "graphics/imagelist.h"
#include "stdctrls/actions.h"

// ---------------------------------------------------------------- TToolButton

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // csCaptureMouse keeps mouse messages coming while the button is held and the pointer is
    // outside, which the inside test in MouseMove relies on.
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 23, 22);
}

// Gives null without a parent or when the parent is no tool bar; Paint has to cope with both.
TToolBar* TToolButton::GetToolBar() const { return dynamic_cast<TToolBar*>(GetParent()); }

void TToolButton::SetStyle(TToolButtonStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    // Style affects width, not just looks: with the default ButtonWidth a separator takes 7 pixels
    // and a button 23, so the neighbours have to move.
    if (GetParent()) GetParent()->Realign();
    Invalidate();
}

void TToolButton::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Invalidate();
}

// All grouped buttons of the parent form one group, even across separators. The nested
// SetDown(false) calls skip the loop, so the recursion ends after one level. Setting false leaves
// the others alone, so a group can have no button down.
void TToolButton::SetDown(bool Value) {
    if (FDown == Value) return;
    FDown = Value;
    // A grouped check button pops the others of its group up.
    if (Value && FGrouped && GetParent())
        for (int i = 0; i < GetParent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TToolButton*>(GetParent()->Controls(i)); b && b != this && b->FGrouped)
                b->SetDown(false);
    Invalidate();
}

void TToolButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
        SetImageIndex(a->GetImageIndex());
        // Only check buttons follow the action's checked state; other styles keep their FDown.
        if (FStyle == tbsCheck) SetDown(a->GetChecked());
    }
}

void TToolButton::Click() {
    // A click on a grouped button that is already down leaves it down, while an ungrouped one
    // toggles. This comes before the inherited Click so that whatever it triggers sees the new
    // state.
    if (FStyle == tbsCheck) SetDown(FGrouped ? true : !FDown);
    TGraphicControl::Click();
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && GetEnabled() && FStyle != tbsSeparator && FStyle != tbsDivider) {
        FPressed = true;
        Invalidate();
    }
}

void TToolButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    // During a held press the pointer may leave the button. FHot then turns false and Paint raises
    // the button, and it sinks again on return.
    bool inside = PtInRect(GetClientRect(), TPoint(X, Y));
    if (inside != FHot) {
        FHot = inside;
        Invalidate();
    }
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (FPressed) {
        FPressed = false;
        Invalidate();
    }
}

void TToolButton::CMMouseEnter(TMessage& Message) {
    TGraphicControl::CMMouseEnter(Message);
    FHot = true;
    Invalidate();
}

void TToolButton::CMMouseLeave(TMessage& Message) {
    TGraphicControl::CMMouseLeave(Message);
    FHot = false;
    Invalidate();
}

void TToolButton::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    TToolBar* bar = GetToolBar();
    c->GetBrush()->SetColor(GetParent() ? GetParent()->GetColor() : clBtnFace);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(r);
    if (FStyle == tbsSeparator) return;
    if (FStyle == tbsDivider) {
        // With a width of 7, x is 7 / 2 - 1 = 2: the shadow line runs at 2 and the highlight at 3,
        // which together look like a groove.
        int x = r.Width() / 2 - 1;
        c->GetPen()->SetColor(clBtnShadow);
        c->MoveTo(x, 1);
        c->LineTo(x, r.Bottom - 1);
        c->GetPen()->SetColor(clBtnHighlight);
        c->MoveTo(x + 1, 1);
        c->LineTo(x + 1, r.Bottom - 1);
        return;
    }
    bool flat = bar && bar->GetFlat();
    // A press shows only while the pointer is over the button, whereas FDown shows regardless of
    // the pointer.
    bool sunken = FDown || (FPressed && FHot);
    if (sunken) Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    else if (!flat || (FHot && GetEnabled())) Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    int shift = sunken ? 1 : 0;
    TCustomImageList* images = bar ? bar->GetImages() : nullptr;
    int captionTop = r.Top + 2;
    if (images && FImageIndex >= 0) {
        int x = (GetWidth() - images->GetWidth()) / 2 + shift;
        // A non-null images implies a non-null bar, so bar needs no check here. For a 16-pixel
        // picture on a 23 × 22 button, both centred offsets are 3; with captions the top is fixed
        // at 3 and the text starts at 3 + 16 + 1 = 20.
        int y = bar->GetShowCaptions() ? 3 + shift : (GetHeight() - images->GetHeight()) / 2 + shift;
        images->Draw(c, x, y, FImageIndex, GetEnabled());
        captionTop = y + images->GetHeight() + 1;
    }
    if (bar && bar->GetShowCaptions() && !GetCaption().empty()) {
        c->SetFont(GetFont());
        if (!GetEnabled()) c->GetFont()->SetColor(clGrayText);
        c->SetBkMode(TRANSPARENT);
        TRect t(r.Left + shift, captionTop, r.Right + shift, r.Bottom);
        DrawText(c, GetCaption(), t, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

// ---------------------------------------------------------------- TToolBar

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner), FImageLink(std::make_unique<TChangeLink>()) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // The callback captures this, so the link must not stay registered beyond the bar's life.
    FImageLink->OnChange = [this](TObject*) { Invalidate(); };
    SetAlign(alTop);
    SetBounds(0, 0, 150, 29);
}

TToolBar::~TToolBar() {
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
}

void TToolBar::SetImages(TCustomImageList* Value) {
    // Unregistering first also covers assigning the same list again, which ends with one
    // registration. Null just detaches.
    if (FImages) FImages->UnRegisterChanges(FImageLink.get());
    FImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageLink.get());
        FreeNotification(Value);
    }
    Invalidate();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // Keeps Paint and the destructor from using a list that is gone. A late notice about an
    // earlier list doesn't match and is ignored.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TToolBar::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TToolBar::SetButtonWidth(int Value) {
    FButtonWidth = Value;
    Realign();
}

void TToolBar::SetButtonHeight(int Value) {
    FButtonHeight = Value;
    Realign();
}

void TToolBar::SetShowCaptions(bool Value) {
    // The button height isn't adapted to the text; callers make room through SetButtonHeight.
    FShowCaptions = Value;
    Realign();
    Invalidate();
}

// Counts hidden buttons too, in contrast to AlignControls, which skips them.
int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++n;
    return n;
}

// Index drops only when a control is a button: with button A, an edit and button B, Buttons(1)
// gives B. The order is that of Controls, not of Left, and an index out of range gives null.
TToolButton* TToolBar::Buttons(int Index) const {
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && Index-- == 0) return b;
    return nullptr;
}

void TToolBar::AlignControls(TControl* AControl, TRect& Rect) {
    TCustomControl::AlignControls(AControl, Rect);
    // Buttons sit left to right in the order of their Left.
    std::vector<TToolButton*> buttons;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && b->GetVisible()) buttons.push_back(b);
    // Stable, so buttons with equal Left, such as new ones still at 0, keep their control order.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](TToolButton* a, TToolButton* b) { return a->GetLeft() < b->GetLeft(); });
    // Two buttons and a separator at the default width start at 0, 23 and 46, and the next button
    // at 53. A ButtonWidth of 12 would give separators 4, so they are held at 6. Nothing wraps at
    // the right edge.
    int x = 0;
    for (TToolButton* b : buttons) {
        bool sep = b->GetStyle() == tbsSeparator || b->GetStyle() == tbsDivider;
        int w = sep ? std::max(6, FButtonWidth / 3) : FButtonWidth;
        b->SetBounds(x, 2, w, FButtonHeight);
        x += w;
    }
}

void TToolBar::Paint() {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetColor(GetColor());
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(GetClientRect());
}

namespace {
// Same order as TToolButtonStyle in toolbar.h; extend both at the same position.
const std::vector<std::string> kToolButtonStyleNames = {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator",
                                                        "tbsDivider"};
}

QX_PUBLISHED(TToolButton, TGraphicControl) {
    P.String("Caption", &TToolButton::GetCaption, &TToolButton::SetCaption, std::string());
    P.Bool("Down", &TToolButton::GetDown, &TToolButton::SetDown, false);
    P.Bool("Grouped", &TToolButton::GetGrouped, &TToolButton::SetGrouped, false);
    // Paint draws a picture only for an index of 0 or more, so -1 means none.
    P.Int("ImageIndex", &TToolButton::GetImageIndex, &TToolButton::SetImageIndex, -1);
    P.Enum("Style", kToolButtonStyleNames, &TToolButton::GetStyle, &TToolButton::SetStyle, tbsButton);
}

QX_PUBLISHED(TToolBar, TCustomControl) {
    P.Enum("Align", std::vector<std::string>{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient",
                                             "alCustom"},
           &TToolBar::GetAlign, &TToolBar::SetAlign, alTop);
    // The defaults of both sizes repeat the field initializers in toolbar.h and have to change
    // with them.
    P.Int("ButtonHeight", &TToolBar::GetButtonHeight, &TToolBar::SetButtonHeight, 22);
    P.Int("ButtonWidth", &TToolBar::GetButtonWidth, &TToolBar::SetButtonWidth, 23);
    P.String("Caption", &TToolBar::GetCaption, &TToolBar::SetCaption, std::string());
    P.Bool("Flat", &TToolBar::GetFlat, &TToolBar::SetFlat, false);
    P.Component<TCustomImageList>("Images", &TToolBar::GetImages, &TToolBar::SetImages);
    P.Bool("ShowCaptions", &TToolBar::GetShowCaptions, &TToolBar::SetShowCaptions, false);
}
