/*
 * Implements text edits, the multi-line memo built on them, and a list box that paints itself. An
 * edit runs on a QLineEdit or a QTextEdit, chosen by ES_MULTILINE when its window is created, and
 * its methods branch on which of Impl's two pointers is set. Text rests in FText while there is no
 * widget and is read from the widget while there is one; DestroyWnd carries it over. The memo's
 * line list stores nothing: it splits the edit's text and writes it back whole. In the list box,
 * keys, mouse and timer meet in SetItemIndex and SetTopIndex, and Paint draws the rows from
 * FTopIndex down.
 */
#include "stdctrls/stdctrls.h"
#include "stdctrls/nativelook.h"

#include "windows/forms.h"
#include "windows/windowimpl.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- TCustomEdit

struct TCustomEdit::Impl {
    // A QPointer turns null by itself when Qt deletes the widget, so the tests on Line and Multi
    // hold after that too.
    QPointer<QLineEdit> Line;
    QPointer<QTextEdit> Multi;
    // Inside SetTextBuf: the native edit's change is told after it returns.
    bool Setting = false;
    // Raised by the native change signal while Setting is on, then read and cleared by SetTextBuf.
    bool ChangedWhileSetting = false;
    // The bytes last given and what the native edit showed for them: text
    // the user has not changed goes back byte for byte (also bytes that are
    // not UTF-8, and line breaks the edit writes its own way).
    std::string Given;
    QString Shown;
    QString NativeText() const {
        if (Line) return Line->text();
        if (Multi) return Multi->toPlainText();
        return {};
    }
    // To be called once the native edit holds the text, since Shown must be what the edit made of
    // these bytes.
    void Remember(const std::string& Bytes) {
        Given = Bytes;
        Shown = NativeText();
    }
};

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), FImpl(std::make_unique<Impl>()) {
    FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 121, 25);
    FTabStop = true;
    SetParentColor(false);
    FColor = clWindow;
}

