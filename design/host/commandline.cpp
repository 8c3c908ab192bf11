/*
 * Turns the words of the command line into a TDesignOptions: its flags, its form and an ordered
 * list of commands. ParseDesignOptions walks the words once; a word found in kCommands goes to
 * ParseDesignCommand, which takes the operands and leaves the shared index on the last word it
 * used, so that the loop's own step lands on the next unread one. Nothing is run or opened here.
 * Words that do not fit raise EUsageError, and whether the commands have the form they need is
 * checked once the whole line is read.
 */
#include "commandline.h"

#include <cstdlib>

namespace {

// A row of the command table, from which the parser and the query functions below learn that a
// command exists.
struct TCommandShape {
    const char* Name;
    // The words that must follow the name. The optional --parent and --bounds of --drop are not
    // counted.
    int Operands;
    bool NeedsForm;
};

// A new command needs a row here, its text in DesignUsage, and a branch in ParseDesignCommand if
// its operand has a form to check. Names are compared whole, so the order of the rows does not
// matter.
const TCommandShape kCommands[] = {
    {"--palette", 0, false}, {"--packages", 0, false}, {"--drop", 1, true},      {"--props", 1, true},
    {"--set", 1, true},      {"--edit-prop", 1, true}, {"--verbs", 1, true},     {"--verb", 2, true},
    {"--edit", 1, true},     {"--selection", 0, true}, {"--write", 1, true},
    {"--size", 1, true},     {"--select", 1, true},    {"--key", 1, true},       {"--undo", 0, true},
    {"--redo", 0, true},     {"--copy", 0, true},      {"--cut", 0, true},       {"--paste", 0, true},
    {"--align", 1, true},    {"--move", 1, true},      {"--delete", 0, true},    {"--paste-at", 1, true},
};

// Null means the word is no command; ParseDesignOptions relies on that to try it as an option or a
// form file next. The pointer leads into the static table, so it stays valid.
const TCommandShape* FindCommand(const std::string& Name) {
    for (const TCommandShape& c : kCommands)
        if (Name == c.Name) return &c;
    return nullptr;
}

// Count numbers separated by commas.
bool ParseNumbers(const std::string& S, int Count, int* v) {
    size_t at = 0;
    for (int i = 0; i < Count; ++i) {
        // The last number takes the rest of the string instead of looking for a comma, which
        // catches a surplus one: "1,2,3" read as two numbers leaves "2,3" as the last part, where
        // strtol stops at the comma and the test of *end fails.
        const size_t comma = i < Count - 1 ? S.find(',', at) : S.size();
        if (comma == std::string::npos) return false;
        const std::string part = S.substr(at, comma - at);
        char* end = nullptr;
        const long n = std::strtol(part.c_str(), &end, 10);
        // An empty part needs its own test, because strtol reads it as 0 with end at the
        // terminator. The range is checked on the long, before the value is narrowed to int.
        if (part.empty() || *end || n < -kMaxWindowSide || n > kMaxWindowSide) return false;
        // Filled as the parts are read, so after a false return v may hold the first numbers of a
        // bad string.
        v[i] = int(n);
        at = comma + 1;
    }
    return true;
}

// L,T,W,H becomes corners: "10,20,100,50" gives 10, 20, 110, 70. R is left alone when the text is
// refused. A width or height of 0 is accepted and makes an empty rectangle, which Text() does not
// print.
bool ParseBounds(const std::string& S, TRect& R) {
    int v[4];
    if (!ParseNumbers(S, 4, v)) return false;
    if (v[2] < 0 || v[3] < 0) return false;
    R = TRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
    return true;
}

}  // namespace

std::string TDesignCommand::Text() const {
    std::string s = Name;
    for (const std::string& a : Args) s += " " + a;
    if (!Parent.empty()) s += " --parent " + Parent;
    // The Bounds of --size, --move and --paste-at were read from Args[0], which is in the text
    // already; those of --drop are kept apart from its operand and have to be turned back from
    // corners into a width and a height.
    if (Name == "--drop" && !IsRectEmpty(Bounds))
        s += " --bounds " + IntToStr(Bounds.Left) + "," + IntToStr(Bounds.Top) + "," + IntToStr(Bounds.Width()) + "," +
             IntToStr(Bounds.Height());
    return s;
}

