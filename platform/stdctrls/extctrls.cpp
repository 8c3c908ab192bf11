/*
 * Lays out, paints and handles input for panels, splitters, radio groups and bevels, then
 * publishes their properties. A property change triggers what depends on it: a repaint for looks,
 * a realign when the client area changes, a new window when the window style changes. A splitter
 * drag keeps its state from mouse down, through moves that compute a size, to the release that
 * applies it. The radio group mirrors its item list in a vector of buttons, and an updating flag
 * keeps rebuilds from being taken for user clicks.
 */
#include "stdctrls/extctrls.h"

#include "windows/forms.h"

#include <algorithm>

// ---------------------------------------------------------------- TCustomPanel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
    SetBounds(0, 0, 185, 41);
    // With the parent colour on, the Color property would not be stored either; see its Stored
    // condition below.
    SetParentColor(false);
    FColor = clBtnFace;
}

// The border is part of the window style, fixed when the window is created. That is why changes to
// BorderStyle or Ctl3D go through RecreateWnd.
void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) {
        if (NewStyleControls && GetCtl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

// Insets must add up to what Paint draws around the fill, or aligned children would cover the
// frames. With BorderWidth 3, BevelWidth 1 and both bevels set, the inset is 3 + 2 = 5 on each
// side. bvSpace takes up width like the other cuts.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    InflateRect(Rect, -FBorderWidth, -FBorderWidth);
    int bevel = 0;
    if (FBevelOuter != bvNone) bevel += FBevelWidth;
    if (FBevelInner != bvNone) bevel += FBevelWidth;
    InflateRect(Rect, -bevel, -bevel);
}

// Works from the outside in: outer bevel, border in the panel's own colour, inner bevel, then the
// fill and the caption. Keep this order in step with AdjustClientRect.
void TCustomPanel::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    // Anything but bvLowered gets the raised colours, so bvSpace is drawn like bvRaised.
    auto colors = [](TBevelCut cut, TColor& top, TColor& bottom) {
        top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    };
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        colors(FBevelOuter, top, bottom);
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    Frame3D(c, r, GetColor(), GetColor(), FBorderWidth);
    if (FBevelInner != bvNone) {
        colors(FBevelInner, top, bottom);
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    c->GetBrush()->SetColor(GetColor());
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(r);
    std::string text = GetCaption();
    if (text.empty()) return;
    // A clear brush keeps the text from painting a background over the fill.
    c->GetBrush()->SetStyle(bsClear);
    c->SetFont(GetFont());
    int h = c->TextHeight("W");
    // Centres a box one text line high; its left and right edges stay, so the alignment flag has
    // the full width to work with. With r from 1 to 40 and a 13 pixel line, the top is (40 + 1 -
    // 13) / 2 = 14 and the bottom 27.
    r.Top = (r.Bottom + r.Top - h) / 2;
    r.Bottom = r.Top + h;
    uint32_t align = FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    DrawText(c, text, r, DrawTextBiDiModeFlags(DT_EXPANDTABS | DT_VCENTER | align));
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

// The bevels are part of the inset in AdjustClientRect, so aligned children have to be placed
// again before the repaint. The other bevel and border width setters follow the same pattern.
void TCustomPanel::SetBevelInner(TBevelCut Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value) {
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value) {
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

// Without a single border CreateParams ignores the 3-D setting, so the costly window recreation is
// skipped.
void TCustomPanel::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::CMCtl3DChanged(Message);
    if (FBorderStyle == bsSingle) RecreateWnd();
}

// ---------------------------------------------------------------- TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetAlign(alLeft);
    SetBounds(0, 0, 3, 100);
    SetCursor(crHSplit);
}

// Nothing here reacts to a change of alignment itself, so the mouse handlers call this to bring
// the cursor up to date.
void TSplitter::UpdateCursor() {
    bool horz = GetAlign() == alTop || GetAlign() == alBottom;
    SetCursor(horz ? crVSplit : crHSplit);
}

void TSplitter::SetBeveled(bool Value) {
    FBeveled = Value;
    Invalidate();
}

void TSplitter::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    c->GetBrush()->SetColor(GetColor());
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(r);
    if (FBeveled) {
        // Pushes the two short ends out of view so just the long edges show. A 5 by 100 vertical
        // splitter gives a frame from x 1 to 4 and y -2 to 102.
        if (GetAlign() == alLeft || GetAlign() == alRight) InflateRect(r, -1, 2);
        else InflateRect(r, 2, -1);
        Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    }
}

