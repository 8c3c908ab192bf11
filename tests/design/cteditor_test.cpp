// The contacts items editor: its form as read from the form file, the cards
// and lines it edits, its files, and the property and component editors that
// open it, driven headless through the platform's messages.
#include "QXCTDesignTime.h"
#include "QXContactsTableItemsEditorFormUnit.h"
#include "controltest.h"
#include "headless.h"
#include "quietdesigner.h"
#include "core/streams.h"
#include "registration.h"
#include "testsupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;
using TEditor = TQXContactsTableItemsEditorForm;

// Lets a unique_ptr give up its form through FreeObject instead of delete. Taking a TObject
// pointer keeps the deleter free of the form's own type.
struct TFormDeleter {
    void operator()(TObject* O) const { FreeObject(O); }
};
using TEditorForm = std::unique_ptr<TEditor, TFormDeleter>;

// A designer that records what it is told, and what the designed items held
// when it was told.
class TRecordingDesigner : public TQuietDesigner {
public:
    // One entry per Modified call, so a test can check the number of calls and also that the cards
    // were already written when each call came.
    std::vector<V> Told;
    // Returns an empty list until a test points it at the designed items. It runs inside Modified,
    // so whatever it captures must still be alive whenever the editor tells the designer.
    std::function<V()> Snapshot = [] { return V(); };
    void Modified() override { Told.push_back(Snapshot()); }
};

// Each card as "Caption: line|line".
V Cards(const TQXContactsTableItems* Items) {
    V cards;
    for (int i = 0; i < Items->GetCount(); ++i) {
        TQXContactsTableItem* item = Items->GetItemFromIndex(i);
        std::string s = item->GetText() + ":";
        // The first line follows a space and later ones a bar, so {"Tel=1", "note"} gives "Ann:
        // Tel=1|note" while a card with no lines ends at the colon, "Bob:".
        for (int j = 0; j < item->GetSubItems()->Count(); ++j) s += (j ? "|" : " ") + item->GetSubItems()->Get(j);
        cards.push_back(s);
    }
    return cards;
}

// The captions alone, in index order, for tests that care about sorting and not about lines.
V Captions(const TQXContactsTableItems* Items) {
    V captions;
    for (int i = 0; i < Items->GetCount(); ++i) captions.push_back(Items->GetItemFromIndex(i)->GetText());
    return captions;
}

// The list's rows as "name" or "name=value".
V Rows(TListView* List) {
    V rows;
    TListItems* items = List->GetItems();
    for (int i = 0; i < items->Count(); ++i) {
        TListItem* row = items->GetItem(i);
        // The presence of the value column decides, not its text: a row whose value is empty reads
        // "Tel=", and a row with no value column reads "note". Tests rely on this to tell a pair
        // from a plain line.
        rows.push_back(row->GetSubItems()->Count() ? row->GetCaption() + "=" + row->GetSubItems()->Get(0)
                                                    : row->GetCaption());
    }
    return rows;
}

// The user's ways in: the space bar on a button or check box, typing, a
// letter of the alphabet bar, a click on the list.
void Press(TWinControl* Button) { InputKey(Button, VK_SPACE, {}, " "); }

// Sends the text one character at a time, so whatever the control does on a change runs after each
// letter and a test sees the states in between. Text goes where the caret is, or replaces the
// selection.
void Type(TWinControl* Control, const std::string& Text) {
    for (char ch : Text) {
        // The character functions take an int that must be in unsigned char range, so a negative
        // char is converted first.
        const unsigned char u = static_cast<unsigned char>(ch);
        const bool upper = std::isupper(u);
        // Letters and digits use the code of their upper-case form, so 'a' and 'A' both send 65
        // and differ in the shift state and the text. Other characters, such as '!', send key 0
        // and rely on the text alone.
        const uint16_t key = std::isalnum(u) ? uint16_t(std::toupper(u)) : ch == ' ' ? VK_SPACE : 0;
        InputKey(Control, key, upper ? TShiftState{ssShift} : TShiftState{}, std::string(1, ch));
    }
}

// Empties the field by selecting all and pressing backspace once, so the change comes from the
// keyboard as one step, without passing through shorter texts.
void ClearByKeys(TCustomEdit* Edit) {
    Edit->SelectAll();
    InputKey(Edit, VK_BACK, {}, "\b");
}

// Finds the button by its whole caption, such as "abc" or "de", and clicks the middle of its
// rectangle. The table then selects a card, which is how most tests below get one.
void PressLetter(TQXCTButtonsBar* Bar, const std::string& Caption) {
    for (int i = 0; i < Bar->GetButtonCount(); ++i)
        if (Bar->GetButton(i).Caption == Caption) {
            const TRect r = Bar->GetButton(i).Rect;
            const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
            InputMouseDown(Bar, x, y);
            InputMouseUp(Bar, x, y);
            return;
        }
    // Reached when no caption matched. The failure is not fatal, so the calling test goes on with
    // whatever was selected before.
    ADD_FAILURE() << "no button " << Caption;
}

