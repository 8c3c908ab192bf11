/*
 * Runs an integer field on a QSpinBox and the QLineEdit inside it, with the text as the real
 * content and the number read out of it on demand. Without a widget the text lives in FText; with
 * one it is read from the inner edit, and DestroyWnd carries it back so that a rebuilt window
 * starts from it. Setting a value turns the number into text and goes through SetText. With a
 * widget, changes come back through two Qt signals into one report, which compares with FReported
 * and ends in Change; without one, SetTextBuf calls Change itself.
 */
#include "stdctrls/spin.h"
#include "stdctrls/nativelook.h"

#include "filer/filer.h"
#include "windows/windowimpl.h"

#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csSetCaption, csDoubleClicks};
    FTabStop = true;
    SetParentColor(false);
    FColor = clWindow;
    FText = "0";
    SetBounds(0, 0, 121, 22);
}

// Done here and not left to the base destructor: virtual calls made during the teardown still
// reach this class, and its fields still exist.
TSpinEdit::~TSpinEdit() { DestroyHandle(); }

void* TSpinEdit::Native() const {
    return NativeWidgetOf<QSpinBox>(const_cast<TSpinEdit*>(this));
}

namespace {
// Searches the children because QSpinBox keeps its own accessor for the edit protected. Gives null
// when there is no spin box.
QLineEdit* EditOf(QSpinBox* b) { return b ? b->findChild<QLineEdit*>() : nullptr; }
std::string GetTextOf(QSpinBox* b) {
    QLineEdit* e = EditOf(b);
    return e ? e->text().toStdString() : b->text().toStdString();
}
}  // namespace

void TSpinEdit::CreateWindowHandle(const TCreateParams& Params) {
    auto* b = new QSpinBox();
    b->setFocusPolicy(Qt::StrongFocus);
    b->setKeyboardTracking(true);
    b->setAccelerated(true);
    FSyncing = true;
    b->setSingleStep(FIncrement);
    // The range comes before the value, since setValue clamps to the range in force and a fresh
    // QSpinBox runs from 0 to 99: a start text of 500 would become 99. Crossed limits such as 10
    // and 5 give the range 10 to 10.
    b->setRange(HasLimits() ? FMinValue : INT_MIN, HasLimits() ? std::max(FMinValue, FMaxValue) : INT_MAX);
    bool ok = false;
    int v = QString::fromStdString(FText).trimmed().toInt(&ok);
    if (ok) b->setValue(v);
    QLineEdit* edit = EditOf(b);
    // A text that is no number stays as it was set until the user edits it.
    if (edit && edit->text() != QString::fromStdString(FText)) edit->setText(QString::fromStdString(FText));
    // Making the whole spin box read-only would stop its arrows too, so the inner edit alone is
    // locked.
    if (edit) edit->setReadOnly(!FEditorEnabled);
    FSyncing = false;
    FReported = GetTextOf(b);
    // The spin box reports its stepped values, the edit inside it any typed
    // text (also text that is no number yet); each change is told once.
    auto report = [this, b] {
        if (FSyncing) return;
        std::string t = GetTextOf(b);
        if (t == FReported) return;
        // Stored before the handler runs: the second signal for the same edit then finds nothing
        // new, and a handler that sets another text gets that one reported in its own nested call.
        FReported = t;
        ReportExceptions([this] { Change(); });
    };
    QObject::connect(b, &QSpinBox::textChanged, b, report);
    if (edit) QObject::connect(edit, &QLineEdit::textChanged, b, report);
    PrepareNativeWidget(b);
    AdoptNativeWindow(b, Params);
}

void TSpinEdit::DestroyWnd() {
    FText = GetTextBuf();
    TWinControl::DestroyWnd();
}

std::string TSpinEdit::GetTextBuf() const {
    if (QLineEdit* e = EditOf(static_cast<QSpinBox*>(Native()))) return e->text().toStdString();
    return FText;
}