// Args[i] must exist. The table settles how many operands are taken; the branches after that check
// the form of those that have one, so a malformed operand fails before any command has run.
TDesignCommand ParseDesignCommand(const std::vector<std::string>& Args, size_t& i) {
    const std::string a = Args[i];
    const TCommandShape* shape = FindCommand(a);
    if (!shape) throw EUsageError("unknown command " + a);
    auto operand = [&](const std::string& Option) -> std::string {
        if (i + 1 >= Args.size()) throw EUsageError(Option + " needs an operand");
        // The word is taken whatever it looks like, so an operand may begin with a dash.
        return Args[++i];
    };
    TDesignCommand c;
    c.Name = a;
    for (int k = 0; k < shape->Operands; ++k) c.Args.push_back(operand(a));
    if (a == "--drop") {
        // Looks one word ahead without moving i, so a word that is neither option is left for the
        // caller. The two come in either order, and of a repeated one the last counts.
        while (i + 1 < Args.size() && (Args[i + 1] == "--parent" || Args[i + 1] == "--bounds")) {
            const std::string option = Args[++i];
            const std::string value = operand(option);
            if (option == "--parent") c.Parent = value;
            else if (!ParseBounds(value, c.Bounds))
                throw EUsageError("--bounds takes L,T,W,H (numbers, W and H not negative), not " + value);
        }
    } else if (a == "--size" || a == "--move") {
        const size_t eq = c.Args[0].find('=');
        const bool size = a == "--size";
        int v[2] = {0, 0};
        // The order of the tests matters: there must be a '=' with a name before it before the
        // numbers behind it are cut out. A size must be at least 1 each way, while a place may be
        // negative.
        if (eq == std::string::npos || eq == 0 || !ParseNumbers(c.Args[0].substr(eq + 1), 2, v) ||
            (size && (v[0] < 1 || v[1] < 1)))
            throw EUsageError(size ? "--size takes NAME=W,H (numbers, at least 1), not " + c.Args[0]
                                   : "--move takes NAME=L,T (numbers), not " + c.Args[0]);
        // "Button1=75,25" is held as 0, 0, 75, 25 for a size, and as an empty rectangle with both
        // corners at 75, 25 for a place.
        c.Bounds = size ? TRect(0, 0, v[0], v[1]) : TRect(v[0], v[1], v[0], v[1]);
    } else if (a == "--paste-at") {
        int v[2] = {0, 0};
        if (!ParseNumbers(c.Args[0], 2, v)) throw EUsageError("--paste-at takes X,Y (numbers), not " + c.Args[0]);
        c.Bounds = TRect(v[0], v[1], v[0], v[1]);
    } else if ((a == "--set" && (c.Args[0].find('=') == std::string::npos ||
                                 c.Args[0].find('.') > c.Args[0].find('='))) ||
               (a == "--edit-prop" && c.Args[0].find('.') == std::string::npos)) {
        // For --set the dot must come before the '=', since a later one belongs to the value:
        // "Edit1.Text=a.b" passes (5 before 10), "Edit1=a.b" does not (7 after 5). With no dot at
        // all find gives npos, which is greater than any position and so fails too.
        throw EUsageError(a + " takes NAME.PROP" + (a == "--set" ? "=VALUE" : "") + ", not " + c.Args[0]);
    }
    return c;
}

bool IsDesignCommand(const std::string& Name) { return FindCommand(Name) != nullptr; }

// An unknown name gives 0, as a command without operands does; IsDesignCommand tells the two
// apart.
int DesignCommandOperands(const std::string& Name) {
    const TCommandShape* shape = FindCommand(Name);
    return shape ? shape->Operands : 0;
}

bool DesignCommandNeedsForm(const std::string& Name) {
    const TCommandShape* shape = FindCommand(Name);
    return shape && shape->NeedsForm;
}

TDesignOptions ParseDesignOptions(const std::vector<std::string>& Args) {
    TDesignOptions o;
    size_t i = 0;
    auto operand = [&](const std::string& Option) -> std::string {
        if (i + 1 >= Args.size()) throw EUsageError(Option + " needs an operand");
        return Args[++i];
    };
    for (; i < Args.size(); ++i) {
        // A reference into Args stays good while operand() moves i, so a message still names the
        // option and not the word after it.
        const std::string& a = Args[i];
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--package") {
            o.Packages.push_back(operand(a));
        } else if (a == "--headless") {
            o.Headless = true;
        } else if (a == "--test-hook") {
            o.TestHook = true;
        } else if (a == "--script") {
            if (!o.Script.empty()) throw EUsageError("--script given twice");
            o.Script = operand(a);
        } else if (a == "--new") {
            // --new and a form file exclude each other, and either may be given once.
            if (o.HasForm()) throw EUsageError("more than one form");
            // Two statements, because the class has to be taken from the line before the name.
            o.NewClass = operand(a);
            o.NewName = operand(a);
        } else if (FindCommand(a)) {
            o.Commands.push_back(ParseDesignCommand(Args, i));
        } else if (a == "--parent" || a == "--bounds") {
            // Reached when the word does not follow a --drop, whose own options ParseDesignCommand
            // has already taken.
            throw EUsageError(a + " belongs to --drop");
        } else if (a.size() > 1 && a[0] == '-') {
            throw EUsageError("unknown option " + a);
        } else {
            if (o.HasForm()) throw EUsageError("more than one form");
            // A lone dash is not treated as an option and ends up here as well.
            o.FormFile = a;
        }
    }
    // Help needs no form, so it skips the check below.
    if (o.Help) return o;
    // Checked after the loop because the form may stand behind the commands, as in "--undo
    // main.form". FindCommand cannot give null here: ParseDesignCommand let the name through.
    for (const TDesignCommand& c : o.Commands)
        if (FindCommand(c.Name)->NeedsForm && !o.HasForm())
            throw EUsageError(c.Name + " needs a form: give FORM or --new CLASS NAME");
    return o;
}