// DestroyWnd reads the text through FImpl, so the window has to go before the members do.
TCustomEdit::~TCustomEdit() { DestroyHandle(); }

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (FBorderStyle == bsSingle) {
        // ApplyLook later reads WS_EX_CLIENTEDGE from the stored parameters to tell a sunken
        // border from a thin flat one, so the choice is made here once per window.
        if (NewStyleControls && GetCtl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
    if (FReadOnly) Params.Style |= ES_READONLY;
}

void TCustomEdit::CreateWindowHandle(const TCreateParams& Params) {
    auto h = std::make_unique<TWindowHandle>(this);
    h->Params = Params;
    h->Native = true;
    // A popup, or an edit without a parent window, stands on its own and gets no parent widget.
    h->TopLevel = (Params.Style & WS_POPUP) || !Params.WndParent;
    QWidget* parentWidget = nullptr;
    if (!h->TopLevel && Params.WndParent && Params.WndParent->WindowHandle())
        parentWidget = Params.WndParent->WindowHandle()->Widget.data();
    std::string text = FText;
    // The user's changes are told at once; a change SetTextBuf makes is told
    // by SetTextBuf once Qt has returned.
    auto told = [this] {
        if (FImpl->Setting) {
            FImpl->ChangedWhileSetting = true;
            return;
        }
        FModified = true;
        ReportExceptions([this] { Change(); });
    };
    if (Params.Style & ES_MULTILINE) {
        auto* e = new QTextEdit(parentWidget);
        e->setAcceptRichText(false);
        // Leaves Tab to move the focus instead of putting a tab character into the text.
        e->setTabChangesFocus(true);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setLineWrapMode(EditWordWrap() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        TScrollStyle bars = EditScrollBars();
        e->setVerticalScrollBarPolicy(bars == ssVertical || bars == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                           : Qt::ScrollBarAlwaysOff);
        if (bars == ssHorizontal || bars == ssBoth) e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QTextOption opt = e->document()->defaultTextOption();
        Qt::Alignment a = (Params.Style & ES_CENTER) ? Qt::AlignHCenter
                          : (Params.Style & ES_RIGHT) ? Qt::AlignRight
                                                      : Qt::AlignLeft;
        // Each change of the document's options lays it out again: left to
        // right and left-aligned, as it starts, needs none.
        if (a != opt.alignment() || (Params.ExStyle & WS_EX_RTLREADING)) {
            opt.setAlignment(a);
            if (Params.ExStyle & WS_EX_RTLREADING) opt.setTextDirection(Qt::RightToLeft);
            e->document()->setDefaultTextOption(opt);
        }
        // Not an edit the user could undo: kept off the new document's undo stack.
        QTextDocument* doc = e->document();
        doc->setUndoRedoEnabled(false);
        doc->setDocumentMargin(1);
        doc->setUndoRedoEnabled(true);
        FImpl->Multi = e;
        h->Widget = e;
    } else {
        auto* e = new QLineEdit(parentWidget);
        Qt::Alignment a = (Params.Style & ES_CENTER) ? Qt::AlignHCenter
                          : (Params.Style & ES_RIGHT) ? Qt::AlignRight
                                                      : Qt::AlignLeft;
        e->setAlignment(a | Qt::AlignVCenter);
        if (Params.ExStyle & WS_EX_RTLREADING) e->setLayoutDirection(Qt::RightToLeft);
        FImpl->Line = e;
        h->Widget = e;
    }
    h->Widget->setFocusPolicy(Qt::StrongFocus);
    h->OwnLook = true;
    PrepareNativeWidget(h->Widget.data());
    // Has to come before ApplyLook, which returns at once when there is no handle.
    FHandle = std::move(h);
    // The font before the text, which a new font would lay out again.
    ApplyLook();
    if (QTextEdit* e = FImpl->Multi) {
        e->setPlainText(ToQString(text));
        // Connected after the start text is in, so that building the window neither sets FModified
        // nor calls Change. The single-line branch keeps the same order.
        QObject::connect(e, &QTextEdit::textChanged, e, told);
        // A scrolling Qt widget receives its mouse input at the viewport, so the filter is put
        // there.
        InstallInputFilter(FHandle.get(), e->viewport());
    } else if (QLineEdit* e = FImpl->Line) {
        e->setText(ToQString(text));
        QObject::connect(e, &QLineEdit::textChanged, e, told);
    }
    FImpl->Remember(text);
}

void TCustomEdit::DestroyWnd() {
    // Read before the pointers are cleared: without them GetTextBuf would give back the old FText
    // and the user's typing would be lost.
    FText = GetTextBuf();
    FImpl->Line = nullptr;
    FImpl->Multi = nullptr;
    TWinControl::DestroyWnd();
}

// Puts the font, colours, border and limits on the native edit from the current fields. It can run
// again at any time, and the property setters simply call it. Without a window it does nothing,
// and CreateWindowHandle calls it later.
void TCustomEdit::ApplyLook() {
    if (!FHandle || !FHandle->Widget) return;
    QWidget* w = FHandle->Widget.data();
    w->setFont(ToQFont(*GetFont()));
    // One palette with all of the edit's colours (the window is left out of
    // the generic native look), set once: each change goes to every part of
    // the native edit.
    QPalette pal = w->palette();
    const QColor text = ToQColor(GetFont()->GetColor()), back = ToQColor(GetColor());
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Text, text);
    if (!GetParentColor()) pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    bool flat = FBorderStyle == bsSingle && !(FHandle->Params.ExStyle & WS_EX_CLIENTEDGE);
    // A multi-line edit draws its thin flat border as a plain frame in the
    // window-frame colour: a style sheet would cost a style of its own.
    if (FImpl->Multi) pal.setColor(QPalette::WindowText, ToQColor(clWindowFrame));
    // Comes after the colours because setColor without a group also writes the disabled one and
    // would cover the grey.
    GreyWhenDisabled(pal);
    w->setPalette(pal);
    QString sheet;
    QString kind = FImpl->Multi ? "QTextEdit" : "QLineEdit";
    // A single-line edit takes its thin border, or none at all, from a style sheet; the sheet then
    // has to repeat the colours and the disabled look. The other cases end with an empty sheet.
    if (!FImpl->Multi && (flat || FBorderStyle == bsNone)) {
        QColor bg = ToQColor(GetColor()), fg = ToQColor(GetFont()->GetColor());
        sheet = QString("%1 { border: %2; background: %3; color: %4; padding: 0px; }"
                        " %1:disabled { background: %5; color: %6; }")
                    .arg(kind, flat ? QString("1px solid %1").arg(ToQColor(clWindowFrame).name()) : QString("none"),
                         bg.name(), fg.name(), ToQColor(clBtnFace).name(), ToQColor(clGrayText).name());
    }
    // Setting a sheet makes Qt style the widget anew, so the same one is not set twice.
    if (sheet != w->styleSheet()) w->setStyleSheet(sheet);
    if (FImpl->Line) {
        FImpl->Line->setFrame(FBorderStyle == bsSingle);
        FImpl->Line->setReadOnly(FReadOnly);
        // A MaxLength of 0 or less means no limit of its own; 32767 is the default of QLineEdit.
        FImpl->Line->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
        // Any character but zero hides the text. The mask itself is the one of Qt's style, not
        // FPasswordChar.
        FImpl->Line->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
    }
    if (FImpl->Multi) {
        FImpl->Multi->setFrameStyle(FBorderStyle != bsSingle ? QFrame::NoFrame
                                    : flat                   ? (QFrame::Box | QFrame::Plain)
                                                             : (QFrame::StyledPanel | QFrame::Sunken));
        FImpl->Multi->setLineWidth(1);
        FImpl->Multi->setReadOnly(FReadOnly);
    }
    AdjustHeight();
}

// Fits a single-line edit to its font: text 16 high gives 24 with a border and 18 without. The
// bounds are touched only when the height differs.
void TCustomEdit::AdjustHeight() {
    if (!FAutoSize || FImpl->Multi || IsLoading()) return;
    TCanvas measure;
    measure.SetFont(GetFont());
    int h = measure.TextHeight("Wg") + (FBorderStyle == bsSingle ? 8 : 2);
    if (h != FHeight) SetBounds(FLeft, FTop, FWidth, h);
}

void TCustomEdit::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border is part of the style bits that CreateParams works out, so the window has to be
    // made again.
    RecreateWnd();
    ApplyLook();
}

