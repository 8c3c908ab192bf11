/*
 * Reads a script of designer commands and of the input a person would give to the dialogs those
 * commands open, and plays it back. The constructor parses every line into a step and checks it,
 * so a malformed script fails before anything runs. Modal forms block the command that opens them,
 * so their steps cannot simply follow it: they are queued as a handler beforehand and run from
 * inside the form. FNext, the index of the next step to be reached, is shared by the handlers and
 * the command loop and shows whether an expected form ever opened. Start comes first, then
 * NextCommand until it returns null, then Finish.
 */
#include "designscript.h"

#include "designsession.h"
#include "stdctrls/comctrls.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/extctrls.h"
#include "stdctrls/stdctrls.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

// A named key: its virtual key code and the text it types, empty for a key that types none.
struct TKeyName {
    const char* Name;
    uint16_t Key;
    const char* Text;
};

const TKeyName kKeys[] = {
    {"Return", VK_RETURN, "\r"}, {"Escape", VK_ESCAPE, "\x1b"}, {"Insert", VK_INSERT, ""}, {"Tab", VK_TAB, "\t"},
    {"Delete", VK_DELETE, ""},   {"Space", VK_SPACE, " "},      {"Up", VK_UP, ""},         {"Down", VK_DOWN, ""},
    {"Left", VK_LEFT, ""},       {"Right", VK_RIGHT, ""},       {"Home", VK_HOME, ""},     {"End", VK_END, ""},
    {"F2", VK_F2, ""},
};

// The key a step names: one of the table, or a single letter or digit.
bool KeyOf(const std::string& Name, uint16_t& Key, std::string& Text, TShiftState& Shift) {
    // The table goes first, so names of several letters are settled before the single-character
    // rule.
    for (const TKeyName& k : kKeys)
        if (SameText(Name, k.Name)) {
            Key = k.Key;
            Text = k.Text;
            return true;
        }
    // Virtual key codes of letters and digits equal their upper case ASCII codes. Both "a" and "A"
    // give key 65, but "A" types "A" and adds Shift. Shift is only added to, so the caller passes
    // an empty state.
    if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0]))) {
        Key = uint16_t(std::toupper(static_cast<unsigned char>(Name[0])));
        Text = Name;
        if (std::isupper(static_cast<unsigned char>(Name[0]))) Shift.Include(ssShift);
        return true;
    }
    return false;
}

bool ToInt(const std::string& S, int& Value) {
    // Refuses empty text, trailing characters ("12px") and numbers outside 32 bits. Value is
    // written only on success, so a caller's default survives a failure.
    if (S.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(S.c_str(), &end, 10);
    if (*end || v < INT32_MIN || v > INT32_MAX) return false;
    Value = int(v);
    return true;
}

// mrNone stands for a word that is no known answer; Check relies on that to refuse it.
int ResultOf(const std::string& Name) {
    if (SameText(Name, "OK")) return mrOk;
    if (SameText(Name, "Cancel")) return mrCancel;
    if (SameText(Name, "Yes")) return mrYes;
    if (SameText(Name, "No")) return mrNo;
    return mrNone;
}

// Also drops the carriage return that getline leaves on lines ending in CR LF.
std::string TrimRight(std::string S) {
    while (!S.empty() && std::isspace(static_cast<unsigned char>(S.back()))) S.pop_back();
    return S;
}

// The text after the first word of S and one separating blank.
std::string AfterWord(const std::string& S) {
    // Only one blank is dropped, so further ones belong to the text: "Edit1  hi" with two blanks
    // gives " hi". A lone word gives the empty string.
    size_t i = 0;
    while (i < S.size() && std::isspace(static_cast<unsigned char>(S[i]))) ++i;
    while (i < S.size() && !std::isspace(static_cast<unsigned char>(S[i]))) ++i;
    return i < S.size() ? S.substr(i + 1) : std::string();
}

// These steps queue the reply to a dialog instead of acting on a form, so they are allowed outside
// a form's steps as well as within them.
bool IsAnswer(const std::string& Verb) {
    return Verb == "color" || Verb == "font" || Verb == "file" || Verb == "cancel" || Verb == "answer";
}

// Visits every control under Parent, depth first.
TControl* FindInTree(TWinControl* Parent, const std::function<bool(TControl*)>& Match) {
    // A control is tested before its children and the first match ends the search, so the earlier
    // and outer control wins when several match.
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (Match(c)) return c;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TControl* found = FindInTree(w, Match)) return found;
    }
    return nullptr;
}

