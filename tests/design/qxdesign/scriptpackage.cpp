// A component package for the designer program's tests: one panel whose
// component editor and property editor open a modal form and dialogs, the
// way the package's editor forms do, so that the script runner is tried on
// every kind of step without any control unit.
#include "design/designintf.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/stdctrls.h"

#include <memory>

// Moves a panel's published values into a modal form and back. EditPanel is the shared core: it
// loads the form, runs it, and writes back only on OK. Its Text argument is the one value it
// leaves to the caller, so the component editor can bind the form's text box to the panel's Title
// and the property editor can bind it to Data's Text. Both then report the change through
// Modified. QXPackageRegister ties the panel and the two editors together.
class TScriptedData : public TPersistent {
    QX_CLASS(TScriptedData)
public:
    const std::string& GetText() const { return FText; }
    void SetText(const std::string& Value) { FText = Value; }
private:
    std::string FText;
};

class TScriptedPanel : public TCustomControl {
    QX_CLASS(TScriptedPanel)
public:
    explicit TScriptedPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 120, 60); }
    const std::string& GetTitle() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    bool GetFlag() const { return FFlag; }
    void SetFlag(bool Value) { FFlag = Value; }
    int32_t GetKind() const { return FKind; }
    void SetKind(int32_t Value) { FKind = Value; }
    TColor GetShade() const { return FShade; }
    void SetShade(TColor Value) { FShade = Value; }
    const std::string& GetTypeface() const { return FTypeface; }
    void SetTypeface(const std::string& Value) { FTypeface = Value; }
    const std::string& GetSource() const { return FSource; }
    void SetSource(const std::string& Value) { FSource = Value; }
    // Points into the panel itself, so the object lives as long as the panel and must not be freed
    // by the caller. There is no setter: changes go through the returned object.
    TScriptedData* GetData() { return &FData; }
private:
    std::string FTitle, FTypeface, FSource;
    bool FFlag = false;
    int32_t FKind = 0;
    TColor FShade = clBtnFace;
    TScriptedData FData;
};

QX_PUBLISHED(TScriptedData, TPersistent) { P.String("Text", &TScriptedData::GetText, &TScriptedData::SetText, ""); }

// Each default given here equals the initial value of its field in TScriptedPanel; change the two
// together.
QX_PUBLISHED(TScriptedPanel, TCustomControl) {
    P.String("Title", &TScriptedPanel::GetTitle, &TScriptedPanel::SetTitle, "");
    P.Bool("Flag", &TScriptedPanel::GetFlag, &TScriptedPanel::SetFlag, false);
    P.Int("Kind", &TScriptedPanel::GetKind, &TScriptedPanel::SetKind, 0);
    P.Color("Shade", &TScriptedPanel::GetShade, &TScriptedPanel::SetShade, clBtnFace);
    P.String("Typeface", &TScriptedPanel::GetTypeface, &TScriptedPanel::SetTypeface, "");
    P.String("Source", &TScriptedPanel::GetSource, &TScriptedPanel::SetSource, "");
    P.Object("Data", &TScriptedPanel::GetData);
}