// A click at a point of the list's client area, on its viewport as the
// window system delivers it.
void ClickList(TListView* List, int X, int Y) {
    // A scroll area takes its mouse input on its viewport, an inner widget, so the event has to be
    // sent there and not to the list's outer widget.
    auto* view = static_cast<QAbstractScrollArea*>(List->NativeWidget());
    QWidget* port = view->viewport();
    // The viewport can be offset inside the list, for instance below a header, so the point is
    // translated from the list's coordinates before it is used.
    const QPoint p = port->mapFrom(view, QPoint(X, Y));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The fourth argument is the button that changed and the fifth the buttons held
        // afterwards, hence none held on the release.
        QMouseEvent e(type, QPointF(p), QPointF(port->mapToGlobal(p)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the selection can be checked straight after the
        // click.
        QApplication::sendEvent(port, &e);
    }
}

// The list is short: the row is scrolled into sight first, as a user would.
void ClickRow(TListView* List, int Index) {
    // Scrolling moves the row, so this must come before its rectangle is read on the next line.
    List->GetItems()->GetItem(Index)->MakeVisible(false);
    const TRect r = List->GetItems()->GetItem(Index)->DisplayRect();
    // Ten pixels in from the left and half way down the row, which lands in the first column.
    ClickList(List, r.Left + 10, (r.Top + r.Bottom) / 2);
}


// The errors the application showed, in order.
V Shown() {
    // Picks the MessageDlg records out of the dialog log. File dialogs, modal forms and
    // ShowMessage texts are logged under other kinds and are left out. It can be called while the
    // editor is still open.
    V shown;
    for (const TDialogRecord& r : TDialogAnswers::Log())
        if (r.Kind == "MessageDlg") shown.push_back(r.Text);
    return shown;
}

// The static's initializer runs on the first call only, so each test may call this without
// registering the component and its editors twice in one process.
void Register() {
    static bool done = (QXCTDesignTime::Register(), true);
    (void)done;
}

// The starting content of one card. The hint is not given here, since TDesigned derives it from
// the caption.
struct TCard {
    std::string Caption;
    V Lines;
};

// A contacts table on a form being designed, with its designer, opened in
// the items editor through its property or its component editor.
struct TDesigned {
    // Members are built in this order and destroyed in reverse, so the dialog answers are in place
    // before the table is hosted and outlast both it and the designer.
    THeadlessDialogs Answers;
    // The member hides the function of the same name, so the call needs the leading colons.
    THosted<TQXContactsTable> Host = ::Host<TQXContactsTable>(300, 200);
    // Set from Host, which must therefore be declared first.
    TQXContactsTable* Table = Host.Control;
    TRecordingDesigner Designer;

    // Adds the cards in the order given, without sorting, and gives each a hint made from its
    // caption: "Evans" gets "Evans hint". Registration comes first because the editors are looked
    // up by what was registered.
    TDesigned(std::initializer_list<TCard> Initial) {
        Register();
        for (const TCard& c : Initial) {
            TQXContactsTableItem* item = Table->GetItems()->Add(c.Caption);
            for (const std::string& line : c.Lines) item->GetSubItems()->Add(line);
            item->SetHint(c.Caption + " hint");
        }
        // Captures this, so a TDesigned must stay where it was built. The table is read at the
        // time of each call, not now.
        Designer.Snapshot = [this] { return Cards(Table->GetItems()); };
    }

    // Runs the Items property's editor; Drive works the dialog.
    void EditProperty(const std::function<void(TEditor*)>& Drive) {
        const TPropInfo* p = GetPropInfo(Table, "Items");
        // A failed ASSERT leaves only this function, so Drive is then never run and the calling
        // test carries on with its later checks.
        ASSERT_NE(p, nullptr);
        std::unique_ptr<TPropertyEditor> editor = CreatePropertyEditor(&Designer, {Table}, p);
        // The driver has to be queued before Edit, because Edit shows the dialog modally and does
        // not return until it has closed.
        Modal(Drive);
        editor->Edit();
    }
    // Runs the table's component editor (its double click).
    void EditComponent(const std::function<void(TEditor*)>& Drive) {
        // Takes the same path as EditProperty but through the component's default action, so both
        // ways in can be driven with the same kind of callback.
        std::unique_ptr<TComponentEditor> editor = CreateComponentEditor(Table, &Designer);
        Modal(Drive);
        editor->Edit();
    }
    // Queues Drive for the next modal form. It is static so that tests without a hosted table can
    // use it too. A Drive that returns without pressing OK or Cancel counts as a cancel, which
    // several tests below rely on.
    static void Modal(const std::function<void(TEditor*)>& Drive) {
        // Drive is captured by value, because the queued function runs later than this call.
        TDialogAnswers::PushModal([Drive](TCustomForm* F) {
            // Checks that the dialog that opened is the items editor. Any other form fails the
            // test here and Drive is not called.
            auto* f = dynamic_cast<TEditor*>(F);
            ASSERT_NE(f, nullptr);
            Drive(f);
        });
    }
};

// Whether each field of the card panel is enabled: the text, hint and
// show-hint fields, Delete item, the list, New and the line's fields.
std::vector<bool> FieldStates(TEditor* F) {
    // The order is fixed: card fields first, line fields last. The three constants below are
    // compared by position, so a field added here needs an entry in each of them.
    return {F->TextEdit->GetEnabled(),         F->HintEdit->GetEnabled(),         F->ShowHintCheckBox->GetEnabled(),
            F->DeleteItemButton->GetEnabled(), F->SubItemsListView->GetEnabled(), F->NewSubitemButton->GetEnabled(),
            F->SubItemEdit->GetEnabled(),      F->SubItemValueEdit->GetEnabled(), F->DeleteSubItemButton->GetEnabled()};
}
// Nine entries, one for each field that FieldStates returns.
const std::vector<bool> kNothingSelected(9, false);
// A card selected, no line.
const std::vector<bool> kCardSelected = {true, true, true, true, true, true, false, false, false};
// A card and one of its lines.
const std::vector<bool> kLineSelected(9, true);

// Opens the form on its own, without a property or component editor, so it has no target items and
// no designer. The caller owns it through the returned pointer.
TEditorForm NewEditorForm() {
    TEditorForm f(CreateForm<TEditor>(nullptr));
    f->Show();
    return f;
}

}  // namespace

// ---------------------------------------------------------------- the form