// Converts the text already there, going through SetText like any other change; a value other than
// the two cases leaves the text alone.
void TCustomEdit::SetCharCase(TEditCharCase Value) {
    FCharCase = Value;
    std::string t = GetText();
    if (Value == ecUpperCase) SetText(UpperCase(t));
    else if (Value == ecLowerCase) SetText(LowerCase(t));
}

void TCustomEdit::SetMaxLength(int Value) {
    FMaxLength = Value;
    ApplyLook();
}

void TCustomEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    ApplyLook();
}

void TCustomEdit::SetPasswordChar(char Value) {
    FPasswordChar = Value;
    ApplyLook();
}

// While the widget still shows what it made of the given bytes, those bytes go back unchanged:
// "a\r\nb" is shown with a bare line feed but returned with both characters. After an edit the
// whole text comes from the widget as UTF-8.
std::string TCustomEdit::GetTextBuf() const {
    if (!FImpl->Line && !FImpl->Multi) return FText;
    QString now = FImpl->NativeText();
    return now == FImpl->Shown ? FImpl->Given : now.toStdString();
}

void TCustomEdit::SetTextBuf(const std::string& Value) {
    FText = Value;
    QString q = ToQString(Value);
    FImpl->Setting = true;
    FImpl->ChangedWhileSetting = false;
    // An equal text is not set again, as setText would move the cursor and drop the undo history.
    if (FImpl->Line && FImpl->Line->text() != q) FImpl->Line->setText(q);
    if (FImpl->Multi && FImpl->Multi->toPlainText() != q) FImpl->Multi->setPlainText(q);
    // Done even when the widget's text was left alone, since different bytes can show as the same
    // text.
    FImpl->Remember(Value);
    FImpl->Setting = false;
    // Out of Qt's frames: what the handler raises reaches whoever set the text.
    if (std::exchange(FImpl->ChangedWhileSetting, false)) {
        FModified = true;
        Change();
    }
}

void TCustomEdit::Change() {
    if (FOnChange) FOnChange(this);
}

void TCustomEdit::SelectAll() {
    if (FImpl->Line) FImpl->Line->selectAll();
    if (FImpl->Multi) FImpl->Multi->selectAll();
}

void TCustomEdit::ClearSelection() { SetSelText(""); }

// Positions count Qt's UTF-16 units, not bytes of the std::string text: an "é" is one here but two
// bytes there. A line edit without a selection reports -1 as its start, so the cursor position is
// given instead.
int TCustomEdit::GetSelStart() {
    if (FImpl->Line) return FImpl->Line->hasSelectedText() ? FImpl->Line->selectionStart()
                                                            : FImpl->Line->cursorPosition();
    if (FImpl->Multi) return FImpl->Multi->textCursor().selectionStart();
    return 0;
}