bool Usable(TControl* C) {
    // A control inside a hidden or disabled parent cannot be reached by a person, so the whole
    // chain up to the form is tested.
    for (TControl* c = C; c; c = c->GetParent())
        if (!c->GetVisible() || !c->GetEnabled()) return false;
    return true;
}

// A person's click or typing moves the focus there first.
void FocusLikeAPerson(TControl* C) {
    if (auto* w = dynamic_cast<TWinControl*>(C); w && !w->Focused() && w->CanFocus()) w->SetFocus();
}

}  // namespace

// Two passes: the first splits lines into steps and parses commands, the second checks the other
// steps, which needs the neighbours of each step to be known. Throws EDesignError at the first bad
// step.
TDesignScript::TDesignScript(const std::string& Name, const std::string& Text) : FName(Name) {
    std::istringstream in(Text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++line;
        const std::string text = TrimRight(raw);
        const std::string trimmed = Trim(text);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        TStep step;
        step.Line = line;
        std::istringstream words(trimmed);
        words >> step.Verb;
        for (std::string w; words >> w;) step.Args.push_back(w);
        // Args splits at every run of blanks and loses their number; Rest keeps the line as
        // written after the verb, for texts and names that contain blanks.
        step.Rest = AfterWord(trimmed);
        if (step.Verb.rfind("--", 0) == 0) {
            step.IsCommand = true;
            std::vector<std::string> words = {step.Verb};
            // A single operand may hold blanks: a value typed into a property, a file name.
            if (DesignCommandOperands(step.Verb) == 1 && step.Verb != "--drop") {
                // The rest of the line becomes one word: "--set Button1.Caption=Save as" gives two
                // words, the command and "Button1.Caption=Save as".
                if (!step.Rest.empty()) words.push_back(Trim(step.Rest));
            } else {
                words.insert(words.end(), step.Args.begin(), step.Args.end());
            }
            try {
                size_t at = 0;
                // Thrown only to be caught just below, where Fail adds the script's name and line.
                if (!IsDesignCommand(step.Verb)) throw EUsageError("unknown command");
                step.Command = ParseDesignCommand(words, at);
                // The parser leaves at on the last word it used. For "--verb Button1 0" that is 2,
                // and 2 + 1 equals the three words; a surplus word breaks the equality.
                if (at + 1 != words.size()) throw EUsageError("wrong number of words");
            } catch (const EUsageError& e) {
                Fail(step, e.what());
            }
        }
        FSteps.push_back(std::move(step));
    }
    bool inForm = false;
    for (size_t i = 0; i < FSteps.size(); ++i) {
        if (FSteps[i].IsCommand) {
            // A command ends the form's steps: after it, a click or a text needs a new form step
            // first.
            inForm = false;
            continue;
        }
        if (FSteps[i].Verb == "form") inForm = true;
        // True when nothing more belongs to this form: the script ends, or a form or command step
        // follows. An answer step after it makes it false.
        const bool last = i + 1 == FSteps.size() || FSteps[i + 1].Verb == "form" || FSteps[i + 1].IsCommand;
        Check(FSteps[i], inForm, last);
    }
}

std::unique_ptr<TDesignScript> TDesignScript::Load(const std::string& FileName) {
    std::string text;
    try {
        text = ReadTextFile(FileName);
    } catch (const std::exception& e) {
        throw EDesignError(e.what());
    }
    return std::make_unique<TDesignScript>(FileName, text);
}

// Never returns. Callers count on that, such as ControlOf, which has no return after its last
// call.
void TDesignScript::Fail(const TStep& Step, const std::string& Reason) const {
    throw EDesignError(FName + " line " + IntToStr(Step.Line) + ": " + Step.Verb + ": " + Reason);
}

