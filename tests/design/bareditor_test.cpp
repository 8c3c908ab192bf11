// The group bar's editor form and its design-time editors, driven headless:
// the form runs modally under queued answers, on a bar dropped in a designed
// form whose designer records what it is told.
#include "QXBarDesignTime.h"
#include "QXBarEditorFormUnit.h"
#include "controltest.h"
#include "headless.h"
#include "registration.h"
#include "core/streams.h"
#include "design/formdesigner.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

// A designer that keeps what it was told, in order.
class TRecordingDesigner : public TFormDesigner {
public:
    using TFormDesigner::TFormDesigner;
    // The entry is written before the inherited call, so anything the base class reports in turn
    // lands after it and the log keeps the order in which the calls arrived.
    void Modified() override {
        Log.push_back("Modified");
        TFormDesigner::Modified();
    }
    // A null instance is logged as "Select none", anything else by its name path, such as "Select
    // QXBar1.Groups[1]". The path is turned into text at once, so the entry can still be compared
    // after the group it names has been deleted.
    void SelectComponent(TPersistent* Instance) override {
        Log.push_back("Select " + (Instance ? Instance->GetNamePath() : std::string("none")));
        TFormDesigner::SelectComponent(Instance);
    }
    // Tests compare the whole list, so a surplus or misplaced call fails as surely as a missing
    // one. The fixture empties it after its own setup and again at the start of each Edit.
    V Log;
};

// Turns the groups into one comparable value by streaming them into memory. The visible group is
// not part of it: a test below moves that from 1 to 0 and still gets equal bytes.
std::string GroupsBytes(TQXBar* Bar) {
    TMemoryStream s;
    Bar->GetGroups()->WriteData(&s);
    // The length is passed along because the stream is binary: a zero byte would otherwise end the
    // string early.
    return std::string(reinterpret_cast<const char*>(s.Memory()), size_t(s.GetSize()));
}

// Captions in collection order with duplicates kept, so one comparison checks count, order and
// text together.
V Captions(TQXBar* Bar) {
    V v;
    for (int i = 0; i < Bar->GetGroups()->GetCount(); ++i) v.push_back(Bar->GetGroups()->GetGroup(i)->GetCaption());
    return v;
}

// A bar dropped on a designed form; registrations of the bar's unit made once.
struct TDesignedBar {
    // Members are built in this order and destroyed in reverse. The headless dialogs are therefore
    // in place before any form exists and outlast both the form and the designer.
    THeadlessDialogs Headless;
    TOwned<TForm> Form = MakeTestForm(300, 300);
    // Takes the form's pointer while being constructed, so it has to stay declared after Form; it
    // is also destroyed before the form.
    TRecordingDesigner Designer{Form.get()};
    TQXBar* Bar = nullptr;
    TDesignedBar() {
        // The comma expression gives the static a value while running Register once per process,
        // however many fixtures are made. It comes ahead of the first CreateComponent, which names
        // the class only by a string.
        static const bool registered = (QXBarDesignTime::Register(), true);
        (void)registered;
        Form->SetName("Form1");
        Bar = static_cast<TQXBar*>(Designer.CreateComponent("TQXBar", nullptr, Bounds(10, 10, 100, 250)));
        Bar->SetAnimationStyle(asNone);
        // Drops whatever dropping the bar reported, so each test starts from an empty log.
        Designer.Log.clear();
    }

    // Opens the editor through the bar's component editor; Drive works the
    // form while it is shown.
    void Edit(std::function<void(TQXBarEditorForm*)> Drive) {
        // Catches an Edit that returns without opening the form. The expectations inside Drive
        // would then never run, and the test would pass without having checked anything.
        bool shown = false;
        // Queued before Edit is called, because the modal run happens inside that call. Capturing
        // by reference holds since these locals live until it has returned. The parameter Form
        // hides the fixture's member of the same name.
        TDialogAnswers::PushModal([&](TCustomForm* Form) {
            shown = true;
            auto* f = dynamic_cast<TQXBarEditorForm*>(Form);
            ASSERT_NE(f, nullptr);
            // The form's bar is a separate control from the designed one, so its animation is
            // switched off here too, before Drive reads rectangles from it or takes pixels.
            f->Bar->SetAnimationStyle(asNone);
            Drive(f);
        });
        Designer.Log.clear();
        // The editor is a temporary that lives to the end of this statement, and so through the
        // whole modal run. Log then holds just what this session told the designer. A Drive that
        // presses neither OK nor Cancel ends as a cancel.
        CreateComponentEditor(Bar, &Designer)->Edit();
        EXPECT_TRUE(shown);
    }
};

// A button is pressed as its click; a swatch takes the mouse.
void Press(TControl* Control) {
    if (auto* button = dynamic_cast<TButton*>(Control)) {
        button->Click();
    } else {
        // The point (3, 3) is relative to the control and has to lie inside it; the swatches are
        // 25 by 21, so it does.
        InputMouseDown(Control, 3, 3);
        InputMouseUp(Control, 3, 3);
    }
    Pump();
}

// Replaces a field's text the way typing does: select all, then the keys.
void Type(TEdit* Edit, const std::string& Text) {
    // Selecting everything makes the first key replace the old text. An empty Text sends no
    // character at all, so Delete has to remove the selection instead.
    Edit->SetFocus();
    Edit->SelectAll();
    if (Text.empty()) InputKey(Edit, VK_DELETE);
    // Keys go in one at a time, so the field passes through each prefix: "abc" is seen as "a",
    // "ab" and "abc". The key code is the upper-case letter while the character keeps its case.
    // The cast is needed because toupper is undefined for negative char values.
    for (char c : Text) InputKey(Edit, uint16_t(toupper(static_cast<unsigned char>(c))), {}, std::string(1, c));
}

