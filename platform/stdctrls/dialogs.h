// Standard dialogs and message boxes. Every one of them can be answered
// without a person: answers queued with TDialogAnswers go to the next
// dialogs that run, in order, and each dialog that runs is recorded.
#pragma once

#include "core/classes.h"
#include "graphics/graphics.h"
#include "windows/forms.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCommonDialog : public TComponent {
    QX_CLASS(TCommonDialog)
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
    // Runs the dialog; true when the user confirmed.
    virtual bool Execute() = 0;
    TNotifyEvent OnShow, OnClose;
};

class TColorDialog : public TCommonDialog {
    QX_CLASS(TColorDialog)
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TStrings* GetCustomColors() { return FCustomColors.get(); }
    void SetCustomColors(TStrings* Value) { FCustomColors->Assign(Value); }
    bool Execute() override;
private:
    TColor FColor = clBlack;
    std::unique_ptr<TStringList> FCustomColors;
};

enum TFontDialogOption { fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel,
                         fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp,
                         fdWysiwyg, fdLimitSize, fdScalableOnly, fdApplyButton };
using TFontDialogOptions = TSet<TFontDialogOption>;

class TFontDialog : public TCommonDialog {
    QX_CLASS(TFontDialog)
public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    TFont* GetFont() { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TFontDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TFontDialogOptions Value) { FOptions = Value; }
    bool Execute() override;
private:
    std::unique_ptr<TFont> FFont;
    TFontDialogOptions FOptions = {fdEffects};
};

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
                   ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
                   ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
                   ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing };
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TCommonDialog {
    QX_CLASS(TOpenDialog)
public:
    explicit TOpenDialog(TComponent* AOwner);
    const std::string& GetFileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    const std::string& GetFilter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    int GetFilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const std::string& GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
    const std::string& GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    const std::string& GetTitle() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    TOpenOptions GetOptions() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    bool Execute() override;
    // The Qt form of the filter ("Text files (*.txt);;All files (*.*)").
    std::string NativeFilter() const;
protected:
    virtual bool Saving() const { return false; }
    // Adds the default extension to a name without one.
    std::string WithDefaultExt(const std::string& Name) const;
private:
    std::string FFileName, FFilter, FDefaultExt, FInitialDir, FTitle;
    int FFilterIndex = 1;
    TOpenOptions FOptions = {ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
    QX_CLASS(TSaveDialog)
public:
    using TOpenDialog::TOpenDialog;
protected:
    bool Saving() const override { return true; }
};

class TOpenPictureDialog : public TOpenDialog {
    QX_CLASS(TOpenPictureDialog)
public:
    explicit TOpenPictureDialog(TComponent* AOwner);
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// A message box; returns mrYes, mrNo, mrOk, mrCancel ...
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
void ShowMessage(const std::string& Msg);

// Answers for the dialogs to come, and a record of the ones that ran.
struct TDialogRecord {
    std::string Kind;     // "MessageDlg", "ShowMessage", "Color", "Font", "Open", "Save"
    std::string Text;     // the message, or the dialog's title
    int DlgType = -1;     // TMsgDlgType for message boxes
    TMsgDlgButtons Buttons;
};

class TDialogAnswers {
public:
    // While any answers or a recorder are set, dialogs never show.
    static void PushResult(int ModalResult);          // message boxes: mrYes, mrNo, mrOk ...
    static void PushColor(TColor Color);              // colour dialog: OK with this colour
    static void PushFont(const TFont& Font);          // font dialog: OK with this font
    static void PushFileName(const std::string& Name);  // open/save dialogs: OK with this file
    static void PushCancel();                         // the next dialog is cancelled
    // The next modal form: it shows (OnShow and OnActivate fire), Drive runs
    // with it (pressing its buttons and keys through the message path) and
    // ShowModal returns the result a button set, else mrCancel. With nothing
    // queued, a headless modal form is cancelled at once.
    static void PushModal(std::function<void(TCustomForm* Form)> Drive);
    static void Clear();
    // Turns headless answering on (also with no answers queued: then every
    // message box answers with its first button and other dialogs cancel).
    static void SetHeadless(bool Value);
    static bool Headless();
    static std::vector<TDialogRecord>& Log();
};
