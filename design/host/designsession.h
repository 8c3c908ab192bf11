// One form open in the designer, with everything the program does to it:
// drop components, show and type property values, run property and
// component editors and verbs, and write the form file. The command line and
// the designer window both work through this.
#pragma once

#include "design/formdesigner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A command of the designer that cannot be done: an unknown name, a bad
// value, a verb that is not there.
QX_DECLARE_EXCEPTION(EDesignError, Exception)

// The program's form designer: a class picked on the palette is dropped
// where the form is pressed next, into the designed container there.
class THostDesigner : public TFormDesigner {
public:
    using TFormDesigner::TFormDesigner;
    void ArmDrop(const std::string& ClassName) { FArmed = ClassName; }
    const std::string& GetArmed() const { return FArmed; }
    bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
    // Each change is first offered to the undo history, under its name.
    void Modified() override;
    std::function<void(const std::string& StepName)> OnStep;
    // After a drop (also a failed one: the palette lets go of its button).
    std::function<void()> OnDropped;
    // A right click released on the form or a control (selected by its
    // press), at a screen point; without it, the component editor's verbs.
    std::function<void(TControl* Target, TPoint Screen)> OnContextMenu;
private:
    std::string FArmed;
};

class TDesignSession {
public:
    TDesignSession();
    ~TDesignSession();
    TDesignSession(const TDesignSession&) = delete;
    TDesignSession& operator=(const TDesignSession&) = delete;

    // An empty form of class ClassName named Name. A class the program does
    // not know is designed as a plain form and written back under its name.
    void NewForm(const std::string& ClassName, const std::string& Name);
    // Reads a form file. On failure the form open before stays open.
    void OpenForm(const std::string& FileName);
    bool HasForm() const { return FForm != nullptr; }
    TForm* GetForm() const { return FForm; }
    THostDesigner* GetDesigner() const { return FDesigner.get(); }
    // The class the form file names (the root's own class unless it is one
    // the program does not know).
    std::string FormClassName() const;
    // The file the form was read from or last saved to; empty for a new form.
    const std::string& GetFileName() const { return FFileName; }
    bool GetModified() const { return FDesigner && (FDesigner->GetModifiedCount() > 0 || FUndone); }

    // Undo and redo of each change, by the form file's text before and
    // after it: the form is read anew from it, its selection kept by name.
    // The form and its designer are new objects afterwards. EDesignError
    // when there is nothing to undo or redo.
    void Undo();
    void Redo();
    // The name of the step Undo or Redo would take back or do again; empty
    // when none.
    std::string UndoName() const { return FUndo.empty() ? std::string() : FUndo.back().Name; }
    std::string RedoName() const { return FRedo.empty() ? std::string() : FRedo.back().Name; }
    // Forgets the history: the form as it is now is where it starts.
    void ClearUndo();

    // The form or a component it owns, by name (ignoring case).
    TComponent* Component(const std::string& Name) const;
    // A component by name, or a selected object by its name path
    // ("QXBar1.Groups[0]").
    TPersistent* Persistent(const std::string& Name) const;
    // The editor of a property by its path: NAME.PROP, NAME.PROP.SUB ...
    std::unique_ptr<TPropertyEditor> Property(const std::string& Path);