// A press on the middle of a point of the working bar.
void ClickAt(TQXBar* Bar, TPoint P) {
    // Coordinates are the bar's own, as its caption and image rectangles are. The move comes first
    // so that the press happens where the bar already knows the mouse to be.
    InputMouseMove(Bar, P.X, P.Y);
    InputMouseDown(Bar, P.X, P.Y);
    InputMouseUp(Bar, P.X, P.Y);
    Pump();
}
// Integer division rounds an odd sum down for positive coordinates: left 4 and right 121 give 62.
TPoint Middle(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

// Closes the working bar's in-place editor with a key.
void EndEditor(TQXBar* Bar, const std::string& Text, bool Enter) {
    TQXBEditor* editor = Bar->GetEditor();
    // A failed ASSERT returns from this helper only; the calling test goes on. The macro also
    // requires the function to return void.
    ASSERT_NE(editor, nullptr);
    editor->SetText(Text);
    // Enter accepts the text and Escape drops it. Either key closes the editor, so the local
    // pointer is not used after this.
    if (Enter) InputKey(editor, VK_RETURN, {}, "\r");
    else InputKey(editor, VK_ESCAPE);
    Pump();
}

}  // namespace

// ---------------------------------------------------------------- the form

TEST(BarEditorForm, ReadsItsControlsFromTheFormFile) {
    TDesignedBar d;
    d.Edit([](TQXBarEditorForm* f) {
        EXPECT_EQ(f->GetCaption(), "QXBar Editor");
        EXPECT_EQ(f->GetBorderStyle(), bsSingle);
        EXPECT_EQ(f->GetBorderIcons(), TBorderIcons{biSystemMenu});
        EXPECT_EQ(f->GetPosition(), poDefault);
        EXPECT_EQ(f->GetClientWidth(), 405);
        EXPECT_EQ(f->GetClientHeight(), 406);
        EXPECT_EQ(f->GetFont()->GetName(), "MS Sans Serif");
        EXPECT_EQ(f->GetFont()->GetHeight(), -11);
        struct TCase {
            TControl* Control;
            TRect Bounds;
            std::string Caption;
        };
        // Positions are relative to each control's parent, which is why controls on different
        // notebook pages may share coordinates. The outer margins are four pixels: the bar ends at
        // 80 + 293 = 373 and the buttons start at 377, their bottom at 377 + 25 = 402 leaves four
        // of the 406, and the group boxes end at 124 + 277 = 401 of 405.
        const TCase cases[] = {
            {f->OKButton, Bounds(4, 377, 77, 25), "&OK"},
            {f->CancelButton, Bounds(84, 377, 77, 25), "&Cancel"},
            {f->ApplyButton, Bounds(324, 377, 77, 25), "&Apply"},
            {f->Bar, Bounds(4, 80, 117, 293), ""},
            {f->GroupsGroupBox, Bounds(124, 76, 277, 161), " Groups in <QXBar1> "},
            {f->NewGroupButton, Bounds(8, 20, 75, 25), "New group"},
            {f->DeleteGroupButton, Bounds(88, 20, 75, 25), "Delete group"},
            {f->GroupNameButton, Bounds(192, 20, 77, 25), "Edit text"},
            {f->GroupTextEdit, Bounds(40, 52, 229, 21), ""},
            {f->GroupCaptionColorPanel, Bounds(76, 76, 25, 21), ""},
            {f->GroupTagSpinEdit, Bounds(136, 76, 57, 21), ""},
            {f->GroupStyleComboBox, Bounds(40, 100, 85, 21), ""},
            {f->GroupImageSizeComboBox, Bounds(192, 100, 77, 21), ""},
            {f->GroupStyleNotebook, Bounds(4, 120, 265, 33), ""},
            {f->GroupColorPanel, Bounds(36, 4, 25, 21), ""},
            {f->GroupSetPictureButton, Bounds(4, 4, 75, 25), "Set picture..."},
            {f->GroupClearPictureButton, Bounds(84, 4, 75, 25), "Clear picture"},
            {f->GroupStartColorPanel, Bounds(60, 4, 25, 21), ""},
            {f->GroupEndColorPanel, Bounds(144, 4, 25, 21), ""},
            {f->ItemsGroupBox, Bounds(124, 244, 277, 129), " Items "},
            {f->AddItemButton, Bounds(8, 20, 75, 25), "Add item"},
            {f->DeleteItemButton, Bounds(88, 20, 75, 25), "Delete item"},
            {f->ItemEditTextButton, Bounds(192, 20, 77, 25), "Edit text"},
            {f->ItemTextEdit, Bounds(40, 52, 229, 21), ""},
            {f->ItemImageSpinEdit, Bounds(76, 76, 53, 21), ""},
            // Four pixels narrower than drawn for the original font, whose
            // label text is narrower: the right edge stays in line.
            {f->ItemOverImageSpinEdit, Bounds(224, 76, 45, 21), ""},
            {f->TagSpinEdit, Bounds(76, 100, 53, 21), ""},
        };
        // The bar has no groups here, so the edit fields are expected empty and the items box
        // shows its plain caption, without a group's name in it.
        for (const TCase& c : cases) {
            ASSERT_NE(c.Control, nullptr);
            SCOPED_TRACE(c.Control->GetName());
            EXPECT_EQ(c.Control->GetBoundsRect(), c.Bounds);
            EXPECT_EQ(c.Control->GetText(), c.Caption);
        }
        const std::pair<TLabel*, std::string> labels[] = {
            {f->GruopTextLabel, "Text:"},          {f->GroupCaptionColorLabel, "Caption color:"},
            {f->GroupTagLabel, "Tag:"},            {f->GroupStyleLabel, "Style:"},
            {f->GroupImageSizeLabel, "Image size:"}, {f->GroupColorLabel, "Color:"},
            {f->GroupStartColorLabel, "Start color:"}, {f->GroupEndColorLabel, "End color:"},
            {f->ItemTextLabel, "Text:"},           {f->ItemImageLabel, "Image Index:"},
            {f->ItemOverImageLabel, "Over Image Index:"}, {f->TagLabel, "Tag:"},
        };
        for (const auto& [label, caption] : labels) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetCaption(), caption);
        }
        // Nothing of the editor in the band above the bar and the boxes.
        for (int i = 0; i < f->ControlCount(); ++i) EXPECT_GE(f->Controls(i)->GetTop(), 73);
        // The page order has to match the entries of the style box checked below: choosing entry
        // 2, Gradient, turns the notebook to page 2. Reordering one list without the other would
        // show the wrong fields for a style.
        EXPECT_EQ(f->GroupStyleNotebook->GetPages()->GetCommaText(), "Color,Picture,Gradient");
        EXPECT_EQ(f->GroupColorPanel->GetParent(), f->GroupStyleNotebook->GetPage(0));
        EXPECT_EQ(f->GroupSetPictureButton->GetParent(), f->GroupStyleNotebook->GetPage(1));
        EXPECT_EQ(f->GroupEndColorPanel->GetParent(), f->GroupStyleNotebook->GetPage(2));
        EXPECT_EQ(f->GroupCaptionColorPanel->GetCursor(), crHandPoint);
        // The comma text puts quotes around an entry that contains a space, hence the escaped
        // quotes around the first one.
        EXPECT_EQ(f->GroupStyleComboBox->GetItems()->GetCommaText(), "\"Single color\",Picture,Gradient");
        EXPECT_EQ(f->GroupImageSizeComboBox->GetItems()->GetCommaText(), "Small,Large");
        // A button with a modal result closes the modal form when clicked, so these two values are
        // what end the run and tell OK from Cancel.
        EXPECT_EQ(f->CancelButton->GetModalResult(), mrCancel);
        EXPECT_TRUE(f->CancelButton->GetCancel());
        EXPECT_EQ(f->OKButton->GetModalResult(), mrOk);
        // With no groups there is nothing to open, and -1 stands for no visible group.
        EXPECT_EQ(f->Bar->GetVisibleGroup(), -1);
        EXPECT_TRUE(f->Bar->GetFlatBorder());
        EXPECT_FALSE(f->Bar->GetCtl3D());
        EXPECT_EQ(f->Bar->GetColor(), clBtnShadow);
        EXPECT_EQ(f->OpenPictureDialog->GetDefaultExt(), "bmp");
        EXPECT_EQ(f->OpenPictureDialog->GetTitle(), "Select picture");
        EXPECT_EQ(f->OpenPictureDialog->GetFilter(), "Bitmaps (*.bmp)|*.bmp");
        EXPECT_NE(f->ColorDialog, nullptr);
        // The picture is saved for looking at only; no check depends on it.
        SavePng(Grab(f->Bar).get(), "bareditor_empty_bar");
    });
}