TEST(ContactsEditorForm, ComesFromItsFormFileWithEveryControlInPlace) {
    TEditorForm f = NewEditorForm();
    EXPECT_EQ(f->GetCaption(), "QXContactsTable V2.10 Items Editor");
    EXPECT_EQ(f->GetWidth(), 419);
    EXPECT_EQ(f->GetHeight(), 395);
    EXPECT_EQ(f->GetPosition(), poScreenCenter);
    EXPECT_EQ(f->GetConstraints()->MinWidth, 419);
    EXPECT_EQ(f->GetConstraints()->MinHeight, 331);
    EXPECT_EQ(f->GetColor(), clBtnFace);
    EXPECT_EQ(f->GetFont()->GetSize(), 8);
    EXPECT_EQ(f->BannerLabel->GetCaption(), "Contacts table items");
    // The banner has to end above the table and the buttons, whose top is at 76.
    EXPECT_LE(f->BannerPanel->GetTop() + f->BannerPanel->GetHeight(), 73);

    const TAnchors all{akLeft, akTop, akRight, akBottom}, lt{akLeft, akTop}, ltb{akLeft, akTop, akBottom},
        tr{akTop, akRight}, trb{akTop, akRight, akBottom}, lb{akLeft, akBottom}, rb{akRight, akBottom};
    struct Case {
        TControl* Control;
        // Positions are relative to the parent, so the controls of the group box count from its
        // corner. A width of -1 marks a label, whose size is left unchecked.
        int Left, Top, Width, Height;
        TAnchors Anchors;
        std::string Caption;
        bool Enabled;
    };
    // GetText stands for the caption of a button or label and for the content of an edit, so one
    // column of the cases covers both.
    auto caption = [](TControl* c) { return c->GetText(); };
    const std::vector<Case> cases = {
        {f->Table, 40, 76, 109, 241, all, "", true},
        {f->QXCTButtonsBar1, 4, 76, 33, 241, ltb, "", true},
        {f->NewItemButton, 156, 76, 77, 25, tr, "&New item", true},
        {f->DeleteItemButton, 156, 104, 77, 25, tr, "&Delete item", false},
        {f->ClearButton, 156, 132, 77, 25, tr, "Clea&r", true},
        {f->TextLabel, 240, 80, -1, -1, tr, "Text:", true},
        {f->TextEdit, 268, 76, 137, 21, tr, "", false},
        {f->HintLabel, 240, 108, -1, -1, tr, "Hint:", true},
        {f->HintEdit, 268, 104, 137, 21, tr, "", false},
        {f->ShowHintCheckBox, 268, 132, 77, 17, tr, "Show hint", false},
        {f->SubItemsGroupBox, 240, 160, 165, 157, trb, " Sub Items ", true},
        {f->SubItemsListView, 8, 16, 149, 45, ltb, "", false},
        {f->SubItemLabel, 8, 72, -1, -1, lb, "Name:", true},
        {f->SubItemEdit, 56, 68, 101, 21, lb, "", false},
        {f->ValueLabel, 8, 100, -1, -1, lb, "Value:", true},
        {f->SubItemValueEdit, 56, 96, 101, 21, lb, "", false},
        {f->NewSubitemButton, 8, 124, 69, 25, lb, "Ne&w", false},
        {f->DeleteSubItemButton, 88, 124, 69, 25, lb, "D&elete", false},
        {f->ImportVCardButton, 156, 208, 77, 25, rb, "Import vCard\xE2\x80\xA6", true},
        {f->ExportVCardButton, 156, 236, 77, 25, rb, "Export vCard\xE2\x80\xA6", true},
        {f->SaveToFileButton, 156, 264, 77, 25, rb, "&Save to file", true},
        {f->LoadFromFileButton, 156, 292, 77, 25, rb, "&Load from file", true},
        {f->OKButton, 4, 332, 77, 25, lb, "&OK", true},
        {f->CancelButton, 84, 332, 77, 25, lb, "&Cancel", true},
        {f->ApplyButton, 328, 332, 77, 25, rb, "&Apply", false},
    };
    for (const Case& c : cases) {
        // Stops the test before a control that the form file did not supply is dereferenced.
        ASSERT_NE(c.Control, nullptr);
        SCOPED_TRACE(c.Control->GetName());
        EXPECT_EQ(c.Control->GetLeft(), c.Left);
        EXPECT_EQ(c.Control->GetTop(), c.Top);
        if (c.Width >= 0) {
            EXPECT_EQ(c.Control->GetWidth(), c.Width);
            EXPECT_EQ(c.Control->GetHeight(), c.Height);
        }
        EXPECT_EQ(c.Control->GetAnchors(), c.Anchors);
        EXPECT_EQ(caption(c.Control), c.Caption);
        EXPECT_EQ(c.Control->GetEnabled(), c.Enabled);
    }
    // Their positions in the cases only mean something inside the group box, so the parent is
    // checked as well.
    for (TControl* c : {static_cast<TControl*>(f->SubItemsListView), static_cast<TControl*>(f->SubItemLabel),
                        static_cast<TControl*>(f->SubItemEdit), static_cast<TControl*>(f->ValueLabel),
                        static_cast<TControl*>(f->SubItemValueEdit), static_cast<TControl*>(f->NewSubitemButton),
                        static_cast<TControl*>(f->DeleteSubItemButton)})
        EXPECT_EQ(c->GetParent(), f->SubItemsGroupBox) << c->GetName();

    // The working table and its alphabet bar.
    EXPECT_EQ(f->Table->GetNoItemsText(), "No Items");
    // The working table keeps its own cards sorted, which is why cards move while they are renamed
    // and why items come back in order on OK.
    EXPECT_TRUE(f->Table->GetSorted());
    EXPECT_TRUE(f->Table->GetCustomSort());
    EXPECT_TRUE(f->Table->GetReadOnly());
    EXPECT_FALSE(f->Table->GetItemsHints());
    EXPECT_EQ(f->Table->GetColor(), clWhite);
    EXPECT_TRUE(f->Table->GetTabStop());
    // These two are tested as handlers, not values: they are true when the form file has connected
    // an event to the form's code.
    EXPECT_TRUE(f->Table->GetOnChange());
    EXPECT_TRUE(f->Table->GetOnEditedSubItem());
    EXPECT_EQ(f->QXCTButtonsBar1->GetButtonHeight(), 18);
    EXPECT_EQ(f->QXCTButtonsBar1->GetBorderWidth(), 2);
    // The bar acts on the table it is linked to, so without this link a letter would select
    // nothing.
    EXPECT_EQ(f->QXCTButtonsBar1->GetContactsTable(), f->Table);

    // The list of lines: a report with two columns of 70.
    TListView* list = f->SubItemsListView;
    EXPECT_EQ(list->GetViewStyle(), vsReport);
    ASSERT_EQ(list->GetColumns()->Count(), 2);
    EXPECT_EQ(list->GetColumns()->GetItem(0)->GetCaption(), "Sub Item");
    EXPECT_EQ(list->GetColumns()->GetItem(1)->GetCaption(), "Value");
    EXPECT_EQ(list->GetColumns()->GetItem(0)->GetWidth(), 70);
    EXPECT_EQ(list->GetColumns()->GetItem(1)->GetWidth(), 70);
    EXPECT_TRUE(list->GetRowSelect());
    EXPECT_TRUE(list->GetReadOnly());
    EXPECT_FALSE(list->GetHideSelection());
    EXPECT_FALSE(list->GetColumnClick());

    // Buttons and dialogs.
    EXPECT_TRUE(f->NewItemButton->GetDefault());
    EXPECT_EQ(f->OKButton->GetModalResult(), mrOk);
    EXPECT_EQ(f->CancelButton->GetModalResult(), mrCancel);
    EXPECT_TRUE(f->CancelButton->GetCancel());
    EXPECT_EQ(f->OpenDialog->GetTitle(), "Load table from file");
    EXPECT_EQ(f->OpenDialog->GetFilter(), "All Files (*.*)|*.*");
    EXPECT_EQ(f->OpenDialog->GetOptions(), (TOpenOptions{ofPathMustExist, ofFileMustExist, ofEnableSizing}));
    EXPECT_EQ(f->SaveDialog->GetTitle(), "Save table to file");
    EXPECT_EQ(f->SaveDialog->GetFilter(), "All Files (*.*)|*.*");
    EXPECT_EQ(f->SaveDialog->GetOptions(),
              (TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing}));
    // The form starts with nothing to write to and nobody to tell. The property and component
    // editors fill in both before they show it.
    EXPECT_EQ(f->TargetItems, nullptr);
    EXPECT_EQ(f->Designer, nullptr);
    EXPECT_FALSE(f->Modified);
    // Leaves a picture of the form in the test output folder for looking at. Nothing depends on
    // whether it could be saved.
    static_cast<QWidget*>(f->NativeWidget())->grab().save(QString::fromStdString(TestOutputDir() + "/cteditor_form.png"));
}

TEST(ContactsEditorForm, ControlsFollowTheirAnchorsDownToTheMinimumSize) {
    TEditorForm f = NewEditorForm();
    // The form grows from 419 by 395. A control anchored on both sides stretches, so the table
    // goes from 109 to 209 wide and from 241 to 301 high. One anchored only right or bottom moves
    // instead, so New item goes from 156 to 256.
    f->SetBounds(f->GetLeft(), f->GetTop(), 519, 455);  // 100 wider, 60 taller
    EXPECT_EQ(f->Table->GetWidth(), 209);
    EXPECT_EQ(f->Table->GetHeight(), 301);
    EXPECT_EQ(f->QXCTButtonsBar1->GetHeight(), 301);
    EXPECT_EQ(f->NewItemButton->GetLeft(), 256);
    EXPECT_EQ(f->TextEdit->GetLeft(), 368);
    EXPECT_EQ(f->SubItemsGroupBox->GetHeight(), 217);
    // Anchors work through the nested parent: the group box grows by 60, so the list inside goes
    // from 45 to 105 and New, held to the bottom, moves from 124 to 184.
    EXPECT_EQ(f->SubItemsListView->GetHeight(), 105);
    EXPECT_EQ(f->NewSubitemButton->GetTop(), 184);
    EXPECT_EQ(f->LoadFromFileButton->GetTop(), 352);
    EXPECT_EQ(f->OKButton->GetTop(), 392);
    EXPECT_EQ(f->OKButton->GetLeft(), 4);
    EXPECT_EQ(f->ApplyButton->GetLeft(), 428);
    // Never smaller than the minimum.
    f->SetBounds(f->GetLeft(), f->GetTop(), 200, 100);
    // The request for 200 by 100 is held at 419 by 331. That is 64 less than the designed height
    // of 395, so OK goes from 332 to 268, while Apply is back at its designed left of 328.
    EXPECT_EQ(f->GetWidth(), 419);
    EXPECT_EQ(f->GetHeight(), 331);
    EXPECT_EQ(f->OKButton->GetTop(), 268);
    EXPECT_EQ(f->ApplyButton->GetLeft(), 328);
}