// Looks for a visible sibling with the same alignment whose edge touches the splitter exactly: a
// left-aligned splitter at x 120 needs a control whose right edge is 120. The first match in the
// parent's order wins. A gap, or an alignment other than the four sides, gives null, and MouseDown
// then starts no drag.
TControl* TSplitter::FindResizeControl() {
    TWinControl* p = GetParent();
    if (!p) return nullptr;
    TRect me = GetBoundsRect();
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c == this || !c->GetVisible() || c->GetAlign() != GetAlign()) continue;
        TRect b = c->GetBoundsRect();
        switch (GetAlign()) {
        case alLeft: if (b.Right == me.Left) return c; break;
        case alRight: if (b.Left == me.Right) return c; break;
        case alTop: if (b.Bottom == me.Top) return c; break;
        case alBottom: if (b.Top == me.Bottom) return c; break;
        default: break;
        }
    }
    return nullptr;
}

// The handler sees the size first and may change it; its value is not clamped again. Snapping
// comes after, so with MinSize 30 a drag to 12 arrives here clamped to 30 and becomes 0. Without
// AutoSnap it stays 30.
bool TSplitter::DoCanResize(int& NewSize) {
    bool accept = true;
    if (FOnCanResize) FOnCanResize(this, NewSize, accept);
    if (accept && FAutoSnap && NewSize <= FMinSize) NewSize = 0;
    return accept;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    UpdateCursor();
    if (Button != mbLeft) return;
    FControl = FindResizeControl();
    if (!FControl) return;
    FDragging = true;
    // Kept in screen coordinates because the splitter itself moves while the control is resized
    // live; client coordinates would shift with it and distort the distance.
    FDownPos = ClientToScreen(TPoint(X, Y));
    bool horz = GetAlign() == alTop || GetAlign() == alBottom;
    FStartSize = horz ? FControl->GetHeight() : FControl->GetWidth();
    // -1 marks that no size has been accepted yet, so a click without a move resizes nothing. 0
    // cannot serve for this, as it is a real size after a snap.
    FNewSize = -1;
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    UpdateCursor();  // the alignment may have changed since
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging || !FControl) return;
    TPoint p = ClientToScreen(TPoint(X, Y));
    // The distance is positive when the control grows. For right and bottom alignment that is
    // towards the left or top: going from x 500 to 480 gives +20.
    int split = 0;
    switch (GetAlign()) {
    case alLeft: split = p.X - FDownPos.X; break;
    case alRight: split = FDownPos.X - p.X; break;
    case alTop: split = p.Y - FDownPos.Y; break;
    case alBottom: split = FDownPos.Y - p.Y; break;
    default: return;
    }
    bool horz = GetAlign() == alTop || GetAlign() == alBottom;
    // Room the parent leaves: everything but the other aligned controls, the
    // splitter itself and the minimum size of what is left.
    TWinControl* parent = GetParent();
    int avail = horz ? parent->GetClientHeight() : parent->GetClientWidth();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        // The control being resized is left out, so its present size counts as free room. The
        // splitter is not skipped and is subtracted through its own alignment. In a 600 wide
        // parent with a 3 wide splitter and another 100 wide left panel, 497 remain and the
        // maximum is 467.
        if (c == FControl || !c->GetVisible()) continue;
        if (horz && (c->GetAlign() == alTop || c->GetAlign() == alBottom)) avail -= c->GetHeight();
        if (!horz && (c->GetAlign() == alLeft || c->GetAlign() == alRight)) avail -= c->GetWidth();
    }
    // std::clamp needs its upper bound to be no less than the lower. With 40 left and MinSize 30
    // the difference is 10, so the maximum is raised to 30.
    int maxSize = std::max(FMinSize, avail - FMinSize);
    int newSize = std::clamp(FStartSize + split, FMinSize, maxSize);
    // A refused size leaves FNewSize as it was, so the release applies the last accepted one.
    if (!DoCanResize(newSize)) return;
    FNewSize = newSize;
    if (FResizeStyle == rsUpdate) ApplySize();
}

void TSplitter::ApplySize() {
    if (!FControl || FNewSize < 0) return;
    if (GetAlign() == alTop || GetAlign() == alBottom) FControl->SetHeight(FNewSize);
    else FControl->SetWidth(FNewSize);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging) return;
    FDragging = false;
    ApplySize();  // the other styles resize on release
    // The drag state is cleared before OnMoved, so the handler finds the splitter idle. The event
    // also fires when the press led to no change of size.
    FControl = nullptr;
    FNewSize = -1;
    if (FOnMoved) FOnMoved(this);
}

// ---------------------------------------------------------------- TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
    // Any edit of the items rebuilds the buttons; the flag stops a change made during a rebuild
    // from starting another.
    FItems->OnChange = [this](TObject*) {
        if (!FUpdating) UpdateButtons();
    };
}

// The list outlives this body as a member, and its handler captures this group, so the handler is
// detached first.
TCustomRadioGroup::~TCustomRadioGroup() { FItems->OnChange = nullptr; }