    TComponent* Drop(const std::string& ClassName, const std::string& ParentName, const TRect& Bounds);
    // The inspector's lines of a component or a selected object: "Name =
    // Value", sub-properties indented by two spaces under their property.
    std::vector<std::string> Properties(const std::string& Name);
    // Types Value into the property at Path.
    void SetProperty(const std::string& Path, const std::string& Value);
    // The "..." button of the property at Path.
    void EditProperty(const std::string& Path);
    // "INDEX VERB" lines of the component's editor.
    std::vector<std::string> Verbs(const std::string& Name);
    void ExecuteVerb(const std::string& Name, int Index);
    // The component editor's Edit: what a double click runs.
    void Edit(const std::string& Name);
    // Sizes a control as its bottom right handle does (never below 1 x 1).
    void Size(const std::string& Name, int Width, int Height);
    // Moves a control to Left, Top of its parent, as a drag does.
    void Move(const std::string& Name, int Left, int Top);
    // Deletes the selected components, one step.
    void Delete();
    // Selects the named components (a comma-separated list).
    void Select(const std::string& Names);
    // A key pressed on the designed form: Left, Right, Up, Down, Tab,
    // Escape or Delete, after Ctrl+ and Shift+ as wanted.
    void Key(const std::string& Key);
    // Aligns the selection: left, right, top, bottom, hcenter, vcenter,
    // width, height, across or down.
    void Align(const std::string& How);
    // The selected components as form-file text: each with its properties,
    // its collections' data and the controls it holds.
    std::string CopyText();
    // Copies to the system clipboard; Cut then deletes them, one step.
    void Copy();
    void Cut();
    // Adds the components of form-file text into the selected container (or
    // the form) under fresh names, offset from originals on this form, and
    // selects them; returns their names. One step, "Paste".
    // With At, the pasted controls keep their places to each other and the
    // top left of all of them lands at At, in the client area of the
    // container pasted into (the context menu's point).
    std::vector<std::string> Paste(const std::string& Text, std::optional<TPoint> At = std::nullopt);
    std::vector<std::string> Paste(std::optional<TPoint> At = std::nullopt);
    // The name paths of what the designer has selected.
    std::vector<std::string> Selection();
    // Waits for what the last command set going to end (a bar's animated
    // switch of its open group), running what it asks of this thread.
    void Settle();
    // The form file's text, once what runs has ended.
    std::string FormText();
    // Writes the form file whole or not at all, and remembers the name.
    void Save(const std::string& FileName);

private:
    struct TStep {
        std::string Name;
        std::string Text;  // the form before the step (undo), after it (redo)
        std::vector<std::string> Selected;  // redo: what the step left selected
    };
    void Close();
    void Adopt(TForm* Form, std::unique_ptr<THostDesigner> Designer);
    // Reads Text into a new form and designs it in place of the one open;
    // a text that does not read changes nothing.
    void AdoptText(const std::string& Text);
    std::string Snapshot();
    void Record(const std::string& StepName);
    // Reads Text in place of the form, selecting the components named in
    // Select that it has (or the form when none).
    void Restore(const std::string& Text, const std::vector<std::string>& Select);
    std::vector<TStep> FUndo, FRedo;
    std::string FCurrent;  // the form's text after the last step
    bool FUndone = false;
    TForm* FForm = nullptr;
    std::unique_ptr<THostDesigner> FDesigner;
    std::string FFileName;
};

// The editors of what the inspector shows of an object: a component's Name
// first, then the published properties.
std::vector<std::unique_ptr<TPropertyEditor>> InspectedProperties(IDesigner* Designer, TPersistent* Instance);
// Of several objects: the published properties all of them have (the same
// property, not one of the same name), that an editor sets on several at
// once; no names, no sub-properties.
std::vector<std::unique_ptr<TPropertyEditor>> InspectedProperties(IDesigner* Designer,
                                                                  const std::vector<TPersistent*>& Instances);

// Hands Proc every editor of Editors and, after one with sub-properties,
// the editors of those, depth first: the rows of the inspector. In the
// order of the property tables, or ByName on each level.
void ForEachProperty(std::vector<std::unique_ptr<TPropertyEditor>> Editors, int Depth,
                     const std::function<void(std::unique_ptr<TPropertyEditor> Editor, int Depth)>& Proc,
                     bool ByName = false);

// A file written under a temporary name beside its destination and renamed
// into place by Commit; destroyed uncommitted, it leaves nothing behind. A
// destination that is a symbolic link stays one: the file it points to is
// the one replaced.
class TStagedFile {
public:
    TStagedFile(const std::string& FileName, const std::string& Contents);
    ~TStagedFile();
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;
    void Commit();
    const std::string& FileName() const { return FFileName; }
private:
    std::string FFileName, FTarget, FTemporary;
    bool FCommitted = false;
};

// The text of a form file or a script, with a bound on its size.
std::string ReadTextFile(const std::string& FileName);
// True for a name a form file can hold (a letter or _, then letters, digits, _).
bool IsIdentifier(const std::string& Name);