// Every label's text ends before the field beside it: a field is a window
// and would hide what of the label runs under it.
TEST(BarEditorForm, EveryLabelEndsBeforeTheFieldBesideIt) {
    TDesignedBar d;
    d.Edit([](TQXBarEditorForm* f) {
        std::vector<TLabel*> labels;
        // Labels sit inside group boxes and notebook pages, so the search goes down through every
        // windowed parent. It is a std::function rather than auto because the lambda has to call
        // itself by name.
        std::function<void(TWinControl*)> collect = [&](TWinControl* Parent) {
            for (int i = 0; i < Parent->ControlCount(); ++i) {
                if (auto* l = dynamic_cast<TLabel*>(Parent->Controls(i))) labels.push_back(l);
                if (auto* w = dynamic_cast<TWinControl*>(Parent->Controls(i))) collect(w);
            }
        };
        collect(f);
        // Guards against a search that finds too little: with an empty list the loop below would
        // pass without measuring anything. Twelve is the number of labels checked by caption in
        // the test above.
        ASSERT_GE(labels.size(), 12u);
        for (TLabel* l : labels) {
            SCOPED_TRACE(l->GetName() + " \"" + l->GetCaption() + "\"");
            TCanvas measure;
            measure.SetFont(l->GetFont());
            // The end of the text is measured in the label's own font, not taken from the label's
            // width, so a label box wider than its text does not count as running under the field.
            const int right = l->GetLeft() + measure.TextWidth(l->GetCaption());
            TWinControl* parent = l->GetParent();
            for (int i = 0; i < parent->ControlCount(); ++i) {
                auto* field = dynamic_cast<TWinControl*>(parent->Controls(i));
                if (!field || !field->GetVisible()) continue;
                // Two vertical spans overlap when each starts before the other ends. A label at
                // top 80, 13 high, shares a row with a field at top 76, 21 high, since 76 < 93 and
                // 80 < 97. A label at top 100 does not, as 100 is not below 97.
                const bool sameRow = field->GetTop() < l->GetTop() + l->GetHeight() &&
                                     l->GetTop() < field->GetTop() + field->GetHeight();
                // Fields to the left are skipped, as the text runs away from them. Each field
                // further right is compared too, but the nearest one sets the limit.
                if (sameRow && field->GetLeft() > l->GetLeft()) {
                    EXPECT_LE(right, field->GetLeft()) << field->GetName();
                }
            }
        }
    });
}

TEST(BarEditorForm, OnABarWithoutGroupsBothPanelsAreOffUntilANewGroup) {
    TDesignedBar d;
    d.Edit([](TQXBarEditorForm* f) {
        // The list type is spelled out because the fields have different control classes, from
        // which no common element type could be deduced.
        for (TControl* c : std::initializer_list<TControl*>{
                 f->DeleteGroupButton, f->GroupNameButton, f->AddItemButton, f->GroupTextEdit, f->GroupStyleComboBox,
                 f->GroupTagSpinEdit, f->GroupCaptionColorPanel, f->GroupImageSizeComboBox, f->ItemTextEdit,
                 f->ItemImageSpinEdit, f->ItemOverImageSpinEdit, f->TagSpinEdit, f->DeleteItemButton,
                 f->ItemEditTextButton, f->ApplyButton})
            EXPECT_FALSE(c->GetEnabled()) << c->GetName();
        EXPECT_TRUE(f->NewGroupButton->GetEnabled());
        EXPECT_FALSE(f->GroupStyleNotebook->GetVisible());
        EXPECT_EQ(f->GroupStyleComboBox->GetItemIndex(), -1);
        EXPECT_EQ(f->GroupImageSizeComboBox->GetItemIndex(), -1);
        EXPECT_EQ(f->GroupCaptionColorPanel->GetColor(), clBtnFace);
        EXPECT_EQ(f->CurrentGroup, nullptr);

        // The group exists and counts as a change as soon as the button is pressed, before its
        // caption is accepted: Apply is on while the in-place editor still shows "New".
        Press(f->NewGroupButton);
        ASSERT_EQ(f->Bar->GetGroups()->GetCount(), 1);
        TQXBarGroup* added = f->Bar->GetGroups()->GetGroup(0);
        EXPECT_EQ(added->GetCaption(), "New");
        EXPECT_EQ(f->Bar->GetEditedGroup(), added);
        ASSERT_NE(f->Bar->GetEditor(), nullptr);
        EXPECT_EQ(f->Bar->GetEditor()->GetText(), "New");
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        // Its caption typed in place shows in the panel.
        EndEditor(f->Bar, "Inbox", true);
        EXPECT_EQ(added->GetCaption(), "Inbox");
        EXPECT_EQ(f->CurrentGroup, added);
        EXPECT_EQ(f->GroupTextEdit->GetText(), "Inbox");
        EXPECT_TRUE(f->GroupStyleNotebook->GetVisible());
        EXPECT_EQ(f->ItemsGroupBox->GetCaption(), " Items in group <Inbox>");
    });
    // The new group lived in the working bar only. Nothing pressed OK or Apply, so the designed
    // bar still has none.
    EXPECT_EQ(d.Bar->GetGroups()->GetCount(), 0);  // cancelled
}