// Brings the buttons in line with the items by adding or freeing at the end: 5 buttons and 3 items
// free indexes 4 and 3. Buttons that stay are reused and get new captions. The selection is kept
// by position, not by text, so inserting an item at the front leaves the same index checked.
void TCustomRadioGroup::UpdateButtons() {
    FUpdating = true;
    while (int(FButtons.size()) > FItems->Count()) {
        TRadioButton* b = FButtons.back();
        // Taken out of the vector before it is freed, so the vector holds no dead pointer
        // meanwhile.
        FButtons.pop_back();
        FreeObject(b);
    }
    while (int(FButtons.size()) < FItems->Count()) {
        auto* b = new TRadioButton(this);
        // The index captured by the click handler stays right because buttons are added and
        // removed at the end alone. Removing one from the middle would break it.
        int index = int(FButtons.size());
        b->SetOnClick([this, index](TObject*) {
            // Checking a button from code during a rebuild or load must not count as a click on
            // the group.
            if (FUpdating || IsLoading()) return;
            FItemIndex = index;
            Click();
        });
        b->SetParent(this);
        FButtons.push_back(b);
    }
    for (int i = 0; i < int(FButtons.size()); ++i) {
        FButtons[size_t(i)]->SetCaption((*FItems)[i]);
        FButtons[size_t(i)]->SetEnabled(GetEnabled());
    }
    // A selection past the end is dropped: index 4 with 3 items becomes -1.
    if (FItemIndex >= int(FButtons.size())) FItemIndex = -1;
    if (FItemIndex >= 0) FButtons[size_t(FItemIndex)]->SetChecked(true);
    FUpdating = false;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    // Also keeps perCol at 1 or more, so the divisions below cannot be by zero.
    if (FButtons.empty()) return;
    TCanvas measure;
    measure.SetFont(GetFont());
    int th = measure.TextHeight("0");
    int columns = std::max(1, FColumns);
    // Rounds up and fills column by column: 7 buttons in 3 columns give 3 rows, so the columns
    // hold 3, 3 and 1. In a group 185 wide, columns are (185 - 10) / 3 = 58 wide and start at 8,
    // 66 and 124.
    int perCol = (int(FButtons.size()) + columns - 1) / columns;
    int buttonWidth = (GetWidth() - 10) / columns;
    int space = GetHeight() - th - 5;
    int buttonHeight = space / perCol;
    // Starts below the caption line and puts half of the leftover pixels above the first row.
    int topMargin = th + 1 + (space % perCol) / 2;
    for (int i = 0; i < int(FButtons.size()); ++i) {
        int left = (i / perCol) * buttonWidth + 8;
        // Mirrors the column: in the example above, left 8 becomes 185 - 8 - 58 = 119.
        if (UseRightToLeftAlignment()) left = GetWidth() - left - buttonWidth;
        FButtons[size_t(i)]->SetBounds(left, (i % perCol) * buttonHeight + topMargin, buttonWidth, buttonHeight);
    }
}

void TCustomRadioGroup::SetItemIndex(int Value) {
    // Values out of range select nothing rather than raise an error. While loading the upper limit
    // is not checked, since ItemIndex may be read before Items; UpdateButtons checks it later.
    if (Value < -1 || (!IsLoading() && Value >= FItems->Count())) Value = -1;
    if (Value == FItemIndex) return;
    if (IsLoading()) {
        FItemIndex = Value;
        return;
    }
    // Needed for -1, where no other button gets checked to replace the old one.
    if (FItemIndex >= 0 && FItemIndex < int(FButtons.size())) FButtons[size_t(FItemIndex)]->SetChecked(false);
    // Set before the button is checked, so click handlers already read the new index.
    FItemIndex = Value;
    // Checking the button clicks it, which clicks the group.
    if (FItemIndex >= 0) FButtons[size_t(FItemIndex)]->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int Value) {
    // Clamped before the comparison, so setting 20 when 16 is stored counts as no change.
    Value = std::clamp(Value, 1, 16);
    if (FColumns == Value) return;
    FColumns = Value;
    ArrangeButtons();
}

// Turns the index stored during loading into a checked button, or into -1 when there are too few
// items, without clicking the group.
void TCustomRadioGroup::Loaded() {
    TCustomGroupBox::Loaded();
    UpdateButtons();
}

void TCustomRadioGroup::WMSize(TMessage& Message) {
    TCustomGroupBox::WMSize(Message);
    ArrangeButtons();
}

void TCustomRadioGroup::CMFontChanged(TMessage& Message) {
    TCustomGroupBox::CMFontChanged(Message);
    ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& Message) {
    TCustomGroupBox::CMEnabledChanged(Message);
    // Buttons created later take the enabled state in UpdateButtons.
    for (TRadioButton* b : FButtons) b->SetEnabled(GetEnabled());
}