// ---------------------------------------------------------------- cards

TEST(ContactsItemsEditor, UnsortedItemsOpenSortedAndOkWritesThemBackSorted) {
    // The captions mix upper and lower case on purpose. Ordering is by character code, so "Zoe"
    // comes before "adam".
    TDesigned d{{"Zoe", {"Tel=1"}}, {"adam", {}}, {"Bob", {"Mail=b@x", "note"}}};
    d.EditProperty([&](TEditor* f) {
        EXPECT_EQ(f->TargetItems, d.Table->GetItems());
        EXPECT_EQ(f->Designer, &d.Designer);
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Bob", "Zoe", "adam"}));  // capitals first
        EXPECT_EQ(Captions(d.Table->GetItems()), (V{"Zoe", "adam", "Bob"})) << "nothing written yet";
        Press(f->OKButton);
    });
    // The designed table takes over the order of the dialog, not the one its cards were added in,
    // and each card keeps its own lines.
    EXPECT_EQ(Cards(d.Table->GetItems()), (V{"Bob: Mail=b@x|note", "Zoe: Tel=1", "adam:"}));
    // Told once, after the items were back.
    EXPECT_EQ(d.Designer.Told, (std::vector<V>{Cards(d.Table->GetItems())}));
}

TEST(ContactsItemsEditor, NoCardDisablesEveryFieldAndALetterFillsThemWithoutEnablingApply) {
    TDesigned d{{"Adams", {"Tel=123", "note"}}, {"Evans", {"Mail=e@x"}}, {"Baker", {}}};
    // Index 1 is Evans, since the designed table still has the order given above. With only this
    // card's hint switched off, the check box must follow the card to pass both checks below.
    d.Table->GetItems()->GetItemFromIndex(1)->SetShowHint(false);
    d.EditProperty([&](TEditor* f) {
        EXPECT_EQ(FieldStates(f), kNothingSelected);
        PressLetter(f->QXCTButtonsBar1, "de");  // the first card from D on
        // Stops here if the letter selected nothing, since the next line dereferences the
        // selection.
        ASSERT_NE(f->Table->GetSelected(), nullptr);
        EXPECT_EQ(f->Table->GetSelected()->GetText(), "Evans");
        EXPECT_EQ(FieldStates(f), kCardSelected);
        EXPECT_EQ(f->TextEdit->GetText(), "Evans");
        EXPECT_EQ(f->HintEdit->GetText(), "Evans hint");
        EXPECT_FALSE(f->ShowHintCheckBox->GetChecked());
        EXPECT_EQ(Rows(f->SubItemsListView), (V{"Mail=e@x"}));
        PressLetter(f->QXCTButtonsBar1, "abc");
        EXPECT_EQ(f->TextEdit->GetText(), "Adams");
        EXPECT_TRUE(f->ShowHintCheckBox->GetChecked());
        EXPECT_EQ(Rows(f->SubItemsListView), (V{"Tel=123", "note"}));
        // Filling the fields from a card changes their text too, and that must not be taken for an
        // edit by the user.
        EXPECT_FALSE(f->ApplyButton->GetEnabled());
        EXPECT_FALSE(f->Modified);
        // Clicking empty table space takes the selection and the fields away.
        InputMouseDown(f->Table, f->Table->GetClientWidth() - 3, f->Table->GetClientHeight() - 3);
        InputMouseUp(f->Table, f->Table->GetClientWidth() - 3, f->Table->GetClientHeight() - 3);
        EXPECT_EQ(f->Table->GetSelected(), nullptr);
        EXPECT_EQ(FieldStates(f), kNothingSelected);
        EXPECT_EQ(f->TextEdit->GetText(), "");
        EXPECT_EQ(f->SubItemsListView->GetItems()->Count(), 0);
        EXPECT_FALSE(f->Modified);
    });
    // The driver returned without pressing a button, and looking at cards alone must not tell the
    // designer anything.
    EXPECT_TRUE(d.Designer.Told.empty()) << "cancelled";
}

TEST(ContactsItemsEditor, TypingInTheFieldsEditsTheCardAndRenamingMovesItWhileTyping) {
    TDesigned d{{"Baker", {}}, {"Cole", {}}, {"Evans", {}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        // Kept to show later that renaming moves this very object instead of replacing it with a
        // new one.
        TQXContactsTableItem* baker = f->Table->GetSelected();
        ASSERT_NE(baker, nullptr);
        ClearByKeys(f->TextEdit);
        // An empty caption sorts before the others, so the card stays first. One letter later "D"
        // belongs between "Cole" and "Evans", and the card moves there in the middle of typing.
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"", "Cole", "Evans"}));
        Type(f->TextEdit, "D");
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Cole", "D", "Evans"}));
        // The card has just moved, but typing goes on in the same field and reaches the same card:
        // the text field must keep its caret and its link to the card across a re-sort.
        Type(f->TextEdit, "ix");
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Cole", "Dix", "Evans"}));
        Type(f->TextEdit, "on");
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Cole", "Dixon", "Evans"}));
        EXPECT_EQ(f->Table->GetSelected(), baker) << "the same card, moved";
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        EXPECT_TRUE(f->Modified);

        Type(f->HintEdit, "!");
        EXPECT_EQ(baker->GetHint(), "Baker hint!");
        // Cards show their hints unless told otherwise, so one press of the space bar switches
        // this one off.
        Press(f->ShowHintCheckBox);
        EXPECT_FALSE(baker->GetShowHint());
        Press(f->OKButton);
    });
    EXPECT_EQ(Captions(d.Table->GetItems()), (V{"Cole", "Dixon", "Evans"}));
    // The copy goes through the items' stream, hints and all.
    EXPECT_EQ(d.Table->GetItems()->GetItemFromIndex(1)->GetHint(), "Baker hint!");
    EXPECT_FALSE(d.Table->GetItems()->GetItemFromIndex(1)->GetShowHint());
}