// Nothing ties this text to kCommands or to the options parsed above; it has to be changed by hand
// along with them.
const char* DesignUsage() {
    return "Usage: qxdesign [--package FILE]... [--headless] [--script FILE]\n"
           "                [FORM | --new CLASS NAME] [COMMAND]...\n"
           "\n"
           "Opens a form file, or a new form, in the form designer with the component\n"
           "packages loaded and runs the commands in order. With a form and no command\n"
           "on a display, opens the designer window.\n"
           "\n"
           "Options:\n"
           "  --package FILE         load a component package (repeatable; default: the\n"
           "                         QXComponents package built alongside)\n"
           "  --headless             show nothing: the script answers editor forms and\n"
           "                         dialogs, or they are cancelled\n"
           "  --script FILE          answers for editor forms and dialogs, one step a line\n"
           "  --new CLASS NAME       design a new, empty form\n"
           "  --help                 print this text\n"
           "\n"
           "Commands:\n"
           "  --palette              the palette, a line a page: \"Page: Class Class ...\"\n"
           "  --packages             the loaded packages\n"
           "  --drop CLASS [--parent NAME] [--bounds L,T,W,H]\n"
           "                         drops a component on the form (or into NAME)\n"
           "  --props NAME           a component's properties as the inspector shows them\n"
           "  --set NAME.PROP=VALUE  types VALUE into a property; NAME.PROP.SUB=VALUE\n"
           "                         reaches a sub-property\n"
           "  --edit-prop NAME.PROP  runs the property's \"...\" editor\n"
           "  --verbs NAME           the component editor's verbs, numbered\n"
           "  --verb NAME INDEX      runs a verb\n"
           "  --edit NAME            runs the component editor, as a double click does\n"
           "  --selection            what the designer has selected\n"
           "  --size NAME=W,H        sizes a control, as its bottom right handle does\n"
           "  --move NAME=L,T        moves a control, as a drag does\n"
           "  --select NAME[,NAME]   selects the components, as Shift+click does\n"
           "  --key KEY              a designer's key on the form: [Ctrl+][Shift+]Left,\n"
           "                         Right, Up or Down, Tab, Escape or Delete\n"
           "  --align HOW            aligns the selection with its first control: left,\n"
           "                         right, top, bottom, hcenter, vcenter; width, height\n"
           "                         (the same size); across, down (spaced evenly)\n"
           "  --cut, --copy, --paste the selection through the system clipboard\n"
           "  --paste-at X,Y         pastes with the copies' top left at X,Y of where\n"
           "                         they go (the selected container or the form), as\n"
           "                         the form's context menu does\n"
           "  --delete               deletes the selection\n"
           "  --undo, --redo         takes back or does again the last change\n"
           "  --write FILE           writes the form file, whole or not at all\n"
           "\n"
           "Script steps (a form's steps follow its \"form\" line):\n"
           "  form CLASS, click CONTROL [X Y], text CONTROL TEXT..., select CONTROL INDEX,\n"
           "  check CONTROL 0|1, key CONTROL Return|Escape|Insert|Tab|<letter>,\n"
           "  end OK|Cancel; answers for the next dialogs: color VALUE, font NAME HEIGHT,\n"
           "  file PATH, cancel, answer Yes|No|OK. CONTROL \"focused\" is the control with\n"
           "  the focus (an in-place editor). A form whose steps run out is cancelled.\n"
           "  A line that starts with -- is a command, written as on the command line;\n"
           "  the script's commands run after those of the command line, each with the\n"
           "  answers and forms that follow it.\n"
           "\n"
           "Exit status: 0 done; 1 a command failed (the reason on stderr, nothing\n"
           "written); 2 usage.\n";
}
