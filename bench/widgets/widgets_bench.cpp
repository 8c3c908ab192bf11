// What the Qt widgets add over their controls: a property set through the
// widget (its typed setter, and QObject::setProperty by name) against the
// control's own setter, and an event whose signal nothing is connected to
// against the same event with an empty handler.
#include "qxcomponents/widgets/qxbarwidget.h"
#include "qxcomponents/widgets/qxcalendarwidget.h"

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

}  // namespace