TEST(ContactsItemsEditor, NewItemGoesInItsPlaceWithTheCaretInItsTextAndDeleteTakesItAway) {
    TDesigned d{{"Adams", {}}, {"Zeta", {}}};
    d.EditProperty([&](TEditor* f) {
        // A card is selected first, so this New item is pressed with a selection. The second one
        // further down covers the case without one.
        PressLetter(f->QXCTButtonsBar1, "abc");
        Press(f->NewItemButton);
        TQXContactsTableItem* item = f->Table->GetSelected();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetText(), "New Item");
        EXPECT_EQ(f->Table->GetFocused(), item);
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Adams", "New Item", "Zeta"}));
        EXPECT_EQ(f->TextEdit->GetText(), "New Item");
        // The length of "New Item". With all of it selected, the first key typed replaces the
        // placeholder.
        EXPECT_EQ(f->TextEdit->GetSelLength(), 8);
        EXPECT_EQ(f->GetActiveControl(), f->TextEdit);
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        Type(f->TextEdit, "Moss");  // replaces the selected text
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Adams", "Moss", "Zeta"}));

        Press(f->DeleteItemButton);
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Adams", "Zeta"}));
        // The selection does not pass to a neighbouring card, so the fields have nothing to show
        // and are disabled.
        EXPECT_EQ(f->Table->GetSelected(), nullptr);
        EXPECT_EQ(FieldStates(f), kNothingSelected);
        // With nothing selected a new card goes to the end and sorts into place.
        Press(f->NewItemButton);
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Adams", "New Item", "Zeta"}));
        Press(f->OKButton);
    });
    EXPECT_EQ(Captions(d.Table->GetItems()), (V{"Adams", "New Item", "Zeta"}));
}

// ---------------------------------------------------------------- lines

TEST(ContactsItemsEditor, ARowFillsTheLineFieldsAndEditingThemRewritesTheLines) {
    // One line of each kind: a pair with an empty value, a full pair, a plain line, and a line
    // that begins with '='.
    TDesigned d{{"Ann", {"Tel=", "Mail=a@x", "note", "=odd"}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        TListView* list = f->SubItemsListView;
        // A pair with an empty value keeps its empty value column; a line
        // beginning with '=' is a plain line.
        EXPECT_EQ(Rows(list), (V{"Tel=", "Mail=a@x", "note", "=odd"}));
        // The value column exists even though it is empty. This is what lets "Tel=" be written
        // back with its '=' when another row is edited.
        EXPECT_EQ(list->GetItems()->GetItem(0)->GetSubItems()->Count(), 1);
        EXPECT_EQ(list->GetItems()->GetItem(3)->GetSubItems()->Count(), 0);

        ClickRow(list, 1);
        EXPECT_EQ(list->GetSelected(), list->GetItems()->GetItem(1));
        EXPECT_EQ(FieldStates(f), kLineSelected);
        EXPECT_EQ(f->SubItemEdit->GetText(), "Mail");
        EXPECT_EQ(f->SubItemValueEdit->GetText(), "a@x");
        EXPECT_FALSE(f->ApplyButton->GetEnabled()) << "selecting is no edit";

        // Emptying the value by hand turns the pair into a plain line, so "Mail=a@x" becomes
        // "Mail" and not "Mail=". The untouched "Tel=" keeps its sign.
        ClearByKeys(f->SubItemValueEdit);
        EXPECT_EQ(Rows(list), (V{"Tel=", "Mail", "note", "=odd"}));
        // The other lines come back as they were, "Tel=" with its empty value.
        TQXContactsTableItem* ann = f->Table->GetSelected();
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=|Mail|note|=odd"}));
        // With a value to store again, the '=' comes back and the line is a pair once more.
        Type(f->SubItemValueEdit, "m");
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=|Mail=m|note|=odd"}));
        ClearByKeys(f->SubItemEdit);
        Type(f->SubItemEdit, "Fax");
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=|Fax=m|note|=odd"}));
        EXPECT_TRUE(f->ApplyButton->GetEnabled());

        ClickRow(list, 2);
        EXPECT_EQ(f->SubItemEdit->GetText(), "note");
        EXPECT_EQ(f->SubItemValueEdit->GetText(), "");
        Press(f->DeleteSubItemButton);
        // Only the chosen row goes. The lines around it keep their order and exact text.
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=|Fax=m|=odd"}));
        EXPECT_EQ(list->GetSelected(), nullptr);
        EXPECT_EQ(FieldStates(f), kCardSelected);
        // Three lines are left out of four, so the card's height is three line heights plus its
        // caption. A card that had not been measured again after the delete would still be one
        // line too tall.
        EXPECT_EQ(ann->GetDefaultHeight(), 3 * f->Table->GetItemLineHeight() + f->Table->GetCaptionHeight());
        Press(f->OKButton);
    });
    EXPECT_EQ(Cards(d.Table->GetItems()), (V{"Ann: Tel=|Fax=m|=odd"}));
}

TEST(ContactsItemsEditor, APressOnEmptyListSpaceLeavesNoRowToEdit) {
    TDesigned d{{"Ann", {"Tel=1"}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        TListView* list = f->SubItemsListView;
        // The list is 45 high as designed, too short to leave space under its rows. At 120 there
        // is room for a click 30 pixels below the last one.
        list->SetBounds(list->GetLeft(), list->GetTop(), list->GetWidth(), 120);  // room below the row
        ClickRow(list, 0);
        ASSERT_EQ(FieldStates(f), kLineSelected);
        const TRect r = list->GetItems()->GetItem(0)->DisplayRect();
        ClickList(list, r.Left + 10, r.Bottom + 30);
        EXPECT_EQ(list->GetSelected(), nullptr);
        EXPECT_EQ(FieldStates(f), kCardSelected);
        EXPECT_EQ(f->SubItemEdit->GetText(), "");
        // The same row can be picked again.
        ClickRow(list, 0);
        EXPECT_EQ(f->SubItemEdit->GetText(), "Tel");
    });
}

TEST(ContactsItemsEditor, NewSubItemThenTypingEditsThatRow) {
    TDesigned d{{"Ann", {"Tel=1"}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        Press(f->NewSubitemButton);
        TListView* list = f->SubItemsListView;
        // The new row goes to the end of the list: lines keep the order they were entered in,
        // unlike cards, which are sorted.
        EXPECT_EQ(Rows(list), (V{"Tel=1", "New SubItem=New Value"}));
        EXPECT_EQ(list->GetSelected(), list->GetItems()->GetItem(1));
        EXPECT_EQ(list->GetItemFocused(), list->GetItems()->GetItem(1));
        EXPECT_EQ(f->SubItemEdit->GetText(), "New SubItem");
        EXPECT_EQ(f->SubItemValueEdit->GetText(), "New Value");
        // The length of "New SubItem", all of it selected, so that typing "Fax" below replaces the
        // name.
        EXPECT_EQ(f->SubItemEdit->GetSelLength(), 11);
        EXPECT_EQ(f->GetActiveControl(), f->SubItemEdit);
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=1|New SubItem=New Value"}));
        EXPECT_TRUE(f->ApplyButton->GetEnabled());

        Type(f->SubItemEdit, "Fax");
        ClearByKeys(f->SubItemValueEdit);
        Type(f->SubItemValueEdit, "22");
        // Both fields wrote to row 1. The row above it was not touched and no further row was
        // added.
        EXPECT_EQ(Rows(list), (V{"Tel=1", "Fax=22"}));
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=1|Fax=22"}));
        Press(f->OKButton);
    });
    EXPECT_EQ(Cards(d.Table->GetItems()), (V{"Ann: Tel=1|Fax=22"}));
}