TEST(BarEditorForm, GroupFieldsChangeTheWorkingGroupAtOnce) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox");
    d.Bar->GetGroups()->Add("Outbox");
    const std::string before = GroupsBytes(d.Bar);
    d.Edit([](TQXBarEditorForm* f) {
        TQXBarGroup* inbox = f->Bar->GetGroups()->GetGroup(0);
        // With groups present the form opens on the first one, with its values already in the
        // panel. Entry 0 of the style box is "Single color" and entry 1 of the size box is
        // "Large".
        ASSERT_EQ(f->CurrentGroup, inbox);
        EXPECT_EQ(f->GroupTextEdit->GetText(), "Inbox");
        EXPECT_EQ(f->GroupTagSpinEdit->GetText(), "0");
        EXPECT_EQ(f->GroupStyleComboBox->GetItemIndex(), 0);
        EXPECT_EQ(f->GroupImageSizeComboBox->GetItemIndex(), 1);
        EXPECT_EQ(f->ItemsGroupBox->GetCaption(), " Items in group <Inbox>");

        Type(f->GroupTextEdit, "Mail");
        EXPECT_EQ(inbox->GetCaption(), "Mail");
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        EXPECT_EQ(f->ItemsGroupBox->GetCaption(), " Items in group <Inbox>");  // until shown again
        Type(f->GroupTagSpinEdit, "-42");
        EXPECT_EQ(inbox->GetTag(), -42);
        // Text that is no number sets the tag to 0 rather than leaving the -42 typed before it.
        Type(f->GroupTagSpinEdit, "abc");
        EXPECT_EQ(inbox->GetTag(), 0);

        // Renamed in place, the panel shows the new caption.
        Press(f->GroupNameButton);
        EndEditor(f->Bar, "Letters", true);
        EXPECT_EQ(inbox->GetCaption(), "Letters");
        EXPECT_EQ(f->GroupTextEdit->GetText(), "Letters");
        EXPECT_EQ(f->ItemsGroupBox->GetCaption(), " Items in group <Letters>");

        // A caption click shows that group.
        ClickAt(f->Bar, Middle(f->Bar->GetGroups()->GetGroup(1)->GetCaptionRect()));
        EXPECT_EQ(f->CurrentGroup, f->Bar->GetGroups()->GetGroup(1));
        EXPECT_EQ(f->GroupTextEdit->GetText(), "Outbox");
    });
    EXPECT_EQ(GroupsBytes(d.Bar), before);  // cancelled: nothing reached the designed bar
    // Working on the copy tells the designer nothing, so a cancelled session does not mark the
    // form as modified.
    EXPECT_TRUE(d.Designer.Log.empty());
}

TEST(BarEditorForm, GradientTurnsTheNotebookAndPaintsTheWorkingGroup) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox")->GetItems()->Add("Mail", -1);
    d.Edit([](TQXBarEditorForm* f) {
        TQXBarGroup* g = f->Bar->GetGroups()->GetGroup(0);
        EXPECT_EQ(f->GroupStyleNotebook->GetPageIndex(), 0);
        // The answer is queued before each press because the dialog opens and closes inside it.
        // The gradient swatches are pressed while the notebook still shows page 0, so the colours
        // reach the group before its style makes use of them.
        TDialogAnswers::PushColor(clRed);
        Press(f->GroupStartColorPanel);
        TDialogAnswers::PushColor(clBlue);
        Press(f->GroupEndColorPanel);
        f->GroupStyleComboBox->SetFocus();
        // End jumps to the last of the three entries, index 2. That one key has to change the box,
        // the group's style and the notebook page together.
        InputKey(f->GroupStyleComboBox, VK_END);
        EXPECT_EQ(f->GroupStyleComboBox->GetItemIndex(), 2);
        EXPECT_EQ(g->GetStyle(), gbGradient);
        EXPECT_EQ(f->GroupStyleNotebook->GetPageIndex(), 2);
        EXPECT_EQ(f->GroupStyleNotebook->GetActivePage(), "Gradient");
        EXPECT_EQ(g->GetStartColor(), clRed);
        EXPECT_EQ(g->GetEndColor(), clBlue);
        auto shot = Grab(f->Bar);
        SavePng(shot.get(), "bareditor_gradient");
        const TRect c = g->GetClientRect();
        // The gradient runs from top to bottom and reaches both colours exactly. Bottom is
        // exclusive, so the last painted row is Bottom - 1. The colours go through ColorToRGB to
        // be comparable with a pixel read back.
        EXPECT_EQ(shot->GetPixel(c.Left + 2, c.Top), ColorToRGB(clRed));
        EXPECT_EQ(shot->GetPixel(c.Left + 2, c.Bottom - 1), ColorToRGB(clBlue));
    });
}