// Checks what the text alone can show. Whether a control exists, is usable or has a given index is
// known only once the form is open, and is left to Run.
void TDesignScript::Check(const TStep& S, bool InForm, bool Last) const {
    const std::string& v = S.Verb;
    const size_t n = S.Args.size();
    int number = 0;
    auto arity = [&](size_t Min, size_t Max) {
        if (n < Min || n > Max) Fail(S, "wrong number of words");
    };
    if (v == "form") {
        arity(1, 1);
        if (!IsIdentifier(S.Args[0])) Fail(S, "'" + S.Args[0] + "' is not a class name");
        return;
    }
    if (IsAnswer(v)) {
        if (v == "color") {
            arity(1, 1);
            // Converted only to see whether it throws; RunAnswer converts again when the step is
            // played.
            try {
                StringToColor(S.Args[0]);
            } catch (const std::exception&) {
                Fail(S, "'" + S.Args[0] + "' is not a colour");
            }
        } else if (v == "font") {
            // A font name may have several words, so only the minimum is fixed: the last word is
            // the height and those before it the name.
            if (n < 2) Fail(S, "wrong number of words");
            if (!ToInt(S.Args.back(), number)) Fail(S, "'" + S.Args.back() + "' is not a font height");
        } else if (v == "file") {
            if (S.Rest.empty()) Fail(S, "no file name");
        } else if (v == "cancel") {
            arity(0, 0);
        } else if (v == "answer") {
            arity(1, 1);
            if (ResultOf(S.Args[0]) == mrNone) Fail(S, "'" + S.Args[0] + "' is not Yes, No, OK or Cancel");
        }
        return;
    }
    if (v != "click" && v != "text" && v != "select" && v != "check" && v != "key" && v != "end")
        Fail(S, "unknown step");
    if (!InForm) Fail(S, "no form yet (a \"form CLASS\" step comes first)");
    if (v == "click") {
        if (n != 1 && n != 3) Fail(S, "wrong number of words");
        if (n == 3 && (!ToInt(S.Args[1], number) || !ToInt(S.Args[2], number))) Fail(S, "X and Y are numbers");
    } else if (v == "text") {
        // The control's name alone is enough, and empties its text.
        arity(1, SIZE_MAX);
    } else if (v == "select") {
        arity(2, 2);
        if (!ToInt(S.Args[1], number)) Fail(S, "'" + S.Args[1] + "' is not an index");
    } else if (v == "check") {
        arity(2, 2);
        if (S.Args[1] != "0" && S.Args[1] != "1") Fail(S, "give 0 or 1");
    } else if (v == "key") {
        arity(2, 2);
        uint16_t key;
        std::string text;
        TShiftState shift;
        if (!KeyOf(S.Args[1], key, text, shift)) Fail(S, "unknown key '" + S.Args[1] + "'");
    } else if (v == "end") {
        arity(1, 1);
        const int r = ResultOf(S.Args[0]);
        if (r != mrOk && r != mrCancel) Fail(S, "give OK or Cancel");
        // The button pressed by this step closes the form, so a later step would have nothing to
        // act on.
        if (!Last) Fail(S, "steps follow the end of the form");
    }
}

// Drops answers left from before and turns headless on even when the program has a display, then
// queues what comes ahead of the first command.
void TDesignScript::Start() {
    TDialogAnswers::Clear();
    TDialogAnswers::SetHeadless(true);
    QueueFrom(0);
}

// Queues the answers from Index on, up to the next form or command, and leaves FNext there. Only
// one form handler is queued at a time; Drive queues the next when its own steps are done. With
// steps color, form, click, end, --verb, a call with 0 pushes the colour, sets FNext to 1 and
// queues Drive for step 1; Drive then ends by setting FNext to 4.
void TDesignScript::QueueFrom(size_t Index) {
    while (Index < FSteps.size() && FSteps[Index].Verb != "form" && !FSteps[Index].IsCommand)
        RunAnswer(FSteps[Index++]);
    FNext = Index;
    if (Index < FSteps.size() && !FSteps[Index].IsCommand)
        TDialogAnswers::PushModal([this, Index](TCustomForm* Form) { Drive(Form, Index); });
}

const TDesignScript::TStep* TDesignScript::NextCommand() {
    if (FNext >= FSteps.size()) return nullptr;
    const TStep& step = FSteps[FNext];
    // FNext still on a form step means the command before has finished without opening that form.
    if (!step.IsCommand) Fail(step, step.Args[0] + " never opened");
    // The dialogs' answers must be waiting before the command runs, as it does not return until
    // its dialogs close. The step returned stays valid, since FSteps does not change after
    // construction.
    QueueFrom(FNext + 1);
    return &step;
}

void TDesignScript::Finish() {
    if (FNext < FSteps.size() && !FSteps[FNext].IsCommand) Fail(FSteps[FNext], FSteps[FNext].Args[0] + " never opened");
}