// ---------------------------------------------------------------- TBevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape Value) {
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = GetCanvas();
    // Lowered and raised differ just by swapping the two colours; the shapes below use the pair in
    // the same way.
    TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = GetWidth(), h = GetHeight();
    auto line = [&](TColor col, int x1, int y1, int x2, int y2) {
        c->GetPen()->SetColor(col);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    TRect r(0, 0, w, h);
    switch (FShape) {
    case bsBox: Frame3D(c, r, c1, c2, 1); break;
    case bsFrame: {
        // Two one-pixel rectangles set off by one pixel make an etched or embossed line. For 50 by
        // 50 they span 0 to 49 and 1 to 50. The c1 frame goes last so that it wins where the two
        // cross.
        TRect a(0, 0, w - 1, h - 1), b(1, 1, w, h);
        Frame3D(c, b, c2, c2, 1);
        Frame3D(c, a, c1, c1, 1);
        break;
    }
    case bsTopLine: line(c1, 0, 0, w, 0); line(c2, 0, 1, w, 1); break;
    // Both rows stay inside the control: at height 50 they are 48 and 49.
    case bsBottomLine: line(c1, 0, h - 2, w, h - 2); line(c2, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(c1, 0, 0, 0, h); line(c2, 1, 0, 1, h); break;
    case bsRightLine: line(c1, w - 2, 0, w - 2, h); line(c2, w - 1, 0, w - 1, h); break;
    case bsSpacer: break;
    }
}

// ---------------------------------------------------------------- published properties

namespace {
// These name lists follow the order of their enums in the header; a new enum value needs its name
// at the same position.
const std::vector<std::string> kBevelCutNames = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
const std::vector<std::string> kResizeStyleNames = {"rsNone", "rsLine", "rsUpdate", "rsPattern"};
const std::vector<std::string> kBevelShapeNames = {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
                                                   "bsRightLine", "bsSpacer"};
const std::vector<std::string> kBevelStyleNames = {"bsLowered", "bsRaised"};
}  // namespace

// The last arguments repeat the starting values from the header and the constructor, so change
// them together.
QX_PUBLISHED(TCustomPanel, TCustomControl) {
    P.Enum("Alignment", AlignmentNames(), &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment, taCenter);
    P.Enum("BevelInner", kBevelCutNames, &TCustomPanel::GetBevelInner, &TCustomPanel::SetBevelInner, bvNone);
    P.Enum("BevelOuter", kBevelCutNames, &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter, bvRaised);
    P.Int("BevelWidth", &TCustomPanel::GetBevelWidth, &TCustomPanel::SetBevelWidth, 1);
    P.Int("BorderWidth", &TCustomPanel::GetBorderWidth, &TCustomPanel::SetBorderWidth, 0);
    P.Enum("BorderStyle", BorderStyleNames(), &TCustomPanel::GetBorderStyle, &TCustomPanel::SetBorderStyle, bsNone);
    P.String("Caption", &TCustomPanel::GetCaption, &TCustomPanel::SetCaption, std::string());
    // A colour taken over from the parent is not stored, otherwise the panel would stop following
    // it after loading.
    P.Color("Color", &TCustomPanel::GetColor, &TCustomPanel::SetColor, clBtnFace)
        .Stored([](TCustomPanel* p) { return !p->GetParentColor(); });
}
QX_PUBLISHED(TPanel, TCustomPanel) {}

QX_PUBLISHED(TSplitter, TGraphicControl) {
    P.Bool("AutoSnap", &TSplitter::GetAutoSnap, &TSplitter::SetAutoSnap, true);
    P.Bool("Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled, false);
    P.Int("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize, 30);
    P.Enum("ResizeStyle", kResizeStyleNames, &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle, rsPattern);
    P.Event("OnCanResize", &TSplitter::GetOnCanResize, &TSplitter::SetOnCanResize);
    P.Event("OnMoved", &TSplitter::GetOnMoved, &TSplitter::SetOnMoved);
}

QX_PUBLISHED(TCustomRadioGroup, TCustomGroupBox) {
    P.Int("Columns", &TCustomRadioGroup::GetColumns, &TCustomRadioGroup::SetColumns, 1);
    P.Int("ItemIndex", &TCustomRadioGroup::GetItemIndex, &TCustomRadioGroup::SetItemIndex, -1);
    P.Object("Items", &TCustomRadioGroup::GetItems);
}
QX_PUBLISHED(TRadioGroup, TCustomRadioGroup) {}

QX_PUBLISHED(TBevel, TGraphicControl) {
    P.Enum("Shape", kBevelShapeNames, &TBevel::GetShape, &TBevel::SetShape, bsBox);
    P.Enum("Style", kBevelStyleNames, &TBevel::GetStyle, &TBevel::SetStyle, bsLowered);
}
