// Planner column layout at a million: one day whose items all run in the
// same hour, attached in time order and out of it, against sorting the same
// spans (the least any sweep over them does). The bytes the layout keeps are
// counted alongside.
#include "core/sysutils.h"
#include "graphics/canvas_clip.h"
#include "qxtimeview.h"
#include "windows/forms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const TDateTime kDay = EncodeDate(2024, 3, 4);

// Item I of a crowded day: one hour from 09:00, or, out of time order, a
// start that walks back a second per item so every later one starts earlier.
std::pair<TDateTime, TDateTime> Span(int I, bool OutOfOrder) {
    TDateTime start = kDay + 9.0 / 24 - (OutOfOrder ? I / 86400.0 : 0);
    return {start, kDay + 10.0 / 24};
}

struct TCrowdedDay {
    TForm* Form;
    TQXTimeView* View;
    TCrowdedDay(int N, bool OutOfOrder) {
        Form = CreateForm<TForm>(nullptr);
        Form->SetClientSize(820, 1100);
        View = new TQXTimeView(Form);
        View->SetParent(Form);
        View->SetClientSize(800, 1080);
        View->SetDateRange(kDay, 1);
        TQXTimeViewItems::TUpdateScope update(View->GetItems());
        for (int i = 0; i < N; ++i) {
            auto [s, e] = Span(i, OutOfOrder);
            View->GetItems()->Add("Item", s, e, false);
        }
        Form->Show();
    }
    ~TCrowdedDay() { FreeObject(Form); }
};

void Layout(benchmark::State& state, bool OutOfOrder) {
    TCrowdedDay day(int(state.range(0)), OutOfOrder);
    for (auto _ : state) day.View->CalcDisplay();
    state.counters["columns"] = double(day.View->GetDay(0)->ColumnsCount);
    state.counters["layout bytes"] = double(day.View->GetLayoutScratchBytes());
    state.SetComplexityN(state.range(0));
}

}  // namespace

static void BM_TimeViewOneSlotLayout(benchmark::State& state) { Layout(state, false); }
BENCHMARK(BM_TimeViewOneSlotLayout)->Arg(2000)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

