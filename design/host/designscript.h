// A script that answers the editor forms and dialogs the designer's
// commands open, when nobody is there to: one step a line.
//
//   form TQXBarEditorForm       the next modal form; the steps up to the next
//                               "form" run in it
//   click CONTROL [X Y]         a click (on a button, or at X, Y in the control)
//   text CONTROL TEXT...        typed into an edit or combo box
//   select CONTROL INDEX        picks a line of a list, combo box or list view
//   check CONTROL 0|1           ticks or clears a check box
//   key CONTROL KEY             Return, Escape, Insert, Tab, Delete, Space,
//                               Up, Down, Left, Right, Home, End, F2 or a letter
//   color VALUE                 the next colour dialog answers VALUE
//   font NAME HEIGHT            the next font dialog answers this font
//   file PATH                   the next open or save dialog answers PATH
//   cancel                      the next dialog is cancelled
//   answer Yes|No|OK|Cancel     the next message box is answered so
//   end OK|Cancel               clicks the form's button with that result
//
//   --COMMAND ...               a command of the designer, written as on the
//                               command line (--select QXBar1,QXBar2,
//                               --size QXBar1=80,200, --align left, --undo)
//
// The script's commands run after the command line's, in order; the answers
// and forms that follow a command are for the dialogs and editor forms it
// opens (and those after it), as the ones before the first command are for
// the command line's. An operand with blanks (--set NAME.PROP=A B) is the
// rest of its line. CONTROL is a control's name in the form, or "focused" for the control that
// has the focus (an in-place editor). A form whose steps run out without
// "end" is cancelled. Answers before the first "form" are for the dialogs
// that the commands open themselves. Blank lines and lines starting with #
// are skipped.
#pragma once

#include "commandline.h"
#include "design/designintf.h"
#include "windows/forms.h"

#include <memory>
#include <string>
#include <vector>

class TDesignScript {
public:
    struct TStep {
        int Line = 0;
        std::string Verb;
        std::vector<std::string> Args;  // the words after the verb
        std::string Rest;               // the text after the verb, as written
        bool IsCommand = false;         // a line starting with --
        TDesignCommand Command;
    };

    // Parses and checks every step; raises EDesignError naming the line.
    TDesignScript(const std::string& Name, const std::string& Text);
    static std::unique_ptr<TDesignScript> Load(const std::string& FileName);

    // Turns headless answering on, queues the answers before the first form
    // and the drive of the first form.
    void Start();
    // The next command of the script, once the forms the commands before it
    // were to open have opened, with the answers and forms after it queued;
    // null after the last. Raises EDesignError when a form never opened.
    const TStep* NextCommand();
    // Raises EDesignError when a form of the script never opened.
    void Finish();
    // "FILE line N: COMMAND", for a message about a command of the script.
    std::string Where(const TStep& Step) const;
    // Runs one form's steps; the drive handed to TDialogAnswers::PushModal.
    void Drive(TCustomForm* Form, size_t FormStep);

    const std::vector<TStep>& Steps() const { return FSteps; }

private:
    [[noreturn]] void Fail(const TStep& Step, const std::string& Reason) const;
    void Check(const TStep& Step, bool InForm, bool Last) const;
    // Queues the answers from FNext on up to the next form, and that form's drive.
    void QueueFrom(size_t Index);
    void RunAnswer(const TStep& Step);
    void Run(TCustomForm* Form, const TStep& Step);
    TControl* ControlOf(TCustomForm* Form, const TStep& Step, const std::string& Name) const;

    std::string FName;
    std::vector<TStep> FSteps;
    size_t FNext = 0;  // the first step not yet run or queued
};