TEST(BarEditorForm, ItemFieldsTakeDecimalNumbersOnly) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox")->GetItems()->Add("Mail", 3);
    d.Edit([](TQXBarEditorForm* f) {
        TQXBarItem* item = f->Bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0);
        // Opening the form shows a group but no item, even when the group has one; an item has to
        // be clicked first.
        EXPECT_FALSE(f->ItemTextEdit->GetEnabled());
        ClickAt(f->Bar, Middle(item->GetImageRect()));
        ASSERT_EQ(f->CurrentItem, item);
        EXPECT_EQ(f->ItemTextEdit->GetText(), "Mail");
        EXPECT_EQ(f->ItemImageSpinEdit->GetText(), "3");
        EXPECT_EQ(f->ItemOverImageSpinEdit->GetText(), "-1");
        EXPECT_TRUE(f->DeleteItemButton->GetEnabled());
        // Showing an item writes into the same fields a user types in. Filling them must not count
        // as a change, or every click on an item would enable Apply.
        EXPECT_FALSE(f->ApplyButton->GetEnabled());
        struct TCase {
            const char* Typed;
            int32_t Value;
        };
        // The whole text has to be a decimal number that fits 32 signed bits, otherwise the value
        // is 0. "12x" gives 0 and not 12, and 2147483648, one above the largest value, gives 0
        // instead of wrapping or stopping at the limit. The order matters too: "abc" after "7"
        // shows that the old value is not kept.
        const TCase cases[] = {{"7", 7},      {"abc", 0},         {"", 0},           {"-12", -12}, {"+5", 5},
                               {"12x", 0},    {"2147483647", 2147483647}, {"2147483648", 0}, {"0x10", 0}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Typed);
            Type(f->ItemImageSpinEdit, c.Typed);
            EXPECT_EQ(item->GetImageIndex(), c.Value);
        }
        Type(f->ItemOverImageSpinEdit, "4");
        Type(f->TagSpinEdit, "99");
        Type(f->ItemTextEdit, "Post");
        EXPECT_EQ(item->GetOverImageIndex(), 4);
        EXPECT_EQ(item->GetTag(), 99);
        EXPECT_EQ(item->GetCaption(), "Post");
        EXPECT_TRUE(f->ApplyButton->GetEnabled());

        // Edit text opens the item's caption editor and empties the panel.
        Press(f->ItemEditTextButton);
        EXPECT_EQ(f->Bar->GetEditedItem(), item);
        EXPECT_EQ(f->CurrentItem, nullptr);
        EXPECT_FALSE(f->ItemTextEdit->GetEnabled());
        EndEditor(f->Bar, "Letters", true);
        EXPECT_EQ(item->GetCaption(), "Letters");

        // Deleting the shown item clears the panel.
        ClickAt(f->Bar, Middle(item->GetImageRect()));
        ASSERT_EQ(f->CurrentItem, item);
        Press(f->DeleteItemButton);
        // Only the count is checked from here on, since the item pointer refers to an object that
        // has been deleted.
        EXPECT_EQ(f->Bar->GetGroups()->GetGroup(0)->GetItems()->GetCount(), 0);
        EXPECT_EQ(f->CurrentItem, nullptr);
        EXPECT_FALSE(f->DeleteItemButton->GetEnabled());
    });
}

TEST(BarEditorForm, SwatchesTakeAConfirmedColourOnly) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox");
    d.Edit([](TQXBarEditorForm* f) {
        TQXBarGroup* g = f->Bar->GetGroups()->GetGroup(0);
        struct TCase {
            TPanel* Swatch;
            // A function rather than a stored colour, so each check reads the group's property
            // afresh, before and after a press.
            std::function<TColor()> Value;
        };
        const TCase cases[] = {
            {f->GroupColorPanel, [g] { return g->GetColor(); }},
            {f->GroupCaptionColorPanel, [g] { return g->GetCaptionColor(); }},
            {f->GroupStartColorPanel, [g] { return g->GetStartColor(); }},
            {f->GroupEndColorPanel, [g] { return g->GetEndColor(); }},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Swatch->GetName());
            const TColor old = c.Value();
            TDialogAnswers::PushCancel();
            // Apply is forced off so that its state after the press comes from this press alone.
            // From the second swatch on, the round before has left it enabled.
            f->ApplyButton->SetEnabled(false);
            Press(c.Swatch);
            EXPECT_EQ(c.Value(), old);
            EXPECT_EQ(c.Swatch->GetColor(), old);
            EXPECT_FALSE(f->ApplyButton->GetEnabled());
            TDialogAnswers::PushColor(TColor(0x123456));
            Press(c.Swatch);
            EXPECT_EQ(c.Value(), TColor(0x123456));
            EXPECT_EQ(c.Swatch->GetColor(), TColor(0x123456));
            EXPECT_TRUE(f->ApplyButton->GetEnabled());
        }
        int colorDialogs = 0;
        for (const TDialogRecord& r : TDialogAnswers::Log()) colorDialogs += r.Kind == "Color";
        // Four swatches, each opened once to cancel and once to confirm, make eight; a cancelled
        // dialog is recorded as well.
        EXPECT_EQ(colorDialogs, 8);
    });
}