TEST(ContactsItemsEditor, ClearThenTheLineButtonsAreHarmless) {
    TDesigned d{{"Ann", {"Tel=1"}}, {"Bob", {}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        // A card and a line are both selected before Clear, so anything the form still held of
        // either would show up in the steps that follow.
        ClickRow(f->SubItemsListView, 0);
        Press(f->ClearButton);
        EXPECT_EQ(f->Table->GetItems()->GetCount(), 0);
        EXPECT_EQ(f->Table->GetSelected(), nullptr);
        EXPECT_EQ(FieldStates(f), kNothingSelected);
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        // The buttons are disabled; code that clicks them anyway finds no card.
        f->NewSubitemButton->Click();
        f->DeleteSubItemButton->Click();
        f->DeleteItemButton->Click();
        // Setting text from code changes the fields just as typing does. With no card selected
        // such a change has nowhere to go and must create neither a card nor a row.
        f->SubItemEdit->SetText("x");
        f->SubItemValueEdit->SetText("y");
        f->TextEdit->SetText("z");
        f->HintEdit->SetText("h");
        f->ShowHintCheckBox->SetChecked(true);
        EXPECT_EQ(f->Table->GetItems()->GetCount(), 0);
        EXPECT_EQ(f->SubItemsListView->GetItems()->Count(), 0);
        Press(f->OKButton);
    });
    // An empty table is a valid result, and OK writes it back like any other.
    EXPECT_EQ(d.Table->GetItems()->GetCount(), 0);
}

TEST(ContactsItemsEditor, AnInPlaceEditToEmptyStoresNoneAndShowsInTheList) {
    TDesigned d{{"Ann", {"Tel=1", "note"}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        TQXContactsTableItem* ann = f->Table->GetSelected();
        ClickRow(f->SubItemsListView, 0);
        // The dialog's table is read-only: only code opens its editor.
        ASSERT_TRUE(ann->EditSubItem(0));
        TQXCTEditor* editor = f->Table->GetEditor();
        ASSERT_NE(editor, nullptr);
        ClearByKeys(editor);
        InputKey(editor, VK_RETURN, {}, "\r");
        // Lets pending messages run, so that the in-place editor has finished closing before its
        // effects are checked.
        Pump();
        EXPECT_FALSE(f->Table->GetEditing());
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=<none>|note"}));
        EXPECT_EQ(Rows(f->SubItemsListView), (V{"Tel=<none>", "note"}));
        EXPECT_EQ(f->SubItemValueEdit->GetText(), "<none>") << "the selected row's fields follow";
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        // A plain line takes the new text whole.
        ASSERT_TRUE(ann->EditSubItem(1));
        // The caret stands after the existing text, so one letter turns "note" into "notes".
        Type(f->Table->GetEditor(), "s");
        InputKey(f->Table->GetEditor(), VK_RETURN, {}, "\r");
        Pump();
        EXPECT_EQ(Rows(f->SubItemsListView), (V{"Tel=<none>", "notes"}));
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=<none>|notes"}));
        Press(f->OKButton);
    });
    EXPECT_EQ(Cards(d.Table->GetItems()), (V{"Ann: Tel=<none>|notes"}));
}

TEST(ContactsItemsEditor, AnInPlaceEditOfAnotherCardLeavesTheListAlone) {
    TDesigned d{{"Ann", {"Tel=1"}}, {"Bob", {"Tel=2"}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        // Ann is the selected card, and Bob is reached by index so that the edit concerns a card
        // whose lines the list is not showing.
        TQXContactsTableItem* bob = f->Table->GetItems()->GetItemFromIndex(1);
        ASSERT_TRUE(bob->EditSubItem(0));
        ClearByKeys(f->Table->GetEditor());
        Type(f->Table->GetEditor(), "9");
        // Passing true stores the typed text while closing, as the check on Bob's line shows.
        f->Table->HideItemEditor(true);
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=1", "Bob: Tel=9"}));
        // The list still shows Ann's line. Filling it from the edited card would put Bob's line
        // under Ann's fields.
        EXPECT_EQ(Rows(f->SubItemsListView), (V{"Tel=1"}));
        // The edit counts as a change although nothing visible in the fields moved.
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
    });
}

// ---------------------------------------------------------------- OK, Apply, Cancel

TEST(ContactsItemsEditor, ApplyThenCancelKeepsTheAppliedItems) {
    TDesigned d{{"Ann", {}}, {"Bob", {}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        Type(f->TextEdit, "ie");
        Press(f->ApplyButton);
        EXPECT_FALSE(f->ApplyButton->GetEnabled());
        EXPECT_EQ(Captions(d.Table->GetItems()), (V{"Annie", "Bob"}));
        // One call, made after both cards had reached the designed table. The dialog is still open
        // at this point.
        EXPECT_EQ(d.Designer.Told, (std::vector<V>{{"Annie:", "Bob:"}}));
        // A change made after Apply, which switches the button on again and which Cancel must then
        // throw away without undoing what was applied.
        Press(f->DeleteItemButton);
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        Press(f->CancelButton);
    });
    EXPECT_EQ(Captions(d.Table->GetItems()), (V{"Annie", "Bob"}));
    EXPECT_EQ(d.Designer.Told.size(), 1u) << "Cancel tells nothing";
}

TEST(ContactsItemsEditor, TheDesignedTableGoingAwayWhileTheDialogIsOpenLeavesNothingBehind) {
    TDesigned d{{"Ann", {}}};
    // Kept for the comparison inside the dialog. It points to nothing valid once the table has
    // been freed.
    TQXContactsTableItems* items = d.Table->GetItems();
    const TPropInfo* p = GetPropInfo(d.Table, "Items");
    std::unique_ptr<TPropertyEditor> editor = CreatePropertyEditor(&d.Designer, {d.Table}, p);
    TDesigned::Modal([&](TEditor* f) {
        EXPECT_EQ(f->TargetItems, items);
        FreeObject(d.Table);
        // The form drops its target as soon as the table goes, so Apply and OK below find nothing
        // to write to.
        EXPECT_EQ(f->TargetItems, nullptr);
        Press(f->ApplyButton);
        Press(f->OKButton);
    });
    editor->Edit();
    // A call to Modified would also run Snapshot, which reads the table that has just been freed,
    // so it matters here that the designer is not told.
    EXPECT_TRUE(d.Designer.Told.empty());
}

TEST(ContactsItemsEditor, ClosingWithAnEditorOpenOrALineSelectedCallsNothingBack) {
    TDesigned d{{"Ann", {"Tel=1"}}, {"Bob", {}}};
    d.EditComponent([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        ClickRow(f->SubItemsListView, 0);
        ASSERT_TRUE(f->Table->GetSelected()->EditSubItem(0));
        // The typed "2" is left in the open editor, neither stored with Enter nor hidden with
        // true.
        Type(f->Table->GetEditor(), "2");
        Press(f->OKButton);  // the editor goes with its table, its text unstored
    });
    // Had the open editor stored its text while closing, the line would have changed from "Tel=1".
    EXPECT_EQ(Cards(d.Table->GetItems()), (V{"Ann: Tel=1", "Bob:"}));
    EXPECT_EQ(d.Designer.Told.size(), 1u);
}

// ---------------------------------------------------------------- files

