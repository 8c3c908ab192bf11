// The alphabet buttons bar: layout and captions, painting, and the mouse.
#include "qxctbuttonsbar.h"

#include "filer/filer.h"

#include <algorithm>
#include <cmath>

// The names stand in the order of the enum's values, horizontal before vertical, so a new
// alignment needs its name at the matching position.
const std::vector<std::string> TQXCTBarAlignmentNames = {"baHorizontal", "baVertical"};

namespace {

// Letter button B of N covers the letters from round(B s + 97) up to
// round((B + 1) s + 97) - 1, s being 26 / N in single precision. A float
// times a small integer plus 97 is exact in double, and halves go to the even
// integer, as the processor rounds by default.
std::string LetterCaption(int B, int N) {
    // Eight buttons give s = 3.25 and the boundaries 97, 100, 104, 107, 110, 113, 116, 120 and 123
    // (103.5 goes up to 104, 116.5 down to 116), so the captions are abc, d-g, hij, klm, nop, qrs,
    // t-w and xyz.
    const float s = 26.0f / float(N);
    auto at = [s](int b) { return int(std::nearbyint(double(b) * double(s) + 97.0)); };
    // Neighbouring buttons compute the same boundary, so no letter is skipped or shown twice.
    // CreateButtons passes an N from 1 to 26, which keeps s at 1 or more and gives each button at
    // least one letter.
    const int first = at(B);
    const int last = at(B + 1) - 1;
    std::string caption(1, char(first));
    // One letter stands alone, two or three are spelled out, and a longer run shows its ends with
    // a hyphen. The first character is the run's first letter in each case, which MouseUp relies
    // on.
    if (last == first + 1) caption += char(last);
    else if (last == first + 2) caption += {char(first + 1), char(last)};
    else if (last > first + 2) caption += {'-', char(last)};
    return caption;
}

}  // namespace

TQXCTButtonsBar::TQXCTButtonsBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetWidth(60);
    SetHeight(160);
    SetDoubleBuffered(true);
}

// Going through the setter withdraws the free notification, so the table does not keep a pointer
// to a destroyed bar.
TQXCTButtonsBar::~TQXCTButtonsBar() { SetContactsTable(nullptr); }

// ---------------------------------------------------------------- properties

void TQXCTButtonsBar::Rebuild() {
    // CreateButtons changes only rectangles and captions; the repaint brings them to the screen.
    CreateButtons();
    Repaint();
}

void TQXCTButtonsBar::SetBarAlignment(TQXCTBarAlignment Value) {
    if (FBarAlignment == Value) return;
    FBarAlignment = Value;
    Rebuild();
}

void TQXCTButtonsBar::SetButtonWidth(int Value) {
    // Clamping comes before the comparison, so asking for 3 when the width is already 6 counts as
    // no change and keeps the layout and any tracking.
    Value = std::clamp(Value, 6, kMaxWindowSide);
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    Rebuild();
}

void TQXCTButtonsBar::SetButtonHeight(int Value) {
    Value = std::clamp(Value, 6, kMaxWindowSide);
    if (FButtonHeight == Value) return;
    FButtonHeight = Value;
    Rebuild();
}

void TQXCTButtonsBar::SetBorderWidth(int Value) {
    Value = std::clamp(Value, 0, kMaxWindowSide);
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    Rebuild();
}

void TQXCTButtonsBar::SetButtonColor(TColor Value) {
    if (FButtonColor == Value) return;
    FButtonColor = Value;
    Repaint();
}

void TQXCTButtonsBar::SetShow123Button(bool Value) {
    if (FShow123Button == Value) return;
    FShow123Button = Value;
    Rebuild();
}

void TQXCTButtonsBar::SetContactsTable(TQXContactsTable* Value) {
    if (FContactsTable == Value) return;
    // The old table is released before the pointer moves on, otherwise it would go on notifying a
    // bar that no longer uses it.
    if (FContactsTable) FContactsTable->RemoveFreeNotification(this);
    FContactsTable = Value;
    // Heard also when the table is on another form.
    if (Value) Value->FreeNotification(this);
}

void TQXCTButtonsBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // The table may be destroyed before the bar. Dropping the pointer here keeps MouseUp and the
    // destructor from calling into a dead object.
    if (Operation == opRemove && AComponent && AComponent == FContactsTable) FContactsTable = nullptr;
}

void TQXCTButtonsBar::Loaded() {
    TCustomControl::Loaded();
    CreateButtons();
}

void TQXCTButtonsBar::Resize() {
    TCustomControl::Resize();
    CreateButtons();
}

// ---------------------------------------------------------------- layout

