// The qxdesign program run as a user runs it: its command line, the form
// files it writes (read back by a program built the run-time way), its
// failures, and scripts that answer the editor forms its commands open.
#include "../runprogram.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Design starts the program as a separate process with the given words as its command line and
// gives back the exit code, standard output and error text. Each call starts from nothing, so what
// was dropped, copied or selected in one call is not there in the next.
TRun Design(const std::vector<std::string>& Args) { return RunProgram(QX_DESIGN_PROGRAM, Args); }
// Takes a form written by Design to the other program, which has the control units linked in. What
// it prints shows that the file can be read without the designer or its package.
TRun ReadAtRunTime(const std::string& File) { return RunProgram(QX_FORM_READER, {File}); }

// A file that cannot be opened gives an empty text rather than a failure. Check the exit code of
// the run before comparing two files, since two absent files compare equal.
std::string Slurp(const std::string& File) {
    std::ifstream in(File);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the text
// is on disk before a program is started on it. Text already in the file is replaced.
void Spit(const std::string& File, const std::string& Text) { std::ofstream(File) << Text; }

bool Has(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// The files of a folder: a failed run leaves no temporary file behind either.
std::vector<std::string> Files(const std::string& Dir) {
    // Folders and links are listed by name as files are, and subfolders are not entered. The names
    // are sorted because directory_iterator promises no order and the callers compare whole lists.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One line a page: the page name, a colon, then its classes in palette order. The line end belongs
// to it because the whole output is compared with this text, or with this text and another page
// after it.
const char* const kPalette =
    "Pellmora: TQXBar TQXCalendar TQXTimeView TQXTreeView TQXContactsTable TQXCTButtonsBar\n";

}  // namespace

// ---------------------------------------------------------------- the command line

TEST(QXDesign, HelpPrintsTheUsageAndBadCommandLinesExitWithTwo) {
    TRun help = Design({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_TRUE(Has(help.Out, "Usage: qxdesign [--package FILE]..."));
    EXPECT_TRUE(Has(help.Out, "--set NAME.PROP=VALUE"));

    // Command lines that are wrong as written and so give 2, not the 1 of a command that fails
    // while it runs. The row with --bounds 1,2,3 has a good --drop before it, which would print
    // QXBar1 if it ran; the empty output asked for below shows that the words are checked before
    // the first command is done.
    const std::vector<std::vector<std::string>> bad = {
        {},  // nothing to do without a display
        {"--headless"},
        {"--bogus"},
        {"--write"},
        {"--drop", "TQXBar"},  // no form
        {"--new", "TForm"},
        {"a.form", "b.form"},
        {"--new", "TForm", "Form1", "--set", "QXBar1.Caption"},
        {"--new", "TForm", "Form1", "--drop", "TQXBar", "--bounds", "1,2,3"},
        {"--new", "TForm", "Form1", "--parent", "Panel1"},
        {"--new", "TForm", "Form1", "--size", "QXBar1"},
        {"--new", "TForm", "Form1", "--size", "QXBar1=0,10"},
        {"--new", "TForm", "Form1", "--size", "=10,10"},
    };
    for (const auto& args : bad) {
        TRun r = Design(args);
        // The empty command line needs a text of its own, as args[0] does not exist there. Rows
        // that begin with --new share the trace "--new TForm", so the error text added to the
        // expectation below helps to tell them apart.
        SCOPED_TRACE(args.empty() ? "(nothing)" : args[0] + " " + (args.size() > 1 ? args[1] : ""));
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(Has(r.Err, "Usage: qxdesign")) << r.Err;
        EXPECT_TRUE(r.Out.empty());
    }
}

TEST(QXDesign, ThePaletteAndThePackagesOfTheDefaultPackage) {
    TRun r = Design({"--palette"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, kPalette);

    r = Design({"--packages"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(Has(r.Out, "QXComponents 1.20.0.0 ")) << r.Out;
    EXPECT_TRUE(Has(r.Out, "TQXBar TQXCalendar TQXTimeView TQXTreeView TQXContactsTable TQXCTButtonsBar"));

    // The program holds no control of its own: without their package there
    // are none, and a form using one cannot be read.
    r = Design({"--package", QX_SCRIPT_PACKAGE, "--palette", "--new", "TForm", "Form1", "--drop", "TQXBar"});
    EXPECT_EQ(r.Code, 1);
    // The palette was asked for before the drop, so its line is printed although the run then
    // fails. Output already given is not taken back; form files are, as the failing runs further
    // down show.
    EXPECT_EQ(r.Out, "Tests: TScriptedPanel\n");
    EXPECT_TRUE(Has(r.Err, "Unknown component class 'TQXBar'")) << r.Err;

    // Named packages replace the default one; each adds its page.
    r = Design({"--package", QX_PACKAGE_FILE, "--package", QX_SCRIPT_PACKAGE, "--palette"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    // The pages come in the order of the --package options.
    EXPECT_EQ(r.Out, std::string(kPalette) + "Tests: TScriptedPanel\n");
}

TEST(QXDesign, AFormWrittenWithACalendarOfTwoMonthsReadsAtRunTimeWithTwoPages) {
    TempDir dir;
    const std::string form = dir.File("calendar.form");
    TRun r = Design({"--new", "TForm", "Form1", "--drop", "TQXCalendar", "--set", "QXCalendar1.MonthsInWidth=2",
                     "--write", form});
    // An assertion and not an expectation, since the lines below read the file that this run
    // should have written.
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "QXCalendar1\n");  // --drop names what it dropped
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"calendar.form"});
    const std::string text = Slurp(form);
    // rfind with position 0 can match only at the start of the text, so this asks whether the file
    // begins with that line. It does so without searching the rest, and the same form is used
    // throughout.
    EXPECT_EQ(text.rfind("object Form1: TForm\n", 0), 0u) << text;
    EXPECT_TRUE(Has(text, "  object QXCalendar1: TQXCalendar\n"));
    EXPECT_TRUE(Has(text, "    MonthsInWidth = 2\n"));

    TRun read = ReadAtRunTime(form);
    ASSERT_EQ(read.Code, 0) << read.Err;
    // The reader prints MonthsInWidth times MonthsInHeight. Only the width was set, to 2, so 2
    // pages also says that the height stayed at 1.
    EXPECT_TRUE(Has(read.Out, "QXCalendar1: TQXCalendar pages 2\n")) << read.Out;
}

TEST(QXDesign, CommandsRunInOrderOnTheDroppedComponents) {
    TempDir dir;
    const std::string form = dir.File("bar.form");
    // Order matters here: --props prints QXBar1 as the two --set commands before it left it, and
    // QXBar2 gets its handler under its old name before it is renamed to Shortcuts. The file,
    // written last, knows it by the new name.
    TRun r = Design({"--new", "TMainForm", "MainForm", "--drop", "TQXBar", "--bounds", "8,16,120,300",
                     "--drop", "TQXBar", "--set", "QXBar1.Font.Name=Arial", "--set", "QXBar1.Color=clRed",
                     "--set", "QXBar2.OnItemClick=BarItemClick", "--selection", "--props", "QXBar1",
                     "--set", "QXBar2.Name=Shortcuts", "--write", form});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind("QXBar1\nQXBar2\nQXBar2\n", 0), 0u) << r.Out;  // dropped, dropped, selected
    // The inspector: a line a property, sub-properties indented under theirs.
    EXPECT_TRUE(Has(r.Out, "\nName = QXBar1\n")) << r.Out;
    // The four numbers of --bounds are left, top, width and height: 8,16,120,300. The line end in
    // front of each part pins it to the start of a line, so an indented sub-property of the same
    // name cannot match.
    EXPECT_TRUE(Has(r.Out, "\nLeft = 8\nTop = 16\nWidth = 120\nHeight = 300\n")) << r.Out;
    EXPECT_TRUE(Has(r.Out, "\nFont = (TFont)\n"));
    EXPECT_TRUE(Has(r.Out, "\n  Name = Arial\n"));
    EXPECT_TRUE(Has(r.Out, "\nColor = clRed\n"));

    const std::string text = Slurp(form);
    EXPECT_EQ(text.rfind("object MainForm: TMainForm\n", 0), 0u) << text;
    // The form file writes a sub-property as a dotted path with the text quoted, where the
    // inspector output above has an indented line without quotes.
    EXPECT_TRUE(Has(text, "    Font.Name = 'Arial'\n")) << text;
    // A handler is given and written by name alone; no method called BarItemClick has to exist in
    // the designer.
    EXPECT_TRUE(Has(text, "    OnItemClick = BarItemClick\n"));
    // Components are written in the order they were dropped, and renaming the second bar does not
    // move it.
    EXPECT_LT(text.find("object QXBar1: TQXBar"), text.find("object Shortcuts: TQXBar"));
}

TEST(QXDesign, SizeSelectAndKeysWorkAsTheHandlesAndTheKeysOfTheWindow) {
    TempDir dir;
    const std::string form = dir.File("keys.form");
    // QXBar1 starts at 16,16 and is sized to 57 by 90. With both bars selected, Right moves them
    // by 1 (16 to 17, 200 to 201), Ctrl+Down by 8 (16 to 24), and Shift+Left takes 1 off the
    // widths (57 to 56, 100 to 99). The sizes and places given are kept as they are, not rounded
    // to the grid.
    TRun r = Design({"--new", "TForm", "Form1", "--drop", "TQXBar", "--bounds", "16,16,100,200",
                     "--drop", "TQXBar", "--bounds", "200,16,100,200", "--size", "QXBar1=57,90",
                     "--select", "QXBar1,QXBar2", "--selection", "--key", "Right", "--key", "Ctrl+Down",
                     "--key", "Shift+Left", "--select", "QXBar2", "--key", "Escape", "--selection",
                     "--key", "Tab", "--selection", "--write", form});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Dropped, dropped; selected; Escape to the form; Tab to the first control.
    EXPECT_EQ(r.Out, "QXBar1\nQXBar2\nQXBar1\nQXBar2\nForm1\nQXBar1\n");
    const std::string text = Slurp(form);
    EXPECT_TRUE(Has(text, "    Left = 17\n    Top = 24\n    Width = 56\n    Height = 90\n")) << text;
    EXPECT_TRUE(Has(text, "    Left = 201\n    Top = 24\n    Width = 99\n    Height = 200\n")) << text;

    // Well-formed commands that this form cannot carry out, hence exit code 1 and not 2. The form
    // itself is no target for --size, and one unknown name is enough to fail a whole --select.
    const std::vector<std::vector<std::string>> failing = {
        {"--size", "QXBar9=10,10"},
        {"--size", "Form1=10,10"},
        {"--select", "QXBar1,Nobody"},
        {"--key", "Ctrl+F5"},
    };
    for (const auto& args : failing) {
        std::vector<std::string> all = {"--new", "TForm", "Form1", "--drop", "TQXBar"};
        // The command under test goes last, after a drop that succeeds, so the failure can come
        // from it alone.
        all.insert(all.end(), args.begin(), args.end());
        TRun f = Design(all);
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(f.Code, 1);
        EXPECT_TRUE(Has(f.Err, args[0] + " " + args[1])) << f.Err;
    }
}

TEST(QXDesign, UndoAndRedoGiveBackTheFormsOfTheStepsByteForByte) {
    TempDir dir;
    const std::string dropped = dir.File("dropped.form"), sized = dir.File("sized.form"),
                      undone = dir.File("undone.form"), redone = dir.File("redone.form"),
                      set = dir.File("set.form"), unset = dir.File("unset.form");
    // The states in order: dropped, sized, back to dropped, forward to sized, coloured, back to
    // sized. The writes in between are not steps, or the --undo after one would have nothing of
    // the form to take back.
    TRun r = Design({"--new", "TForm", "Form1", "--drop", "TQXBar", "--write", dropped, "--size", "QXBar1=50,60",
                     "--write", sized, "--undo", "--write", undone, "--redo", "--write", redone,
                     "--set", "QXBar1.Color=clRed", "--write", set, "--undo", "--write", unset});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The equalities below would prove nothing if --size had changed nothing, so the two states
    // must differ first. The same holds for the colour and its undo.
    EXPECT_NE(Slurp(dropped), Slurp(sized));
    EXPECT_EQ(Slurp(undone), Slurp(dropped));
    EXPECT_EQ(Slurp(redone), Slurp(sized));
    EXPECT_NE(Slurp(set), Slurp(sized));
    EXPECT_EQ(Slurp(unset), Slurp(sized));

    // Nothing to undo on a new form, nothing to redo after a new step.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--undo"}, {"--drop", "TQXBar", "--undo", "--drop", "TQXBar", "--redo"}}) {
        // In the first row --undo directly follows --new, which shows that creating the form is
        // not itself a step. In the second the undone drop could be redone until the next drop,
        // which clears what was there to redo.
        std::vector<std::string> all = {"--new", "TForm", "Form1"};
        all.insert(all.end(), args.begin(), args.end());
        TRun f = Design(all);
        EXPECT_EQ(f.Code, 1);
        EXPECT_TRUE(Has(f.Err, "Nothing to")) << f.Err;
    }
}

// Redo gives back the selection its step left, so a paste done again has its
// copies selected; undo keeps what is selected where the form still has it.
TEST(QXDesign, RedoSelectsWhatItsStepSelected) {
    // The paste makes QXBar2 and QXTreeView2 and selects them. Undo removes both, which leaves
    // Form1 as the selection. QXBar1 is then selected on purpose, so that the last --selection can
    // print the copies only if --redo brought their selection back.
    TRun r = Design({"--new", "TForm", "Form1", "--drop", "TQXBar", "--drop", "TQXTreeView", "--select",
                     "QXBar1,QXTreeView1", "--copy", "--paste", "--selection", "--undo", "--selection", "--select",
                     "QXBar1", "--redo", "--selection"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The drops and the paste name what they made; then the three selections.
    EXPECT_EQ(r.Out, "QXBar1\nQXTreeView1\nQXBar2\nQXTreeView2\n"
                     "QXBar2\nQXTreeView2\nForm1\nQXBar2\nQXTreeView2\n");
}

TEST(QXDesign, CopyPasteAndAlignOnTheCommandLine) {
    TempDir dir;
    const std::string form = dir.File("align.form");
    // A paste leaves its copies selected, so the two --align commands work on them and not on the
    // originals. The copies land 8 right and 8 down: the bar at 24,24 and the tree view at
    // 208,108. Aligning left takes the tree view from 208 to 24, aligning width takes it from 60
    // to 100, and its top stays at 108.
    TRun r = Design({"--new", "TForm", "Form1", "--drop", "TQXBar", "--bounds", "16,16,100,50",
                     "--drop", "TQXTreeView", "--bounds", "200,100,60,80", "--select", "QXBar1,QXTreeView1",
                     "--copy", "--paste", "--selection", "--align", "left", "--align", "width", "--write", form});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "QXBar1\nQXTreeView1\nQXBar2\nQXTreeView2\nQXBar2\nQXTreeView2\n");
    const std::string text = Slurp(form);
    // The copies a grid step from the originals, then lined up with the first.
    EXPECT_TRUE(Has(text, "  object QXBar2: TQXBar\n    Left = 24\n    Top = 24\n    Width = 100\n")) << text;
    EXPECT_TRUE(Has(text, "  object QXTreeView2: TQXTreeView\n    Left = 24\n    Top = 108\n    Width = 100\n"))
        << text;

    TRun bad = Design({"--new", "TForm", "Form1", "--align", "sideways"});
    // An unknown kind of alignment counts as a command that failed, with exit code 1, unlike a
    // badly formed --size or --move, which gives 2.
    EXPECT_EQ(bad.Code, 1);
    EXPECT_TRUE(Has(bad.Err, "--align sideways")) << bad.Err;
}

TEST(QXDesign, MoveDeleteAndPasteAtAPointOnTheCommandLine) {
    TempDir dir;
    const std::string moved = dir.File("moved.form"), pasted = dir.File("pasted.form"),
                      deleted = dir.File("deleted.form");
    // --move sets the position and does not add to it; values below zero or off the grid are taken
    // as given. The bar therefore goes from 16,16 to -5,33 and keeps its size.
    TRun r = Design({"--new", "TForm", "Form1", "--drop", "TQXBar", "--bounds", "16,16,100,50", "--drop",
                     "TQXTreeView", "--bounds", "200,100,60,80", "--move", "QXBar1=-5,33", "--write", moved,
                     "--select", "QXBar1,QXTreeView1", "--copy", "--paste-at", "40,300", "--write", pasted,
                     "--delete", "--selection", "--write", deleted});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(Has(Slurp(moved), "  object QXBar1: TQXBar\n    Left = -5\n    Top = 33\n    Width = 100\n"))
        << Slurp(moved);
    // The copies keep their places to each other; their top left is the point.
    const std::string p = Slurp(pasted);
    EXPECT_TRUE(Has(p, "  object QXBar2: TQXBar\n    Left = 40\n    Top = 300\n")) << p;
    // The originals stand at -5,33 and 200,100, so the tree view is 205 right of the bar and 67
    // below it. With the bar's copy at 40,300 that gives 40 + 205 = 245 and 300 + 67 = 367.
    EXPECT_TRUE(Has(p, "  object QXTreeView2: TQXTreeView\n    Left = 245\n    Top = 367\n")) << p;
    // The pasted selection deleted: the form after the move again.
    EXPECT_EQ(r.Out, "QXBar1\nQXTreeView1\nQXBar2\nQXTreeView2\nForm1\n");
    // Deleting the copies has to leave no trace in the file, so the whole text is compared. The
    // originals are still there because the paste had moved the selection to the copies.
    EXPECT_EQ(Slurp(deleted), Slurp(moved));

    // Arguments of the wrong shape: one number where two are needed, no name before the equals
    // sign, a semicolon for the comma. They are refused as a bad command line, with a message that
    // says what the command takes.
    const std::vector<std::vector<std::string>> failing = {
        {"--move", "QXBar1=1"}, {"--move", "=1,2"}, {"--paste-at", "1;2"}};
    for (const auto& args : failing) {
        std::vector<std::string> all = {"--new", "TForm", "Form1"};
        all.insert(all.end(), args.begin(), args.end());
        TRun f = Design(all);
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(f.Code, 2);
        EXPECT_TRUE(Has(f.Err, args[0] + " takes")) << f.Err;
    }
    // The shape is right but the command cannot be done: the form is neither moved nor deleted by
    // these commands, and --paste-at has nothing to paste because no --copy came before it in this
    // run.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--move", "Form1=1,2"}, {"--delete"}, {"--paste-at", "1,2"}}) {
        std::vector<std::string> all = {"--new", "TForm", "Form1", "--drop", "TQXBar", "--select", "Form1"};
        all.insert(all.end(), args.begin(), args.end());
        TRun f = Design(all);
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(f.Code, 1);
        EXPECT_TRUE(Has(f.Err, args[0])) << f.Err;
    }
}

TEST(QXDesign, AFormOfAClassTheProgramDoesNotKnowKeepsItsClassAndHandlerNames) {
    TempDir dir;
    const std::string in = dir.File("main.form"), out = dir.File("out.form");
    // TMainForm and both handlers exist only as names in this file. The designer has to carry them
    // through to the output, or opening and saving a form would cut it off from its code.
    Spit(in,
         "object MainForm: TMainForm\n"
         "  Caption = 'Hello'\n"
         "  OnCreate = FormCreate\n"
         "  object Bar: TQXBar\n"
         "    OnItemClick = BarItemClick\n"
         "  end\n"
         "end\n");
    // A file name takes the place of --new. The one property set gives the run something to
    // change, while the lines checked below it must come through as they were read.
    TRun r = Design({in, "--set", "Bar.GroupCaptionHeight=24", "--write", out});
    ASSERT_EQ(r.Code, 0) << r.Err;
    const std::string text = Slurp(out);
    EXPECT_EQ(text.rfind("object MainForm: TMainForm\n", 0), 0u) << text;
    EXPECT_TRUE(Has(text, "  OnCreate = FormCreate\n"));
    EXPECT_TRUE(Has(text, "  Caption = 'Hello'\n"));
    EXPECT_TRUE(Has(text, "    OnItemClick = BarItemClick\n"));
    EXPECT_TRUE(Has(text, "    GroupCaptionHeight = 24\n"));
}

TEST(QXDesign, AFailingRunNamesTheCommandAndItsReasonAndWritesNothing) {
    TempDir dir;
    const std::string out = dir.File("out.form");
    const std::string corrupt = dir.File("corrupt.form"), notALibrary = dir.File("notes.so");
    Spit(corrupt, "object Form1: TForm\n  Left = \n");
    Spit(notALibrary, "not a library");
    const std::string badStep = dir.File("bad.script"), noForm = dir.File("noform.script");
    Spit(badStep, "form TScriptedDialog\njump TitleEdit\n");
    // The steps are well formed, but the command line that uses this script opens no editor, so
    // the form it waits for does not come. That is a failure too, not a script left over in
    // silence.
    Spit(noForm, "form TScriptedDialog\nend OK\n");
    // Each case's command line: a form with a calendar (or the test
    // package's panel) written first, then what fails.
    auto calendar = [&](std::vector<std::string> Args) {
        // The good --write stands before the command that fails. If files were written as the
        // commands ran, out would exist afterwards, so its absence shows that writes are held back
        // until the run has succeeded.
        std::vector<std::string> a = {"--new", "TForm", "Form1", "--drop", "TQXCalendar", "--write", out};
        a.insert(a.end(), Args.begin(), Args.end());
        return a;
    };
    auto panel = [&](std::vector<std::string> Args) {
        // Naming a package replaces the default one, so these runs have TScriptedPanel and none of
        // the TQX controls.
        std::vector<std::string> a = {"--package", QX_SCRIPT_PACKAGE, "--new", "TForm", "Form1",
                                      "--drop", "TScriptedPanel", "--write", out};
        a.insert(a.end(), Args.begin(), Args.end());
        return a;
    };
    // The folder does not exist and is not to be created. In the case that uses it the first
    // --write has a good target, yet that file must not appear either: one write that fails holds
    // back the others.
    const std::string missing = dir.Path() + "/missing/out.form";
    // Where is what the message names as having failed, a command with its words or a file; Reason
    // is a part of the text that follows it.
    struct TCase {
        std::vector<std::string> Args;
        std::string Where, Reason;
    };
    // A modifier is reported with its command, as in "--drop TQXBar --parent Nobody". A script or
    // package that cannot be used is named by its option and file, and a form file that cannot be
    // read by its path alone.
    const std::vector<TCase> cases = {
        {calendar({"--drop", "TNoSuchThing"}), "--drop TNoSuchThing", "Unknown component class"},
        {calendar({"--drop", "TQXBar", "--parent", "Nobody"}), "--drop TQXBar --parent Nobody", "No component named 'Nobody'"},
        {calendar({"--props", "Nobody"}), "--props Nobody", "No component named 'Nobody'"},
        {calendar({"--set", "QXCalendar1.Nothing=1"}), "--set QXCalendar1.Nothing=1", "has no property 'Nothing'"},
        {calendar({"--set", "QXCalendar1.MonthsInWidth=two"}), "--set QXCalendar1.MonthsInWidth=two",
         "not a valid property value"},
        {calendar({"--set", "QXCalendar1.SelectionKind=skSometimes"}), "--set QXCalendar1.SelectionKind=skSometimes",
         "not a valid"},
        {calendar({"--set", "QXCalendar1.Font.Nothing=1"}), "--set QXCalendar1.Font.Nothing=1", "has no property 'Nothing'"},
        {calendar({"--set", "QXCalendar1.Left.X=1"}), "--set QXCalendar1.Left.X=1", "has no sub-properties"},
        {calendar({"--set", "QXCalendar1.Name=Form1"}), "--set QXCalendar1.Name=Form1", "already exists"},
        {calendar({"--set", "QXCalendar1.Name=1st"}), "--set QXCalendar1.Name=1st", "not a valid component name"},
        {calendar({"--edit-prop", "QXCalendar1.Left"}), "--edit-prop QXCalendar1.Left", "has no editor"},
        {calendar({"--verb", "QXCalendar1", "0"}), "--verb QXCalendar1 0", "has no verbs"},
        {calendar({"--verb", "QXCalendar1", "x"}), "--verb QXCalendar1 x", "is not a verb index"},
        {calendar({"--edit", "Nobody"}), "--edit Nobody", "No component named"},
        {calendar({"--write", missing}), "--write " + missing, "Cannot create file"},
        // A verb index outside GetVerbCount, and scripts, with the test package.
        {panel({"--verb", "ScriptedPanel1", "4"}), "--verb ScriptedPanel1 4", "outside 0..3"},
        {panel({"--verb", "ScriptedPanel1", "-1"}), "--verb ScriptedPanel1 -1", "outside 0..3"},
        {panel({"--script", badStep, "--edit", "ScriptedPanel1"}), "--script " + badStep, "line 2: jump: unknown step"},
        {panel({"--script", noForm}), "--script " + noForm, "line 1: form: TScriptedDialog never opened"},
        {panel({"--script", dir.File("none.script")}), "--script " + dir.File("none.script"), "Cannot open file"},
        // What cannot be opened: a form file or a package.
        {{dir.File("none.form"), "--write", out}, dir.File("none.form"), "Cannot open file"},
        {{corrupt, "--write", out}, corrupt, "Line 3"},
        {{"--package", dir.File("none.so"), "--palette"}, "--package " + dir.File("none.so"), "file not found"},
        {{"--package", notALibrary, "--palette"}, "--package " + notALibrary, "not a package library"},
        {{"--new", "TForm", "1Form", "--write", out}, "--new TForm 1Form", "not a component name"},
        {{"--new", "TQXBar", "Bar1", "--write", out}, "--new TQXBar Bar1", "is not a form class"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where);
        TRun r = Design(c.Args);
        EXPECT_EQ(r.Code, 1);
        // The message has the shape "qxdesign: WHERE: REASON". The colon after Where makes sure
        // that the command is quoted to its end and not cut short.
        EXPECT_TRUE(Has(r.Err, "qxdesign: " + c.Where + ": ")) << r.Err;
        EXPECT_TRUE(Has(r.Err, c.Reason)) << r.Err;
        EXPECT_FALSE(std::filesystem::exists(out));
        // If a case did leave the file, it is removed here, so that the next case does not fail
        // for it as well.
        std::filesystem::remove(out);
    }
    // After the runs just the four files made by hand are left: no output, no temporary file and
    // no folder called missing.
    std::vector<std::string> left = Files(dir.Path());
    EXPECT_EQ(left, (std::vector<std::string>{"bad.script", "corrupt.form", "noform.script", "notes.so"}));
}

TEST(QXDesign, AWriteReplacesTheFileWholeAndAFailedRunLeavesTheOldOne) {
    TempDir dir;
    const std::string out = dir.File("out.form");
    Spit(out, "the old form\n");
    // The write comes first and the failing drop second, so the old text survives only because the
    // file is not touched before the whole run has succeeded.
    TRun r = Design({"--new", "TForm", "Form1", "--write", out, "--drop", "TNoSuchThing"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(Slurp(out), "the old form\n");
    r = Design({"--new", "TForm", "Form1", "--write", out});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(Slurp(out).rfind("object Form1: TForm\n", 0), 0u);
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"out.form"});
}

// Picking the open group animates the switch, as at run time; the next
// command and the written form see the switch done.
TEST(QXDesign, ACommandsAnimatedEffectIsFinishedBeforeTheNextCommand) {
    TempDir dir;
    const std::string form = dir.File("bar.form");
    // Group 0 is renamed to Inbox first, so that New Group then names the group at index 1.
    // Setting VisibleGroupObject to that name starts the switch, and --props comes right after it,
    // with no pause in which the effect could run out by itself.
    TRun r = Design({"--new", "TForm", "Form1", "--drop", "TQXBar", "--verb", "QXBar1", "2", "--verb", "QXBar1", "3",
                     "--verb", "QXBar1", "2", "--set", "QXBar1.Groups[0].Caption=Inbox",
                     "--set", "QXBar1.VisibleGroupObject=New Group", "--props", "QXBar1", "--write", form});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Shows that the bar has an animation style set, so the switch is one that takes time. Without
    // it the checks below would say nothing about waiting.
    EXPECT_TRUE(Has(r.Out, "\nAnimationStyle = asAccelerate\n")) << r.Out;
    // The index and the object are two views of the same choice; both must already give the group
    // switched to.
    EXPECT_TRUE(Has(r.Out, "\nVisibleGroup = 1\n")) << r.Out;
    EXPECT_TRUE(Has(r.Out, "\nVisibleGroupObject = New Group\n")) << r.Out;
    EXPECT_TRUE(Has(Slurp(form), "    VisibleGroup = 1\n")) << Slurp(form);
}

TEST(QXDesign, AWriteThroughASymbolicLinkReplacesWhatItPointsToAndKeepsTheLink) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("forms"));
    const std::string target = dir.File("forms/main.form");
    // The target has old text, so the check of its first line below fails if the new form went to
    // some other place.
    Spit(target, "the old form\n");
    // A link to a link, the first one relative to its own folder.
    std::filesystem::create_symlink("forms/main.form", dir.File("inner.form"));
    // This link holds a full path, while inner.form holds one that counts from the folder the link
    // is in. Writing to outer.form has to follow both kinds to reach forms/main.form.
    std::filesystem::create_symlink(dir.File("inner.form"), dir.File("outer.form"));
    TRun r = Design({"--new", "TForm", "Form1", "--write", dir.File("outer.form")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Putting a new file in place under the name given would turn the link into a plain file. Both
    // links must still be links, with the new text in the file at their end.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("outer.form")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("inner.form")));
    EXPECT_EQ(Slurp(target).rfind("object Form1: TForm\n", 0), 0u) << Slurp(target);
    // Both folders are listed, because a temporary file could be left beside the link or beside
    // the target.
    EXPECT_EQ(Files(dir.Path()), (std::vector<std::string>{"forms", "inner.form", "outer.form"}));
    EXPECT_EQ(Files(dir.File("forms")), std::vector<std::string>{"main.form"});  // no temporary left
}

// ---------------------------------------------------------------- scripts

namespace {

// A folder, a script and a form with one TScriptedPanel for a single run. Dir must stay declared
// before Out: members are initialised in that order, and Out takes its path from Dir. Make a new
// one for each case, so that a file from an earlier run cannot be taken for the result.
struct TScripted {
    TempDir Dir;
    std::string Out = Dir.File("out.form");
    // The script option comes before the commands, but its steps wait for a form to open, so the
    // place of the option does not matter to them. The write to Out is put last on the command
    // line and so shows the form after Commands; commands within the script itself run later still
    // and are not in it.
    TRun Run(const std::string& Script, const std::vector<std::string>& Commands) {
        Spit(Dir.File("run.script"), Script);
        std::vector<std::string> args = {"--package", QX_SCRIPT_PACKAGE, "--script", Dir.File("run.script"),
                                         "--new", "TForm", "Form1", "--drop", "TScriptedPanel"};
        args.insert(args.end(), Commands.begin(), Commands.end());
        args.push_back("--write");
        args.push_back(Out);
        return Design(args);
    }
    std::string Form() { return Slurp(Out); }
};

}  // namespace

TEST(QXDesignScript, StepsFillTheEditorFormAndEndClicksItsButton) {
    TScripted s;
    // A color, font or file line stands before the click that needs it: it is the answer kept for
    // the dialog that the click opens, which would otherwise have none when it appears. A line
    // starting with # is skipped. Text after the control's name is taken as it stands, so the two
    // blanks in "Hello,  world" arrive in the property.
    TRun r = s.Run("# the panel's editor\n"
                   "form TScriptedDialog\n"
                   "text TitleEdit Hello,  world\n"
                   "check FlagCheck 1\n"
                   "select KindCombo 2\n"
                   "color clRed\n"
                   "click ShadeButton\n"
                   "font Courier New -13\n"
                   "click FontButton\n"
                   "file /tmp/picture.bmp\n"
                   "click OpenButton\n"
                   "end OK\n",
                   {"--edit", "ScriptedPanel1"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    const std::string text = s.Form();
    EXPECT_TRUE(Has(text, "    Title = 'Hello,  world'\n")) << text;
    EXPECT_TRUE(Has(text, "    Flag = True\n"));
    EXPECT_TRUE(Has(text, "    Kind = 2\n"));
    EXPECT_TRUE(Has(text, "    Shade = clRed\n"));
    EXPECT_TRUE(Has(text, "    Typeface = 'Courier New -13'\n"));
    EXPECT_TRUE(Has(text, "    Source = '/tmp/picture.bmp'\n"));
}

TEST(QXDesignScript, CancelAndStepsRunningOutLeaveTheComponentAsItWas) {
    // Three ways out without OK: the Cancel button, no steps left while the form is open, and
    // Escape. Each one closes the form and drops the change, and none counts as a failure, so the
    // exit code is 0.
    for (const char* ending : {"end Cancel\n", "", "key TitleEdit Escape\n"}) {
        SCOPED_TRACE(ending);
        TScripted s;
        TRun r = s.Run(std::string("form TScriptedDialog\ntext TitleEdit Changed\n") + ending, {"--edit", "ScriptedPanel1"});
        ASSERT_EQ(r.Code, 0) << r.Err;
        // An unchanged Title is not written to the file at all, so the word must be missing
        // altogether.
        EXPECT_FALSE(Has(s.Form(), "Title")) << s.Form();
    }
}

TEST(QXDesignScript, KeysGoToTheNamedOrTheFocusedControl) {
    TScripted s;
    // Return in the edit presses the default button.
    TRun r = s.Run("form TScriptedDialog\ntext TitleEdit x\ntext focused Typed\nkey focused Return\n",
                   {"--edit", "ScriptedPanel1"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(Has(s.Form(), "    Title = 'Typed'\n")) << s.Form();
}

TEST(QXDesignScript, OneFormAfterTheOtherAndAnswersForTheCommandsOwnDialogs) {
    TScripted s;
    // Verb 3 asks first and takes the No. Verb 0 then opens the first form and --edit-prop the
    // second, in the order of the script. The colour is not used in the second form, so it is
    // still waiting when verb 2 asks for one.
    TRun r = s.Run("answer No\n"
                   "form TScriptedDialog\n"
                   "text TitleEdit First\n"
                   "end OK\n"
                   "form TScriptedDialog\n"
                   "text TitleEdit Second\n"
                   "color $00FF00\n"  // queued in the form, taken by the verb after it
                   "end OK\n",
                   {"--verb", "ScriptedPanel1", "3", "--verb", "ScriptedPanel1", "0", "--edit-prop",
                    "ScriptedPanel1.Data", "--verb", "ScriptedPanel1", "2", "--verbs", "ScriptedPanel1"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The separator "-" has an index of its own, so Shade is 2 and Reset is 3. The numbers given
    // to --verb count in the same way.
    EXPECT_EQ(r.Out, "ScriptedPanel1\n0 Edit...\n1 -\n2 Shade...\n3 Reset\n");
    const std::string text = s.Form();
    EXPECT_TRUE(Has(text, "    Title = 'First'\n")) << text;  // the reset was answered No
    EXPECT_TRUE(Has(text, "    Data.Text = 'Second'\n"));
    // $00FF00 is the value of clLime, and the file has the name in place of the number.
    EXPECT_TRUE(Has(text, "    Shade = clLime\n"));
}

TEST(QXDesignScript, StepsThatCannotBeDoneFailTheCommandThatOpenedTheForm) {
    // A step that is wrong as written fails the script before any command
    // runs; one that cannot be done in the form fails the command that opened it.
    const std::string edit = "--edit ScriptedPanel1: ", script = "--script ";
    struct TCase {
        std::string Script, Where, Reason;
    };
    const std::vector<TCase> cases = {
        {"form TScriptedDialog\nclick NoSuchButton\n", edit,
         "line 2: click: TScriptedDialog has no control named 'NoSuchButton'"},
        {"form TOtherDialog\nend OK\n", edit, "line 1: form: TScriptedDialog opened instead"},
        {"form TScriptedDialog\nselect KindCombo 3\n", edit, "line 2: select: index 3 is outside 0..2"},
        {"form TScriptedDialog\ncheck TitleEdit 1\n", edit, "line 2: check: TitleEdit is no check box"},
        {"form TScriptedDialog\nselect OKButton 0\n", edit, "line 2: select: OKButton has no lines to select"},
        {"click OKButton\n", script, "line 1: click: no form yet"},
        {"form TScriptedDialog\nend OK\nclick OKButton\n", script, "line 2: end: steps follow the end of the form"},
        {"form TScriptedDialog\nkey TitleEdit PageUp\n", script, "line 2: key: unknown key 'PageUp'"},
        {"form TScriptedDialog\ncheck FlagCheck 2\n", script, "line 2: check: give 0 or 1"},
        {"color notacolour\n", script, "line 1: color: 'notacolour' is not a colour"},
        {"answer Maybe\n", script, "line 1: answer: 'Maybe' is not Yes, No, OK or Cancel"},
        {"form TScriptedDialog\nclick OKButton 1\n", script, "line 2: click: wrong number of words"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Script);
        TScripted s;
        TRun r = s.Run(c.Script, {"--edit", "ScriptedPanel1"});
        EXPECT_EQ(r.Code, 1);
        EXPECT_TRUE(Has(r.Err, "qxdesign: " + c.Where)) << r.Err;
        EXPECT_TRUE(Has(r.Err, c.Reason)) << r.Err;
        EXPECT_FALSE(std::filesystem::exists(s.Out));
    }
}

// ---------------------------------------------------------------- commands in a script

TEST(QXDesignScript, EveryOperationOfTheDesignerRunsAsAStepAsItDoesOnTheCommandLine) {
    TempDir dir;
    // One list serves both runs, so the two cannot drift apart. The two undos in a row take back
    // --paste-at and --cut, which puts QXBar1 back before the --set that names it. A new command
    // added here is tried both ways without further code.
    const std::vector<std::string> commands = {
        "--drop TQXBar --bounds 16,16,100,50", "--drop TQXTreeView --bounds 200,100,60,80",
        "--drop TQXTimeView --bounds 300,300,40,50", "--size QXBar1=120,60", "--move QXTreeView1=208,96",
        "--select QXBar1,QXTreeView1,QXTimeView1", "--key Right", "--key Ctrl+Down", "--key Shift+Left",
        "--align left", "--align width", "--align down", "--align vcenter", "--copy", "--paste", "--undo",
        "--redo", "--select QXBar2,QXTreeView2,QXTimeView2", "--delete", "--select QXBar1", "--cut", "--paste-at 40,400", "--undo", "--undo", "--key Tab",
        "--selection", "--set QXBar1.Hint=two  words", "--align height"};
    std::string script;
    std::vector<std::string> args = {"--new", "TForm", "Form1"};
    for (const std::string& c : commands) {
        script += c + "\n";
        // A script line is one text, while the command line wants separate words, so each line is
        // split at its blanks for the typed run.
        std::istringstream words(c);
        std::string first;
        words >> first;
        args.push_back(first);
        // The value typed keeps its blanks.
        if (first == "--set") args.push_back(c.substr(6));
        else
            for (std::string w; words >> w;) args.push_back(w);
    }
    Spit(dir.File("all.script"), script + "--write " + dir.File("scripted.form") + "\n");
    args.push_back("--write");
    args.push_back(dir.File("typed.form"));
    TRun typed = Design(args);
    ASSERT_EQ(typed.Code, 0) << typed.Err;
    // The script is named before --new, yet its commands work on Form1: the form and the command
    // line's own commands come first, then those of the script.
    TRun scripted = Design({"--script", dir.File("all.script"), "--new", "TForm", "Form1"});
    ASSERT_EQ(scripted.Code, 0) << scripted.Err;
    EXPECT_EQ(scripted.Out, typed.Out);
    EXPECT_EQ(Slurp(dir.File("scripted.form")), Slurp(dir.File("typed.form")));
    const std::string text = Slurp(dir.File("scripted.form"));
    EXPECT_TRUE(Has(text, "    Hint = 'two  words'\n")) << text;
    // The bar starts at 16 and Right moves it to 17; --align left then brings the tree view from
    // 209 to the left edge of the first one selected, 17.
    EXPECT_TRUE(Has(text, "object QXTreeView1: TQXTreeView\n    Left = 17\n")) << text;
    // Dropped three; the paste's two; Tab from the bar to the tree view.
    EXPECT_TRUE(Has(scripted.Out, "QXTreeView1\n")) << scripted.Out;
}

TEST(QXDesignScript, TheFormsAndAnswersAfterACommandAreForIt) {
    TScripted s;
    const std::string mid = s.Dir.File("mid.form"), end = s.Dir.File("end.form");
    // The command line's commands first (the drop and a write), then the script's.
    TRun r = s.Run("--size ScriptedPanel1=70,30\n"
                   "--edit ScriptedPanel1\n"
                   "form TScriptedDialog\n"
                   "text TitleEdit Scripted\n"
                   "end OK\n"
                   "--write " + mid + "\n"
                   "--verb ScriptedPanel1 3\n"
                   "answer Yes\n"
                   "--write " + s.Dir.File("reset.form") + "\n"
                   "--undo\n"
                   "--write " + end + "\n",
                   {});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Out is written by the command line, before the first command of the script, so the title
    // typed later cannot be in it.
    EXPECT_FALSE(Has(s.Form(), "Title")) << s.Form();
    EXPECT_TRUE(Has(Slurp(mid), "    Width = 70\n    Height = 30\n")) << Slurp(mid);
    EXPECT_TRUE(Has(Slurp(mid), "    Title = 'Scripted'\n")) << Slurp(mid);
    // The reset was answered Yes, then taken back.
    EXPECT_FALSE(Has(Slurp(s.Dir.File("reset.form")), "Title"));
    // One --undo takes back the whole reset, with its title and size, and gives the same text as
    // before the verb.
    EXPECT_EQ(Slurp(end), Slurp(mid));
}

TEST(QXDesignScript, ACommandThatIsWrongOrFailsNamesItsLine) {
    const std::string script = "--script ";
    struct TCase {
        std::string Script;
        int Code;
        std::string Reason;
    };
    // A command written wrongly in a script gives 1, where the same mistake on the command line
    // gives 2. In the sixth row --select opens no form, so the steps below it are left waiting and
    // the error names their line, 2, and not that of the --undo after them.
    const std::vector<TCase> cases = {
        {"--size ScriptedPanel1\n", 1, "line 1: --size: --size takes NAME=W,H"},
        {"--bogus\n", 1, "line 1: --bogus: unknown command"},
        {"--undo now\n", 1, "line 1: --undo: wrong number of words"},
        {"--select ScriptedPanel1\n--size Nobody=5,5\n", 1, "line 2: --size Nobody=5,5: No component named 'Nobody'"},
        {"--edit ScriptedPanel1\nform TOtherDialog\nend OK\n", 1, "line 2: form: TScriptedDialog opened instead"},
        {"--select ScriptedPanel1\nform TScriptedDialog\nend OK\n--undo\n", 1,
         "line 2: form: TScriptedDialog never opened"},
        {"--undo\nclick OKButton\n", 1, "line 2: click: no form yet"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Script);
        TScripted s;
        TRun r = s.Run(c.Script, {});
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_TRUE(Has(r.Err, "qxdesign: " + script)) << r.Err;
        EXPECT_TRUE(Has(r.Err, c.Reason)) << r.Err;
        // The write on the command line came before the script's commands and was good in itself,
        // but a failure in the script holds it back too.
        EXPECT_FALSE(std::filesystem::exists(s.Out));
    }
}

TEST(QXDesignScript, EachApplyAndTheOKOfAnEditorFormIsAStepOfItsOwn) {
    TempDir dir;
    const std::string dropped = dir.File("dropped.form"), applied = dir.File("applied.form"),
                      done = dir.File("done.form"), back1 = dir.File("back1.form"), back2 = dir.File("back2.form");
    // The first new group is taken over by Apply and the second by OK, which makes two steps. The
    // first --undo therefore goes back to the form with one group, the second to the bar as it was
    // dropped, and --redo goes forward to the one group again.
    Spit(dir.File("edit.script"), "--write " + dropped + "\n"
                                  "--edit QXBar1\n"
                                  "form TQXBarEditorForm\n"
                                  "click NewGroupButton\n"
                                  "click ApplyButton\n"
                                  "click NewGroupButton\n"
                                  "end OK\n"
                                  "--write " + done + "\n"
                                  "--undo\n"
                                  "--write " + back1 + "\n"
                                  "--undo\n"
                                  "--write " + back2 + "\n"
                                  "--redo\n"
                                  "--write " + applied + "\n");
    // No package is named, so the default one with TQXBar and its editor form is in use.
    TRun r = Design({"--script", dir.File("edit.script"), "--new", "TForm", "Form1", "--drop", "TQXBar"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(Slurp(done), Slurp(back1));
    // With one step for the whole edit, the first --undo would already give the dropped form; the
    // difference shows that Apply made a step of its own.
    EXPECT_NE(Slurp(back1), Slurp(dropped));
    EXPECT_TRUE(Has(Slurp(back1), "Groups.Data")) << Slurp(back1);
    EXPECT_EQ(Slurp(back2), Slurp(dropped));
    // The redo has to bring back the state after Apply, not the one after OK, so it goes forward
    // by a single step.
    EXPECT_EQ(Slurp(applied), Slurp(back1));
}