namespace {

template <class T> T* Put(TWinControl* Parent, const char* Name, int Left, int Top, int Width, int Height) {
    // The new control is owned by the parent's owner, or by the parent itself when that has none.
    // EditPanel creates the form without an owner, so there the form owns its controls.
    T* c = new T(Parent->Owner() ? Parent->Owner() : Parent);
    c->SetName(Name);
    c->SetParent(Parent);
    c->SetBounds(Left, Top, Width, Height);
    return c;
}

// The editor form: a title, a flag, a kind, a shade and a font picked with
// dialogs, OK (the default button) and Cancel.
class TScriptedDialog : public TForm {
    QX_CLASS(TScriptedDialog)
public:
    explicit TScriptedDialog(TComponent* AOwner) : TForm(AOwner) {
        SetClientSize(260, 150);
        TitleEdit = Put<TEdit>(this, "TitleEdit", 8, 8, 160, 21);
        FlagCheck = Put<TCheckBox>(this, "FlagCheck", 8, 36, 100, 17);
        FlagCheck->SetCaption("Flag");
        KindCombo = Put<TComboBox>(this, "KindCombo", 8, 60, 100, 21);
        // Kind is stored as the list index, so the order of the items is the meaning of the
        // number: Kind 2 shows "Two".
        KindCombo->SetStyle(csDropDownList);
        KindCombo->GetItems()->Add("Zero");
        KindCombo->GetItems()->Add("One");
        KindCombo->GetItems()->Add("Two");
        ShadeButton = Put<TButton>(this, "ShadeButton", 176, 8, 75, 25);
        ShadeButton->SetCaption("Shade...");
        // The picked colour stays in the form's Shade until EditPanel copies it after OK, so
        // Cancel on the form drops it even if the colour dialog was accepted.
        ShadeButton->SetOnClick([this](TObject*) {
            TColorDialog dialog(nullptr);
            dialog.SetColor(Shade);
            if (dialog.Execute()) Shade = dialog.GetColor();
        });
        FontButton = Put<TButton>(this, "FontButton", 176, 36, 75, 25);
        FontButton->SetCaption("Font...");
        FontButton->SetOnClick([this](TObject*) {
            TFontDialog dialog(nullptr);
            // Joins name and height with a space: a font named Arial with height -13 gives "Arial
            // -13".
            if (dialog.Execute())
                Typeface = dialog.GetFont()->GetName() + " " + IntToStr(dialog.GetFont()->GetHeight());
        });
        OpenButton = Put<TButton>(this, "OpenButton", 176, 64, 75, 25);
        OpenButton->SetCaption("Open...");
        OpenButton->SetOnClick([this](TObject*) {
            TOpenDialog dialog(nullptr);
            if (dialog.Execute()) Source = dialog.GetFileName();
        });
        OKButton = Put<TButton>(this, "OKButton", 96, 120, 75, 25);
        OKButton->SetCaption("&OK");
        // The modal result is what ends ShowModal; EditPanel compares it with mrOk.
        OKButton->SetModalResult(mrOk);
        OKButton->SetDefault(true);
        CancelButton = Put<TButton>(this, "CancelButton", 176, 120, 75, 25);
        CancelButton->SetCaption("&Cancel");
        CancelButton->SetModalResult(mrCancel);
        CancelButton->SetCancel(true);
    }
    TEdit* TitleEdit;
    TCheckBox* FlagCheck;
    TComboBox* KindCombo;
    TButton *ShadeButton, *FontButton, *OpenButton, *OKButton, *CancelButton;
    TColor Shade = clBtnFace;
    std::string Typeface, Source;
};

struct TDialogDeleter {
    void operator()(TObject* O) const { FreeObject(O); }
};

// Runs the form on the panel; true on OK.
bool EditPanel(TScriptedPanel* Panel, std::string& Text) {
    // The form has no owner, so this pointer frees it, through FreeObject, on both the early
    // return and the normal one.
    std::unique_ptr<TScriptedDialog, TDialogDeleter> dialog(CreateForm<TScriptedDialog>(nullptr));
    dialog->TitleEdit->SetText(Text);
    dialog->FlagCheck->SetChecked(Panel->GetFlag());
    dialog->KindCombo->SetItemIndex(Panel->GetKind());
    dialog->Shade = Panel->GetShade();
    dialog->Typeface = Panel->GetTypeface();
    dialog->Source = Panel->GetSource();
    // Every result but mrOk leaves through here, before Panel or Text has been touched.
    if (dialog->ShowModal() != mrOk) return false;
    Text = dialog->TitleEdit->GetText();
    Panel->SetFlag(dialog->FlagCheck->GetChecked());
    Panel->SetKind(dialog->KindCombo->GetItemIndex());
    Panel->SetShade(dialog->Shade);
    Panel->SetTypeface(dialog->Typeface);
    Panel->SetSource(dialog->Source);
    return true;
}

class TScriptedPanelEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    TScriptedPanel* Panel() { return static_cast<TScriptedPanel*>(GetComponent()); }
    void Edit() override {
        // A copy, because EditPanel writes to its argument and GetTitle gives only a const
        // reference.
        std::string title = Panel()->GetTitle();
        if (!EditPanel(Panel(), title)) return;
        Panel()->SetTitle(title);
        GetDesigner()->Modified();
    }
    // Must agree with the table and bound in GetVerb and with the indexes tested in ExecuteVerb.
    int GetVerbCount() override { return 4; }
    std::string GetVerb(int Index) override {
        static const char* verbs[] = {"Edit...", "-", "Shade...", "Reset"};
        return Index >= 0 && Index < 4 ? verbs[Index] : "";
    }
    void ExecuteVerb(int Index) override {
        // Returns at once because Edit calls Modified itself, and only after OK.
        if (Index == 0) return Edit();
        if (Index == 2) {
            TColorDialog dialog(nullptr);
            if (dialog.Execute()) Panel()->SetShade(dialog.GetColor());
        } else if (Index == 3) {
            // Any answer but Yes leaves before the title is cleared and before Modified.
            if (MessageDlg("Reset " + Panel()->GetName() + "?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
            Panel()->SetTitle("");
        }
        GetDesigner()->Modified();
    }
};

class TScriptedDataProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override { return {paDialog, paReadOnly}; }
    // Fixed text, whatever Data holds; the content is seen and changed through Edit.
    std::string GetValue() override { return "(TScriptedData)"; }
    void Edit() override {
        // The cast is unchecked and relies on the edited component being a TScriptedPanel, the
        // class here that publishes a TScriptedData.
        auto* panel = static_cast<TScriptedPanel*>(GetComponent(0));
        std::string text = panel->GetData()->GetText();
        // The text box holds Data's Text here, so the panel's Title stays as it was, while flag,
        // kind, shade, typeface and source still go to the panel on OK.
        if (!EditPanel(panel, text)) return;
        panel->GetData()->SetText(text);
        Modified();
    }
};

}  // namespace

// C linkage keeps the names unmangled, and default visibility keeps them exported even in a build
// that hides symbols.
#define QX_PACKAGE_EXPORT extern "C" __attribute__((visibility("default")))

// A namespace-scope const normally has internal linkage; extern "C" written directly on the
// declaration makes it external. Inside a braced extern "C" block it would stay internal and not
// be exported.
QX_PACKAGE_EXPORT const TQXPackageInfo QXPackageInfo = {
    "QXScriptTest",
    "A panel whose editors open a modal form",
    "1.0.0.0",
    QXDesignInterfaceVersion,
};

QX_PACKAGE_EXPORT void QXPackageRegister() {
    RegisterComponents<TScriptedPanel>("Tests");
    RegisterComponentEditor<TScriptedPanel>(ComponentEditor<TScriptedPanelEditor>());
    // Matched by the type name as a string, so renaming TScriptedData means changing it here too.
    RegisterPropertyEditor("TScriptedData", "", "", PropertyEditor<TScriptedDataProperty>());
}
