// The designer window offscreen, used the way a person uses it: the
// palette, dropping, the inspector, the editors of a double click, a right
// click and a "..." button, and the File menu asking before losing changes.
#include "controltest.h"
#include "headless.h"
#include "designerwindow.h"
#include "designsession.h"
#include "design/clipboard.h"
#include "inspector.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/menus.h"
#include "stdctrls/notebook.h"
#include "stdctrls/toolbar.h"
#include "testsupport.h"

#include <QProcess>

#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Works a TDesignerWindow through synthetic clicks, keys and menu items and reads the outcome from
// the session, the inspector and the form text. Each test builds a TWindow, which loads both
// packages, creates the window, gives it a session and shows it; the helpers turn a step such as
// dropping a component into the clicks behind it. Answers to dialogs are queued in TDialogAnswers
// before the action that asks, and its log afterwards tells what was asked. The packages are
// loaded ahead of the window because its palette is made from what they register.
void LoadPackages() {
    LoadPackage(QX_PACKAGE_FILE);
    LoadPackage(QX_SCRIPT_PACKAGE);
}

// Session and Headless are declared before Window, so both are there while the window is created
// and shown.
struct TWindow {
    TDesignSession Session;
    THeadlessDialogs Headless;
    TOwned<TDesignerWindow> Window;
    TWindow() {
        LoadPackages();
        Window.reset(CreateForm<TDesignerWindow>(nullptr));
        Window->SetSession(&Session);
        Window->Show();
    }
    // The window goes first, while the session it was given by pointer is still alive.
    ~TWindow() {
        Window.reset();
    }
    // Asks the session each time and keeps no pointer, as opening a file may put another form in
    // its place.
    TForm* Form() { return Session.GetForm(); }
    TInspector* Inspector() { return Window->GetInspector(); }
    void Click(TControl* C, int X, int Y, TMouseButton Button = mbLeft) {
        InputMouseMove(C, X, Y);
        InputMouseDown(C, X, Y, Button);
        InputMouseUp(C, X, Y, Button);
    }
    // Presses the palette button and then the form, and finds the result by the name a first drop
    // gets: "TQXBar" gives "QXBar1". With one of that class already on the form it would return
    // the earlier one. The result is null when nothing was dropped or when the component is no
    // control.
    TControl* Drop(const std::string& ClassName, int X, int Y) {
        Click(Window->PaletteButton(ClassName), 10, 10);
        Click(Form(), X, Y);
        return dynamic_cast<TControl*>(Form()->FindComponent(ClassName.substr(1) + "1"));
    }
    // Reads through the inspector, so the answer is about the current selection. "(none)" keeps a
    // property without a row apart from one whose value is empty.
    std::string Value(const std::string& Path) {
        const int row = Inspector()->FindRow(Path);
        return row < 0 ? "(none)" : Inspector()->RowValue(row);
    }
    // Types into the value of a row and presses Return, as a person does.
    void Type(const std::string& Path, const std::string& Text) {
        Inspector()->SetRow(Inspector()->FindRow(Path));  // scrolled into view
        // Taken after SetRow, because scrolling may have moved the row. The click then lands 20
        // pixels in from the right edge, on the value side.
        const TRect r = Inspector()->RowRect(Inspector()->FindRow(Path));
        Click(Inspector(), r.Right - 20, r.Top + 5);
        TEdit* edit = Inspector()->GetValueEdit();
        // A failed ASSERT leaves only Type; the test that called it goes on.
        ASSERT_TRUE(edit->GetVisible());
        EXPECT_TRUE(edit->Focused());
        edit->SetText(Text);
        // Setting the text only fills the edit box. It is Return that hands the text to the
        // property.
        InputKey(edit, VK_RETURN, {}, "\r");
    }
};

// A file that cannot be opened gives an empty string, so a search in the result fails as an
// ordinary expectation.
std::string Slurp(const std::string& File) {
    std::ifstream in(File);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts over the whole log, so a test that has already caused dialogs compares with an earlier
// count.
size_t Count(const std::vector<TDialogRecord>& Log, const std::string& Kind) {
    return size_t(std::count_if(Log.begin(), Log.end(), [&](const TDialogRecord& r) { return r.Kind == Kind; }));
}

}  // namespace

TEST(DesignerWindow, ThePaletteHasATabAPageAndAButtonWithItsPictureForEveryComponent) {
    TWindow w;
    // One tab for each page that the two packages register, with the first one active at the
    // start.
    EXPECT_EQ(w.Window->GetPaletteTabs()->ButtonCount(), 2);
    EXPECT_EQ(w.Window->GetPaletteTabs()->Buttons(0)->GetCaption(), "Pellmora");
    EXPECT_EQ(w.Window->GetPaletteTabs()->Buttons(1)->GetCaption(), "Tests");
    EXPECT_EQ(w.Window->GetPalettePages()->GetActivePage(), "Pellmora");
    for (const char* name :
         {"TQXBar", "TQXCalendar", "TQXTimeView", "TQXTreeView", "TQXContactsTable", "TQXCTButtonsBar"}) {
        SCOPED_TRACE(name);
        TToolButton* b = w.Window->PaletteButton(name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetHint(), name);
        EXPECT_GE(b->GetImageIndex(), 0);
        // The page is two parents up, as one control sits between it and the button.
        EXPECT_EQ(b->GetParent()->GetParent(), w.Window->GetPalettePages()->GetPage(0));
    }
    // The second tab turns the palette to its page.
    w.Click(w.Window->GetPaletteTabs()->Buttons(1), 5, 5);
    EXPECT_EQ(w.Window->GetPalettePages()->GetActivePage(), "Tests");
    EXPECT_EQ(w.Window->PaletteButton("TScriptedPanel")->GetParent()->GetParent(),
              w.Window->GetPalettePages()->GetPage(1));
}

TEST(DesignerWindow, APaletteClickThenAFormClickDropsTheComponentThere) {
    TWindow w;
    TToolButton* button = w.Window->PaletteButton("TQXCalendar");
    w.Click(button, 10, 10);
    EXPECT_TRUE(button->GetDown());
    w.Click(w.Form(), 61, 37);
    auto* calendar = dynamic_cast<TControl*>(w.Form()->FindComponent("QXCalendar1"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->GetLeft(), 64);  // on the nearest step of the grid
    EXPECT_EQ(calendar->GetTop(), 40);
    EXPECT_TRUE(calendar->IsDesigning());
    EXPECT_FALSE(button->GetDown());
    EXPECT_EQ(w.Session.GetDesigner()->GetSelections(), std::vector<TPersistent*>{calendar});
    EXPECT_EQ(w.Inspector()->GetInstance(), calendar);
    EXPECT_EQ(w.Value("MonthsInWidth"), "1");
    EXPECT_TRUE(w.Session.GetModified());
    EXPECT_NE(w.Window->GetCaption().find(" *"), std::string::npos);

    // The next press selects: one click, one drop.
    w.Click(w.Form(), 300, 200);
    EXPECT_EQ(w.Form()->ComponentCount(), 1);
    EXPECT_EQ(w.Inspector()->GetInstance(), w.Form());
    // A button clicked twice lets go of its class.
    w.Click(button, 10, 10);
    w.Click(button, 10, 10);
    EXPECT_FALSE(button->GetDown());
    w.Click(w.Form(), 300, 200);
    EXPECT_EQ(w.Form()->ComponentCount(), 1);
}

TEST(DesignerWindow, ADropLandsOnTheGridUnlessCtrlIsHeldOrSnappingIsOff) {
    struct TCase {
        bool Ctrl, Snap;
        TPoint At;
    };
    const TCase cases[] = {{false, true, TPoint(64, 40)}, {true, true, TPoint(61, 37)}, {false, false, TPoint(61, 37)}};
    for (const TCase& c : cases) {
        TWindow w;
        w.Window->SetGrid(8, c.Snap);
        w.Click(w.Window->PaletteButton("TQXBar"), 10, 10);
        const TShiftState shift = c.Ctrl ? TShiftState{ssCtrl} : TShiftState{};
        InputMouseMove(w.Form(), 61, 37, shift);
        InputMouseDown(w.Form(), 61, 37, mbLeft, shift);
        InputMouseUp(w.Form(), 61, 37, mbLeft, shift);
        auto* bar = dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetBoundsRect().TopLeft(), c.At) << "Ctrl " << c.Ctrl << ", snap " << c.Snap;
    }
}

