// Labels, buttons, check boxes, radio buttons, group boxes, combo boxes and
// scroll bars.
#include "stdctrls/stdctrls.h"
#include "stdctrls/nativelook.h"
#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace {
// Check boxes and radio buttons answer a click anywhere in their bounds, not
// only on the box and the text.
template <class Button>
class TWholeButton : public Button {
public:
    using Button::Button;
protected:
    bool hitButton(const QPoint& Pos) const override { return this->rect().contains(Pos); }
};
}  // namespace

// ---------------------------------------------------------------- TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle = {csSetCaption, csReplicatable, csClickEvents, csDoubleClicks};
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // FFocusControl is a plain pointer, so it has to be dropped when the control it names goes
    // away.
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    // Asks for the removal notice that Notification acts on, which is needed when the target has a
    // different owner from the label.
    if (Value) FreeNotification(Value);
}

// Paint and AdjustBounds both take their flags from here, so the text is measured the way it is
// drawn. A flag given to one of them alone would make the label's size disagree with its text.
uint32_t TCustomLabel::TextFlags() const {
    uint32_t flags = DT_EXPANDTABS;
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (FAlignment == taCenter) flags |= DT_CENTER;
    else if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    // Without this flag an ampersand is swallowed and underlines the next letter: "R&D" would show
    // as "RD". With it the caption shows as written.
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    return DrawTextBiDiModeFlags(flags);
}

void TCustomLabel::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    if (!FTransparent) {
        c->GetBrush()->SetColor(GetColor());
        c->GetBrush()->SetStyle(bsSolid);
        c->FillRect(r);
    }
    c->SetBkMode(TRANSPARENT);
    c->SetFont(GetFont());
    if (!GetEnabled()) c->GetFont()->SetColor(clGrayText);
    std::string text = GetCaption();
    // DrawText starts at the top of its rectangle, so the other layouts measure the text first and
    // move the rectangle down. In a client area 40 high, text 16 high moves by 24 for tlBottom and
    // by 12 for the centre. The blank used for an empty caption gives the height of one line.
    if (FLayout != tlTop) {
        TRect calc = r;
        DrawText(c, text.empty() ? " " : text, calc, TextFlags() | DT_CALCRECT);
        int h = calc.Height();
        if (FLayout == tlBottom) OffsetRect(r, 0, r.Height() - h);
        else OffsetRect(r, 0, (r.Height() - h) / 2);
    }
    DrawText(c, text, r, TextFlags());
}

// Fits the label to its caption and keeps the edge that the alignment names in place. A
// right-justified label at 100, 80 wide, whose text needs 50, moves to 130, so its right edge
// stays at 180; a centred one moves to 115. With word wrap the width is given and the height alone
// follows the text.
void TCustomLabel::AdjustBounds() {
    // While a form loads, caption, font and size arrive one by one, so measuring waits for Loaded.
    if (!FAutoSize || IsLoading()) return;
    // A canvas of its own lets the label be measured before there is anything to paint on.
    TCanvas measure;
    measure.SetFont(GetFont());
    std::string text = GetCaption();
    TRect r(0, 0, FWordWrap ? FWidth : 0, 0);
    DrawText(&measure, text.empty() ? " " : text, r, TextFlags() | DT_CALCRECT);
    int w = FWordWrap ? FWidth : r.Width(), h = r.Height();
    int left = FLeft;
    if (!FWordWrap && FAlignment == taRightJustify) left += FWidth - w;
    else if (!FWordWrap && FAlignment == taCenter) left += (FWidth - w) / 2;
    SetBounds(left, FTop, w, h);
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    // AdjustBounds does nothing without AutoSize and may also arrive at the same size, so the
    // repaint is asked for separately.
    Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    // The alignment does not change how much room the text needs, so a repaint is enough and the
    // bounds stay.
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
    TGraphicControl::CMTextChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
    TGraphicControl::CMFontChanged(Message);
    AdjustBounds();
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csSetCaption, csDoubleClicks};
    FTabStop = true;
    SetBounds(0, 0, 75, 25);
}