TEST(BarEditorForm, PictureSetFromABitmapFileAndCleared) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox");
    TempDir dir;
    TBitmap picture;
    picture.SetSize(8, 6);
    picture.GetCanvas()->GetBrush()->SetColor(clLime);
    picture.GetCanvas()->FillRect(TRect(0, 0, 8, 6));
    picture.SaveToFile(dir.File("tile.bmp"));
    {
        // Starts with "BM", the mark of a bitmap file, so a check of the first two bytes would let
        // it through. The 15 bytes are the text without its closing zero. The enclosing block
        // closes all streams before the form opens the files.
        TFileStream junk(dir.File("junk.bmp"), fmCreate);
        junk.WriteBuffer("BMnot a picture", 15);
        TFileStream whole(dir.File("tile.bmp"), fmOpenRead);
        // The first half of a valid bitmap begins correctly but ends too early, which is a
        // different failure from a file that is wrong from its header on.
        std::string half(size_t(whole.GetSize() / 2), '\0');
        whole.ReadBuffer(half.data(), int32_t(half.size()));
        TFileStream cut(dir.File("cut.bmp"), fmCreate);
        cut.WriteBuffer(half.data(), int32_t(half.size()));
    }
    d.Edit([&](TQXBarEditorForm* f) {
        TQXBarGroup* g = f->Bar->GetGroups()->GetGroup(0);
        InputKey(f->GroupStyleComboBox, VK_DOWN);  // "Picture"
        EXPECT_EQ(f->GroupStyleNotebook->GetActivePage(), "Picture");
        f->ApplyButton->SetEnabled(false);
        // What is no picture is shown as an error and changes nothing.
        for (const std::string& bad : {dir.File("junk.bmp"), dir.File("cut.bmp"), dir.File("missing.bmp")}) {
            SCOPED_TRACE(bad);
            // Also empties the record of dialogs, so the count of two below covers this file
            // alone: the open dialog, then the error message.
            TDialogAnswers::Clear();
            TDialogAnswers::PushFileName(bad);
            Press(f->GroupSetPictureButton);
            EXPECT_TRUE(g->GetBitmap()->GetEmpty());
            EXPECT_FALSE(f->ApplyButton->GetEnabled());
            ASSERT_EQ(TDialogAnswers::Log().size(), 2u);
            EXPECT_EQ(TDialogAnswers::Log()[0].Kind, "Open");
            EXPECT_EQ(TDialogAnswers::Log()[0].Text, "Select picture");
            EXPECT_EQ(TDialogAnswers::Log()[1].Kind, "MessageDlg");
            EXPECT_EQ(TDialogAnswers::Log()[1].DlgType, int(mtError));
        }
        TDialogAnswers::PushCancel();
        Press(f->GroupSetPictureButton);
        EXPECT_TRUE(g->GetBitmap()->GetEmpty());

        TDialogAnswers::PushFileName(dir.File("tile.bmp"));
        Press(f->GroupSetPictureButton);
        EXPECT_EQ(g->GetBitmap()->GetWidth(), 8);
        EXPECT_EQ(g->GetBitmap()->GetHeight(), 6);
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        auto shot = Grab(f->Bar);
        const TRect c = g->GetClientRect();
        // The picture is six rows high, while this pixel is taken near the bottom of the group's
        // area, so lime here shows that the picture covers more than the top corner.
        EXPECT_EQ(shot->GetPixel(c.Left + 1, c.Bottom - 2), ColorToRGB(clLime));

        f->ApplyButton->SetEnabled(false);
        Press(f->GroupClearPictureButton);
        EXPECT_TRUE(g->GetBitmap()->GetEmpty());
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
    });
}

TEST(BarEditorForm, DeletingAGroupShowsThePreviousAddingAnItemCountsAtOnce) {
    TDesignedBar d;
    for (const char* c : {"A", "B", "C"}) d.Bar->GetGroups()->Add(c);
    d.Edit([](TQXBarEditorForm* f) {
        ClickAt(f->Bar, Middle(f->Bar->GetGroups()->GetGroup(2)->GetCaptionRect()));
        ASSERT_EQ(f->Bar->GetVisibleGroup(), 2);
        ASSERT_EQ(f->GroupTextEdit->GetText(), "C");
        Press(f->DeleteGroupButton);
        EXPECT_EQ(Captions(f->Bar), (V{"A", "B"}));
        EXPECT_EQ(f->Bar->GetVisibleGroup(), 1);
        EXPECT_EQ(f->CurrentGroup, f->Bar->GetGroups()->GetGroup(1));
        EXPECT_EQ(f->GroupTextEdit->GetText(), "B");
        EXPECT_TRUE(f->ApplyButton->GetEnabled());

        f->ApplyButton->SetEnabled(false);
        Press(f->AddItemButton);
        TQXBarItems* items = f->Bar->GetGroups()->GetGroup(1)->GetItems();
        ASSERT_EQ(items->GetCount(), 1);
        EXPECT_EQ(items->GetItem(0)->GetCaption(), "New");
        EXPECT_EQ(items->GetItem(0)->GetImageIndex(), -1);
        EXPECT_EQ(f->Bar->GetEditedItem(), items->GetItem(0));
        // Escape drops the typed caption, not the item: it was added when the button was pressed
        // and keeps "New". Apply stays on for the same reason.
        EndEditor(f->Bar, "Lost", false);
        EXPECT_EQ(items->GetItem(0)->GetCaption(), "New");
        EXPECT_TRUE(f->ApplyButton->GetEnabled());

        // Down to no group: the panel empties.
        Press(f->DeleteGroupButton);
        Press(f->DeleteGroupButton);
        EXPECT_EQ(f->Bar->GetGroups()->GetCount(), 0);
        EXPECT_EQ(f->CurrentGroup, nullptr);
        EXPECT_FALSE(f->GroupStyleNotebook->GetVisible());
        // With no group left the three buttons have nothing to work on, and pressing them must
        // neither fail nor open a caption editor.
        Press(f->DeleteGroupButton);  // nothing left to delete
        Press(f->AddItemButton);
        Press(f->GroupNameButton);
        EXPECT_EQ(f->Bar->GetEditor(), nullptr);
    });
}

TEST(BarEditorForm, DraggingAnItemInTheWorkingBarEnablesApply) {
    TDesignedBar d;
    TQXBarItems* items = d.Bar->GetGroups()->Add("Inbox")->GetItems();
    items->Add("A", -1);
    items->Add("B", -1);
    d.Edit([](TQXBarEditorForm* f) {
        TQXBarItems* working = f->Bar->GetGroups()->GetGroup(0)->GetItems();
        // Both places are read before the drag begins, so they describe the layout with A still
        // above B.
        const TPoint from = Middle(working->GetItem(0)->GetImageRect());
        const TRect last = working->GetItem(1)->GetTextRect();
        InputMouseMove(f->Bar, from.X, from.Y);
        InputMouseDown(f->Bar, from.X, from.Y);
        // A first short move with the button held starts the drag, and the second one goes eight
        // pixels below the last item's text. Dropping there puts A after B, so B becomes item 0.
        InputMouseMove(f->Bar, from.X + 10, from.Y + 10, {ssLeft});
        InputMouseMove(f->Bar, from.X, last.Bottom + 8, {ssLeft});
        InputMouseUp(f->Bar, from.X, last.Bottom + 8);
        Pump();
        EXPECT_EQ(working->GetItem(0)->GetCaption(), "B");
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
    });
}

TEST(BarEditorForm, ALaterActivationKeepsThePanels) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox")->GetItems()->Add("Mail", 0);
    d.Edit([](TQXBarEditorForm* f) {
        TQXBarItem* item = f->Bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0);
        ClickAt(f->Bar, Middle(item->GetImageRect()));
        ASSERT_EQ(f->CurrentItem, item);
        // The caption serves as a marker: filling the panels again would overwrite it, and the
        // item clicked before would no longer be shown.
        f->GroupsGroupBox->SetCaption("changed");
        f->Activate();  // back from a dialog
        EXPECT_EQ(f->CurrentItem, item);
        EXPECT_EQ(f->GroupsGroupBox->GetCaption(), "changed");
    });
}