// Out of time order every earlier item overlaps each one, so this path still
// looks at every pair; only its memory is linear.
static void BM_TimeViewOneSlotLayoutOutOfOrder(benchmark::State& state) { Layout(state, true); }
BENCHMARK(BM_TimeViewOneSlotLayoutOutOfOrder)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// Anchor: sorting the spans by start.
static void BM_SortSpans(benchmark::State& state) {
    std::vector<std::pair<TDateTime, TDateTime>> spans;
    for (int i = 0; i < int(state.range(0)); ++i) spans.push_back(Span(int(state.range(0)) - i, true));
    for (auto _ : state) {
        auto copy = spans;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortSpans)->Arg(2000)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

namespace {

// N one-hour items over a week, as many an hour as the count allows.
void AddWeek(benchmark::State& state, bool Bracketed) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TForm* form = CreateForm<TForm>(nullptr);
        form->SetClientSize(1940, 1100);
        auto* view = new TQXTimeView(form);
        view->SetParent(form);
        view->SetClientSize(1920, 1080);
        view->SetDateRange(kDay, 7);
        form->Show();
        state.ResumeTiming();
        if (Bracketed) view->GetItems()->BeginUpdate();
        for (int i = 0; i < n; ++i) {
            TDateTime start = kDay + i % 7 + double((i / 7) % 23) / 24;
            view->GetItems()->Add("Item", start, start + 1.0 / 24, false);
        }
        if (Bracketed) view->GetItems()->EndUpdate();
        state.PauseTiming();
        FreeObject(form);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

}  // namespace

// Each addition lays out only the newcomer, against the same additions inside
// an update bracket (one layout at the end).
static void BM_TimeViewAddUnbracketed(benchmark::State& state) { AddWeek(state, false); }
BENCHMARK(BM_TimeViewAddUnbracketed)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
static void BM_TimeViewAddInUpdate(benchmark::State& state) { AddWeek(state, true); }
BENCHMARK(BM_TimeViewAddInUpdate)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();

namespace {

// N one-hour items over a week, as AddWeek spreads them, built inside an
// update bracket; then one change to a timed item outside it.
struct TFullWeek {
    TForm* Form;
    TQXTimeView* View;
    explicit TFullWeek(int N) {
        Form = CreateForm<TForm>(nullptr);
        Form->SetClientSize(1940, 1100);
        View = new TQXTimeView(Form);
        View->SetParent(Form);
        View->SetClientSize(1920, 1080);
        View->SetDateRange(kDay, 7);
        Form->Show();
        TQXTimeViewItems::TUpdateScope update(View->GetItems());
        for (int i = 0; i < N; ++i) {
            TDateTime start = kDay + i % 7 + double((i / 7) % 23) / 24;
            View->GetItems()->Add("Item", start, start + 1.0 / 24, false);
        }
    }
    ~TFullWeek() { FreeObject(Form); }
};

enum TChange { chAddDelete, chDeleteAdd, chMove, chFullLayout };

void ChangeOne(benchmark::State& state, TChange Change) {
    TFullWeek week(int(state.range(0)));
    TQXTimeViewItems* items = week.View->GetItems();
    TQXTimeViewItem* mid = items->GetItem(items->GetCount() / 2);
    const TDateTime home = mid->GetStartTime();
    for (auto _ : state) {
        switch (Change) {
        case chAddDelete:
            // The add is laid out alone already; the delete lays out its day.
            items->Add("New", kDay + 2 + 9.5 / 24, kDay + 2 + 10.5 / 24, false)->Delete();
            break;
        case chDeleteAdd: {
            // An item from the middle of the list goes, and one like it comes
            // back at the end: the later items of its slot move up a column.
            TQXTimeViewItem* gone = items->GetItem(items->GetCount() / 2);
            TDateTime s = gone->GetStartTime(), e = gone->GetEndTime();
            gone->Delete();
            items->Add("Item", s, e, false);
            break;
        }
        case chMove:
            // From its day to the next and back: two days each way.
            mid->MoveTo(home + 1);
            mid->MoveTo(home);
            break;
        case chFullLayout:
            // What every such change cost before: a layout of every day, twice.
            items->BeginUpdate();
            items->EndUpdate();
            items->BeginUpdate();
            items->EndUpdate();
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

// One add and one delete, or one move there and back, in a full week against
// the two full layouts that each pair of changes used to take. The million
// cases are apart, so that a run can leave them out (--benchmark_filter=-Million).
static void BM_TimeViewAddDeleteOne(benchmark::State& state) { ChangeOne(state, chAddDelete); }
BENCHMARK(BM_TimeViewAddDeleteOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeViewAddDeleteOne)->Name("BM_TimeViewAddDeleteOneMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);
static void BM_TimeViewDeleteMiddleAddOne(benchmark::State& state) { ChangeOne(state, chDeleteAdd); }
BENCHMARK(BM_TimeViewDeleteMiddleAddOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeViewDeleteMiddleAddOne)->Name("BM_TimeViewDeleteMiddleAddOneMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);
static void BM_TimeViewMoveOne(benchmark::State& state) { ChangeOne(state, chMove); }
BENCHMARK(BM_TimeViewMoveOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeViewMoveOne)->Name("BM_TimeViewMoveOneMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);
static void BM_TimeViewTwoFullLayouts(benchmark::State& state) { ChangeOne(state, chFullLayout); }
BENCHMARK(BM_TimeViewTwoFullLayouts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeViewTwoFullLayouts)->Name("BM_TimeViewTwoFullLayoutsMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);

namespace {

// A full week with an all-day item on each day, painted after one add and
// one delete: whole, or only the item's day, as the window's paint after
// the change is clipped (to that day and the ruler).
void RepaintAfterChange(benchmark::State& state) {
    TFullWeek week(int(state.range(0)));
    const bool clipped = state.range(1) != 0;
    TQXTimeViewItems* items = week.View->GetItems();
    {
        TQXTimeViewItems::TUpdateScope update(items);
        for (int d = 0; d < 7; ++d) items->Add("All day", kDay + d, kDay + d + 1, true);
    }
    week.View->ShowTime(9.0 / 24);
    TBitmap target(week.View->GetClientWidth(), week.View->GetClientHeight());
    TQXTimeviewDay* day = week.View->GetDay(2);
    if (clipped)
        IntersectClipRect(target.GetCanvas(), day->Left, 0, day->Left + day->Width, week.View->GetClientHeight());
    week.View->PaintOn(target.GetCanvas());
    for (auto _ : state) {
        items->Add("New", kDay + 2 + 9.5 / 24, kDay + 2 + 10.5 / 24, false)->Delete();
        week.View->PaintOn(target.GetCanvas());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

// The paint draws the items that reach the painted area, found through each
// day's start index, instead of walking every item of every day.
static void BM_TimeViewRepaintAfterChange(benchmark::State& state) { RepaintAfterChange(state); }
BENCHMARK(BM_TimeViewRepaintAfterChange)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeViewRepaintAfterChange)->Name("BM_TimeViewRepaintAfterChangeMillion")->ArgsProduct({{1000000}, {0, 1}})->Unit(benchmark::kMillisecond);
