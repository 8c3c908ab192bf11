// Spin edits, track bars, list views and rich edits, each read from a form
// file and driven through real input and its events.
#include "stdctrls/spin.h"
#include "stdform.h"

#include <QHeaderView>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using V = std::vector<std::string>;

// ---------------------------------------------------------------- TSpinEdit

TEST(SpinEdit, TypingAndArrowsChangeTheValueWithinItsLimits) {
    auto f = LoadForm(R"(  object Spin: TSpinEdit
    Left = 8
    Top = 8
    MaxValue = 20
    MinValue = 10
    Value = 16
    OnChange = Note
  end
)");
    auto* spin = Find<TSpinEdit>(f.get(), "Spin");
    EXPECT_EQ(spin->GetValue(), 16);
    EXPECT_EQ(spin->GetText(), "16");
    // Drops whatever was logged so far, so the entries below come from the typing alone.
    f->Log.clear();
    spin->SetFocus();
    // With everything selected, the first key replaces the 16. The text is then "1", which is
    // below MinValue, and it has to be accepted as a step on the way to 12.
    spin->SelectAll();
    InputKey(spin, '1', {}, "1");
    InputKey(spin, '2', {}, "2");
    EXPECT_EQ(spin->GetText(), "12");
    EXPECT_EQ(spin->GetValue(), 12);
    EXPECT_EQ(f->Log, (V{"Spin", "Spin"}));  // every keystroke is a change
    f->Log.clear();
    // Twelve presses starting at 12 with a limit of 20: eight of them change the value and the
    // last four do nothing.
    for (int i = 0; i < 12; ++i) InputKey(spin, VK_UP);
    EXPECT_EQ(spin->GetValue(), 20);
    EXPECT_EQ(f->Log.size(), 8u);  // stepping stops at MaxValue
    f->Log.clear();
    spin->SetValue(99);  // held at the limit it already has: no change
    EXPECT_TRUE(f->Log.empty());
    // Setting a new value from code fires OnChange just as typing does.
    spin->SetValue(11);
    EXPECT_EQ(spin->GetText(), "11");
    EXPECT_EQ(f->Log, (V{"Spin"}));
}

TEST(SpinEdit, WithoutLimitsAnyIntegerGoesAndTextThatIsNoNumberReadsAsMinValue) {
    auto f = LoadForm("  object Free: TSpinEdit\n  end\n  object Ranged: TSpinEdit\n    MaxValue = 9\n"
                      "    MinValue = 3\n    Value = 5\n  end\n");
    auto* free = Find<TSpinEdit>(f.get(), "Free");
    // A negative, a large and a zero value: with no limits set in the form text, none of them may
    // be clamped.
    for (int v : {-5, 1000000, 0}) {
        free->SetValue(v);
        EXPECT_EQ(free->GetValue(), v);
    }
    auto* ranged = Find<TSpinEdit>(f.get(), "Ranged");
    int changes = 0;
    // Takes the place of any handler from the form, so only changes to this control are counted.
    ranged->SetOnChange([&](TObject*) { ++changes; });
    // The text is kept as it was given and only the value falls back: GetValue answers 3, the
    // MinValue, while GetText still answers "abc".
    ranged->SetText("abc");
    EXPECT_EQ(ranged->GetText(), "abc");
    EXPECT_EQ(ranged->GetValue(), 3);
    ranged->SetText("");
    EXPECT_EQ(ranged->GetValue(), 3);
    // Both texts read as 3, yet each counts as a change, so OnChange follows the text and not the
    // value.
    EXPECT_EQ(changes, 2);
    // Text survives the window being made again.
    ranged->SetText("7");
    // Without a window, the 7 can only come from what the control keeps itself. HandleNeeded then
    // has to pass it on to a new spin box.
    ranged->DestroyHandle();
    EXPECT_EQ(ranged->GetValue(), 7);
    ranged->HandleNeeded();
    EXPECT_EQ(static_cast<QSpinBox*>(ranged->NativeWidget())->value(), 7);
}

// ---------------------------------------------------------------- TTrackBar