// ---------------------------------------------------------------- copying back

TEST(BarEditorCopy, OKWithoutChangesStillReplacesTheGroups) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox")->GetItems()->Add("Mail", 2);
    d.Bar->GetGroups()->Add("Outbox");
    d.Bar->SetVisibleGroup(1);
    const std::string before = GroupsBytes(d.Bar);
    TQXBarGroup* old = d.Bar->GetGroups()->GetGroup(0);
    int deletions = 0;
    d.Bar->SetOnGroupDeletion([&](TObject*, TQXBarGroup*) { ++deletions; });
    d.Edit([](TQXBarEditorForm* f) { Press(f->OKButton); });
    EXPECT_EQ(GroupsBytes(d.Bar), before);
    // The copy back clears the designed bar's own groups and builds new ones, so both old groups
    // are reported as deleted even though the bytes end up the same.
    EXPECT_EQ(deletions, 2);
    EXPECT_NE(d.Bar->GetGroups()->GetGroup(0), old);
    EXPECT_EQ(d.Bar->GetVisibleGroup(), 0);  // the first group opens after a copy
    EXPECT_EQ(d.Designer.Log, (V{"Modified"}));

    // A selected item of a replaced group is let go of too.
    d.Designer.SelectComponent(d.Bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0));
    d.Designer.Log.clear();
    d.Edit([](TQXBarEditorForm* f) { Press(f->OKButton); });
    // The bar is selected before the change is reported. The designer would otherwise go on
    // holding an item that the copy back has deleted.
    EXPECT_EQ(d.Designer.Log, (V{"Select QXBar1", "Modified"}));
    EXPECT_EQ(d.Designer.GetSelections(), std::vector<TPersistent*>{d.Bar});
}

TEST(BarEditorCopy, CancelKeepsWhatWasAppliedAndNothingElse) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox");
    const std::string before = GroupsBytes(d.Bar);
    d.Edit([](TQXBarEditorForm* f) {
        Type(f->GroupTextEdit, "Changed");
        Press(f->CancelButton);
    });
    EXPECT_EQ(GroupsBytes(d.Bar), before);
    EXPECT_TRUE(d.Designer.Log.empty());

    d.Edit([](TQXBarEditorForm* f) {
        Type(f->GroupTextEdit, "Applied");
        Press(f->ApplyButton);
        // Applying turns the button off again, so the next edit starts a new round. Cancel gives
        // up only that later round, and the single Modified belongs to Apply.
        EXPECT_FALSE(f->ApplyButton->GetEnabled());
        Type(f->GroupTextEdit, "Not applied");
        Press(f->CancelButton);
    });
    EXPECT_EQ(Captions(d.Bar), V{"Applied"});
    EXPECT_EQ(d.Designer.Log, (V{"Modified"}));
}

TEST(BarEditorCopy, AnOpenCaptionEditorIsAcceptedByApplyAndOK) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox");
    d.Edit([](TQXBarEditorForm* f) {
        Press(f->AddItemButton);
        // The text is set without pressing Enter, so the editor is still open when Apply is
        // pressed and its text has to be accepted before the groups are copied.
        f->Bar->GetEditor()->SetText("Typed");
        Press(f->ApplyButton);
        EXPECT_EQ(f->Bar->GetEditor(), nullptr);
        Press(f->NewGroupButton);
        f->Bar->GetEditor()->SetText("Typed too");
        Press(f->OKButton);
    });
    EXPECT_EQ(Captions(d.Bar), (V{"Inbox", "Typed too"}));
    EXPECT_EQ(d.Bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0)->GetCaption(), "Typed");
    EXPECT_EQ(d.Designer.Log, (V{"Modified", "Modified"}));
}

TEST(BarEditorCopy, TheWorkingBarTakesTheDrawingSettingsAndLetsGoOfTheImages) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox")->GetItems()->Add("Mail", 0);
    auto* large = new TImageList(d.Form.get());
    auto* small = new TImageList(d.Form.get());
    d.Bar->SetLargeImages(large);
    d.Bar->SetSmallImages(small);
    d.Bar->SetBiDiMode(bdRightToLeft);
    d.Bar->GetFont()->SetHeight(-15);
    d.Bar->GetGroupsFont()->SetName("Arial");
    d.Bar->SetColor(clRed);
    d.Bar->SetAlignment(baHorizontal);
    d.Edit([&](TQXBarEditorForm* f) {
        EXPECT_EQ(f->Bar->GetLargeImages(), large);
        EXPECT_EQ(f->Bar->GetSmallImages(), small);
        EXPECT_EQ(f->Bar->GetBiDiMode(), bdRightToLeft);
        EXPECT_EQ(f->Bar->GetFont()->GetHeight(), -15);
        EXPECT_EQ(f->Bar->GetGroupsFont()->GetName(), "Arial");
        // Fonts, image lists and reading direction follow the designed bar, but colour, alignment
        // and bounds stay as the form file gives them. The red, horizontal bar therefore does not
        // change the look of the form.
        EXPECT_EQ(f->Bar->GetColor(), clBtnShadow);
        EXPECT_EQ(f->Bar->GetAlignment(), baVertical);
        EXPECT_EQ(f->Bar->GetBoundsRect(), Bounds(4, 80, 117, 293));
    });
    // The form is gone: changing and freeing the lists reaches nothing of it.
    TBitmap b;
    b.SetSize(16, 16);
    // Adding a picture makes the list notify the controls that use it. If the closed form's bar
    // were still among them, the notice would reach a destroyed control.
    large->Add(&b);
    FreeObject(large);
    FreeObject(small);
    EXPECT_EQ(d.Bar->GetLargeImages(), nullptr);
}

// ---------------------------------------------------------------- design-time editors

