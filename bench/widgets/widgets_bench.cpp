// What the Qt widgets add over their controls: a property set through the
// widget (its typed setter, and QObject::setProperty by name) against the
// control's own setter, and an event whose signal nothing is connected to
// against the same event with an empty handler. Events whose handler
// changes behaviour (custom drawing, hints) cost nothing unconnected: the
// control then has no handler at all.
#include "qxcomponents/widgets/qxbarwidget.h"
#include "qxcomponents/widgets/qxcalendarwidget.h"
#include "qxcomponents/widgets/qxtimeviewwidget.h"

#include <QMetaProperty>

#include <benchmark/benchmark.h>

namespace {

// A setter that compares, stores and repaints, alternating two values.
void ControlSetter(benchmark::State& state) {
    QXCalendarWidget w;
    TQXCalendar* c = w.control();
    int i = 0;
    for (auto _ : state) c->SetShowLines((++i & 1) != 0);
}
BENCHMARK(ControlSetter);

void WidgetSetter(benchmark::State& state) {
    QXCalendarWidget w;
    int i = 0;
    for (auto _ : state) w.setShowLines((++i & 1) != 0);
}
BENCHMARK(WidgetSetter);

void WidgetSetProperty(benchmark::State& state) {
    QXCalendarWidget w;
    int i = 0;
    const QVariant values[] = {QVariant(false), QVariant(true)};
    for (auto _ : state) w.setProperty("showLines", values[++i & 1]);
}
BENCHMARK(WidgetSetProperty);

// The same write through a QMetaProperty found once: what is left of
// setProperty once Qt's search of the property by name is taken away.
void WidgetMetaPropertyWrite(benchmark::State& state) {
    QXCalendarWidget w;
    const QMetaObject* meta = w.metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty("showLines"));
    int i = 0;
    const QVariant values[] = {QVariant(false), QVariant(true)};
    for (auto _ : state) property.write(&w, values[++i & 1]);
}
BENCHMARK(WidgetMetaPropertyWrite);

// The bar's item click, as the control fires it.
void EventWithEmptyHandler(benchmark::State& state) {
    TQXBar bar(nullptr);
    TQXBarItem* item = bar.GetGroups()->Add("Mail")->GetItems()->Add("Inbox", -1);
    bar.SetOnItemClick([](TObject*, TQXBarItem* Item) { benchmark::DoNotOptimize(Item); });
    TQXBItemEvent handler = bar.GetOnItemClick();
    for (auto _ : state) handler(&bar, item);
}
BENCHMARK(EventWithEmptyHandler);

void EventWithUnconnectedSignal(benchmark::State& state) {
    QXBarWidget w;
    TQXBarItem* item = w.control()->GetGroups()->Add("Mail")->GetItems()->Add("Inbox", -1);
    TQXBItemEvent handler = w.control()->GetOnItemClick();
    for (auto _ : state) handler(w.control(), item);
}
BENCHMARK(EventWithUnconnectedSignal);

// A colour, converted from QColor and compared with the resolved current one.
void ControlColorSetter(benchmark::State& state) {
    QXCalendarWidget w;
    TQXCalendar* c = w.control();
    int i = 0;
    for (auto _ : state) c->SetLinesColor((++i & 1) ? clRed : clBlue);
}
BENCHMARK(ControlColorSetter);

void WidgetColorSetter(benchmark::State& state) {
    QXCalendarWidget w;
    int i = 0;
    const QColor red(Qt::red), blue(Qt::blue);
    for (auto _ : state) w.setLinesColor((++i & 1) ? red : blue);
}
BENCHMARK(WidgetColorSetter);

// A query event with a `var` argument, as the planner asks it while an item
// is dragged into the all-day area.
void QueryWithEmptyHandler(benchmark::State& state) {
    TQXTimeView view(nullptr);
    TQXTimeViewItem* item = view.GetItems()->Add("Lunch", 45000.5, 45000.55, false);
    view.SetOnDragItemToAllDay([](TObject*, TQXTimeViewItem* Item, bool& CanDrag) {
        benchmark::DoNotOptimize(Item);
        benchmark::DoNotOptimize(CanDrag);
    });
    TQXTVItemToAllDayEvent handler = view.GetOnDragItemToAllDay();
    for (auto _ : state) {
        bool allow = true;
        handler(&view, item, allow);
        benchmark::DoNotOptimize(allow);
    }
}
BENCHMARK(QueryWithEmptyHandler);

void QueryWithUnconnectedSignal(benchmark::State& state) {
    QXTimeViewWidget w;
    TQXTimeViewItem* item = w.control()->GetItems()->Add("Lunch", 45000.5, 45000.55, false);
    TQXTVItemToAllDayEvent handler = w.control()->GetOnDragItemToAllDay();
    for (auto _ : state) {
        bool allow = true;
        handler(w.control(), item, allow);
        benchmark::DoNotOptimize(allow);
    }
}
BENCHMARK(QueryWithUnconnectedSignal);

}  // namespace