// A value in an 8-bit code page (read from an old form) shows readably and
// keeps its bytes when the user leaves it as it is.
TEST(DesignerWindow, TheInspectorKeepsTheBytesOfAValueTheUserDidNotChange) {
    TWindow w;
    TControl* calendar = w.Drop("TQXCalendar", 10, 10);
    ASSERT_NE(calendar, nullptr);
    calendar->SetHint("caf\xe9");
    w.Inspector()->UpdateValues();
    w.Inspector()->SetRow(w.Inspector()->FindRow("Hint"));
    const TRect r = w.Inspector()->RowRect(w.Inspector()->FindRow("Hint"));
    w.Click(w.Inspector(), r.Right - 20, r.Top + 5);
    TEdit* edit = w.Inspector()->GetValueEdit();
    ASSERT_TRUE(edit->GetVisible());
    EXPECT_EQ(static_cast<QLineEdit*>(edit->NativeWidget())->text(), QString::fromUtf8("caf\xc3\xa9"));
    InputKey(edit, VK_RETURN, {}, "\r");
    EXPECT_EQ(calendar->GetHint(), "caf\xe9");
    EXPECT_EQ(w.Value("Hint"), "caf\xe9");
}

TEST(DesignerWindow, TheInspectorTakesTypedTextListsValuesAndIndentsSubProperties) {
    TWindow w;
    TControl* calendar = w.Drop("TQXCalendar", 10, 10);
    ASSERT_NE(calendar, nullptr);
    w.Type("MonthsInWidth", "2");
    EXPECT_EQ(w.Value("MonthsInWidth"), "2");
    // Looked up in the form's text as well, so that the value is known to have reached the
    // component and not just the row.
    EXPECT_NE(w.Session.FormText().find("MonthsInWidth = 2"), std::string::npos);

    // Text that is no value: the user is told, the value stays.
    w.Type("MonthsInWidth", "two");
    EXPECT_EQ(w.Value("MonthsInWidth"), "2");
    ASSERT_EQ(Count(TDialogAnswers::Log(), "MessageDlg"), 1u);
    EXPECT_NE(TDialogAnswers::Log().back().Text.find("'two' is not a valid property value"), std::string::npos);

    // A value list is a drop-down of its values.
    w.Inspector()->SetRow(w.Inspector()->FindRow("SelectionKind"));
    TComboBox* list = w.Inspector()->GetValueList();
    ASSERT_TRUE(list->GetVisible());
    EXPECT_FALSE(w.Inspector()->GetValueEdit()->GetVisible());
    EXPECT_GE(list->GetItems()->IndexOf("skFree"), 0);
    EXPECT_EQ(list->GetItems()->Get(list->GetItemIndex()), w.Value("SelectionKind"));
    // Setting the index only moves the list's selection, so Change is called after it to pass the
    // choice on to the inspector.
    list->SetItemIndex(list->GetItems()->IndexOf("skWeek"));
    list->Change();  // the user's pick
    EXPECT_EQ(w.Value("SelectionKind"), "skWeek");

    // Rows go by name on each level.
    std::vector<std::string> top;
    // Sub-rows are left out because they are sorted within their own level. Upper case makes the
    // comparison ignore the case of the names.
    for (int i = 0; i < w.Inspector()->RowCount(); ++i)
        if (w.Inspector()->RowDepth(i) == 0) top.push_back(UpperCase(w.Inspector()->RowName(i)));
    EXPECT_TRUE(std::is_sorted(top.begin(), top.end()));
    // An empty list counts as sorted, so the check above needs a lower bound on the number of
    // rows.
    EXPECT_GT(top.size(), 50u);

    // Sub-properties sit indented under their property.
    const int font = w.Inspector()->FindRow("Font");
    const int name = w.Inspector()->FindRow("Font.Name");
    // This also stops the test when Font.Name has no row, since FindRow then answers with a
    // negative number.
    ASSERT_GT(name, font);
    EXPECT_EQ(w.Inspector()->RowDepth(font), 0);
    EXPECT_EQ(w.Inspector()->RowDepth(name), 1);
    EXPECT_EQ(w.Inspector()->RowName(name), "Name");
    w.Type("Name", "Calendar");
    // The label follows a rename at once, showing the new name and the class.
    EXPECT_EQ(w.Window->GetSelectionLabel()->GetCaption(), "Calendar: TQXCalendar");
    w.Type("Font.Name", "Arial");
    EXPECT_NE(w.Session.FormText().find("Font.Name = 'Arial'"), std::string::npos);
    // The picture shows the rows: the selected name highlighted, sub-rows indented.
    auto picture = Grab(w.Inspector());
    const TRect r = w.Inspector()->RowRect(w.Inspector()->GetRow());
    // Two pixels in from the row's corner lies the background and not the lettering. clHighlight
    // is a system colour, so ColorToRGB turns it into a plain one before it is compared with a
    // pixel.
    EXPECT_EQ(uint32_t(picture->GetPixel(2, r.Top + 2)), uint32_t(ColorToRGB(clHighlight)));
}

TEST(DesignerWindow, DoubleClickEllipsisAndRightClickRunTheEditors) {
    TWindow w;
    w.Window->GetPaletteTabs()->Buttons(1)->Click();
    TControl* panel = w.Drop("TScriptedPanel", 20, 20);
    ASSERT_NE(panel, nullptr);

    // A double click runs the component editor's Edit: its form opens.
    std::vector<std::string> opened;
    TDialogAnswers::PushModal([&](TCustomForm* Form) {
        opened.push_back(Form->ClassName());
        static_cast<TEdit*>(Form->FindComponent("TitleEdit"))->SetText("Double");
        static_cast<TButton*>(Form->FindComponent("OKButton"))->Click();
    });
    InputMouseMove(panel, 10, 10);
    InputDblClick(panel, 10, 10);
    InputMouseUp(panel, 10, 10);
    EXPECT_EQ(opened, std::vector<std::string>{"TScriptedDialog"});
    EXPECT_EQ(w.Value("Title"), "Double");

    // "..." runs the property editor's Edit.
    w.Inspector()->SetRow(w.Inspector()->FindRow("Data"));
    ASSERT_TRUE(w.Inspector()->GetEllipsisButton()->GetVisible());
    TDialogAnswers::PushModal([&](TCustomForm* Form) {
        static_cast<TEdit*>(Form->FindComponent("TitleEdit"))->SetText("Ellipsis");
        static_cast<TButton*>(Form->FindComponent("OKButton"))->Click();
    });
    w.Inspector()->GetEllipsisButton()->Click();
    EXPECT_NE(w.Session.FormText().find("Data.Text = 'Ellipsis'"), std::string::npos);

    // A right click offers the verbs first.
    std::vector<std::string> shown;
    TPopupMenu::SetPopupHook([&](TPopupMenu*, const std::vector<TMenuItem*>& Items) -> TMenuItem* {
        for (TMenuItem* i : Items) shown.push_back(i->GetCaption());
        return Items[2];
    });
    TDialogAnswers::PushColor(clYellow);
    w.Click(panel, 10, 10, mbRight);
    TPopupMenu::SetPopupHook(nullptr);
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
              (std::vector<std::string>{"Edit...", "-", "Shade...", "Reset", "-"}));
    EXPECT_EQ(w.Value("Shade"), "clYellow");
}