// Moving the cursor drops the selection, so the start is to be set before the length.
void TCustomEdit::SetSelStart(int Value) {
    if (FImpl->Line) FImpl->Line->setCursorPosition(Value);
    if (FImpl->Multi) {
        QTextCursor c = FImpl->Multi->textCursor();
        c.setPosition(Value);
        FImpl->Multi->setTextCursor(c);
    }
}

int TCustomEdit::GetSelLength() {
    if (FImpl->Line) return int(FImpl->Line->selectedText().size());
    if (FImpl->Multi) {
        QTextCursor c = FImpl->Multi->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return 0;
}

void TCustomEdit::SetSelLength(int Value) {
    int start = GetSelStart();
    if (FImpl->Line) FImpl->Line->setSelection(start, Value);
    if (FImpl->Multi) {
        QTextCursor c = FImpl->Multi->textCursor();
        // The first call puts the anchor at the start, the second moves the cursor and leaves the
        // anchor: start 3 and length 4 select from 3 to 7.
        c.setPosition(start);
        c.setPosition(start + Value, QTextCursor::KeepAnchor);
        FImpl->Multi->setTextCursor(c);
    }
}

std::string TCustomEdit::GetSelText() {
    if (FImpl->Line) return FImpl->Line->selectedText().toStdString();
    if (FImpl->Multi) return FImpl->Multi->textCursor().selectedText().toStdString();
    return {};
}

// Replaces the selection, or inserts at the cursor when there is none. Setting is off here, so the
// native signal tells the change at once, as it does for typing.
void TCustomEdit::SetSelText(const std::string& Value) {
    if (FImpl->Line) FImpl->Line->insert(QString::fromStdString(Value));
    if (FImpl->Multi) FImpl->Multi->textCursor().insertText(QString::fromStdString(Value));
}

int TCustomEdit::CharFromPos(TPoint P) {
    if (FImpl->Line) return FImpl->Line->cursorPositionAt(QPoint(P.X, P.Y));
    if (FImpl->Multi) {
        // The frame offsets the viewport within the edit, and cursorForPosition expects viewport
        // coordinates.
        QPoint inView = FImpl->Multi->viewport()->mapFrom(FImpl->Multi, QPoint(P.X, P.Y));
        return FImpl->Multi->cursorForPosition(inView).position();
    }
    return 0;
}

// Unlike CharFromPos, which gives the nearest position, this answers -1 when the point is not on
// the text.
int TCustomEdit::CharAtPos(TPoint P) {
    if (FImpl->Line) {
        QLineEdit* e = FImpl->Line;
        if (!e->rect().contains(P.X, P.Y)) return -1;
        // cursorPositionAt finds a position for any x, so the right end of the text is worked out
        // to turn away points in the empty space behind it.
        const int textRight = e->fontMetrics().horizontalAdvance(e->text()) + e->contentsMargins().left() + 4;
        return P.X <= textRight ? e->cursorPositionAt(QPoint(P.X, P.Y)) : -1;
    }
    if (FImpl->Multi) {
        QTextEdit* e = FImpl->Multi;
        if (!e->rect().contains(P.X, P.Y)) return -1;
        // A window not shown yet has not wrapped its text to its width.
        if (e->document()->textWidth() != e->viewport()->width()) e->document()->setTextWidth(e->viewport()->width());
        QPoint inView = e->viewport()->mapFrom(e, QPoint(P.X, P.Y));
        // The layout works in document coordinates, so the scrolled distance is added: 20 down in
        // a view scrolled by 300 tests 320.
        QPointF inDoc(inView.x() + e->horizontalScrollBar()->value(), inView.y() + e->verticalScrollBar()->value());
        return e->document()->documentLayout()->hitTest(inDoc, Qt::ExactHit);
    }
    return -1;
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
    TWinControl::CMFontChanged(Message);
    ApplyLook();
}

void TCustomEdit::CMColorChanged(TMessage& Message) {
    TWinControl::CMColorChanged(Message);
    ApplyLook();
}

void TCustomEdit::CMCtl3DChanged(TMessage& Message) {
    TWinControl::CMCtl3DChanged(Message);
    // The 3D setting ends up in the border bits of CreateParams, which are read when the window is
    // made.
    RecreateWnd();
    ApplyLook();
}

void TCustomEdit::CMEnter(TMessage& Message) {
    if (FAutoSelect && !FImpl->Multi) SelectAll();
    TWinControl::CMEnter(Message);
}

void TCustomEdit::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    // Lets Enter and the other dialog keys reach a multi-line edit. The style is read from the
    // window as it was created.
    if (FHandle && (FHandle->Params.Style & ES_MULTILINE)) Message.Result |= DLGC_WANTALLKEYS;
}

