/*
 * Shows message boxes, colour, font and file dialogs through Qt, or answers them from a queue so
 * that code using them can run unattended. Each call first appends to a log, then asks UseHook
 * whether to take a scripted answer or open the Qt dialog. The queue, the log and the headless
 * flag are shared by the whole program, so answers must be pushed in the order in which the
 * dialogs will ask for them. Modal forms join the same scheme through a hook installed during
 * static initialisation.
 */
#include "stdctrls/dialogs.h"

#include "graphics/qtplatform.h"
#include "windows/windowimpl.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// One scripted reply. Type tells which field counts: ModalResult for Result, ColorValue for Color,
// FontValue for Font, Name for FileName, Drive for Modal; Cancel uses none. The font is held by
// shared_ptr so that an Answer stays copyable, which both pushing and Take rely on.
struct Answer {
    enum Kind { Result, Color, Font, FileName, Cancel, Modal } Type = Result;
    int ModalResult = 0;
    TColor ColorValue = clBlack;
    std::shared_ptr<TFont> FontValue;
    std::string Name;
    std::function<void(TCustomForm*)> Drive;
};

// First in, first out: Take looks at the front entry alone, so an answer of another kind blocks
// those behind it until a matching dialog consumes it.
std::deque<Answer> gAnswers;
bool gHeadless = false;
std::vector<TDialogRecord> gLog;

// Scripted answering is in force while headless is set or answers remain. Without headless, the
// call after the last answer is consumed opens a real dialog again.
bool UseHook() { return gHeadless || !gAnswers.empty(); }

// Runs before the choice between script and Qt in the dialog functions, so dialogs shown to a user
// are logged too. DlgType stays -1 for everything except MessageDlg.
void Record(const std::string& Kind, const std::string& Text, int DlgType = -1, TMsgDlgButtons Buttons = {}) {
    TDialogRecord r;
    r.Kind = Kind;
    r.Text = Text;
    r.DlgType = DlgType;
    r.Buttons = Buttons;
    gLog.push_back(r);
}

// The front answer when it is of kind K (or a cancel); otherwise none.
bool Take(Answer::Kind K, Answer& Out) {
    if (gAnswers.empty()) return false;
    const Answer& a = gAnswers.front();
    // A cancel fits every dialog kind, so callers must check Out.Type after a true return. On a
    // mismatch the queue and Out are left untouched.
    if (a.Type != K && a.Type != Answer::Cancel) return false;
    Out = a;
    gAnswers.pop_front();
    return true;
}

// Modal forms under headless answering: the queued drive runs with the form
// shown; with none, the form is cancelled at once.
bool AnswerModal(TCustomForm* Form, TModalResult& Result) {
    // Returning false leaves Result unset and means the form was not answered here.
    if (!UseHook()) return false;
    Answer a;
    if (!Take(Answer::Modal, a)) {
        if (!gHeadless) return false;  // the queue holds other dialogs' answers: show it
        Record("Modal", Form->ClassName());
        Result = mrCancel;
        return true;
    }
    Record("Modal", Form->ClassName());
    if (a.Type == Answer::Cancel) {
        Result = mrCancel;
        return true;
    }
    // The answer has already left the queue, and a is a copy, so Drive may open further dialogs,
    // which take the following answers, or push new ones.
    Form->Show();
    if (!Form->GetActive()) Form->Activate();
    a.Drive(Form);
    // Delivers messages posted while Drive ran before the result is read, so that a handler
    // reached that way can still set the modal result.
    ProcessPostedMessages();
    // A drive that leaves the form without a result counts as a cancel, so mrNone is not reported.
    Result = Form->GetModalResult() != mrNone ? Form->GetModalResult() : mrCancel;
    return true;
}

// The comma expression does the assignment and yields true; the constant exists just to run it
// during static initialisation.
[[maybe_unused]] const bool ModalFormsHooked = (GModalHook = AnswerModal, true);