TEST(DesignerWindow, SaveAsWritesAFormTheRunTimeReaderLoads) {
    TempDir dir;
    const std::string file = dir.File("saved.form");
    TWindow w;
    w.Drop("TQXCalendar", 30, 30);
    w.Type("MonthsInWidth", "2");
    // Save As asks for a name, so the answer has to be waiting before the menu item is clicked.
    TDialogAnswers::PushFileName(file);
    w.Window->GetSaveAsItem()->Click();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(w.Session.GetModified());
    EXPECT_EQ(w.Session.GetFileName(), file);
    EXPECT_EQ(w.Window->GetCaption().find(" *"), std::string::npos);

    QProcess reader;
    // The reader is a program of its own, so the file is loaded in a process with none of the
    // packages or designer state of this one. It is given up to 60000 milliseconds to finish.
    reader.start(QX_FORM_READER, {QString::fromStdString(file)});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const std::string out = reader.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("QXCalendar1: TQXCalendar pages 2\n"), std::string::npos) << out;

    // Save writes to the same file without asking.
    w.Type("MonthsInHeight", "2");
    w.Window->GetSaveItem()->Click();
    EXPECT_NE(Slurp(file).find("MonthsInHeight = 2"), std::string::npos);
    // The count covers the whole test, so the single record is the one from Save As and Save has
    // added none.
    EXPECT_EQ(Count(TDialogAnswers::Log(), "Save"), 1u);
}

TEST(DesignerWindow, OpenAndExitAskBeforeLosingChanges) {
    TempDir dir;
    const std::string first = dir.File("first.form"), second = dir.File("second.form");
    // TOtherForm is declared nowhere in this test. The session has to carry the class name along
    // as text, which FormClassName shows after the opening.
    std::ofstream(second) << "object Other: TOtherForm\n  OnCreate = OtherCreate\nend\n";
    TWindow w;
    w.Drop("TQXBar", 10, 10);

    // Cancel keeps everything; No opens without saving.
    TDialogAnswers::PushResult(mrCancel);
    // Cancel ends OpenFile before it gets to ask for a file, so no file name is queued here.
    EXPECT_FALSE(w.Window->OpenFile());
    EXPECT_NE(w.Form()->FindComponent("QXBar1"), nullptr);
    EXPECT_EQ(TDialogAnswers::Log().back().Text, "Save changes to Form1?");
    TDialogAnswers::PushResult(mrCancel);
    EXPECT_FALSE(w.Window->CloseQuery());

    // Yes saves first (Save As, the form has no file yet), then opens.
    TDialogAnswers::PushResult(mrYes);
    // File names are handed out in the order they are asked for: first the one to save under, then
    // the one to open. The other way round, the modified form would be written over second.
    TDialogAnswers::PushFileName(first);
    TDialogAnswers::PushFileName(second);
    w.Window->GetOpenItem()->Click();
    EXPECT_NE(Slurp(first).find("object QXBar1: TQXBar"), std::string::npos);
    EXPECT_EQ(w.Form()->GetName(), "Other");
    EXPECT_EQ(w.Session.FormClassName(), "TOtherForm");
    EXPECT_EQ(w.Inspector()->GetInstance(), w.Form());
    EXPECT_FALSE(w.Session.GetModified());

    // Unmodified: nothing to ask. A form that cannot be read leaves the open one.
    const size_t asked = Count(TDialogAnswers::Log(), "MessageDlg");
    // The text breaks off after "Left =", with neither a value nor an end, so the reading fails
    // part of the way through.
    std::ofstream(dir.File("broken.form")) << "object X: TForm\n  Left = \n";
    TDialogAnswers::PushFileName(dir.File("broken.form"));
    EXPECT_FALSE(w.Window->OpenFile());
    EXPECT_EQ(Count(TDialogAnswers::Log(), "MessageDlg"), asked + 1);  // the error, no question
    EXPECT_EQ(w.Form()->GetName(), "Other");
    // No answer is queued for this call: the form was opened unmodified, and the failed reading
    // has not changed that.
    EXPECT_TRUE(w.Window->CloseQuery());

    // Modified again: No lets the window close and writes nothing.
    w.Drop("TQXBar", 10, 10);
    TDialogAnswers::PushResult(mrNo);
    EXPECT_TRUE(w.Window->CloseQuery());
    // second is the session's file by now, so a save would have put the dropped bar into it.
    // Finding the text from the top of the test unchanged proves that nothing was written.
    EXPECT_EQ(Slurp(second), "object Other: TOtherForm\n  OnCreate = OtherCreate\nend\n");
}

// The window's own state is none of the form's: a click that focuses a
// control, and the window shown for the designer (where the form's Position
// would place it at run time), leave the saved form as a headless write of
// the same form has it.
TEST(DesignerWindow, SaveWritesWhatAHeadlessWriteOfTheSameFormWrites) {
    TempDir dir;
    const std::string file = dir.File("bars.form");
    std::ofstream(file) << "object Form1: TForm\n"
                           "  Left = 300\n"
                           "  Top = 120\n"
                           "  Width = 320\n"
                           "  Height = 280\n"
                           "  Caption = 'Bars'\n"
                           "  Position = poScreenCenter\n"
                           "  Visible = False\n"
                           "  object QXBar1: TQXBar\n"
                           "    Left = 8\n"
                           "    Top = 8\n"
                           "    Width = 90\n"
                           "    Height = 200\n"
                           "  end\n"
                           "  object QXBar2: TQXBar\n"
                           "    Left = 120\n"
                           "    Top = 8\n"
                           "    Width = 90\n"
                           "    Height = 200\n"
                           "  end\n"
                           "end\n";
    LoadPackages();
    std::string headless;
    {
        TDesignSession s;
        s.OpenForm(file);
        headless = s.FormText();
    }
    ASSERT_NE(headless.find("  Visible = False\n"), std::string::npos) << headless;

    TWindow w;
    TDialogAnswers::PushFileName(file);
    ASSERT_TRUE(w.Window->OpenFile());
    ASSERT_TRUE(w.Form()->HandleAllocated());
    auto* bar = dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar2"));
    ASSERT_NE(bar, nullptr);
    w.Click(bar, 40, 150);
    // The window system's click gives the control the focus too.
    static_cast<TWinControl*>(bar)->SetFocus();
    Pump();
    EXPECT_EQ(w.Session.GetDesigner()->GetSelections(), std::vector<TPersistent*>{bar});
    w.Window->GetSaveItem()->Click();
    EXPECT_EQ(Slurp(file), headless);
}

namespace {
bool Overlap(const TRect& A, const TRect& B) {
    TRect both;
    return IntersectRect(both, A, B);
}
std::string FormAt(int Left, int Top, int Width, int Height, const std::string& Controls = "") {
    return "object Form1: TForm\n  Left = " + std::to_string(Left) + "\n  Top = " + std::to_string(Top) +
           "\n  Width = " + std::to_string(Width) + "\n  Height = " + std::to_string(Height) + "\n" + Controls +
           "end\n";
}
// A form shorter than the bar on it.
std::string TallBarForm() {
    return FormAt(400, 60, 320, 240,
                  "  object QXBar1: TQXBar\n    Left = 8\n    Top = 8\n    Width = 120\n    Height = 300\n  end\n");
}
}  // namespace

// The window opens beside the form it designs, never over it.
TEST(DesignerWindow, OpensBesideTheFormItDesigns) {
    TempDir dir;
    struct TCase {
        int Left, Top;
    };
    // Room on the right of the form, on its left, and on the right of a form
    // at the screen's corner (the offscreen screen is 800 wide).
    ASSERT_GE(Screen->GetWidth(), 800);
    for (const TCase& c : std::vector<TCase>{{100, 100}, {450, 40}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(c.Left) + "," + std::to_string(c.Top));
        const std::string file = dir.File("at" + std::to_string(c.Left) + ".form");
        std::ofstream(file) << FormAt(c.Left, c.Top, 320, 240);
        TWindow w;
        EXPECT_FALSE(Overlap(w.Window->GetBoundsRect(), w.Form()->GetBoundsRect()));  // a new form
        TDialogAnswers::PushFileName(file);
        ASSERT_TRUE(w.Window->OpenFile());
        EXPECT_EQ(w.Form()->GetLeft(), c.Left);  // the form stays where its file has it
        EXPECT_EQ(w.Form()->GetTop(), c.Top);
        EXPECT_FALSE(Overlap(w.Window->GetBoundsRect(), w.Form()->GetBoundsRect()))
            << w.Window->GetLeft() << "," << w.Window->GetTop();
    }
}

