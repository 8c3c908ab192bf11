// The calendar demonstration program's main form, created headless.
#include "MainFormUnit.h"
#include "controltest.h"
#include "headless.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {
// Members are destroyed in reverse order, so the form goes first, while the headless dialogs are
// still in place.
struct Demo {
    THeadlessDialogs Headless;
    TOwned<TMainForm> Form;
    Demo() {
        Form.reset(CreateForm<TMainForm>(nullptr));
        Form->Show();
    }
    TQXCalendar* Cal() const { return Form->Calendar; }
};

void Click(TButton* b) { static_cast<QPushButton*>(b->NativeWidget())->click(); }
void Toggle(TCheckBox* c) { static_cast<QCheckBox*>(c->NativeWidget())->click(); }
// A QSpinBox signals a change only when the value differs, and it clamps to its range. A test must
// therefore pass a new value within the range for the form to react.
void SetSpin(TSpinEdit* s, int v) { static_cast<QSpinBox*>(s->NativeWidget())->setValue(v); }

// Whether the day is drawn bold: shown on some page and marked.
bool Marked(TQXCalendar* c, TDate day) {
    int y, m, d;
    DecodeDate(day, y, m, d);
    int col, row;
    // This call takes the month before the year, the reverse of the order DecodeDate fills in.
    c->IndexesFromDate(m, y, col, row);
    // A day on no visible page counts as unmarked, and the page data is not read for it. A false
    // result alone therefore does not tell whether the day was shown, so tests must bring the day
    // into view first.
    if (col < 0 || col >= c->GetMonthsInWidth() || row >= c->GetMonthsInHeight()) return false;
    // The point is a cell in the page's day grid, not a pixel; X and Y index Days directly.
    TPoint p = c->GetPointFromDate(d, col, row);
    return (c->MonthData(col, row).Days[p.X][p.Y].Flags & dcMarked) != 0;
}
}  // namespace

TEST(CalendarDemo, StartsAtNovember1999WithOneFlatProgressivePage) {
    Demo d;
    TQXCalendar* c = d.Cal();
    // The form starts on a fixed month, so these checks do not depend on the day the test runs.
    EXPECT_EQ(c->GetYear(), 1999);
    EXPECT_EQ(c->GetMonth(), 11);
    EXPECT_EQ(c->GetMonthsInWidth(), 1);
    EXPECT_EQ(c->GetMonthsInHeight(), 1);
    EXPECT_EQ(c->GetDayWidth(), 16);
    EXPECT_EQ(c->GetDayHeight(), 16);
    EXPECT_EQ(c->GetSelectionKind(), skProgressive);
    EXPECT_TRUE(c->GetFlatLook());
    EXPECT_FALSE(c->GetMultiSelect());
    EXPECT_EQ(d.Form->GetCaption(), "QXCalendar Demo - calendar version 1.60");
    EXPECT_EQ(d.Form->SelectionKindRadioGroup->GetItemIndex(), 3);
    EXPECT_EQ(d.Form->DayAlignmentRadioGroup->GetItemIndex(), 2);
    EXPECT_EQ(d.Form->CommandsPanel->GetHeight(), 276);
    EXPECT_EQ(d.Form->Panel1->GetWidth(), 342);
    EXPECT_EQ(d.Form->RichEdit1->GetHeight(), 156);
}

TEST(CalendarDemo, EachControlSetsItsProperty) {
    Demo d;
    TMainForm* f = d.Form.get();
    TQXCalendar* c = d.Cal();
    // The cases share one form and run in order, each starting from what the earlier ones left.
    // "next" goes from November to December, so "previous" needs two clicks to reach October;
    // reordering them would break both checks. A toggle's check expects the opposite of the
    // starting state, as with flat, which begins true.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> check;
    } cases[] = {
        {"next", [&] { Click(f->GotoNextButton); }, [&] { return c->GetMonth() == 12; }},
        {"previous", [&] { Click(f->GotoPrevButton); Click(f->GotoPrevButton); }, [&] { return c->GetMonth() == 10; }},
        {"nav buttons", [&] { Toggle(f->ShowNavButtonsCheckBox); },
         [&] { return !c->GetPrevMonthButton() && !c->GetNextMonthButton(); }},
        {"month list", [&] { Toggle(f->AllowNavListCheckBox); }, [&] { return !c->GetEnableCaptionPopup(); }},
        {"kind", [&] { f->SelectionKindRadioGroup->SetItemIndex(2); }, [&] { return c->GetSelectionKind() == skWeek; }},
        {"side week", [&] { Toggle(f->SideWeekSelectCheckBox); }, [&] { return !c->GetSideWeekSelect(); }},
        {"multi", [&] { Toggle(f->MultiSelectCheckBox); }, [&] { return c->GetMultiSelect(); }},
        {"day width", [&] { SetSpin(f->DayWidthSpinEdit, 20); }, [&] { return c->GetDayWidth() == 20; }},
        {"day height", [&] { SetSpin(f->DayHeightSpinEdit, 12); }, [&] { return c->GetDayHeight() == 12; }},
        {"caption height", [&] { SetSpin(f->CaptionHeightSpinEdit, 18); }, [&] { return c->GetCaptionHeight() == 18; }},
        {"height", [&] { SetSpin(f->HeightSpinEdit, 2); }, [&] { return c->GetMonthsInHeight() == 2; }},
        {"today", [&] { Toggle(f->ShowTodayCheckBox); }, [&] { return !c->GetShowToday(); }},
        {"lines", [&] { Toggle(f->ShowLinesCheckBox); }, [&] { return !c->GetShowLines(); }},
        {"dividers", [&] { Toggle(f->ShowDividersCheckBox); }, [&] { return c->GetShowDividers(); }},
        {"prev days", [&] { Toggle(f->ShowPrevMonthCheckBox); }, [&] { return c->GetShowPrevMonth(); }},
        {"next days", [&] { Toggle(f->ShowNextMonthCheckBox); }, [&] { return c->GetShowNextMonth(); }},
        {"flat", [&] { Toggle(f->FlatLookCheckBox); }, [&] { return !c->GetFlatLook(); }},
        {"alignment", [&] { f->DayAlignmentRadioGroup->SetItemIndex(0); },
         [&] { return c->GetDayAlignment() == taLeftJustify; }},
        {"goto today", [&] { Click(f->GotoTodayButton); },
         [&] { return c->GetSelectionFromDate() == Date() && c->GetSelectionToDate() == Date(); }},
    };
    for (auto& cs : cases) {
        cs.act();
        // A failed check does not stop the loop, so the remaining cases still run and the name
        // tells which one failed.
        EXPECT_TRUE(cs.check()) << cs.name;
    }
}