namespace {
// Asks the style where it draws the thumb, in the slider's own coordinates. The option is filled
// by hand from public getters because QSlider keeps its own initStyleOption protected.
QRect HandleRect(QSlider* s) {
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    // The thumb is drawn at the slider position, which can differ from the value during a drag
    // when tracking is off, so both are passed.
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.tickPosition = s->tickPosition();
    opt.tickInterval = s->tickInterval();
    opt.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}
}  // namespace

TEST(TrackBar, KeysAndDraggingMoveThePositionAndFireOnChange) {
    auto f = LoadForm(R"(  object Track: TTrackBar
    Left = 8
    Top = 8
    Width = 200
    Height = 45
    Max = 100
    Min = 20
    PageSize = 10
    Position = 60
    OnChange = Note
  end
)");
    auto* track = Find<TTrackBar>(f.get(), "Track");
    EXPECT_TRUE(f->Log.empty());  // reading the form fires nothing
    EXPECT_EQ(track->GetPosition(), 60);
    auto* s = static_cast<QSlider*>(track->NativeWidget());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->value(), 60);
    EXPECT_EQ(s->minimum(), 20);

    track->SetFocus();
    InputKey(track, VK_RIGHT);
    EXPECT_EQ(track->GetPosition(), 61);
    // Page Up raises the position by PageSize: 61 + 10 = 71.
    InputKey(track, VK_PRIOR);
    EXPECT_EQ(track->GetPosition(), 71);
    EXPECT_EQ(f->Log, (V{"Track", "Track"}));

    // Drag the thumb past the left end.
    QRect h = HandleRect(s);
    // The press has to land on the thumb, wherever position 71 puts it, for the moves that follow
    // to be a drag.
    QPoint from = h.center();
    QtMouse(s, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QtMouse(s, QEvent::MouseMove, from - QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
    // The pointer leaves the widget on the left, and the position has to stop at Min, which is 20,
    // not 0.
    QtMouse(s, QEvent::MouseMove, QPoint(-50, from.y()), Qt::NoButton, Qt::LeftButton);
    QtMouse(s, QEvent::MouseButtonRelease, QPoint(-50, from.y()), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(track->GetPosition(), 20);
    // Two entries are left from the keys, so the drag has to add at least one. How many it adds
    // depends on the positions the moves pass through, hence the lower bound.
    EXPECT_GE(f->Log.size(), 3u);

    f->Log.clear();
    track->SetPosition(500);  // code moves it too, held within the range
    EXPECT_EQ(track->GetPosition(), 100);
    EXPECT_EQ(s->value(), 100);
    track->SetMax(50);  // the position follows a shrinking range
    EXPECT_EQ(track->GetPosition(), 50);
    // One entry for going from 20 to 100 and one for going from 100 to 50.
    EXPECT_EQ(f->Log, (V{"Track", "Track"}));
    // Max is 50 at this point, so it rises to 80. The range then holds the single value 80, and
    // the position has to follow.
    track->SetMin(80);  // a minimum above the maximum takes the maximum along
    EXPECT_EQ(track->GetMax(), 80);
    EXPECT_EQ(track->GetPosition(), 80);
}

// ---------------------------------------------------------------- TListView

namespace {
// Each switch here has a visible effect that the first test checks: ColumnClick on the header
// sections, ReadOnly on the edit triggers and HideSelection on the highlight colours. The three
// handlers write the log entries that the tests compare.
const char* kListForm = R"(  object List: TListView
    Left = 10
    Top = 10
    Width = 300
    Height = 150
    Columns = <
      item
        Caption = 'Sub Item'
        Width = 100
      end
      item
        Caption = 'Value'
        Width = 100
      end>
    ColumnClick = False
    HideSelection = False
    ReadOnly = True
    RowSelect = True
    ViewStyle = vsReport
    OnChange = ListChange
    OnMouseDown = ListMouseDown
    OnSelectItem = ListSelect
  end
)";

// A loaded list with three rows and an empty log, built anew for each test.
struct TListFixture {
    // List is initialised from Form, so Form has to stay declared before it.
    TOwned<TStdForm> Form = LoadForm(kListForm);
    TListView* List = Find<TListView>(Form.get(), "List");
    // A borrowed pointer to the native view, good only until the list's handle is destroyed; code
    // that makes the window again has to fetch it anew.
    QTreeWidget* Tree = nullptr;
    TListFixture() {
        for (const char* name : {"alpha", "beta", "gamma"}) {
            TListItem* item = List->GetItems()->Add();
            item->SetCaption(name);
            // The caption fills native column 0, so sub-item 0 appears in column 1.
            item->GetSubItems()->Add(std::string(name) + "-value");
        }
        Tree = static_cast<QTreeWidget*>(List->NativeWidget());
        // Has to come after the rows are filled, so that tests see only the events they cause
        // themselves.
        Form->Log.clear();
    }
    // The middle of a row's second column, in viewport coordinates.
    QPoint RowPoint(int Index) {
        QRect r = Tree->visualItemRect(Tree->topLevelItem(Index));
        // The point lies beside the caption, so the click tests also check that a press on a
        // sub-item counts for its whole row.
        return QPoint(Tree->columnViewportPosition(1) + 20, r.center().y());
    }
};
}  // namespace

TEST(ListView, ReportColumnsAndRowsReachTheNativeView) {
    TListFixture t;
    ASSERT_NE(t.Tree, nullptr);
    EXPECT_EQ(t.Tree->columnCount(), 2);
    EXPECT_EQ(t.Tree->headerItem()->text(1), "Value");
    EXPECT_EQ(t.Tree->columnWidth(0), 100);
    EXPECT_FALSE(t.Tree->isHeaderHidden());
    EXPECT_FALSE(t.Tree->header()->sectionsClickable());
    EXPECT_EQ(t.Tree->topLevelItem(1)->text(1), "beta-value");
    EXPECT_EQ(t.Tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The selection stays as visible without the focus as with it.
    QPalette pal = t.Tree->palette();
    EXPECT_EQ(pal.color(QPalette::Inactive, QPalette::Highlight), pal.color(QPalette::Active, QPalette::Highlight));

    // Texts changed later show at once and count as text changes.
    TListItem* beta = t.List->GetItems()->GetItem(1);
    // This entry still names the row beta, while the next one already says BETA: the caption is
    // stored before OnChange runs. The dash stands for no selected row.
    beta->GetSubItems()->Put(0, "changed");
    beta->SetCaption("BETA");
    EXPECT_EQ(t.Tree->topLevelItem(1)->text(1), "changed");
    EXPECT_EQ(t.Tree->topLevelItem(1)->text(0), "BETA");
    EXPECT_EQ(t.Form->Log, (V{"change beta text selected=-", "change BETA text selected=-"}));

    // A column dragged wider keeps its width when the window is made again.
    t.Tree->header()->resizeSection(1, 140);
    // Resizing a section of the native header has to be written back to the column item, otherwise
    // the next window would start again at 100.
    EXPECT_EQ(t.List->GetColumns()->GetItem(1)->GetWidth(), 140);
    t.List->DestroyHandle();
    t.List->HandleNeeded();
    // Fetched again, because the view in t.Tree went away with the old handle.
    auto* tree = static_cast<QTreeWidget*>(t.List->NativeWidget());
    EXPECT_EQ(tree->columnWidth(1), 140);
    EXPECT_EQ(tree->topLevelItemCount(), 3);
}

TEST(ListView, ClickingRowsReportsThePressThenWhatEachRowLostAndGained) {
    TListFixture t;
    // Item views receive their mouse events on the viewport, and RowPoint gives its coordinates.
    QWidget* vp = t.Tree->viewport();
    QtClick(vp, t.RowPoint(0));
    EXPECT_EQ(t.List->GetSelected(), t.List->GetItems()->GetItem(0));
    EXPECT_EQ(t.List->GetItemFocused(), t.List->GetItems()->GetItem(0));
    ASSERT_FALSE(t.Form->Log.empty());
    EXPECT_EQ(t.Form->Log.front(), "down alpha");  // the press comes before the selection
    // One click may report its press only once, even though the press also changes selection and
    // focus.
    EXPECT_EQ(std::count(t.Form->Log.begin(), t.Form->Log.end(), "down alpha"), 1);
    EXPECT_NE(std::find(t.Form->Log.begin(), t.Form->Log.end(), "select alpha on"), t.Form->Log.end());

    t.Form->Log.clear();
    QtClick(vp, t.RowPoint(2));
    EXPECT_EQ(t.List->GetSelected(), t.List->GetItems()->GetItem(2));
    EXPECT_EQ(t.List->GetSelCount(), 1);
    V selects;
    // Keeps only the entries that start with "select" or "change", which leaves the press out of
    // the order check.
    for (const std::string& s : t.Form->Log)
        if (s.rfind("select", 0) == 0 || s.rfind("change", 0) == 0) selects.push_back(s);
    // alpha loses its selection before gamma gains it: nobody sees two rows.
    auto off = std::find(selects.begin(), selects.end(), "change alpha state selected=-");
    auto on = std::find(selects.begin(), selects.end(), "select gamma on");
    // Both entries have to exist before their places are compared; a missing "select gamma on"
    // would be the end iterator and would pass as coming later.
    ASSERT_NE(off, selects.end());
    ASSERT_NE(on, selects.end());
    EXPECT_LT(off - selects.begin(), on - selects.begin());
    EXPECT_NE(std::find(selects.begin(), selects.end(), "select alpha off"), selects.end());

    // A press below the rows finds no row there.
    t.Form->Log.clear();
    // Thirty pixels under the last row, which is still inside the list but on no item.
    QPoint below(20, t.Tree->visualItemRect(t.Tree->topLevelItem(2)).bottom() + 30);
    QtClick(vp, below);
    ASSERT_FALSE(t.Form->Log.empty());
    EXPECT_EQ(t.Form->Log.front(), "down nothing");
}

TEST(ListView, CodeChangesStateWithTheSameEventsAndDeletingKeepsOtherRowsUnselected) {
    TListFixture t;
    TListItems* items = t.List->GetItems();
    t.List->SetSelected(items->GetItem(1));
    // The handler already sees beta as selected in the change event, so the selection is stored
    // before either event is fired.
    EXPECT_EQ(t.Form->Log, (V{"change beta state selected=beta", "select beta on"}));
    EXPECT_TRUE(t.Tree->topLevelItem(1)->isSelected());
    t.Form->Log.clear();
    // Focus and selection are separate states. Moving the focus reports a state change but no
    // select event, as the selection stays the same.
    t.List->SetItemFocused(items->GetItem(1));
    EXPECT_EQ(t.Form->Log, (V{"change beta state selected=beta"}));
    EXPECT_EQ(t.Tree->currentItem(), t.Tree->topLevelItem(1));

    t.Form->Log.clear();
    // The deleted row was both selected and focused. Qt tends to move the current item to a
    // neighbour when a row is removed, so the checks below make sure that no other row takes over
    // and no event is fired.
    items->GetItem(1)->Delete();
    EXPECT_EQ(items->Count(), 2);
    EXPECT_EQ(t.List->GetSelected(), nullptr);
    EXPECT_EQ(t.List->GetItemFocused(), nullptr);
    EXPECT_TRUE(t.Tree->selectedItems().isEmpty());
    EXPECT_TRUE(t.Form->Log.empty());

    // Only alpha and gamma are left, so index 1 puts the new row between them. That makes three
    // rows, and index 3 is the first one out of range.
    TListItem* inserted = items->Insert(1);
    inserted->SetCaption("middle");
    EXPECT_EQ(t.Tree->topLevelItem(1)->text(0), "middle");
    EXPECT_EQ(inserted->GetIndex(), 1);
    EXPECT_THROW(items->Insert(5), EListError);
    EXPECT_THROW(items->GetItem(3), EListError);
    items->Clear();
    EXPECT_EQ(t.Tree->topLevelItemCount(), 0);
}

// ---------------------------------------------------------------- TRichEdit

TEST(RichEdit, ReadOnlyTextWithAVerticalScrollBar) {
    auto f = LoadForm(R"(  object RichEdit1: TRichEdit
    Left = 0
    Top = 200
    Width = 300
    Height = 93
    Align = alBottom
    Lines.Strings = (
      'This demo shows the control.'
      'Try the buttons.')
    PlainText = True
    ReadOnly = True
    ScrollBars = ssVertical
  end
)");
    auto* rich = Find<TRichEdit>(f.get(), "RichEdit1");
    EXPECT_EQ(rich->GetLines()->Count(), 2);
    EXPECT_EQ(rich->GetLines()->Get(1), "Try the buttons.");
    EXPECT_TRUE(rich->GetPlainText());
    // With alBottom the alignment decides the place and not the Top of 200 in the text, so the
    // lower edge has to meet the form's client area.
    EXPECT_EQ(rich->GetTop() + rich->GetHeight(), f->GetClientHeight());
    auto* e = static_cast<QTextEdit*>(rich->NativeWidget());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isReadOnly());
    // Two short lines need no scrolling, so the bar is there because of ssVertical and not because
    // of the content.
    EXPECT_EQ(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    rich->SetFocus();
    // The key is sent through the normal input path with the focus set, so it is ReadOnly that has
    // to keep the text as it was.
    InputKey(rich, 'X', {}, "x");
    EXPECT_EQ(rich->GetLines()->Count(), 2);
    EXPECT_EQ(rich->GetLines()->Get(0), "This demo shows the control.");
    std::string text = WriteComponentText(f.get());
    EXPECT_NE(text.find("PlainText = True"), std::string::npos);
    EXPECT_NE(text.find("ScrollBars = ssVertical"), std::string::npos);
}

// ---------------------------------------------------------------- TEdit

TEST(Edit, CharFromPosIsWhereAClickPutsTheCaret) {
    // Three layouts: an edit with the default border, one without a border, and a memo with
    // several lines. The mix of narrow and wide letters in Edit2 would expose a position worked
    // out from an average character width.
    auto f = LoadForm(R"(  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 200
    Text = 'The quick brown fox'
  end
  object Edit2: TEdit
    Left = 8
    Top = 40
    Width = 200
    BorderStyle = bsNone
    Text = 'iiiiWWWW'
  end
  object Memo1: TMemo
    Left = 8
    Top = 80
    Width = 200
    Height = 80
    Lines.Strings = (
      'first line'
      'second line')
  end
)");
    for (const char* name : {"Edit1", "Edit2", "Memo1"}) {
        SCOPED_TRACE(name);
        auto* edit = Find<TCustomEdit>(f.get(), name);
        auto* w = static_cast<QWidget*>(edit->NativeWidget());
        int length = int(edit->GetText().size());
        int last = -1, y = name[0] == 'M' ? 20 : edit->GetClientHeight() / 2;  // the memo's second line
        for (int x = 0; x < edit->GetClientWidth(); x += 3) {
            // Asked before the click at the same point, so the answer cannot simply be the caret
            // that this click sets.
            int at = edit->CharFromPos(TPoint(x, y));
            EXPECT_GE(at, last);  // boundaries follow the pointer
            last = at;
            // A memo's text takes the clicks on its viewport.
            auto* memo = qobject_cast<QTextEdit*>(w);
            QWidget* target = memo ? memo->viewport() : w;
            // CharFromPos takes coordinates of the control, while the memo's viewport has its own
            // origin inside the frame, so the point is converted before the click.
            QtClick(target, target->mapFrom(w, QPoint(x, y)));
            EXPECT_EQ(edit->GetSelStart(), at) << "x " << x;
        }
        // In the memo, 'first line' has 10 characters and the line break counts as one, so the
        // second line starts at 11.
        EXPECT_EQ(edit->CharFromPos(TPoint(0, y)), name[0] == 'M' ? 11 : 0);  // the start of its line
        EXPECT_LE(last, length);
        // A result stuck at 0 would satisfy the bounds above, so the scan also has to get some way
        // into the text.
        EXPECT_GT(last, 2);
    }
    // An edit without a parent still has to answer, and it answers 0.
    TEdit lone(nullptr);
    EXPECT_EQ(lone.CharFromPos(TPoint(5, 5)), 0);
}