TEST(ContactsItemsEditor, SavedItemsLoadBackAndALoadEnablesApply) {
    TempDir dir;
    const std::string file = dir.File("cards.qxc");
    TDesigned d{{"Ann", {"Tel=1"}}, {"Bob", {"note"}}};
    d.EditProperty([&](TEditor* f) {
        // The answer is queued before the press, because the file dialog takes it the moment it
        // opens. Each press that opens one uses up one answer.
        TDialogAnswers::PushFileName(file);
        Press(f->SaveToFileButton);
        EXPECT_FALSE(f->ApplyButton->GetEnabled()) << "saving changes nothing";
        Press(f->ClearButton);
        TDialogAnswers::PushFileName(file);
        Press(f->LoadFromFileButton);
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=1", "Bob: note"}));
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        // Loading replaces the cards, so no card is selected afterwards, even though the content
        // equals what was saved.
        EXPECT_EQ(FieldStates(f), kNothingSelected);
        // A cancelled dialog does nothing.
        PressLetter(f->QXCTButtonsBar1, "abc");
        TDialogAnswers::PushCancel();
        Press(f->LoadFromFileButton);
        // The selected card and its fields survive, so the table is not cleared until a file has
        // really been chosen.
        EXPECT_EQ(FieldStates(f), kCardSelected);
    });
    V records;
    // The modal record is the editor itself. What is left shows which file dialogs opened, with
    // their titles, and that the cancelled one was logged too.
    for (const TDialogRecord& r : TDialogAnswers::Log())
        if (r.Kind != "Modal") records.push_back(r.Kind + " " + r.Text);
    EXPECT_EQ(records, (V{"Save Save table to file", "Open Load table from file", "Open Load table from file"}));
    EXPECT_TRUE(Shown().empty());
}

// vCard files: the export writes the version its filter names, the import
// appends the cards and tells of those it skipped; a file that is not vCard
// is shown and changes nothing.
TEST(ContactsItemsEditor, VCardExportAndImportAppendAndTellOfSkippedCards) {
    TempDir dir;
    const std::string file = dir.File("cards.vcf"), bad = dir.File("bad.vcf"), foreign = dir.File("foreign.txt");
    {
        // The first card is complete and the second has no END line, so a single import has one
        // card to take and one to skip.
        const std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy\r\nTEL:3\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut\r\n";
        // The streams are local to this block, so both files are closed before the dialog opens
        // them.
        TFileStream b(bad, fmCreate);
        b.WriteBuffer(text.data(), int32_t(text.size()));
        TFileStream x(foreign, fmCreate);
        x.WriteBuffer("plain text", 10);
    }
    TDesigned d{{"Ann", {"Phone=1"}}};
    d.EditProperty([&](TEditor* f) {
        // The second filter stands for version 3.0, which is checked in the written file further
        // down.
        f->VCardSaveDialog->SetFilterIndex(2);
        TDialogAnswers::PushFileName(file);
        Press(f->ExportVCardButton);
        EXPECT_FALSE(f->ApplyButton->GetEnabled()) << "exporting changes nothing";
        TDialogAnswers::PushFileName(file);
        Press(f->ImportVCardButton);
        // The imported card has the same caption as the one already there. Both are kept: import
        // adds and does not merge.
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Phone=1", "Ann: Phone=1"}));
        EXPECT_TRUE(f->ApplyButton->GetEnabled());
        TDialogAnswers::PushFileName(bad);
        Press(f->ImportVCardButton);
        TDialogAnswers::PushFileName(foreign);
        Press(f->ImportVCardButton);
        // Only the complete card of the damaged file arrives, its TEL entry read as a "Phone"
        // line. The foreign file adds nothing and removes nothing.
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Phone=1", "Ann: Phone=1", "Cy: Phone=3"}));
        Press(f->OKButton);
    });
    EXPECT_EQ(Cards(d.Table->GetItems()), (V{"Ann: Phone=1", "Ann: Phone=1", "Cy: Phone=3"}));
    std::string written;
    {
        TFileStream in(file, fmOpenRead);
        // Read as raw bytes with room made first, so that the line ends are compared exactly as
        // written.
        written.resize(size_t(in.GetSize()));
        in.ReadBuffer(written.data(), int32_t(written.size()));
    }
    EXPECT_NE(written.find("VERSION:3.0\r\n"), std::string::npos) << written;
    V told, shown = Shown();
    for (const TDialogRecord& r : TDialogAnswers::Log())
        if (r.Kind == "ShowMessage") told.push_back(r.Text);
    // Just one message, from the damaged file: the import with no skipped card stayed silent.
    // Cards are numbered from 1, so the cut one is card 2.
    EXPECT_EQ(told, (V{"1 cards imported, 1 skipped.\nCard 2: no END:VCARD"}));
    // A file that cannot be imported at all goes through the error dialog, not through the message
    // that counts cards.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("not a vCard file"), std::string::npos) << shown[0];
}

TEST(ContactsItemsEditor, BadFilesAreShownAndKeepWhatWasReadInTheDialogOnly) {
    TempDir dir;
    // Two cards, cut in the middle of the second.
    std::string whole;
    {
        // A table without a form is enough to produce a valid stream.
        TQXContactsTable source(nullptr);
        TQXContactsTableItem* zed = source.GetItems()->Add("Zed");
        zed->GetSubItems()->Add("Tel=9");
        source.GetItems()->Add("Amy");
        TMemoryStream s;
        source.SaveToStream(&s);
        whole.assign(reinterpret_cast<const char*>(s.Memory()), size_t(s.GetSize()));
    }
    const std::string truncated = dir.File("truncated"), foreign = dir.File("foreign");
    {
        TFileStream t(truncated, fmCreate);
        // Leaving off the last six bytes ends the file inside the second card, so reading succeeds
        // for Zed and fails for Amy.
        t.WriteBuffer(whole.data(), int32_t(whole.size() - 6));
        TFileStream x(foreign, fmCreate);
        const std::string text = "this is not a contacts file at all";
        x.WriteBuffer(text.data(), int32_t(text.size()));
    }
    // Cards is what the dialog should hold after the failed load. Modified says whether the old
    // cards were already gone by then, which also decides whether a selection is left.
    struct Case {
        std::string Name, File;
        V Cards;
        bool Modified;
    };
    // The three failures differ in how far they get. A missing file fails before the old cards are
    // cleared, so Ann stays. A foreign one fails after that and leaves none. A truncated one keeps
    // the card read before the cut.
    const std::vector<Case> cases = {
        {"truncated", truncated, {"Zed: Tel=9"}, true},
        {"foreign", foreign, {}, true},
        {"missing", dir.File("missing"), {"Ann: Tel=1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDesigned d{{"Ann", {"Tel=1"}}};
        d.EditProperty([&](TEditor* f) {
            PressLetter(f->QXCTButtonsBar1, "abc");
            TDialogAnswers::PushFileName(c.File);
            Press(f->LoadFromFileButton);
            // Exactly one error per case, which counts on the dialog log starting afresh with each
            // TDesigned.
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Cards(f->Table->GetItems()), c.Cards);
            EXPECT_EQ(f->ApplyButton->GetEnabled(), c.Modified);
            // Where the old cards were cleared the selection went with them. Where the file never
            // opened, Ann is still selected.
            EXPECT_EQ(FieldStates(f), c.Modified ? kNothingSelected : kCardSelected);
            EXPECT_EQ(Cards(d.Table->GetItems()), (V{"Ann: Tel=1"})) << "nothing reaches the component";
            Press(f->CancelButton);
        });
        EXPECT_EQ(Cards(d.Table->GetItems()), (V{"Ann: Tel=1"}));
    }
    // The error names what failed: a short read, a file that is not there.
    TDesigned d{{"Ann", {}}};
    d.EditProperty([&](TEditor* f) {
        TDialogAnswers::PushFileName(dir.File("missing"));
        Press(f->LoadFromFileButton);
        TDialogAnswers::PushFileName(dir.File("no/such/folder/cards"));
        Press(f->SaveToFileButton);
        TDialogAnswers::PushFileName(truncated);
        Press(f->LoadFromFileButton);
    });
    // Read after the dialog has closed. The errors stand in the order of the presses: missing
    // file, folder that does not exist, short read.
    const V shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].find("missing"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("no/such/folder/cards"), std::string::npos) << shown[1];
    EXPECT_FALSE(std::filesystem::exists(dir.File("no/such/folder/cards")));
    // The wording for the short read is not fixed here, only that there is some.
    EXPECT_FALSE(shown[2].empty());
}