// ---------------------------------------------------------------- TCustomMemo

// The memo's lines, kept in the edit's text.
class TCustomMemo::TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}
    int GetCount() const override { return int(Lines().size()); }
    std::string Get(int Index) const override {
        auto l = Lines();
        // The access below relies on Error not returning.
        if (Index < 0 || Index >= int(l.size())) Error(Index);
        return l[size_t(Index)];
    }
    void Put(int Index, const std::string& S) override {
        auto l = Lines();
        if (Index < 0 || Index >= int(l.size())) Error(Index);
        l[size_t(Index)] = S;
        Store(l);
    }
    void Insert(int Index, const std::string& S) override {
        auto l = Lines();
        // An index equal to the count is allowed and appends.
        if (Index < 0 || Index > int(l.size())) Error(Index);
        l.insert(l.begin() + Index, S);
        Store(l);
    }
    void Delete(int Index) override {
        auto l = Lines();
        if (Index < 0 || Index >= int(l.size())) Error(Index);
        l.erase(l.begin() + Index);
        Store(l);
    }
    void Clear() override { FMemo->SetText(""); }
    void SetText(const std::string& Text) override {
        // The text goes through a TStringList so that its line breaks are split by that class's
        // rules before Store joins the lines again.
        TStringList tmp;
        tmp.SetText(Text);
        std::vector<std::string> l;
        for (int i = 0; i < tmp.Count(); ++i) l.push_back(tmp[i]);
        Store(l);
    }
private:
    // Splits the whole text on each call, so a loop over count and items does the full work at
    // each step; take a copy for long texts.
    std::vector<std::string> Lines() const {
        std::vector<std::string> l;
        std::string t = FMemo->GetText();
        if (t.empty()) return l;
        size_t start = 0;
        // Runs one step past the last character so that the end of the text closes a line too.
        // "a\r\nb" gives "a" and "b"; "a\n" gives just "a", as the empty rest after the last break
        // is no line; "a\n\n" gives "a" and an empty line.
        for (size_t i = 0; i <= t.size(); ++i) {
            if (i == t.size() || t[i] == '\n') {
                std::string line = t.substr(start, i - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (i < t.size() || !line.empty()) l.push_back(line);
                start = i + 1;
            }
        }
        return l;
    }
    // Puts a break between lines and none after the last, and hands the result over as one text,
    // so an edit of several lines is one change.
    void Store(const std::vector<std::string>& l) {
        std::string t;
        for (size_t i = 0; i < l.size(); ++i) t += (i ? "\n" : "") + l[i];
        FMemo->SetText(t);
    }
    TCustomMemo* FMemo;
};

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    SetBounds(0, 0, 185, 89);
    // Off because AdjustHeight knows a multi-line edit by its widget, and before there is one it
    // would give the memo the height of a single line.
    SetAutoSize(false);
}

TCustomMemo::~TCustomMemo() { DestroyHandle(); }

TStrings* TCustomMemo::GetLines() { return FLines.get(); }
void TCustomMemo::SetLines(TStrings* Value) { FLines->Assign(Value); }

void TCustomMemo::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    // ES_MULTILINE is what makes the inherited CreateWindowHandle build a QTextEdit; the alignment
    // bits are read there as well.
    Params.Style = (Params.Style & ~ES_AUTOHSCROLL) | ES_MULTILINE;
    if (FAlignment == taCenter) Params.Style |= ES_CENTER;
    else if (FAlignment == taRightJustify) Params.Style |= ES_RIGHT;
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    // Scroll bars, like word wrap and alignment, are applied while the widget is built, so an
    // existing one is made again. The text survives through DestroyWnd.
    if (HandleAllocated()) {
        DestroyHandle();
        HandleNeeded();
    }
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    if (HandleAllocated()) {
        DestroyHandle();
        HandleNeeded();
    }
}