// A form smaller than its controls scrolls to them; the file keeps where
// the controls are, however far the view was scrolled.
TEST(DesignerWindow, AFormSmallerThanItsControlsScrollsToThem) {
    TempDir dir;
    const std::string file = dir.File("tall.form");
    std::ofstream(file) << TallBarForm();
    LoadPackages();
    std::string headless;
    {
        TDesignSession s;
        s.OpenForm(file);
        headless = s.FormText();
    }
    TWindow w;
    TDialogAnswers::PushFileName(file);
    ASSERT_TRUE(w.Window->OpenFile());
    auto* bar = dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_LT(w.Form()->GetClientHeight(), 308);
    TScrollInfo si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(w.Form(), SB_VERT, si));
    EXPECT_EQ(si.nMax, 307);  // down to the bar's bottom
    EXPECT_EQ(int(si.nPage), w.Form()->GetClientHeight());
    w.Form()->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(bar->GetTop() + bar->GetHeight(), w.Form()->GetClientHeight());  // its rest in view
    EXPECT_EQ(GetScrollPos(w.Form(), SB_VERT), 308 - w.Form()->GetClientHeight());
    w.Window->GetSaveItem()->Click();
    EXPECT_EQ(Slurp(file), headless);
    w.Form()->Perform(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(bar->GetTop(), 8);
    // Moved back inside, the control needs no scrolling: the bar goes.
    bar->SetBounds(8, 8, 120, 100);
    w.Session.GetDesigner()->Modified();
    si.fMask = SIF_ALL;
    GetScrollInfo(w.Form(), SB_VERT, si);
    EXPECT_LE(si.nMax + 1, int(si.nPage));
}

TEST(DesignerWindow, TheHandlesOfASelectedControlDoNotWidenTheScrollRange) {
    TempDir dir;
    const std::string file = dir.File("tall.form");
    std::ofstream(file) << TallBarForm();
    TWindow w;
    TDialogAnswers::PushFileName(file);
    ASSERT_TRUE(w.Window->OpenFile());
    w.Session.Select("QXBar1");
    ASSERT_NE(w.Session.GetDesigner()->GrabHandle(dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1")),
                                                  gpBottom),
              nullptr);
    w.Session.GetDesigner()->Modified();
    TScrollInfo si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(w.Form(), SB_VERT, si));
    EXPECT_EQ(si.nMax, 307);  // the bar's bottom, not its bottom handle's
}

// ---------------------------------------------------------------- handles, the grid and the keys

namespace {

// A bar at 16, 16, 100 x 200, selected, on a shown designed form.
struct TBarOnGrid : TWindow {
    TControl* Bar = nullptr;
    TBarOnGrid() {
        Bar = Drop("TQXBar", 40, 40);
        Session.GetDesigner()->SetControlBounds(Bar, TRect(16, 16, 116, 216));
        Session.GetDesigner()->Modified();  // a step of the undo history
    }
    TControl* Handle(TGrabPosition P) { return Session.GetDesigner()->GrabHandle(Bar, P); }
    void Drag(TControl* C, int DX, int DY, TShiftState Shift = {}) {
        InputMouseMove(C, 2, 2, Shift);
        InputMouseDown(C, 2, 2, mbLeft, Shift);
        InputMouseMove(C, 2 + DX, 2 + DY, Shift + TShiftState{ssLeft});
        InputMouseUp(C, 2 + DX, 2 + DY, mbLeft, Shift);
    }
};

}  // namespace

TEST(DesignerWindow, DraggingAHandleSizesTheControlOnTheGridAndNeverBelowOneByOne) {
    struct TCase {
        TGrabPosition Handle;
        int DX, DY;
        bool Ctrl;
        TRect Bounds;
    };
    const TCase cases[] = {
        {gpBottomRight, 13, 5, false, TRect(16, 16, 128, 224)},  // 129, 221 snap to the nearest step
        {gpBottomRight, 13, 5, true, TRect(16, 16, 129, 221)},   // Ctrl: to the pixel
        {gpTopLeft, -5, -3, false, TRect(8, 16, 116, 216)},
        {gpTop, 7, 30, false, TRect(16, 48, 116, 216)},          // only its own edge
        {gpRight, 0, 50, true, TRect(16, 16, 116, 216)},         // sideways only
        {gpLeft, 300, 0, false, TRect(115, 16, 116, 216)},       // past the other edge: 1 wide
        {gpBottom, 0, -400, true, TRect(16, 16, 116, 17)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Handle));
        TBarOnGrid w;
        TControl* h = w.Handle(c.Handle);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->GetCursor(), (c.Handle % 4 == 0 ? crSizeNWSE : c.Handle % 4 == 1 ? crSizeNS
                                   : c.Handle % 4 == 2 ? crSizeNESW : crSizeWE));
        w.Drag(h, c.DX, c.DY, c.Ctrl ? TShiftState{ssCtrl} : TShiftState{});
        EXPECT_EQ(w.Bar->GetBoundsRect(), c.Bounds);
        const std::string text = w.Session.FormText();
        EXPECT_NE(text.find("    Left = " + IntToStr(c.Bounds.Left) + "\n    Top = " + IntToStr(c.Bounds.Top) +
                            "\n    Width = " + IntToStr(c.Bounds.Width()) + "\n    Height = " +
                            IntToStr(c.Bounds.Height()) + "\n"),
                  std::string::npos)
            << text;
        // The handles are no part of the form.
        EXPECT_EQ(text.find("GrabHandle"), std::string::npos);
        // The handles went along.
        EXPECT_EQ(w.Handle(gpBottomRight)->GetLeft(), c.Bounds.Right - 1 - 2);
    }
}

TEST(DesignerWindow, TheInspectorFollowsAHandleDragAsItGoesAndTheEndIsOneChange) {
    TBarOnGrid w;
    TControl* h = w.Handle(gpBottomRight);
    const int before = w.Session.GetDesigner()->GetModifiedCount();
    InputMouseMove(h, 2, 2);
    InputMouseDown(h, 2, 2, mbLeft, {ssCtrl});
    InputMouseMove(h, 2 + 24, 2 + 8, {ssLeft, ssCtrl});
    EXPECT_EQ(w.Value("Width"), "124");
    EXPECT_EQ(w.Value("Height"), "208");
    // The handle went along: the pointer is 17 pixels right of it now.
    InputMouseMove(h, 2 + 17, 2, {ssLeft, ssCtrl});
    EXPECT_EQ(w.Value("Width"), "141");
    InputMouseUp(h, 2 + 17, 2, mbLeft, {ssCtrl});
    EXPECT_EQ(w.Session.GetDesigner()->GetModifiedCount(), before + 1);
    // Typed into the inspector, the size moves the handles too.
    w.Type("Width", "60");
    EXPECT_EQ(w.Handle(gpRight)->GetLeft(), 16 + 60 - 1 - 2);
}

TEST(DesignerWindow, MovingSnapsToTheGridUnlessCtrlIsHeldAndTheGridCanBeTurnedOff) {
    struct TCase {
        bool Ctrl, Snap;
        int Grid;
        TPoint At;
    };
    const TCase cases[] = {
        {false, true, 8, TPoint(24, 16)},  // 21, 19 to the nearest step
        {true, true, 8, TPoint(21, 19)},
        {false, false, 8, TPoint(21, 19)},
        {false, true, 10, TPoint(20, 20)},
    };
    for (const TCase& c : cases) {
        TBarOnGrid w;
        w.Session.GetDesigner()->SetSnapToGrid(c.Snap);
        w.Session.GetDesigner()->SetGridSize(c.Grid);
        w.Drag(w.Bar, 5, 3, c.Ctrl ? TShiftState{ssCtrl} : TShiftState{});
        EXPECT_EQ(w.Bar->GetBoundsRect().TopLeft(), c.At);
        EXPECT_EQ(w.Bar->GetWidth(), 100);
    }
}