TEST(BarComponentEditor, VerbsFollowTheGroups) {
    TDesignedBar d;
    auto editor = CreateComponentEditor(d.Bar, &d.Designer);
    // Count and texts are asked for again on each call, because they depend on the bar's groups:
    // three verbs without a group, five with one.
    auto verbs = [&] {
        V v;
        for (int i = 0; i < editor->GetVerbCount(); ++i) v.push_back(editor->GetVerb(i));
        return v;
    };
    EXPECT_EQ(verbs(), (V{"Edit groups...", "-", "Add Group"}));
    // Index 2 adds a group only while there is none. Afterwards the same index selects the visible
    // group, and adding moves to 3, so the numbers below have to be read against the current list.
    editor->ExecuteVerb(2);
    EXPECT_EQ(Captions(d.Bar), V{"New Group"});
    EXPECT_EQ(d.Designer.Log, V{"Modified"});
    EXPECT_EQ(verbs(), (V{"Edit groups...", "-", "Select Group", "Add Group", "Delete Group"}));
    EXPECT_EQ(editor->GetVerb(5), "");

    d.Designer.Log.clear();
    editor->ExecuteVerb(2);
    EXPECT_EQ(d.Designer.Log, (V{"Select QXBar1.Groups[0]", "Modified"}));
    EXPECT_EQ(d.Designer.GetSelections(), std::vector<TPersistent*>{d.Bar->GetGroups()->GetGroup(0)});
    editor->ExecuteVerb(3);
    EXPECT_EQ(Captions(d.Bar), (V{"New Group", "New Group"}));
    d.Bar->SetVisibleGroup(1);
    d.Designer.Log.clear();
    editor->ExecuteVerb(2);
    EXPECT_EQ(d.Designer.Log, (V{"Select QXBar1.Groups[1]", "Modified"}));
    // Deleting the selected group selects the bar first: the designer never
    // holds a group that is gone.
    editor->ExecuteVerb(4);
    EXPECT_EQ(d.Bar->GetGroups()->GetCount(), 1);
    EXPECT_EQ(d.Bar->GetVisibleGroup(), 0);
    // The first two entries come from selecting group 1 and the last two from deleting it: the bar
    // is selected, then the change is reported.
    EXPECT_EQ(d.Designer.Log, (V{"Select QXBar1.Groups[1]", "Modified", "Select QXBar1", "Modified"}));
    EXPECT_EQ(d.Designer.GetSelections(), std::vector<TPersistent*>{d.Bar});

    // A separator or an index outside the verbs: nothing, and nobody told.
    d.Designer.Log.clear();
    // With one group the verbs run from 0 to 4: index 1 is the separator, 5 is just past the end,
    // and -1 and 99 are well outside.
    for (int index : {1, -1, 5, 99}) editor->ExecuteVerb(index);
    EXPECT_EQ(d.Bar->GetGroups()->GetCount(), 1);
    EXPECT_TRUE(d.Designer.Log.empty());
    editor->ExecuteVerb(4);
    // This time the bar itself is selected and not the group, so deleting needs no change of
    // selection and logs Modified alone.
    EXPECT_EQ(d.Designer.Log, V{"Modified"});
    EXPECT_EQ(verbs(), (V{"Edit groups...", "-", "Add Group"}));
    d.Designer.Log.clear();

    // "Edit groups..." opens the form; the designer hears of it after.
    TDialogAnswers::PushModal([](TCustomForm* Form) { EXPECT_EQ(std::string(Form->ClassName()), "TQXBarEditorForm"); });
    editor->ExecuteVerb(0);
    EXPECT_EQ(TDialogAnswers::Log().size(), 1u);
    EXPECT_EQ(d.Designer.Log, V{"Modified"});
}

TEST(BarPropertyEditors, VisibleGroupObjectPicksTheFirstGroupOfACaption) {
    TDesignedBar d;
    // Makes a fresh editor for each use, so no check can be satisfied by something an earlier
    // editor remembered.
    auto editor = [&] {
        return CreatePropertyEditor(&d.Designer, {d.Bar}, GetPropInfo(d.Bar, "VisibleGroupObject"));
    };
    EXPECT_EQ(editor()->GetAttributes(), (TPropertyAttributes{paValueList, paReadOnly, paRevertable}));
    EXPECT_EQ(editor()->GetValue(), "None");
    for (const char* c : {"Inbox", "Outbox", "Inbox"}) d.Bar->GetGroups()->Add(c);
    V values;
    editor()->GetValues([&](const std::string& S) { values.push_back(S); });
    EXPECT_EQ(values, (V{"Inbox", "Outbox", "Inbox"}));
    EXPECT_EQ(editor()->GetValue(), "Inbox");
    // Opens the second "Inbox" first, so that choosing the caption has to move the bar to index 0.
    // The value is only text, so equal captions cannot be told apart and the first match wins.
    d.Bar->SetVisibleGroup(2);
    editor()->SetValue("Inbox");
    EXPECT_EQ(d.Bar->GetVisibleGroup(), 0);
    editor()->SetValue("Outbox");
    EXPECT_EQ(d.Bar->GetVisibleGroup(), 1);
    EXPECT_EQ(editor()->GetValue(), "Outbox");
    editor()->SetValue("outbox");  // exact match only
    editor()->SetValue("Nowhere");
    EXPECT_EQ(d.Bar->GetVisibleGroup(), 1);
}

TEST(BarPropertyEditors, GroupsOpensTheFormWithTheEditorsDesigner) {
    TDesignedBar d;
    d.Bar->GetGroups()->Add("Inbox");
    auto editor = CreatePropertyEditor(&d.Designer, {d.Bar}, GetPropInfo(d.Bar, "Groups"));
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    EXPECT_EQ(editor->GetValue(), "TQXBarGroups");
    TDialogAnswers::PushModal([&](TCustomForm* Form) {
        auto* f = static_cast<TQXBarEditorForm*>(Form);
        // The form holds the designed bar's own collection as its target, while its working bar
        // has a copy. The group added below reaches the target only through OK.
        EXPECT_EQ(f->TargetGroups, d.Bar->GetGroups());
        EXPECT_EQ(f->Designer, &d.Designer);
        EXPECT_EQ(Captions(f->Bar), V{"Inbox"});
        // Added straight to the working bar, past the form's buttons. OK copies what that bar
        // holds, whichever way it got there.
        f->Bar->GetGroups()->Add("Outbox");
        Press(f->OKButton);
    });
    d.Designer.Log.clear();
    editor->Edit();
    EXPECT_EQ(Captions(d.Bar), (V{"Inbox", "Outbox"}));
    EXPECT_EQ(d.Designer.Log, V{"Modified"});
}