// The widget's click handler holds a pointer to this object, so the widget goes before the
// object's fields do.
TButton::~TButton() { DestroyHandle(); }

void TButton::CreateWindowHandle(const TCreateParams& Params) {
    auto* b = new QPushButton(QString::fromStdString(GetCaption()));
    // Qt lets a push button inside a QDialog become the default by having the focus. With that
    // off, FDefault alone decides.
    b->setAutoDefault(false);
    b->setDefault(FDefault);
    b->setFocusPolicy(Qt::StrongFocus);
    // Qt does not support exceptions that leave a slot, so the click runs inside ReportExceptions,
    // as the other native handlers here do.
    QObject::connect(b, &QPushButton::clicked, b, [this] { ReportExceptions([this] { Click(); }); });
    PrepareNativeWidget(b);
    AdoptNativeWindow(b, Params);
}

void TButton::SetDefault(bool Value) {
    FDefault = Value;
    if (auto* b = NativeWidgetOf<QPushButton>(this))
        b->setDefault(Value);
}

void TButton::Click() {
    // The form gets its result before the inherited Click, so code that Click runs sees it and can
    // still change it, for instance back to 0 to keep a dialog open.
    if (FModalResult != 0)
        if (TCustomForm* form = GetParentForm()) form->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TButton::CMTextChanged(TMessage& Message) {
    TWinControl::CMTextChanged(Message);
    if (auto* b = NativeWidgetOf<QPushButton>(this))
        b->setText(QString::fromStdString(GetCaption()));
}

// Return presses the default button and Escape the cancel button, wherever the focus is. A hidden
// or disabled button lets the key go on to the inherited handling. Result 1 marks the key as used,
// and the early return keeps it from being handled twice.
void TButton::CMDialogKey(TMessage& Message) {
    bool mine = (Message.WParam == VK_RETURN && FDefault) || (Message.WParam == VK_ESCAPE && FCancel);
    if (mine && GetVisible() && GetEnabled()) {
        Click();
        Message.Result = 1;
        return;
    }
    TWinControl::CMDialogKey(Message);
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csSetCaption, csDoubleClicks};
    FTabStop = true;
    SetBounds(0, 0, 97, 17);
}

TCheckBox::~TCheckBox() { DestroyHandle(); }

void TCheckBox::CreateWindowHandle(const TCreateParams& Params) {
    auto* b = new TWholeButton<QCheckBox>(QString::fromStdString(GetCaption()));
    b->setTristate(FAllowGrayed);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoFillBackground(false);
    // The clicked signal comes from the user's clicks and not from setCheckState, so Sync does not
    // come back as a click.
    QObject::connect(b, &QCheckBox::clicked, b, [this, b] {
        if (FSyncing) return;
        Qt::CheckState s = b->checkState();
        // The field is written directly because the widget already shows the new state; SetState
        // would write it to the widget again and call Click itself.
        FState = s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
        ReportExceptions([this] { Click(); });
    });
    PrepareNativeWidget(b);
    AdoptNativeWindow(b, Params);
    // Sync looks the widget up through the control, so it has to follow the adoption.
    Sync();
}

void TCheckBox::Sync() {
    auto* b = NativeWidgetOf<QCheckBox>(this);
    if (!b) return;
    FSyncing = true;
    b->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    FSyncing = false;
}

// A change made by code ends in Click just as the user's does, so code that sets the state inside
// a click handler comes back into that handler. An unchanged value returns at once, which ends
// such a loop. While a form loads the state is set without a click.
void TCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value) return;
    FState = Value;
    Sync();
    if (!IsLoading()) Click();
}

void TCheckBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    if (auto* b = NativeWidgetOf<QCheckBox>(this))
        b->setTristate(Value);
}

void TCheckBox::CMTextChanged(TMessage& Message) {
    TWinControl::CMTextChanged(Message);
    if (auto* b = NativeWidgetOf<QCheckBox>(this))
        b->setText(QString::fromStdString(GetCaption()));
}