TEST(DesignerWindow, KeysMoveSizeStepAndDeleteTheSelection) {
    struct TCase {
        uint16_t Key;
        TShiftState Shift;
        TRect Bounds;
    };
    const TCase cases[] = {
        {VK_RIGHT, {}, TRect(17, 16, 117, 216)},
        {VK_LEFT, {}, TRect(15, 16, 115, 216)},
        {VK_UP, {ssCtrl}, TRect(16, 8, 116, 208)},
        {VK_DOWN, {ssCtrl}, TRect(16, 24, 116, 224)},
        {VK_RIGHT, {ssShift}, TRect(16, 16, 117, 216)},
        {VK_UP, {ssShift}, TRect(16, 16, 116, 215)},
        {VK_RIGHT, {ssShift, ssCtrl}, TRect(16, 16, 124, 216)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Key));
        TBarOnGrid w;
        InputKey(w.Form(), c.Key, c.Shift);
        EXPECT_EQ(w.Bar->GetBoundsRect(), c.Bounds);
        EXPECT_EQ(w.Handle(gpTopLeft)->GetLeft(), c.Bounds.Left - 2);
        EXPECT_TRUE(w.Session.GetModified());
    }
    // Never below 1 x 1.
    TBarOnGrid w;
    w.Session.GetDesigner()->SetControlBounds(w.Bar, TRect(16, 16, 17, 17));
    InputKey(w.Form(), VK_LEFT, {ssShift});
    EXPECT_EQ(w.Bar->GetWidth(), 1);
    // Escape selects the parent; Delete deletes what is selected.
    auto* panel = w.Drop("TQXCTButtonsBar", 200, 200);
    ASSERT_NE(panel, nullptr);
    InputKey(w.Form(), VK_ESCAPE);
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"Form1"});
    w.Session.Select("QXBar1");
    InputKey(w.Form(), VK_DELETE);
    EXPECT_EQ(w.Form()->FindComponent("QXBar1"), nullptr);
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"Form1"});
}

TEST(DesignerWindow, TabStepsThroughTheControlsInCreationOrder) {
    TBarOnGrid w;
    w.Drop("TQXCalendar", 200, 20);
    w.Drop("TQXTimeView", 200, 220);
    w.Session.Select("QXBar1");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        w.Session.Key("Tab");
        seen.push_back(w.Session.Selection().at(0));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"QXCalendar1", "QXTimeView1", "QXBar1", "QXCalendar1"}));
    w.Session.Key("Shift+Tab");
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"QXBar1"});
}

TEST(DesignerWindow, ShiftClickBuildsASelectionThatMovesTogether) {
    TBarOnGrid w;
    TControl* cal = w.Drop("TQXCalendar", 200, 24);
    ASSERT_NE(cal, nullptr);
    const TRect calAt = cal->GetBoundsRect();
    w.Click(w.Bar, 10, 10);
    w.Click(cal, 10, 10, mbLeft);
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"QXCalendar1"});
    InputMouseDown(w.Bar, 10, 10, mbLeft, {ssShift});
    InputMouseUp(w.Bar, 10, 10, mbLeft, {ssShift});
    EXPECT_EQ(w.Session.Selection(), (std::vector<std::string>{"QXCalendar1", "QXBar1"}));
    EXPECT_NE(w.Handle(gpTopLeft), nullptr);
    EXPECT_NE(w.Session.GetDesigner()->GrabHandle(cal, gpTopLeft), nullptr);
    // Grey handles for a selection of several, black for one.
    auto shade = [](TControl* Handle) { return Grab(dynamic_cast<TWinControl*>(Handle))->GetCanvas()->GetPixel(2, 2); };
    EXPECT_EQ(shade(w.Handle(gpBottomRight)), clGray);
    EXPECT_EQ(shade(w.Session.GetDesigner()->GrabHandle(cal, gpLeft)), clGray);
    // Dragging one of them moves both by the same step.
    w.Drag(w.Bar, 8, 16);
    EXPECT_EQ(w.Bar->GetBoundsRect(), TRect(24, 32, 124, 232));
    EXPECT_EQ(cal->GetBoundsRect(), TRect(calAt.Left + 8, calAt.Top + 16, calAt.Right + 8, calAt.Bottom + 16));
    // Shift+click again takes it out, and its handles go.
    InputMouseDown(w.Bar, 10, 10, mbLeft, {ssShift});
    InputMouseUp(w.Bar, 10, 10, mbLeft, {ssShift});
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"QXCalendar1"});
    EXPECT_EQ(w.Handle(gpTopLeft), nullptr);
    EXPECT_EQ(shade(w.Session.GetDesigner()->GrabHandle(cal, gpLeft)), clBlack);
    // A selected control that is deleted takes its handles with it.
    w.Session.Select("QXBar1,QXCalendar1");
    InputKey(w.Form(), VK_DELETE);
    EXPECT_EQ(w.Form()->ComponentCount(), 0);
    EXPECT_EQ(w.Form()->ControlCount(), 0);
}

// ---------------------------------------------------------------- undo and redo

