// Full repaints of the month calendar against Qt's own calendar widget
// repainting one month at the same size.
#include "qxcalendar.h"
#include "windows/forms.h"

#include <QCalendarWidget>
#include <QDate>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A calendar of Across x Down pages on a form of its own, window created.
struct CalendarOnForm {
    TForm* Form;
    TQXCalendar* Cal;
    CalendarOnForm(int Across, int Down) {
        Form = CreateForm<TForm>(nullptr);
        Form->SetBounds(0, 0, 1400, 1400);
        Cal = new TQXCalendar(Form);
        Cal->SetParent(Form);
        Cal->SetYear(1998);
        Cal->SetMonth(9);
        Cal->SetMonthsInWidth(Across);
        Cal->SetMonthsInHeight(Down);
        Cal->SetShowWeekNumbers(true);
        Cal->SetShowPrevMonth(true);
        Cal->SetShowNextMonth(true);
        Cal->SelectDates(EncodeDate(1998, 9, 8), EncodeDate(1998, 9, 12));
    }
    ~CalendarOnForm() { FreeObject(Form); }
};

void RepaintCalendar(benchmark::State& state, int Across, int Down) {
    CalendarOnForm c(Across, Down);
    for (auto _ : state) {
        c.Cal->Invalidate();
        c.Cal->Update();
    }
    state.counters["width"] = c.Cal->GetClientWidth();
    state.counters["height"] = c.Cal->GetClientHeight();
    state.counters["pages"] = Across * Down;
}

void BM_CalendarRepaintOnePage(benchmark::State& state) { RepaintCalendar(state, 1, 1); }
void BM_CalendarRepaint10x10(benchmark::State& state) { RepaintCalendar(state, 10, 10); }

// Qt's calendar widget rendering one month at the size of one of our pages.
void BM_QCalendarWidgetRepaintOneMonth(benchmark::State& state) {
    CalendarOnForm size(1, 1);
    const int w = size.Cal->GetClientWidth(), h = size.Cal->GetClientHeight();
    QCalendarWidget widget;
    widget.setSelectedDate(QDate(1998, 9, 8));
    widget.setCurrentPage(1998, 9);
    widget.resize(w, h);
    widget.ensurePolished();
    QImage image(w, h, QImage::Format_RGB32);
    widget.render(&image);  // lays the children out once
    for (auto _ : state) {
        widget.update();
        widget.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = w;
    state.counters["height"] = h;
}

}  // namespace

BENCHMARK(BM_CalendarRepaintOnePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QCalendarWidgetRepaintOneMonth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalendarRepaint10x10)->Unit(benchmark::kMicrosecond);