// For command steps only; other steps have no parsed Command to show.
std::string TDesignScript::Where(const TStep& Step) const {
    return FName + " line " + IntToStr(Step.Line) + ": " + Step.Command.Text();
}

// Runs inside the modal form just opened. The form step counts as reached even if the class turns
// out wrong, so the complaint is about the form that did open, not about one that never did.
void TDesignScript::Drive(TCustomForm* Form, size_t FormStep) {
    const TStep& open = FSteps[FormStep];
    FNext = FormStep + 1;
    if (!SameText(open.Args[0], Form->ClassName())) Fail(open, std::string(Form->ClassName()) + " opened instead");
    size_t i = FormStep + 1;
    for (; i < FSteps.size() && FSteps[i].Verb != "form" && !FSteps[i].IsCommand; ++i) {
        FNext = i + 1;
        Run(Form, FSteps[i]);
        // Lets messages posted by this step take effect, so the next step finds the form as a
        // person would.
        ProcessPostedMessages();
    }
    // Here i is on a form step, a command or the end of the script, so a form opened next finds
    // its handler queued.
    QueueFrom(i);
}

// Check has passed each step, so the conversions here are not tested again.
void TDesignScript::RunAnswer(const TStep& S) {
    if (S.Verb == "color") {
        TDialogAnswers::PushColor(StringToColor(S.Args[0]));
    } else if (S.Verb == "font") {
        TFont font;
        // Cuts the height off the end: "DejaVu Sans -12" has 15 characters, the height 3, and the
        // first 12 are the name with one blank to trim. This works because Rest has no trailing
        // blanks.
        std::string name = S.Rest.substr(0, S.Rest.size() - S.Args.back().size());
        font.SetName(Trim(name));
        int height = 0;
        ToInt(S.Args.back(), height);
        font.SetHeight(height);
        TDialogAnswers::PushFont(font);
    } else if (S.Verb == "file") {
        TDialogAnswers::PushFileName(S.Rest);
    } else if (S.Verb == "cancel") {
        TDialogAnswers::PushCancel();
    } else if (S.Verb == "answer") {
        TDialogAnswers::PushResult(ResultOf(S.Args[0]));
    }
}

TControl* TDesignScript::ControlOf(TCustomForm* Form, const TStep& Step, const std::string& Name) const {
    if (Name == "focused") {
        // The focus may lie in another window, or nowhere; the form's own active control is then
        // taken instead.
        TControl* c = ::FindControl(GetFocus());
        if (!c || c->GetParentForm() != Form) c = Form->GetActiveControl();
        if (!c) Fail(Step, "no control has the focus");
        return c;
    }
    // Components the form owns come first. The tree search then finds controls that sit on the
    // form but belong to another owner, as within a frame.
    if (auto* c = dynamic_cast<TControl*>(Form->FindComponent(Name))) return c;
    if (TControl* c = FindInTree(Form, [&](TControl* C) { return SameText(C->GetName(), Name); })) return c;
    Fail(Step, std::string(Form->ClassName()) + " has no control named '" + Name + "'");
}