TEST(CalendarDemo, MarkDaysMakesTomorrowTheDayAfterAndTheFifthDayBold) {
    Demo d;
    TMainForm* f = d.Form.get();
    TQXCalendar* c = d.Cal();
    SetSpin(f->WidthSpinEdit, 2);  // so the days ahead are visible across a month's end too
    // The form opens in November 1999, where Marked would be false for all the days asked about.
    // From the 30th of a month, today + 5 falls in the next one, on the second page.
    Click(f->GotoTodayButton);
    TDate today = Date();
    EXPECT_FALSE(Marked(c, today + 1));
    Toggle(f->MarkDaysCheckBox);  // marks at once
    for (int ahead : {1, 2, 5}) EXPECT_TRUE(Marked(c, today + ahead)) << ahead;
    // Today and the days between the marked ones are tested too, so marking a whole run of days
    // would fail.
    for (int ahead : {0, 3, 4, 6}) EXPECT_FALSE(Marked(c, today + ahead)) << ahead;
    Toggle(f->MarkDaysCheckBox);
    EXPECT_FALSE(Marked(c, today + 1));
}

TEST(CalendarDemo, ThreeMonthsInWidthWidenTheCalendarNotTheWindow) {
    Demo d;
    TMainForm* f = d.Form.get();
    int formWidth = f->GetWidth(), formHeight = f->GetHeight();
    int oneWide = d.Cal()->GetWidth();
    SetSpin(f->WidthSpinEdit, 3);
    EXPECT_EQ(d.Cal()->GetMonthsInWidth(), 3);
    // Inside its edges the calendar is exactly three months wide. The outer width is only held to
    // more than twice the old one, since anything around the client area need not grow with the
    // months.
    EXPECT_EQ(d.Cal()->GetClientWidth(), 3 * d.Cal()->GetMonthWidth());
    EXPECT_GT(d.Cal()->GetWidth(), 2 * oneWide);
    // The window must keep its size, so the wider calendar has to find its room inside the form.
    EXPECT_EQ(f->GetWidth(), formWidth);
    EXPECT_EQ(f->GetHeight(), formHeight);
}

TEST(CalendarDemo, ColourAndFontButtonsGoThroughTheDialogs) {
    Demo d;
    TMainForm* f = d.Form.get();
    TQXCalendar* c = d.Cal();
    // Each answer is queued before its click, because the dialog opens and is answered while Click
    // runs.
    TDialogAnswers::PushColor(clYellow);
    Click(f->ColorButton);
    EXPECT_EQ(c->GetColor(), clYellow);
    TDialogAnswers::PushColor(clMaroon);
    Click(f->CaptionColorButton);
    EXPECT_EQ(c->GetCaptionsColor(), clMaroon);
    TDialogAnswers::PushColor(clNavy);
    Click(f->TitlesColorButton);
    EXPECT_EQ(c->GetTitlesColor(), clNavy);
    // Cancelling must leave the navy chosen just before, not reset the colour.
    TDialogAnswers::PushCancel();
    Click(f->TitlesColorButton);
    EXPECT_EQ(c->GetTitlesColor(), clNavy);
    TFont font;
    font.SetName("Arial");
    // A negative height gives the character height without the internal leading; -13 is about 10
    // points at 96 dots per inch. Name, height and style are each checked, so the whole font has
    // to come through.
    font.SetHeight(-13);
    font.SetStyle({fsItalic});
    TDialogAnswers::PushFont(font);
    Click(f->FontButton);
    EXPECT_EQ(c->GetFont()->GetName(), "Arial");
    EXPECT_EQ(c->GetFont()->GetHeight(), -13);
    EXPECT_TRUE(c->GetFont()->GetStyle().Contains(fsItalic));
}