TEST(ContactsItemsEditor, SavingToAnUnwritablePathChangesNothing) {
    TempDir dir;
    TDesigned d{{"Ann", {"Tel=1"}}};
    d.EditProperty([&](TEditor* f) {
        PressLetter(f->QXCTButtonsBar1, "abc");
        TDialogAnswers::PushFileName(dir.Path());  // a folder, not a file
        Press(f->SaveToFileButton);
        // The error is shown and the dialog goes on, with its cards, selection and disabled Apply
        // as they were.
        EXPECT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Cards(f->Table->GetItems()), (V{"Ann: Tel=1"}));
        EXPECT_EQ(FieldStates(f), kCardSelected);
        EXPECT_FALSE(f->ApplyButton->GetEnabled());
    });
}

// ---------------------------------------------------------------- the editors

namespace {

// Any component may publish a contacts collection; this one has no table.
class TCardHolder : public TComponent {
    QX_CLASS(TCardHolder)
public:
    // The null argument stands for the table the collection would belong to, which this component
    // does not have.
    explicit TCardHolder(TComponent* AOwner) : TComponent(AOwner), FCards(nullptr) {}
    // Points into the component itself, so it is valid only as long as the holder lives and must
    // not be freed by the caller.
    TQXContactsTableItems* GetCards() { return &FCards; }
private:
    TQXContactsTableItems FCards;
};

}  // namespace

// Publishes the collection under the name "Cards", by which the test below finds it. The name
// differs from the table's "Items", so the property editor cannot depend on that.
QX_PUBLISHED(TCardHolder, TComponent) { P.Object("Cards", &TCardHolder::GetCards); }

TEST(ContactsDesignTime, RegisterPutsTheTableOnThePaletteThenItsEditors) {
    Register();
    // Stays false both when the class is not on the palette and when it stands on another page.
    bool listed = false;
    for (const TPaletteEntry& e : PaletteEntries())
        if (e.ClassName == "TQXContactsTable") listed = e.Page == "Pellmora";
    EXPECT_TRUE(listed);
    TDesigned d{{"Ann", {}}};
    std::unique_ptr<TPropertyEditor> property =
        CreatePropertyEditor(&d.Designer, {d.Table}, GetPropInfo(d.Table, "Items"));
    EXPECT_NE(dynamic_cast<TQXContactsTableItemsPropertyEditor*>(property.get()), nullptr);
    EXPECT_EQ(property->GetAttributes(), TPropertyAttributes{paDialog});
    // The value is the class name in brackets, since a collection has no text of its own to show.
    EXPECT_EQ(property->GetValue(), "(TQXContactsTableItems)");

    std::unique_ptr<TComponentEditor> component = CreateComponentEditor(d.Table, &d.Designer);
    EXPECT_NE(dynamic_cast<TQXContactsTableItemsComponentEditor*>(component.get()), nullptr);
    EXPECT_EQ(component->GetVerbCount(), 1);
    EXPECT_EQ(component->GetVerb(0), "&Items Editor");
    // A verb outside the range gives an empty name instead of an error.
    EXPECT_EQ(component->GetVerb(1), "");
    // The verb opens the editor.
    int opened = 0;
    TDesigned::Modal([&](TEditor*) { ++opened; });
    component->ExecuteVerb(0);
    // Verb 1 does not exist and must open nothing. One answer was queued, and the counter shows
    // that just one dialog took it.
    component->ExecuteVerb(1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(d.Designer.Told.empty()) << "cancelled";
}

TEST(ContactsDesignTime, TheComponentEditorWritesBackOnOkAndTellsTheDesignerAfter) {
    TDesigned d{{"b", {}}, {"A", {}}};
    // Set before the dialog opens, so that its working table can take the reading direction over
    // from the designed one.
    d.Table->SetBiDiMode(bdRightToLeft);
    d.EditComponent([&](TEditor* f) {
        EXPECT_EQ(f->TargetItems, d.Table->GetItems());
        EXPECT_EQ(f->Designer, &d.Designer);
        EXPECT_EQ(f->Table->GetBiDiMode(), bdRightToLeft);
        // Selects "A", which sorts before "b", so the typed letter makes it "Al".
        PressLetter(f->QXCTButtonsBar1, "abc");
        Type(f->TextEdit, "l");
        Press(f->OKButton);
    });
    // The one entry already holds the new caption and the sorted order, so the designer was told
    // after the write.
    EXPECT_EQ(d.Designer.Told, (std::vector<V>{{"Al:", "b:"}}));
}

TEST(ContactsDesignTime, ACollectionWithoutATableIsEditedLeftToRight) {
    // TDesigned always hosts a table, so this test sets up the dialog answers, the registration
    // and the designer for itself.
    THeadlessDialogs answers;
    Register();
    TRecordingDesigner designer;
    TCardHolder holder(nullptr);
    holder.GetCards()->Add("Zed");
    holder.GetCards()->Add("Amy")->GetSubItems()->Add("Tel=1");
    designer.Snapshot = [&] { return Cards(holder.GetCards()); };
    const TPropInfo* p = GetPropInfo(&holder, "Cards");
    ASSERT_NE(p, nullptr);
    std::unique_ptr<TPropertyEditor> editor = CreatePropertyEditor(&designer, {&holder}, p);
    EXPECT_EQ(editor->GetValue(), "(TQXContactsTableItems)");
    TDesigned::Modal([&](TEditor* f) {
        // Without a table there is no reading direction to take over, and the working table stays
        // left to right.
        EXPECT_EQ(f->Table->GetBiDiMode(), bdLeftToRight);
        EXPECT_EQ(Captions(f->Table->GetItems()), (V{"Amy", "Zed"}));
        PressLetter(f->QXCTButtonsBar1, "xyz");
        Press(f->DeleteItemButton);
        Press(f->ApplyButton);
        // Apply has written to the holder's own collection while the dialog is still open.
        EXPECT_EQ(Captions(holder.GetCards()), (V{"Amy"}));
        Press(f->OKButton);
    });
    editor->Edit();
    EXPECT_EQ(Cards(holder.GetCards()), (V{"Amy: Tel=1"}));
    // Apply, then OK: told after each, with the items already in place.
    EXPECT_EQ(designer.Told, (std::vector<V>{{"Amy: Tel=1"}, {"Amy: Tel=1"}}));
}