void TCustomMemo::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    if (HandleAllocated()) {
        DestroyHandle();
        HandleNeeded();
    }
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
    TCustomEdit::WMGetDlgCode(Message);
    if (FWantTabs) Message.Result |= DLGC_WANTTAB;
    else Message.Result &= ~DLGC_WANTTAB;
    // The inherited handler has assigned the result anew, so the bits are adjusted afterwards.
    // Without DLGC_WANTALLKEYS Enter is left to the dialog and can press its default button.
    if (!FWantReturns) Message.Result &= ~DLGC_WANTALLKEYS;
}

// ---------------------------------------------------------------- TCustomListBox

namespace {
// WMTimer uses this id to tell the tick that scrolls during a drag from other timers of the
// control.
constexpr uintptr_t kTrackTimer = 1;
}

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TStringList>()) {
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    SetBounds(0, 0, 121, 97);
    FTabStop = true;
    SetParentColor(false);
    FColor = clWindow;
    TCanvas measure;
    measure.SetFont(GetFont());
    FItemHeight = measure.TextHeight("Wg");
}

TCustomListBox::~TCustomListBox() {
    // Keeps the list from calling ItemsChanged on a control that is being taken down.
    FItems->OnChange = nullptr;
    DestroyHandle();
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= LBS_NOTIFY;
    if (FStyle == lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
    if (FStyle == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
    if (FBorderStyle == bsSingle) {
        if (NewStyleControls && GetCtl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

void TCustomListBox::SetItems(TStrings* Value) { FItems->Assign(Value); }

void TCustomListBox::Clear() { FItems->Clear(); }

// Brings selection and scroll position back into range after the items, the item height or the
// window's size changed. With 5 rows visible, going from 20 items to 12 lowers the highest top
// from 15 to 7. A selection past the end moves to the last item, which for an empty list is -1.
void TCustomListBox::ItemsChanged() {
    if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    int maxTop = std::max(0, FItems->Count() - VisibleItemCount());
    if (FTopIndex > maxTop) FTopIndex = maxTop;
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    if (Value == FItemIndex) return;
    // The old row is marked for repainting before the index changes, and the new one after
    // MakeVisible, because ItemRect depends on the scroll position at that moment.
    if (FItemIndex >= 0) {
        TRect r = ItemRect(FItemIndex);
        InvalidateRect(&r, false);
    }
    FItemIndex = Value;
    if (Value >= 0) {
        MakeVisible(Value);
        TRect r = ItemRect(Value);
        InvalidateRect(&r, false);
    }
}

void TCustomListBox::SetItemHeight(int Value) {
    // Zero must not get in: VisibleItemCount and ItemAtPos divide by the height.
    if (Value < 1 || Value == FItemHeight) return;
    FItemHeight = Value;
    ItemsChanged();
}

void TCustomListBox::SetTopIndex(int Value) {
    int maxTop = std::max(0, FItems->Count() - VisibleItemCount());
    // Callers may pass any number and rely on this clamp: the scroll messages add or subtract
    // pages freely, and SB_BOTTOM passes the item count.
    Value = std::clamp(Value, 0, maxTop);
    if (Value == FTopIndex) return;
    FTopIndex = Value;
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
    Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    FSorted = Value;
    FItems->SetSorted(Value);
}

// Counts whole rows: 97 high with rows of 13 gives 7. At least 1, so that paging still moves in a
// window lower than one row.
int TCustomListBox::VisibleItemCount() { return std::max(1, GetClientHeight() / FItemHeight); }

// From top item 10 with rows of 13, a y of 30 is item 12. Where there is no item the answer is -1,
// or the item count when Existing is false, which can serve as the place to insert.
int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
    TRect c = GetClientRect();
    if (!PtInRect(c, Pos) || Pos.Y < 0) return Existing ? -1 : FItems->Count();
    int i = FTopIndex + Pos.Y / FItemHeight;
    if (i >= FItems->Count()) return Existing ? -1 : FItems->Count();
    return i;
}

TRect TCustomListBox::ItemRect(int Index) {
    int top = (Index - FTopIndex) * FItemHeight;
    return TRect(0, top, GetClientWidth(), top + FItemHeight);
}

void TCustomListBox::MakeVisible(int Index) {
    // Scrolls no further than needed: with 5 rows visible from item 3, asking for 12 sets the top
    // to 8, so that 12 becomes the last visible row.
    if (Index < FTopIndex) SetTopIndex(Index);
    else if (Index >= FTopIndex + VisibleItemCount()) SetTopIndex(Index - VisibleItemCount() + 1);
}

void TCustomListBox::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // The range runs to the last item and the page is taken off by the scroll bar itself: 20 items
    // with a page of 5 can scroll to 19 - 5 + 1 = 15, the same highest top that SetTopIndex
    // allows.
    si.nMax = std::max(0, FItems->Count() - 1);
    si.nPage = uint32_t(VisibleItemCount());
    si.nPos = FTopIndex;
    SetScrollInfo(this, SB_VERT, si, true);
}

void TCustomListBox::Paint() {
    TCanvas* c = GetCanvas();
    TRect client = GetClientRect();
    int bottom = 0;
    for (int i = FTopIndex; i < FItems->Count(); ++i) {
        TRect r = ItemRect(i);
        // A row that is partly visible at the bottom is still drawn; the loop ends at the first
        // one that starts below the client area.
        if (r.Top >= client.Bottom) break;
        TDrawItemStruct item;
        item.ItemID = i;
        item.Rect = r;
        if (i == FItemIndex) {
            item.State.Include(odSelected);
            if (Focused()) item.State.Include(odFocused);
        }
        if (!GetEnabled()) item.State.Include(odDisabled);
        CNDrawItem(item);
        bottom = r.Bottom;
    }
    // Rows paint their own background, so just the space under the last one is filled. With no
    // items that is the whole area.
    if (bottom < client.Bottom) {
        c->GetBrush()->SetColor(GetColor());
        c->GetBrush()->SetStyle(bsSolid);
        c->FillRect(TRect(0, bottom, client.Right, client.Bottom));
    }
}

void TCustomListBox::CNDrawItem(TDrawItemStruct& Item) {
    TCanvas* c = GetCanvas();
    // Font and brush are set again for each row, so the highlight colours of a selected row do not
    // carry over to the next. They are in place before DrawItem, so an owner-draw handler starts
    // with them.
    c->SetFont(GetFont());
    c->GetBrush()->SetColor(GetColor());
    c->GetBrush()->SetStyle(bsSolid);
    if (Item.ItemID >= 0 && Item.State.Contains(odSelected)) {
        c->GetBrush()->SetColor(clHighlight);
        c->GetFont()->SetColor(clHighlightText);
    }
    if (Item.ItemID >= 0) DrawItem(Item.ItemID, Item.Rect, Item.State);
    else c->FillRect(Item.Rect);
    if (Item.State.Contains(odFocused)) c->DrawFocusRect(Item.Rect);
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    // A handler takes over the whole row, background included.
    if (FOnDrawItem) {
        FOnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas* c = GetCanvas();
    c->FillRect(Rect);
    if (Index < FItems->Count()) {
        c->SetBkMode(TRANSPARENT);
        c->TextOut(Rect.Left + 2, Rect.Top, (*FItems)[Index]);
    }
}

// Selects the row under the pointer while the button is down. Outside the window it takes the edge
// row and, if there is more that way, starts the timer: with 20 items, 5 visible from item 5, a
// pointer below selects 9 and sets the direction to 1. Back inside, or at the end of the list, the
// timer is stopped.
void TCustomListBox::TrackTo(TPoint Pos) {
    int count = FItems->Count();
    if (count == 0) return;
    int h = GetClientHeight();
    int index;
    FScrollDirection = 0;
    if (Pos.Y < 0) {
        index = FTopIndex;
        if (FTopIndex > 0) FScrollDirection = -1;
    } else if (Pos.Y >= h) {
        index = std::min(count - 1, FTopIndex + VisibleItemCount() - 1);
        if (FTopIndex + VisibleItemCount() < count) FScrollDirection = 1;
    } else {
        index = std::min(count - 1, FTopIndex + Pos.Y / FItemHeight);
    }
    if (FScrollDirection) SetTimer(this, kTrackTimer, 100);
    else KillTimer(this, kTrackTimer);
    SetItemIndex(index);
}

void TCustomListBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        TPoint p = PointFromLParam(Message.LParam);
        // With automatic dragging the press selects the row and starts the drag; the early return
        // skips tracking and the inherited handling.
        if (GetDragMode() == dmAutomatic && !IsDesigning()) {
            int i = ItemAtPos(p, true);
            if (i >= 0) SetItemIndex(i);
            BeginDrag(false);
            return;
        }
        // A list in a popup window is not given the focus by a click.
        if (HandleAllocated() && !(WindowHandle()->Params.Style & WS_POPUP) && CanFocus() && !Focused()) SetFocus();
        FTracking = true;
        TrackTo(p);
        break;
    }
    case WM_MOUSEMOVE:
        if (FTracking && GetMouseCapture()) TrackTo(PointFromLParam(Message.LParam));
        break;
    case WM_LBUTTONUP:
        if (FTracking) {
            FTracking = false;
            KillTimer(this, kTrackTimer);
        }
        break;
    case WM_CAPTURECHANGED:
        // When another control takes the capture the button's release may not arrive here, so
        // tracking ends now and the timer does not scroll on.
        if (FTracking && GetCaptureControl() != this) {
            FTracking = false;
            KillTimer(this, kTrackTimer);
        }
        break;
    default:
        break;
    }
    // Runs after the selection has moved, so what the inherited handling calls sees the new index.
    TCustomControl::WndProc(Message);
}

void TCustomListBox::WMTimer(TMessage& Message) {
    TCustomControl::WMTimer(Message);
    if (Message.WParam != kTrackTimer) return;
    // A tick can still arrive after tracking has ended; it stops the timer and scrolls nothing.
    if (!FTracking || !FScrollDirection) {
        KillTimer(this, kTrackTimer);
        return;
    }
    SetTopIndex(FTopIndex + FScrollDirection);
    // The selection follows the edge being scrolled to: with 5 rows visible, a top moving from 5
    // to 6 selects item 10. At the end of the list the clamps leave both unchanged.
    SetItemIndex(FScrollDirection < 0 ? FTopIndex : std::min(FItems->Count() - 1, FTopIndex + VisibleItemCount() - 1));
}

void TCustomListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    int count = FItems->Count();
    if (!count) return;
    int i = FItemIndex;
    // Key is passed by reference, so a value changed by the inherited call counts here. With
    // nothing selected, Up and Down both lead to item 0; Page Down from item 2 with 5 rows visible
    // goes to 7.
    switch (Key) {
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_DOWN: i = std::min(count - 1, i + 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = count - 1; break;
    case VK_PRIOR: i = std::max(0, i - VisibleItemCount()); break;
    case VK_NEXT: i = std::min(count - 1, i + VisibleItemCount()); break;
    default: return;
    }
    // A key that does not move the selection, such as Down on the last item, causes no Click.
    if (i != FItemIndex) {
        SetItemIndex(i);
        Click();
    }
}

void TCustomListBox::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    // The number of visible rows depends on the height, so the highest top and the scroll bar are
    // worked out again.
    ItemsChanged();
}