// ---------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 113, 17);
}

TRadioButton::~TRadioButton() { DestroyHandle(); }

void TRadioButton::CreateWindowHandle(const TCreateParams& Params) {
    auto* b = new TWholeButton<QRadioButton>(QString::fromStdString(GetCaption()));
    b->setAutoExclusive(false);  // the siblings are unchecked by SetChecked
    b->setChecked(FChecked);
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QRadioButton::clicked, b, [this, b] {
        if (FSyncing) return;
        if (!b->isChecked()) {  // a click never unchecks a radio button
            // With Qt's own exclusion off, a click on a checked radio button toggles it off. It is
            // checked again here, and no Click follows since nothing changed.
            FSyncing = true;
            b->setChecked(true);
            FSyncing = false;
            return;
        }
        // The widget is already checked but FChecked is not, so SetChecked runs in full: it
        // unchecks the siblings and calls Click.
        ReportExceptions([this] { SetChecked(true); });
    });
    PrepareNativeWidget(b);
    AdoptNativeWindow(b, Params);
}

void TRadioButton::SetChecked(bool Value) {
    if (FChecked == Value) {
        return;
    }
    FChecked = Value;
    // The tab stop follows the check, so Tab enters a group at its chosen button, as in a Windows
    // dialog.
    FTabStop = Value;
    if (auto* b = NativeWidgetOf<QRadioButton>(this)) {
        FSyncing = true;
        b->setChecked(Value);
        FSyncing = false;
    }
    // The group is the set of radio buttons directly on the same parent. With A checked among A, B
    // and C, checking B calls SetChecked(false) on A, which clears its field and tab stop and goes
    // no further, and on C, which returns at once as it is unchecked already. The call to Click
    // comes last, so a handler finds one button checked. Unchecking a button calls no Click.
    if (Value) {
        if (TWinControl* p = GetParent())
            for (int i = 0; i < p->ControlCount(); ++i)
                if (auto* other = dynamic_cast<TRadioButton*>(p->Controls(i)); other && other != this)
                    other->SetChecked(false);
        if (!IsLoading()) Click();
    }
}

void TRadioButton::CMTextChanged(TMessage& Message) {
    TWinControl::CMTextChanged(Message);
    if (auto* b = NativeWidgetOf<QRadioButton>(this))
        b->setText(QString::fromStdString(GetCaption()));
}

// ---------------------------------------------------------------- TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 185, 105);
}