TEST(DesignerWindow, UndoThenRedoOfEachKindOfStepGivesBackTheFormByteForByte) {
    struct TCase {
        const char* Step;  // the name the Edit menu shows
        std::function<void(TBarOnGrid&)> Do;
    };
    const TCase cases[] = {
        {"Drop QXCalendar1", [](TBarOnGrid& w) { w.Drop("TQXCalendar", 200, 40); }},
        {"Move QXBar1", [](TBarOnGrid& w) { w.Drag(w.Bar, 16, 8); }},
        {"Size QXBar1", [](TBarOnGrid& w) { w.Drag(w.Handle(gpBottomRight), 16, 8); }},
        {"Move QXBar1", [](TBarOnGrid& w) { InputKey(w.Form(), VK_RIGHT); }},
        {"Delete QXBar1", [](TBarOnGrid& w) { InputKey(w.Form(), VK_DELETE); }},
        {"Set QXBar1.Color", [](TBarOnGrid& w) { w.Type("Color", "clRed"); }},
        {"Set QXBar1.GroupsFont.Name", [](TBarOnGrid& w) { w.Type("GroupsFont.Name", "Arial"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Step);
        TBarOnGrid w;
        const std::string before = w.Session.FormText();
        c.Do(w);
        const std::string after = w.Session.FormText();
        ASSERT_NE(after, before);
        EXPECT_EQ(w.Window->GetUndoItem()->GetCaption(), std::string("&Undo ") + c.Step);
        EXPECT_TRUE(w.Window->Undo());
        EXPECT_EQ(w.Session.FormText(), before);
        EXPECT_EQ(w.Window->GetRedoItem()->GetCaption(), std::string("&Redo ") + c.Step);
        EXPECT_TRUE(w.Window->Redo());
        EXPECT_EQ(w.Session.FormText(), after);
        EXPECT_TRUE(w.Session.GetModified());
        // The new form is designed as the old one was: its handles and the inspector.
        EXPECT_TRUE(w.Form()->IsDesigning());
    }
}

TEST(DesignerWindow, CtrlZAndCtrlYWorkOnTheFormAndOnTheDesignerWindow) {
    TBarOnGrid w;
    InputKey(w.Form(), VK_RIGHT);
    InputKey(w.Form(), 'Z', {ssCtrl});
    ProcessPostedMessages();  // after the key's own event
    EXPECT_EQ(w.Value("Left"), "16");
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"QXBar1"});  // kept by name
    ASSERT_NE(w.Session.GetDesigner()->GrabHandle(dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1")),
                                                  gpTopLeft),
              nullptr);
    InputKey(w.Window.get(), 'Y', {ssCtrl});
    EXPECT_EQ(w.Value("Left"), "17");
    // A handle a press gave the focus hands the keys on to the designer.
    auto* handle = dynamic_cast<TWinControl*>(w.Session.GetDesigner()->GrabHandle(
        dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1")), gpBottomRight));
    ASSERT_NE(handle, nullptr);
    InputKey(handle, 'Z', {ssCtrl});
    ProcessPostedMessages();
    EXPECT_EQ(w.Value("Left"), "16");
    InputKey(w.Window.get(), 'Y', {ssCtrl});
    // Back past the drop: the first step cannot be undone twice.
    InputKey(w.Window.get(), 'Z', {ssCtrl});
    InputKey(w.Window.get(), 'Z', {ssCtrl});
    InputKey(w.Window.get(), 'Z', {ssCtrl});
    EXPECT_EQ(w.Form()->FindComponent("QXBar1"), nullptr);
    EXPECT_FALSE(w.Window->GetUndoItem()->GetEnabled());
    EXPECT_FALSE(w.Window->Undo());
    // A new step drops what could be redone.
    w.Drop("TQXTimeView", 20, 20);
    EXPECT_FALSE(w.Window->GetRedoItem()->GetEnabled());
    EXPECT_EQ(w.Window->GetUndoItem()->GetCaption(), "&Undo Drop QXTimeView1");
}

// ---------------------------------------------------------------- the clipboard

namespace {

// The text with every "object NAME:" header's name taken out.
std::string Unnamed(const std::string& Text) {
    std::istringstream in(Text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("object ");
        const size_t colon = line.find(':');
        if (at != std::string::npos && colon != std::string::npos && line.find_first_not_of(' ') == at)
            line = line.substr(0, at + 7) + line.substr(colon);
        out += line + "\n";
    }
    return out;
}

}  // namespace

TEST(DesignerWindow, CopyThenPasteIntoASecondFormGivesTheSameControlsUnderNewNamesWithTheirData) {
    // The bar of the bar demo, with its groups' data, beside a panel that holds a label.
    std::string barBlock;
    {
        std::istringstream demo(Slurp(QX_BAR_DEMO_FORM));
        bool in = false;
        for (std::string line; std::getline(demo, line);) {
            if (line == "  object Bar: TQXBar") in = true;
            if (in && line.find("Align = ") == std::string::npos && line.find("PopupMenu = ") == std::string::npos &&
                line.find("Images = ") == std::string::npos)
                barBlock += line + "\n";
            if (in && line == "  end") break;
        }
    }
    ASSERT_NE(barBlock.find("Groups.Data"), std::string::npos);
    TempDir dir;
    const std::string file = dir.File("copy.form");
    std::ofstream(file) << FormAt(400, 60, 480, 400,
                                  barBlock + "  object InfoPanel: TPanel\n    Left = 120\n    Top = 16\n"
                                             "    object InfoLabel: TLabel\n      Left = 8\n      Caption = 'Info'\n"
                                             "    end\n  end\n");
    TWindow w;
    TDialogAnswers::PushFileName(file);
    ASSERT_TRUE(w.Window->OpenFile()) << (TDialogAnswers::Log().empty() ? "" : TDialogAnswers::Log().back().Text);
    w.Session.Select("Bar,InfoPanel");
    ASSERT_TRUE(w.Window->CopySelection());
    const std::string copied = GetClipboardText();
    EXPECT_EQ(copied.rfind("object Bar: TQXBar\n", 0), 0u) << copied;
    EXPECT_NE(copied.find("  Groups.Data = {"), std::string::npos);
    EXPECT_NE(copied.find("\nobject InfoPanel: TPanel\n"), std::string::npos);
    EXPECT_NE(copied.find("  object InfoLabel: TLabel\n"), std::string::npos);  // what it holds

    // Another form of another designer.
    TDesignSession other;
    other.NewForm("TForm1", "Other");
    const std::vector<std::string> names = other.Paste();
    EXPECT_EQ(names, (std::vector<std::string>{"QXBar1", "Panel1"}));
    EXPECT_NE(other.Component("Label1"), nullptr);
    EXPECT_EQ(other.Selection(), names);
    EXPECT_EQ(Unnamed(other.CopyText()), Unnamed(copied));  // the same controls, data and all
    EXPECT_EQ(other.UndoName(), "Paste");

    // Into the same form: fresh names again, a grid step from the originals.
    auto* bar = dynamic_cast<TControl*>(w.Form()->FindComponent("Bar"));
    const TRect at = bar->GetBoundsRect();
    w.Session.Select("Bar");
    ASSERT_TRUE(w.Window->CopySelection());
    ASSERT_TRUE(w.Window->PasteSelection());
    ASSERT_EQ(w.Session.Selection(), std::vector<std::string>{"QXBar1"});
    auto* copy = dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBoundsRect().TopLeft(), TPoint(at.Left + 8, at.Top + 8));
    EXPECT_NE(w.Session.GetDesigner()->GrabHandle(copy, gpTopLeft), nullptr);
    EXPECT_EQ(w.Window->GetUndoItem()->GetCaption(), "&Undo Paste");
    // Cut takes them out in one step that undoes.
    const std::string before = w.Session.FormText();
    ASSERT_TRUE(w.Window->CutSelection());
    EXPECT_EQ(w.Form()->FindComponent("QXBar1"), nullptr);
    EXPECT_EQ(w.Window->GetUndoItem()->GetCaption(), "&Undo Cut");
    ASSERT_TRUE(w.Window->Undo());
    EXPECT_EQ(w.Session.FormText(), before);
}

TEST(DesignerWindow, PastingTextThatIsNoComponentsChangesNothing) {
    TBarOnGrid w;
    const std::string before = w.Session.FormText();
    for (const char* text : {"", "hello\n", "object QXBar1: TQXBar\n  Left = 1\n", "object X: TNoSuchClass\nend\n",
                             "  object A: TQXBar\n  end\nobject B: TQXBar\nend\n"}) {
        SCOPED_TRACE(text);
        SetClipboardText(text);
        EXPECT_FALSE(w.Window->PasteSelection());
        EXPECT_EQ(w.Session.FormText(), before);
    }
    // Nothing selected but the form: nothing to copy.
    w.Session.Select("Form1");
    EXPECT_FALSE(w.Window->CopySelection());
}

TEST(DesignerWindow, CtrlCAndCtrlVOnTheFormAndInTheInspectorsEdit) {
    TBarOnGrid w;
    InputKey(w.Form(), 'C', {ssCtrl});
    ProcessPostedMessages();
    EXPECT_EQ(GetClipboardText().rfind("object QXBar1: TQXBar\n", 0), 0u);
    InputKey(w.Form(), 'V', {ssCtrl});
    ProcessPostedMessages();
    EXPECT_NE(w.Form()->FindComponent("QXBar2"), nullptr);
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"QXBar2"});
    // In the value edit they are the edit's own.
    w.Inspector()->SetRow(w.Inspector()->FindRow("Hint"));
    const TRect r = w.Inspector()->RowRect(w.Inspector()->FindRow("Hint"));
    w.Click(w.Inspector(), r.Right - 20, r.Top + 5);
    TEdit* edit = w.Inspector()->GetValueEdit();
    ASSERT_TRUE(edit->Focused());
    SetClipboardText("pasted");
    InputKey(edit, 'V', {ssCtrl});
    EXPECT_EQ(edit->GetText(), "pasted");
    EXPECT_EQ(w.Form()->FindComponent("QXBar3"), nullptr);
}

// ---------------------------------------------------------------- alignment