int ResultOf(TMsgDlgBtn b) {
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    default: return mrNone;
    }
}

const char* Title(TMsgDlgType t) {
    switch (t) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return "";
    }
}

}  // namespace

void TDialogAnswers::PushResult(int ModalResult) {
    Answer a;
    a.Type = Answer::Result;
    a.ModalResult = ModalResult;
    gAnswers.push_back(a);
}

void TDialogAnswers::PushColor(TColor Color) {
    Answer a;
    a.Type = Answer::Color;
    a.ColorValue = Color;
    gAnswers.push_back(a);
}

// Stores a font object of the queue's own, so the caller's font need not outlive the call. The
// const_cast is there because Assign takes a non-const pointer.
void TDialogAnswers::PushFont(const TFont& Font) {
    Answer a;
    a.Type = Answer::Font;
    a.FontValue = std::make_shared<TFont>();
    a.FontValue->Assign(const_cast<TFont*>(&Font));
    gAnswers.push_back(a);
}

void TDialogAnswers::PushFileName(const std::string& Name) {
    Answer a;
    a.Type = Answer::FileName;
    a.Name = Name;
    gAnswers.push_back(a);
}

void TDialogAnswers::PushCancel() {
    Answer a;
    a.Type = Answer::Cancel;
    gAnswers.push_back(a);
}

// Drive receives the form after it is shown and must be callable: invoking an empty std::function
// throws std::bad_function_call.
void TDialogAnswers::PushModal(std::function<void(TCustomForm* Form)> Drive) {
    Answer a;
    a.Type = Answer::Modal;
    a.Drive = std::move(Drive);
    gAnswers.push_back(a);
}

// Drops pending answers and the log together but leaves the headless flag as it was.
void TDialogAnswers::Clear() {
    gAnswers.clear();
    gLog.clear();
}

void TDialogAnswers::SetHeadless(bool Value) { gHeadless = Value; }
bool TDialogAnswers::Headless() { return gHeadless; }
// Hands out the live log rather than a copy, so a held reference sees later entries and loses them
// all on Clear.
std::vector<TDialogRecord>& TDialogAnswers::Log() { return gLog; }

// ---------------------------------------------------------------- message boxes

namespace {
// An exception that left an event handler is shown in an error box.
[[maybe_unused]] const bool ExceptionBoxHooked =
    (GShowExceptionHook = [](const std::exception& E) { MessageDlg(E.what(), mtError, {mbOK}, 0); }, true);
}  // namespace

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    Record("MessageDlg", Msg, DlgType, Buttons);
    // Order of preference when no scripted result is available: the first listed button that the
    // box offers is taken. With {mbOK, mbCancel} that is mbOK, giving mrOk; with {mbYes, mbNo} it
    // gives mrYes.
    static const TMsgDlgBtn order[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll,
                                       mbYesToAll, mbHelp};
    if (UseHook()) {
        Answer a;
        // A queued cancel gives mrCancel even when the box has no Cancel button. An answer meant
        // for another kind of dialog stays queued, and the button preference below decides
        // instead; no box appears.
        if (Take(Answer::Result, a)) return a.Type == Answer::Cancel ? int(mrCancel) : a.ModalResult;
        for (TMsgDlgBtn b : order)
            if (Buttons.Contains(b)) return ResultOf(b);
        return mrNone;
    }
    QMessageBox box;
    // A custom box has no title of its own kind, so it borrows the application's, provided
    // Application exists.
    box.setWindowTitle(DlgType == mtCustom && Application ? QString::fromStdString(Application->GetTitle())
                                                          : QString(Title(DlgType)));
    box.setText(QString::fromStdString(Msg));
    switch (DlgType) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    default: break;
    }
    static const std::pair<TMsgDlgBtn, QMessageBox::StandardButton> map[] = {
        {mbYes, QMessageBox::Yes},       {mbNo, QMessageBox::No},           {mbOK, QMessageBox::Ok},
        {mbCancel, QMessageBox::Cancel}, {mbAbort, QMessageBox::Abort},     {mbRetry, QMessageBox::Retry},
        {mbIgnore, QMessageBox::Ignore}, {mbAll, QMessageBox::YesToAll},    {mbNoToAll, QMessageBox::NoToAll},
        {mbYesToAll, QMessageBox::YesToAll}, {mbHelp, QMessageBox::Help},
    };
    QMessageBox::StandardButtons buttons;
    for (auto& [b, q] : map)
        if (Buttons.Contains(b)) buttons |= q;
    box.setStandardButtons(buttons);
    int r = box.exec();
    for (auto& [b, q] : map)
        if (r == q) return ResultOf(b);
    // Reached when the value from exec matches no button in the map.
    return mrCancel;
}