void TQXCTButtonsBar::CreateButtons() {
    // Tracking ends first because the pressed index may not exist in the new layout, and MouseMove
    // uses that index without checking it.
    FTracking = false;
    FButtonDown = false;
    FPressedIndex = -1;
    // Without the digits button the limit is 26, one button for each letter.
    const int maximum = FShow123Button ? MaxButtons : MaxButtons - 1;
    const bool vertical = FBarAlignment == TQXCTBarAlignment::baVertical;
    // Only the size along the bar is used; across it the buttons fill the client area less a
    // border on both sides.
    const int64_t size = vertical ? FButtonHeight : FButtonWidth;
    const int64_t extent = vertical ? GetClientHeight() : GetClientWidth();
    const int across = vertical ? GetClientWidth() : GetClientHeight();
    int64_t at = FBorderWidth;
    int i = 0;
    // Two buttons always, even when they do not fit.
    while (i < 2 || (extent > at + size + FBorderWidth && i < maximum)) {
        // Positions are summed in 64 bits and saturated on the way into the rectangle, so large
        // sizes and borders cannot wrap round to negative coordinates.
        const int32_t from = SaturateInt32(at), to = SaturateInt32(at + size);
        FButtons[size_t(i)].Rect = vertical ? TRect(FBorderWidth, from, across - FBorderWidth, to)
                                            : TRect(from, FBorderWidth, to, across - FBorderWidth);
        at += size + FBorderWidth;
        ++i;
    }
    // A vertical bar with a client height of 160, buttons of 20 and borders of 5 gets six buttons:
    // after the sixth, at is 155 and another would need more than 180.
    FButtonCount = i;
    int first = 0;
    if (FShow123Button) {
        FButtons[0].Caption = "123";
        first = 1;
    }
    // At least two buttons exist and at most one is the digits button, so this is never zero and
    // LetterCaption can divide by it.
    const int letters = FButtonCount - first;
    for (int b = 0; b < letters; ++b) FButtons[size_t(first + b)].Caption = LetterCaption(b, letters);
    // Slots left from a longer layout are emptied, so GetButton does not return an old caption or
    // rectangle for them.
    for (size_t k = size_t(FButtonCount); k < FButtons.size(); ++k) FButtons[k] = TQXCTButton();
}

// ---------------------------------------------------------------- painting

void TQXCTButtonsBar::Paint() { PaintButtons(); }

void TQXCTButtonsBar::PaintButtons() {
    // Double-buffered windows are not erased by the platform.
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(GetClientRect());
    for (int i = 0; i < FButtonCount; ++i) DrawButton(i, FTracking && FButtonDown && i == FPressedIndex);
}

void TQXCTButtonsBar::DrawButton(int Index, bool Pressed) {
    if (Index < 0 || Index >= FButtonCount) return;
    const TRect r = FButtons[size_t(Index)].Rect;
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(FButtonColor);
    c->FillRect(r);
    TPen* pen = c->GetPen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(Pressed ? clBtnShadow : clBtnHighlight);
    // The pen runs from the top right over the top left to the bottom left, then changes colour
    // and goes on from there without a new MoveTo. Swapping the two colours makes the button look
    // sunken.
    c->MoveTo(r.Right - 1, r.Top);
    c->LineTo(r.Left, r.Top);
    c->LineTo(r.Left, r.Bottom - 1);
    pen->SetColor(Pressed ? clBtnHighlight : clBtnShadow);
    c->LineTo(r.Right - 1, r.Bottom - 1);
    c->LineTo(r.Right - 1, r.Top);
    TRect text = r;
    InflateRect(text, -2, -2);
    // Only the left and top edges move, so the centred text shifts by about one pixel, half of the
    // inset.
    if (Pressed) {
        text.Left += 2;
        text.Top += 2;
    }
    c->GetBrush()->SetStyle(bsClear);
    DrawText(c, FButtons[size_t(Index)].Caption, text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
}

// ---------------------------------------------------------------- mouse

void TQXCTButtonsBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // A press in a gap between buttons hits no rectangle and starts no tracking.
    if (Button != mbLeft) return;
    const TPoint p(X, Y);
    for (int i = 0; i < FButtonCount; ++i) {
        if (!PtInRect(FButtons[size_t(i)].Rect, p)) continue;
        FPressedIndex = i;
        FTracking = true;
        FButtonDown = true;
        DrawButton(i, true);
        return;
    }
}

void TQXCTButtonsBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FTracking) return;
    const bool inside = PtInRect(FButtons[size_t(FPressedIndex)].Rect, TPoint(X, Y));
    // The button is redrawn only when the pointer crosses its edge, not on each move inside or
    // outside it.
    if (inside == FButtonDown) return;
    FButtonDown = inside;
    DrawButton(FPressedIndex, inside);
}

void TQXCTButtonsBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FTracking) return;
    const bool click = FButtonDown;
    const int index = FPressedIndex;
    // Tracking is over before the handler runs, so code called from there sees a bar at rest. A
    // release outside needs no drawing, as MouseMove has already raised the button.
    FTracking = false;
    FButtonDown = false;
    if (!click) return;
    DrawButton(index, false);
    // The handler may rebuild the buttons; it gets, and the table uses, the
    // caption as it was clicked.
    const std::string caption = FButtons[size_t(index)].Caption;
    if (FOnButtonClick) FOnButtonClick(this, index, caption);
    // The table is read after the handler, so a table assigned there is the one used. A click on
    // d-g selects by d, and a click on 123 by the digit 1.
    if (FContactsTable && !caption.empty()) FContactsTable->SelectByFirstLetter(caption[0]);
}

// ---------------------------------------------------------------- published

QX_PUBLISHED(TQXCTButtonsBar, TCustomControl) {
    using T = TQXCTButtonsBar;
    // The last argument of the entries down to Show123Button repeats the field's initial value in
    // the header; change both together.
    P.Enum("BarAlignment", TQXCTBarAlignmentNames, &T::GetBarAlignment, &T::SetBarAlignment,
           TQXCTBarAlignment::baVertical);
    P.Int("ButtonWidth", &T::GetButtonWidth, &T::SetButtonWidth, 30).Pixels();
    P.Int("ButtonHeight", &T::GetButtonHeight, &T::SetButtonHeight, 20).Pixels();
    P.Int("BorderWidth", &T::GetBorderWidth, &T::SetBorderWidth, 5).Pixels();
    P.Color("ButtonColor", &T::GetButtonColor, &T::SetButtonColor, clBtnFace);
    P.Bool("Show123Button", &T::GetShow123Button, &T::SetShow123Button, true);
    P.Component<TQXContactsTable>("ContactsTable", &T::GetContactsTable, &T::SetContactsTable);
    P.Event("OnButtonClick", &T::GetOnButtonClick, &T::SetOnButtonClick);
}