TEST(DesignerWindow, EachAlignmentOfTheAlignMenuOnThreeControls) {
    struct TCase {
        TDesignAlign How;
        TRect B, C;  // A, the first selected, stays at 16, 16, 100 x 50
    };
    const TCase cases[] = {
        {daLefts, TRect(16, 100, 76, 180), TRect(16, 300, 56, 350)},
        {daRights, TRect(56, 100, 116, 180), TRect(76, 300, 116, 350)},
        {daTops, TRect(200, 16, 260, 96), TRect(300, 16, 340, 66)},
        {daBottoms, TRect(200, -14, 260, 66), TRect(300, 16, 340, 66)},
        {daCentresAcross, TRect(36, 100, 96, 180), TRect(46, 300, 86, 350)},
        {daCentresDown, TRect(200, 1, 260, 81), TRect(300, 16, 340, 66)},
        {daSameWidth, TRect(200, 100, 300, 180), TRect(300, 300, 400, 350)},
        {daSameHeight, TRect(200, 100, 260, 150), TRect(300, 300, 340, 350)},
        {daSpaceAcross, TRect(178, 100, 238, 180), TRect(300, 300, 340, 350)},  // gaps of 62
        {daSpaceDown, TRect(200, 143, 260, 223), TRect(300, 300, 340, 350)},    // gaps of 77
    };
    for (const TCase& c : cases)
      for (bool toolBar : {false, true}) {
        SCOPED_TRACE(int(c.How));
        SCOPED_TRACE(toolBar ? "tool bar" : "menu");
        TBarOnGrid w;
        TFormDesigner* d = w.Session.GetDesigner();
        d->SetControlBounds(w.Bar, TRect(16, 16, 116, 66));
        TControl* b = w.Drop("TQXTreeView", 200, 100);
        TControl* cc = w.Drop("TQXTimeView", 300, 300);
        d->SetControlBounds(b, TRect(200, 100, 260, 180));
        d->SetControlBounds(cc, TRect(300, 300, 340, 350));
        d->Modified();
        w.Session.Select("QXBar1,QXTreeView1,QXTimeView1");
        const std::string before = w.Session.FormText();
        if (toolBar) w.Window->GetAlignButton(c.How)->Click();
        else w.Window->GetAlignItem(c.How)->Click();
        EXPECT_EQ(w.Bar->GetBoundsRect(), TRect(16, 16, 116, 66));
        EXPECT_EQ(b->GetBoundsRect(), c.B);
        EXPECT_EQ(cc->GetBoundsRect(), c.C);
        EXPECT_EQ(w.Session.GetDesigner()->GrabHandle(cc, gpTopLeft)->GetLeft(), c.C.Left - 2);
        EXPECT_EQ(w.Window->GetUndoItem()->GetCaption(), "&Undo Align");
        ASSERT_TRUE(w.Window->Undo());
        EXPECT_EQ(w.Session.FormText(), before);
    }
}

TEST(DesignerWindow, TheAlignToolBarHasAButtonAnAlignmentWithItsNameAsHintEnabledWhenTheSelectionAllows) {
    TBarOnGrid w;
    w.Drop("TQXTreeView", 200, 100);
    w.Drop("TQXTimeView", 300, 300);
    const std::pair<TDesignAlign, const char*> hints[] = {
        {daLefts, "Align Lefts"}, {daCentresDown, "Align Centres Down"}, {daSameWidth, "Same Width"},
        {daSpaceDown, "Space Evenly Down"}};
    for (auto [how, hint] : hints) {
        EXPECT_EQ(w.Window->GetAlignButton(how)->GetHint(), hint);
        EXPECT_TRUE(w.Window->GetAlignButton(how)->GetShowHint());
    }
    // In the menu's order, side by side, all on the bar.
    int right = 0;
    for (int how = daLefts; how <= daSpaceDown; ++how) {
        TToolButton* b = w.Window->GetAlignButton(TDesignAlign(how));
        EXPECT_GE(b->GetLeft(), right) << how;
        right = b->GetLeft() + b->GetWidth();
        EXPECT_TRUE(b->GetVisible());
    }
    EXPECT_LE(right, w.Window->GetAlignBar()->GetClientWidth());
    // Lining up takes two controls, spacing three; the form itself is none.
    struct TCase {
        const char* Selection;
        bool Align, Space;
    };
    const TCase cases[] = {{"Form1", false, false},
                           {"QXBar1", false, false},
                           {"Form1,QXBar1", false, false},
                           {"QXBar1,QXTreeView1", true, false},
                           {"QXBar1,QXTreeView1,QXTimeView1", true, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Selection);
        w.Session.Select(c.Selection);
        for (TDesignAlign how : {daLefts, daBottoms, daCentresAcross, daSameHeight}) {
            EXPECT_EQ(w.Window->GetAlignButton(how)->GetEnabled(), c.Align);
            EXPECT_EQ(w.Window->GetAlignItem(how)->GetEnabled(), c.Align);
        }
        for (TDesignAlign how : {daSpaceAcross, daSpaceDown}) {
            EXPECT_EQ(w.Window->GetAlignButton(how)->GetEnabled(), c.Space);
            EXPECT_EQ(w.Window->GetAlignItem(how)->GetEnabled(), c.Space);
        }
    }
    // Shift+click changes what is allowed as the selection grows; an undo
    // (a new form) keeps the buttons in step with the selection kept.
    w.Session.Select("QXBar1");
    w.Click(dynamic_cast<TControl*>(w.Form()->FindComponent("QXTreeView1")), 5, 5);
    EXPECT_FALSE(w.Window->GetAlignButton(daTops)->GetEnabled());
    InputMouseMove(w.Bar, 5, 5);
    InputMouseDown(w.Bar, 5, 5, mbLeft, {ssShift});
    InputMouseUp(w.Bar, 5, 5, mbLeft, {ssShift});
    EXPECT_EQ(w.Session.Selection(), (std::vector<std::string>{"QXTreeView1", "QXBar1"}));
    EXPECT_TRUE(w.Window->GetAlignButton(daTops)->GetEnabled());
    w.Window->GetAlignButton(daTops)->Click();
    EXPECT_EQ(w.Bar->GetTop(), 104);  // the tree view's, dropped on the grid
    ASSERT_TRUE(w.Window->Undo());
    EXPECT_EQ(w.Session.Selection(), (std::vector<std::string>{"QXTreeView1", "QXBar1"}));
    EXPECT_TRUE(w.Window->GetAlignButton(daTops)->GetEnabled());
    // A disabled button does nothing when clicked anyway.
    w.Session.Select("QXBar1");
    const std::string before = w.Session.FormText();
    w.Window->AlignSelection(daLefts);
    EXPECT_EQ(w.Session.FormText(), before);
}

namespace {

// Right-clicks C at X, Y and picks the item of that caption (none: nothing);
// the captions shown, with a "(off)" after each disabled one.
std::vector<std::string> RightClick(TWindow& W, TControl* C, int X, int Y, const std::string& Pick) {
    std::vector<std::string> shown;
    TPopupMenu::SetPopupHook([&](TPopupMenu*, const std::vector<TMenuItem*>& Items) -> TMenuItem* {
        TMenuItem* chosen = nullptr;
        for (TMenuItem* i : Items) {
            shown.push_back(i->GetCaption() + (i->GetEnabled() ? "" : " (off)"));
            if (i->GetCaption() == Pick) chosen = i;
        }
        return chosen;
    });
    W.Click(C, X, Y, mbRight);
    TPopupMenu::SetPopupHook(nullptr);
    ProcessPostedMessages();  // the command runs once the menu's click is over
    return shown;
}

}  // namespace

TEST(DesignerWindow, TheFormsContextMenuCutsCopiesAlignsAndPastesAtThePointRightClicked) {
    TBarOnGrid w;
    SetClipboardText({});
    // On a control: its verbs, then the clipboard and the Align submenu.
    const std::vector<std::string> shown = RightClick(w, w.Bar, 10, 10, "&Copy");
    const std::vector<std::string> tail = {"Cu&t", "&Copy", "&Paste (off)", "-", "&Align", "Align &Lefts (off)"};
    ASSERT_GE(shown.size(), tail.size());
    const auto cut = std::find(shown.begin(), shown.end(), "Cu&t");
    ASSERT_NE(cut, shown.end());
    EXPECT_EQ(std::vector<std::string>(cut, cut + 6), tail);
    EXPECT_EQ(shown.back(), "Space Evenly D&own (off)");
    EXPECT_NE(GetClipboardText().find("object QXBar1: TQXBar"), std::string::npos);

    // On the form: nothing to cut or copy; the paste lands at the point, on the grid.
    const std::vector<std::string> onForm = RightClick(w, w.Form(), 203, 118, "&Paste");
    EXPECT_EQ(onForm.front(), "Cu&t (off)");
    TControl* copy = dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar2"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBoundsRect(), TRect(200, 120, 300, 320));
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"QXBar2"});
    EXPECT_EQ(w.Window->GetUndoItem()->GetCaption(), "&Undo Paste");
    // With Shift+click and the Align submenu: two controls line up. (The
    // paste read the form anew: its controls are new objects.)
    TControl* original = dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1"));
    InputMouseMove(original, 5, 5);
    InputMouseDown(original, 5, 5, mbLeft, {ssShift});
    InputMouseUp(original, 5, 5, mbLeft, {ssShift});
    RightClick(w, copy, 5, 5, "Align &Tops");
    EXPECT_EQ(dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1"))->GetTop(), 120);
    // Cut from the menu, then pasted at a second point: the same control back.
    w.Session.Select("QXBar1");
    RightClick(w, dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1")), 5, 5, "Cu&t");
    EXPECT_EQ(w.Form()->FindComponent("QXBar1"), nullptr);
    RightClick(w, w.Form(), 9, 9, "&Paste");
    TControl* back = dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetBoundsRect(), TRect(8, 8, 108, 208));
}