void ShowMessage(const std::string& Msg) {
    Record("ShowMessage", Msg);
    if (UseHook()) {
        Answer a;
        // The outcome is ignored because there is nothing to return, but a result or cancel at the
        // front is still used up. Scripts must therefore push one for each ShowMessage that
        // precedes another scripted dialog, or leave a different kind at the front.
        Take(Answer::Result, a);
        return;
    }
    QMessageBox box;
    box.setWindowTitle(Application ? QString::fromStdString(Application->GetTitle()) : QString());
    box.setText(QString::fromStdString(Msg));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// ---------------------------------------------------------------- colour and font

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner), FCustomColors(std::make_unique<TStringList>()) {}
TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute() {
    Record("Color", "");
    if (UseHook()) {
        Answer a;
        // A cancel and a front answer of the wrong kind both end as a refusal, with FColor
        // unchanged.
        if (!Take(Answer::Color, a) || a.Type == Answer::Cancel) return false;
        FColor = a.ColorValue;
        return true;
    }
    QColor c = QColorDialog::getColor(ToQColor(FColor));
    // Qt reports a cancelled colour dialog by returning an invalid colour.
    if (!c.isValid()) return false;
    FColor = FromQColor(c);
    return true;
}

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
    Record("Font", "");
    if (UseHook()) {
        Answer a;
        if (!Take(Answer::Font, a) || a.Type == Answer::Cancel) return false;
        FFont->Assign(a.FontValue.get());
        return true;
    }
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, ToQFont(*FFont));
    if (!ok) return false;
    // QFont carries no colour, so the current one is saved before the conversion and put back
    // afterwards.
    TColor color = FFont->GetColor();
    FromQFont(f, *FFont);
    FFont->SetColor(color);
    return true;
}

// ---------------------------------------------------------------- files

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

// Turns the bar-separated pairs of FFilter into Qt's list joined by ";;". For example
// "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)". A last description without a
// pattern part is dropped.
std::string TOpenDialog::NativeFilter() const {
    // "Bitmaps (*.bmp)|*.bmp|All (*.*)|*.*": the descriptions already name
    // their patterns, which is the form Qt wants.
    std::string out;
    size_t i = 0;
    int part = 0;
    std::string desc;
    // The <= lets a filter ending in a bar yield its empty last piece; substr accepts a start
    // equal to the length. The loop then ends at the npos check.
    while (i <= FFilter.size()) {
        size_t bar = FFilter.find('|', i);
        std::string piece = FFilter.substr(i, bar == std::string::npos ? std::string::npos : bar - i);
        // Even parts are descriptions and are kept until the odd part after them, the patterns,
        // completes the pair.
        if (part % 2 == 0) {
            desc = piece;
        } else {
            if (!out.empty()) out += ";;";
            std::string patterns = piece;
            // Qt separates patterns within one filter by spaces, not semicolons.
            for (char& c : patterns)
                if (c == ';') c = ' ';
            // A description containing "(" is used unchanged and the separate pattern part is
            // ignored; otherwise the patterns are appended in brackets.
            out += desc.find('(') == std::string::npos ? desc + " (" + patterns + ")" : desc;
        }
        ++part;
        if (bar == std::string::npos) break;
        i = bar + 1;
    }
    return out;
}