void TCustomListBox::WMVScroll(TMessage& Message) {
    int code = LoWord(Message.WParam);
    int pos = HiWord(Message.WParam);
    switch (code) {
    case SB_LINEUP: SetTopIndex(FTopIndex - 1); break;
    case SB_LINEDOWN: SetTopIndex(FTopIndex + 1); break;
    case SB_PAGEUP: SetTopIndex(FTopIndex - VisibleItemCount()); break;
    case SB_PAGEDOWN: SetTopIndex(FTopIndex + VisibleItemCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTopIndex(pos); break;
    case SB_TOP: SetTopIndex(0); break;
    case SB_BOTTOM: SetTopIndex(FItems->Count()); break;
    default: break;
    }
}

void TCustomListBox::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomListBox::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::CMCtl3DChanged(Message);
    RecreateWnd();
}

void TCustomListBox::WMSetFocus(TMessage& Message) {
    TCustomControl::WMSetFocus(Message);
    // Paint adds the focus mark to the selected row according to Focused, so that one row is
    // repainted when the focus comes, and likewise in WMKillFocus when it goes.
    if (FItemIndex >= 0) {
        TRect r = ItemRect(FItemIndex);
        InvalidateRect(&r, false);
    }
}

void TCustomListBox::WMKillFocus(TMessage& Message) {
    TCustomControl::WMKillFocus(Message);
    if (FItemIndex >= 0) {
        TRect r = ItemRect(FItemIndex);
        InvalidateRect(&r, false);
    }
}