// Keeps child controls below the caption line and inside the frame. With a font 13 high, a full
// rectangle of 185 by 105 becomes left 1, top 14, right 184, bottom 104.
void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    TCanvas measure;
    measure.SetFont(GetFont());
    Rect.Top += measure.TextHeight("0");
    InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::Paint() {
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    int h = c->TextHeight("0");
    // The frame's top line runs through the middle of the caption: with a font 13 high it starts
    // at 5.
    TRect r(0, h / 2 - 1, GetWidth(), GetHeight());
    // An etched frame: shadow outside, highlight inside.
    c->GetBrush()->SetStyle(bsClear);
    c->GetPen()->SetColor(clBtnHighlight);
    c->Rectangle(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
    c->GetPen()->SetColor(clBtnShadow);
    c->Rectangle(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
    std::string text = GetCaption();
    if (!text.empty()) {
        TRect t(0, 0, 0, h);
        DrawText(c, text, t, DT_CALCRECT | DT_SINGLELINE | DrawTextBiDiModeFlagsReadingOnly());
        int w = t.Width();
        if (UseRightToLeftAlignment()) t = TRect(GetWidth() - 8 - w, 0, GetWidth() - 8, h);
        else t = TRect(8, 0, 8 + w, h);
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(GetColor());
        // The caption is drawn after the frame and on an opaque background in the control's
        // colour, which cuts the gap in the top line. Right to left, a text 40 wide in a box 185
        // wide sits from 137 to 177, 8 from the right edge.
        c->SetBkMode(OPAQUE);
        DrawText(c, text, t, DT_SINGLELINE | DT_LEFT | DrawTextBiDiModeFlagsReadingOnly());
    }
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
    TCustomControl::CMTextChanged(Message);
    Invalidate();
    Realign();
}

// ---------------------------------------------------------------- TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
    FControlStyle = {csSetCaption, csDoubleClicks};
    FTabStop = true;
    SetParentColor(false);
    FColor = clWindow;
    SetBounds(0, 0, 145, 21);
    // Runs after each change of the items, since the native list is a copy of them. A selection
    // that now lies past the end is dropped to -1 and not moved to the last item.
    FItems->OnChange = [this](TObject*) {
        if (FItemIndex >= FItems->Count()) FItemIndex = -1;
        FillNative();
    };
}

TCustomComboBox::~TCustomComboBox() {
    // The hook calls into this object and its widget, so it is taken off before the teardown
    // starts.
    FItems->OnChange = nullptr;
    DestroyHandle();
}

void* TCustomComboBox::NativeCombo() const {
    return NativeWidgetOf<QComboBox>(const_cast<TCustomComboBox*>(this));
}

void TCustomComboBox::CreateWindowHandle(const TCreateParams& Params) {
    auto* b = new QComboBox();
    b->setEditable(FStyle == csDropDown || FStyle == csSimple);
    b->setMaxVisibleItems(FDropDownCount);
    b->setFocusPolicy(Qt::StrongFocus);
    // Qt sends activated for the user's choice, also when the same item is picked again, and not
    // for setCurrentIndex.
    QObject::connect(b, qOverload<int>(&QComboBox::activated), b, [this](int index) {
        if (FSyncing) return;
        FItemIndex = index;
        ReportExceptions([this] { Change(); });
    });
    // A combo box that is not editable has no line edit, so there would be nothing to connect to.
    if (b->isEditable())
        QObject::connect(b->lineEdit(), &QLineEdit::textEdited, b, [this] {
            if (FSyncing) return;
            // Typed text belongs to no item, even when it spells one exactly, until an item is
            // chosen or the text is set by code.
            FItemIndex = -1;
            ReportExceptions([this] { Change(); });
        });
    PrepareNativeWidget(b);
    AdoptNativeWindow(b, Params);
    FillNative();
}

void TCustomComboBox::FillNative() {
    auto* b = static_cast<QComboBox*>(NativeCombo());
    if (!b) return;
    FSyncing = true;
    // clear() also empties the edit line, so on a refill the typed text is taken first and put
    // back below when no item is selected.
    QString text = b->isEditable() ? b->currentText() : QString::fromStdString(FText);
    b->clear();
    for (int i = 0; i < FItems->Count(); ++i) b->addItem(QString::fromStdString((*FItems)[i]));
    // Qt makes the first item added to an empty combo box the current one. This brings the
    // control's own index back, also when it is -1.
    b->setCurrentIndex(FItemIndex);
    if (b->isEditable() && FItemIndex < 0) b->setEditText(text);
    FSyncing = false;
}

int TCustomComboBox::GetItemIndex() const { return FItemIndex; }

// An index outside the items counts as -1. This path does not call Change, so setting the index
// from code stays silent.
void TCustomComboBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    FItemIndex = Value;
    if (Value >= 0) FText = (*FItems)[Value];
    if (auto* b = static_cast<QComboBox*>(NativeCombo())) {
        FSyncing = true;
        b->setCurrentIndex(Value);
        FSyncing = false;
    }
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    // Whether the widget has an edit line, and the signal connected to it, is settled when it is
    // created, so an existing one is built again.
    if (HandleAllocated()) {
        DestroyHandle();
        HandleNeeded();
    }
}

std::string TCustomComboBox::GetTextBuf() const {
    if (auto* b = static_cast<QComboBox*>(NativeCombo())) return b->currentText().toStdString();
    return FItemIndex >= 0 ? (*FItems)[FItemIndex] : FText;
}