// With FDefaultExt "txt", "report" becomes "report.txt" while "report.doc" stays as it is. The
// extension is stored without its dot, since the dot is added here.
std::string TOpenDialog::WithDefaultExt(const std::string& Name) const {
    if (FDefaultExt.empty() || Name.empty()) return Name;
    if (!QFileInfo(QString::fromStdString(Name)).suffix().isEmpty()) return Name;
    return Name + "." + FDefaultExt;
}

bool TOpenDialog::Execute() {
    Record(Saving() ? "Save" : "Open", FTitle);
    if (UseHook()) {
        Answer a;
        if (!Take(Answer::FileName, a) || a.Type == Answer::Cancel) return false;
        // Scripted names get the default extension just as chosen ones do, so both paths leave
        // FFileName in the same form.
        FFileName = WithDefaultExt(a.Name);
        return true;
    }
    // Without an initial directory the dialog starts from the current file name, which Qt accepts
    // in place of a directory.
    QString dir = QString::fromStdString(FInitialDir.empty() ? FFileName : FInitialDir);
    QString filter = QString::fromStdString(NativeFilter());
    QString title = QString::fromStdString(FTitle);
    QString name;
    if (Saving()) {
        QFileDialog::Options opts;
        // Qt asks before overwriting by default, so the prompt has to be switched off when
        // ofOverwritePrompt is absent.
        if (!FOptions.Contains(ofOverwritePrompt)) opts |= QFileDialog::DontConfirmOverwrite;
        name = QFileDialog::getSaveFileName(nullptr, title, dir, filter, nullptr, opts);
    } else {
        name = QFileDialog::getOpenFileName(nullptr, title, dir, filter);
    }
    // Qt returns an empty name on cancel; FFileName then keeps its earlier value.
    if (name.isEmpty()) return false;
    FFileName = WithDefaultExt(name.toStdString());
    return true;
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) {
    // Just a starting value of three pairs; a later SetFilter call replaces it.
    SetFilter("All (*.bmp;*.png;*.jpg)|*.bmp;*.png;*.jpg|Bitmaps (*.bmp)|*.bmp|PNG images (*.png)|*.png");
}

// ---------------------------------------------------------------- published properties

namespace {
const std::vector<std::string> kFontDialogOptionNames = {
    "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly", "fdForceFontExist", "fdNoFaceSel",
    "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp",
    "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton"};
const std::vector<std::string> kOpenOptionNames = {
    "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
    "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
    "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
    "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing"};
}  // namespace

QX_PUBLISHED(TColorDialog, TComponent) {
    P.Color("Color", &TColorDialog::GetColor, &TColorDialog::SetColor, clBlack);
    // Published through a getter alone: the list is created in the constructor and owned by the
    // dialog, so its contents are edited in place. The font dialog's Font works the same way.
    P.Object("CustomColors", &TColorDialog::GetCustomColors);
}

QX_PUBLISHED(TFontDialog, TComponent) {
    P.Object("Font", &TFontDialog::GetFont);
    P.Set("Options", kFontDialogOptionNames, &TFontDialog::GetOptions, &TFontDialog::SetOptions,
          TFontDialogOptions{fdEffects});
}

QX_PUBLISHED(TOpenDialog, TComponent) {
    P.String("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt, std::string());
    P.String("FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName, std::string());
    P.String("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter, std::string());
    P.Int("FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex, 1);
    P.String("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir, std::string());
    P.Set("Options", kOpenOptionNames, &TOpenDialog::GetOptions, &TOpenDialog::SetOptions,
          TOpenOptions{ofHideReadOnly, ofEnableSizing});
    P.String("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle, std::string());
}
QX_PUBLISHED(TSaveDialog, TOpenDialog) {}
QX_PUBLISHED(TOpenPictureDialog, TOpenDialog) {}