void TSpinEdit::SetTextBuf(const std::string& Value) {
    QLineEdit* e = EditOf(static_cast<QSpinBox*>(Native()));
    if (!e) {
        bool changed = FText != Value;
        FText = Value;
        if (changed) Change();
        return;
    }
    FText = Value;
    QString q = QString::fromStdString(Value);
    auto* b = static_cast<QSpinBox*>(Native());
    bool ok = false;
    int v = q.trimmed().toInt(&ok);
    // setValue would clamp a number outside the range, so with limits 0 and 10 a text of 50 goes
    // to the edit as plain text, and GetValue makes 10 of it.
    if (ok && v >= b->minimum() && v <= b->maximum()) {
        // The spin box keeps its value and its text together.
        if (b->value() != v) b->setValue(v);
        // The spin box writes numbers its own way: "007" sets 7 and shows "7", so the text as
        // given is put back.
        if (e->text() != q) e->setText(q);
    } else if (e->text() != q) {
        e->setText(q);
    }
}

// Takes 64 bits so that clamping comes before narrowing: without limits 5000000000 gives
// 2147483647 and does not wrap.
int32_t TSpinEdit::CheckValue(int64_t Value) const {
    if (HasLimits()) Value = std::clamp<int64_t>(Value, FMinValue, std::max(FMinValue, FMaxValue));
    return int32_t(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX));
}

int32_t TSpinEdit::GetValue() const {
    std::string t = GetTextBuf();
    bool ok = false;
    qlonglong v = QString::fromStdString(t).trimmed().toLongLong(&ok);
    if (!ok) return FMinValue;
    return CheckValue(v);
}

void TSpinEdit::SetValue(int32_t Value) { SetText(IntToStr(CheckValue(Value))); }

// Without a window the limits wait in their fields for CreateWindowHandle.
void TSpinEdit::ApplyRange() {
    auto* b = static_cast<QSpinBox*>(Native());
    if (!b) return;
    // A range change may move the value; that is a change like any other.
    b->setRange(HasLimits() ? FMinValue : INT_MIN, HasLimits() ? std::max(FMinValue, FMaxValue) : INT_MAX);
}

void TSpinEdit::SetMinValue(int32_t Value) {
    if (FMinValue == Value) return;
    FMinValue = Value;
    ApplyRange();
}

void TSpinEdit::SetMaxValue(int32_t Value) {
    if (FMaxValue == Value) return;
    FMaxValue = Value;
    ApplyRange();
}

void TSpinEdit::SetIncrement(int32_t Value) {
    FIncrement = Value;
    if (auto* b = static_cast<QSpinBox*>(Native())) b->setSingleStep(Value);
}

void TSpinEdit::SetEditorEnabled(bool Value) {
    FEditorEnabled = Value;
    if (QLineEdit* e = EditOf(static_cast<QSpinBox*>(Native()))) e->setReadOnly(!Value);
}

void TSpinEdit::SelectAll() {
    if (auto* b = static_cast<QSpinBox*>(Native())) b->selectAll();
}

void TSpinEdit::Change() {
    if (FOnChange) FOnChange(this);
}

void TSpinEdit::CMEnter(TMessage& Message) {
    SelectAll();
    TWinControl::CMEnter(Message);
}

void TSpinEdit::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

QX_PUBLISHED(TSpinEdit, TWinControl) {
    P.Bool("EditorEnabled", &TSpinEdit::GetEditorEnabled, &TSpinEdit::SetEditorEnabled, true);
    P.Int("Increment", &TSpinEdit::GetIncrement, &TSpinEdit::SetIncrement, 1);
    P.Int("MaxValue", &TSpinEdit::GetMaxValue, &TSpinEdit::SetMaxValue, 0);
    P.Int("MinValue", &TSpinEdit::GetMinValue, &TSpinEdit::SetMinValue, 0);
    // Listed after the limits because SetValue clamps with those in force at that moment.
    P.Int("Value", &TSpinEdit::GetValue, &TSpinEdit::SetValue);
    // Text reaches form files through Value; a form may still preset it.
    P.String("Text", &TSpinEdit::GetText, &TSpinEdit::SetText).Stored([](TSpinEdit*) { return false; });
    P.Event("OnChange", &TSpinEdit::GetOnChange, &TSpinEdit::SetOnChange);
}