void TDesignScript::Run(TCustomForm* Form, const TStep& S) {
    if (IsAnswer(S.Verb)) return RunAnswer(S);
    TControl* target = nullptr;
    if (S.Verb == "end") {
        const int result = ResultOf(S.Args[0]);
        // The button is found by its modal result, not by name or caption, so the step works
        // whatever the button is called. Hidden and disabled ones are passed over.
        target = FindInTree(Form, [&](TControl* C) {
            auto* b = dynamic_cast<TButton*>(C);
            return b && b->GetModalResult() == result && Usable(b);
        });
        if (!target) Fail(S, std::string(Form->ClassName()) + " has no usable " + S.Args[0] + " button");
    } else {
        target = ControlOf(Form, S, S.Args[0]);
        if (!Usable(target)) Fail(S, target->GetName() + " is disabled or hidden");
    }
    // Null for a control without a window of its own, which cannot take text or keys. A radio
    // group is let through for select, as its index is set directly.
    auto* window = dynamic_cast<TWinControl*>(target);
    auto needWindow = [&] {
        if (!window) Fail(S, target->GetName() + " takes no input of that kind");
    };
    int number = 0;
    if (S.Verb == "text" || S.Verb == "key" || (S.Verb == "select" && !dynamic_cast<TCustomRadioGroup*>(target)))
        needWindow();
    if (S.Verb == "select") {
        ToInt(S.Args[1], number);
        // -1 is accepted and means no selection. With 3 lines, -1 to 2 pass; with none, only -1
        // does.
        auto outside = [&](int Count) {
            if (number < -1 || number >= Count)
                Fail(S, "index " + S.Args[1] + " is outside 0.." + IntToStr(Count - 1));
        };
        if (auto* combo = dynamic_cast<TCustomComboBox*>(target)) outside(combo->GetItems()->Count());
        else if (auto* list = dynamic_cast<TCustomListBox*>(target)) outside(list->GetCount());
        else if (auto* view = dynamic_cast<TCustomListView*>(target)) outside(view->GetItems()->Count());
        else if (auto* group = dynamic_cast<TCustomRadioGroup*>(target)) outside(group->GetItems()->Count());
        else Fail(S, target->GetName() + " has no lines to select");
    }
    if (S.Verb == "check" && !dynamic_cast<TCheckBox*>(target) && !dynamic_cast<TRadioButton*>(target))
        Fail(S, target->GetName() + " is no check box");

    // What the step does to the form runs as a person's input would: an
    // exception of a handler is shown to the user, and the form stays open.
    try {
        if (S.Verb == "click" || S.Verb == "end") {
            FocusLikeAPerson(target);
            // Buttons and boxes are worked directly, without mouse messages. A click toggles a
            // check box but can only turn a radio button on.
            if (auto* b = dynamic_cast<TButton*>(target)) b->Click();
            else if (auto* box = dynamic_cast<TCheckBox*>(target)) box->SetChecked(!box->GetChecked());
            else if (auto* radio = dynamic_cast<TRadioButton*>(target)) radio->SetChecked(true);
            else {
                const TRect r = target->GetClientRect();
                // Without coordinates the click lands in the middle of the client area: 100 by 40
                // gives 50, 20. Given ones count from the control's own origin.
                int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
                if (S.Args.size() == 3) {
                    ToInt(S.Args[1], x);
                    ToInt(S.Args[2], y);
                }
                // The move precedes the press, and the press the release, as with a real mouse.
                InputMouseMove(target, x, y);
                InputMouseDown(target, x, y);
                InputMouseUp(target, x, y);
            }
        } else if (S.Verb == "text") {
            FocusLikeAPerson(target);
            // Rest begins with the control's name, which is dropped; blanks inside the text are
            // kept.
            const std::string text = AfterWord(S.Rest);
            target->SetText(text);
            if (auto* combo = dynamic_cast<TCustomComboBox*>(target)) combo->Change();
        } else if (S.Verb == "select") {
            FocusLikeAPerson(target);
            if (auto* combo = dynamic_cast<TCustomComboBox*>(target)) {
                combo->SetItemIndex(number);
                // Called explicitly so that the form reacts as it does to a choice made by hand;
                // the list box below gets a Click for the same reason.
                combo->Change();
            } else if (auto* list = dynamic_cast<TCustomListBox*>(target)) {
                list->SetItemIndex(number);
                list->Click();
            } else if (auto* view = dynamic_cast<TCustomListView*>(target)) {
                // A null item clears the selection, which is how -1 is carried out for a list
                // view.
                TListItem* item = number < 0 ? nullptr : view->GetItems()->GetItem(number);
                view->SetSelected(item);
                view->SetItemFocused(item);
            } else if (auto* group = dynamic_cast<TCustomRadioGroup*>(target)) {
                group->SetItemIndex(number);
            }
        } else if (S.Verb == "check") {
            const bool want = S.Args[1] == "1";
            FocusLikeAPerson(target);
            if (auto* box = dynamic_cast<TCheckBox*>(target)) {
                // Set only when it differs, so a box already in the wanted state is left alone.
                // For a radio button, 0 does nothing: it goes off when another of its group is
                // chosen.
                if (box->GetChecked() != want) box->SetChecked(want);
            } else if (auto* radio = dynamic_cast<TRadioButton*>(target); radio && want) {
                radio->SetChecked(true);
            }
        } else if (S.Verb == "key") {
            uint16_t key = 0;
            std::string text;
            TShiftState shift;
            KeyOf(S.Args[1], key, text, shift);
            InputKey(window, key, shift, text);
        }
    } catch (const EDesignError&) {
        throw;
    } catch (const std::exception& e) {
        // Without an Application there is nothing to show the message, so the exception goes on to
        // the caller.
        if (!Application) throw;
        Application->HandleException(e);
    }
}