void TCustomComboBox::SetTextBuf(const std::string& Value) {
    FText = Value;
    int i = FItems->IndexOf(Value);
    if (i >= 0) {
        SetItemIndex(i);
        return;
    }
    // A plain drop-down list shows nothing but its items, so a text that matches none leaves the
    // selected item as it was.
    if (FStyle == csDropDownList) return;
    FItemIndex = -1;
    if (auto* b = static_cast<QComboBox*>(NativeCombo())) {
        FSyncing = true;
        // The index goes first because giving up an item empties the edit line; the other way
        // round the new text would be lost.
        b->setCurrentIndex(-1);
        b->setEditText(QString::fromStdString(Value));
        FSyncing = false;
    }
}

void TCustomComboBox::Change() {
    if (FOnChange) FOnChange(this);
}

void TCustomComboBox::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

// ---------------------------------------------------------------- TScrollBar

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    FTabStop = true;
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
}

TScrollBar::~TScrollBar() { DestroyHandle(); }

void TScrollBar::CreateWindowHandle(const TCreateParams& Params) {
    auto* b = new QScrollBar(FKind == sbVertical ? Qt::Vertical : Qt::Horizontal);
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QAbstractSlider::actionTriggered, b, [this, b](int action) {
        if (FSyncing) return;
        TScrollCode code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
        case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
        case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
        case QAbstractSlider::SliderToMinimum: code = scTop; break;
        case QAbstractSlider::SliderToMaximum: code = scBottom; break;
        case QAbstractSlider::SliderMove: code = scTrack; break;
        default: return;
        }
        // At this signal Qt has moved the slider position but not yet the value, so the new place
        // is read from sliderPosition. Scroll takes it by reference: an OnScroll handler can
        // change it, and SetPosition then uses the changed number.
        int pos = b->sliderPosition();
        ReportExceptions([&] {
            Scroll(code, pos);
            SetPosition(pos);
        });
    });
    PrepareNativeWidget(b);
    AdoptNativeWindow(b, Params);
    Sync();
}

void TScrollBar::Sync() {
    auto* b = NativeWidgetOf<QScrollBar>(this);
    if (!b) return;
    FSyncing = true;
    int page = std::max(FPageSize, 1);
    // Here FMax includes the page, as in a Windows scroll bar, while Qt's maximum is the last
    // place the slider can reach. From 0 to 100 with a page of 10, Qt gets 0 to 91. A page larger
    // than the range leaves the maximum at FMin, and a page size of 0 uses the whole range with
    // FLargeChange as the page step.
    b->setRange(FMin, std::max(FMin, FMax - (FPageSize > 0 ? FPageSize - 1 : 0)));
    b->setPageStep(FPageSize > 0 ? page : FLargeChange);
    b->setSingleStep(FSmallChange);
    // Set after the range, which would otherwise clamp a new position to the old limits.
    b->setValue(FPosition);
    FSyncing = false;
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    // Turning the bar swaps its width and height: 121 by 17 becomes 17 by 121. An existing widget
    // is then rebuilt with the new orientation.
    SetBounds(FLeft, FTop, FHeight, FWidth);
    if (HandleAllocated()) {
        DestroyHandle();
        HandleNeeded();
    }
}

void TScrollBar::SetPageSize(int Value) {
    FPageSize = Value;
    Sync();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    // Checked before any field is written, so a refused call leaves the bar as it was.
    if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
    // A position outside the new limits is moved to the nearer one: 80 with limits 0 and 50
    // becomes 50. Change runs if that differs from the old position, and after Sync, so a handler
    // sees fields and widget in agreement.
    APosition = std::clamp(APosition, AMin, AMax);
    bool changed = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    Sync();
    if (changed) Change();
}

void TScrollBar::Change() {
    if (FOnChange) FOnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
    if (FOnScroll) FOnScroll(this, ScrollCode, ScrollPos);
}