TEST(DesignerWindow, TheDesignersKeysPressedInTheDesignerWindowGoToTheForm) {
    TBarOnGrid w;
    InputKey(w.Window.get(), VK_RIGHT);
    EXPECT_EQ(w.Bar->GetBoundsRect(), TRect(17, 16, 117, 216));
    InputKey(w.Window.get(), VK_DOWN, {ssCtrl});
    EXPECT_EQ(w.Bar->GetBoundsRect(), TRect(17, 24, 117, 224));
    InputKey(w.Window.get(), VK_RIGHT, {ssShift});
    EXPECT_EQ(w.Bar->GetWidth(), 101);
    // On the inspector, plain Up and Down go between its rows; Shift+arrows
    // still size the control.
    w.Inspector()->SetFocus();
    const int row = w.Inspector()->GetRow();
    InputKey(w.Inspector(), VK_DOWN);
    EXPECT_EQ(w.Inspector()->GetRow(), row + 1);
    EXPECT_EQ(w.Bar->GetTop(), 24);
    InputKey(w.Inspector(), VK_DOWN, {ssShift});
    EXPECT_EQ(w.Bar->GetHeight(), 201);
    // Typing in the inspector's value keeps its keys.
    const TRect r = w.Inspector()->RowRect(w.Inspector()->FindRow("Width"));
    w.Click(w.Inspector(), r.Right - 20, r.Top + 5);
    ASSERT_TRUE(w.Inspector()->GetValueEdit()->Focused());
    InputKey(w.Inspector()->GetValueEdit(), VK_DELETE);
    InputKey(w.Inspector()->GetValueEdit(), VK_LEFT);
    EXPECT_NE(w.Form()->FindComponent("QXBar1"), nullptr);
    EXPECT_EQ(w.Bar->GetLeft(), 17);
    // Escape and Tab select as on the form; Delete deletes.
    w.Window->SetFocus();
    w.Drop("TQXTreeView", 200, 200);
    w.Session.Select("QXBar1");
    InputKey(w.Window.get(), VK_TAB);
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"QXTreeView1"});
    InputKey(w.Window.get(), VK_ESCAPE);
    EXPECT_EQ(w.Session.Selection(), std::vector<std::string>{"Form1"});
    w.Session.Select("QXTreeView1");
    InputKey(w.Window.get(), VK_DELETE);
    EXPECT_EQ(w.Form()->FindComponent("QXTreeView1"), nullptr);
}

TEST(DesignerWindow, TheInspectorOfASelectionShowsWhatItHasInCommonAndSetsItOnAll) {
    TBarOnGrid w;
    TControl* tree = w.Drop("TQXTreeView", 200, 40);
    ASSERT_NE(tree, nullptr);
    w.Click(w.Bar, 10, 10);
    InputMouseDown(tree, 10, 10, mbLeft, {ssShift});
    InputMouseUp(tree, 10, 10, mbLeft, {ssShift});
    ASSERT_EQ(w.Session.Selection(), (std::vector<std::string>{"QXBar1", "QXTreeView1"}));
    EXPECT_EQ(w.Window->GetSelectionLabel()->GetCaption(), "2 components selected");
    EXPECT_GE(w.Inspector()->FindRow("Width"), 0);
    EXPECT_GE(w.Inspector()->FindRow("Hint"), 0);
    EXPECT_LT(w.Inspector()->FindRow("Name"), 0);            // each has its own
    EXPECT_LT(w.Inspector()->FindRow("AnimationSpeed"), 0);  // the bar's alone
    EXPECT_EQ(w.Value("Left"), "");  // 16 and 200
    EXPECT_EQ(w.Value("Visible"), "True");
    w.Type("Width", "77");
    EXPECT_EQ(w.Bar->GetWidth(), 77);
    EXPECT_EQ(tree->GetWidth(), 77);
    EXPECT_EQ(w.Value("Width"), "77");
    EXPECT_EQ(w.Window->GetUndoItem()->GetCaption(), "&Undo Set Width");
    ASSERT_TRUE(w.Window->Undo());  // a new form: the bar is found anew
    EXPECT_EQ(dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1"))->GetWidth(), 100);
    EXPECT_EQ(w.Session.Selection(), (std::vector<std::string>{"QXBar1", "QXTreeView1"}));
}

TEST(DesignerWindow, TheOptionsMenuSetsTheGridForEveryFormTheWindowDesigns) {
    TBarOnGrid w;
    EXPECT_TRUE(w.Window->GetSnapItem()->GetChecked());  // on from the start
    w.Window->GetSnapItem()->Click();
    EXPECT_FALSE(w.Window->GetSnapItem()->GetChecked());
    w.Drag(w.Bar, 5, 3);
    EXPECT_EQ(w.Bar->GetBoundsRect().TopLeft(), TPoint(21, 19));
    // An undo designs a new form: it keeps the window's options.
    ASSERT_TRUE(w.Window->Undo());
    EXPECT_FALSE(w.Session.GetDesigner()->GetSnapToGrid());
    w.Window->SetGrid(16, true);
    ASSERT_TRUE(w.Window->Undo());
    EXPECT_TRUE(w.Session.GetDesigner()->GetSnapToGrid());
    EXPECT_EQ(w.Session.GetDesigner()->GetGridSize(), 16);
    auto* bar = dynamic_cast<TControl*>(w.Form()->FindComponent("QXBar1"));
    ASSERT_EQ(bar->GetBoundsRect().TopLeft(), TPoint(40, 40));  // as dropped
    w.Drag(bar, 5, 3);  // 45, 43 to a step of 16
    EXPECT_EQ(bar->GetBoundsRect().TopLeft(), TPoint(48, 48));
}

TEST(DesignerWindow, ShowGridHidesTheDotsAndStaysOffForTheNextFormDesigned) {
    TBarOnGrid w;
    EXPECT_TRUE(w.Window->GetShowGridItem()->GetChecked());
    EXPECT_TRUE(w.Session.GetDesigner()->GetShowGrid());
    w.Window->GetShowGridItem()->Click();
    EXPECT_FALSE(w.Window->GetShowGridItem()->GetChecked());
    EXPECT_FALSE(w.Session.GetDesigner()->GetShowGrid());
    EXPECT_TRUE(w.Session.GetDesigner()->GetSnapToGrid());  // snapping is a switch of its own
    ASSERT_TRUE(w.Window->Undo());
    EXPECT_FALSE(w.Session.GetDesigner()->GetShowGrid());
}

TEST(DesignSession, UndoReachesBackAHundredStepsAndAStepThatChangesNothingIsNone) {
    LoadPackages();
    TDesignSession s;
    s.NewForm("TForm1", "Form1");
    s.Drop("TQXBar", "", TRect(0, 0, 50, 100));
    // Moved there and back by the inspector: the form is as it was, no step.
    s.SetProperty("QXBar1.Left", "0");
    EXPECT_EQ(s.UndoName(), "Drop QXBar1");
    for (int i = 0; i < 105; ++i) s.Key("Right");
    int undone = 0;
    try {
        while (true) {
            s.Undo();
            ++undone;
        }
    } catch (const EDesignError&) {
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(dynamic_cast<TControl*>(s.Component("QXBar1"))->GetLeft(), 5);
    EXPECT_EQ(s.RedoName(), "Move QXBar1");
}
