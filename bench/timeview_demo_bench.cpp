// Planner demo: a repaint of a 7-day week of 50 items a day drawn by the
// demo's own item drawing (shadowed rounded boxes, caption and times),
// against a raw QPainter drawing the same rounded boxes and texts into an
// image of the planner's client size.
#include "MainFormUnit.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The demo's window enlarged to show the whole day, a week selected in the
// calendar, custom item drawing on.
struct TDemoWeek {
    TMainForm* Form;
    TQXTimeView* View;
    TDemoWeek() {
        Form = CreateForm<TMainForm>(nullptr);
        // The demo's global is set by hand before the form is shown. The destructor clears it only
        // after freeing the form, so it still points to the form while that is being torn down.
        MainForm = Form;
        Form->SetClientSize(1400, 1100);
        View = Form->QXTimeView;
        Form->Show();
        const TDateTime monday = EncodeDate(2024, 3, 4);
        Form->QXCalendar->SelectDates(monday, monday + 6);
        TQXTimeViewItems* items = View->GetItems();
        {
            // The inner block closes the update before custom drawing is switched on and the view
            // repainted.
            TQXTimeViewItems::TUpdateScope update(items);
            // An hour each, starting every half hour: two columns overlapping.
            for (int day = 0; day < 7; ++day)
                for (int i = 0; i < 50; ++i) {
                    // Items 48 and 49 wrap round to 00:00 and 00:30 and share their times with
                    // items 0 and 1. Item 47 starts at 23:30 and ends at 00:30 on the next day.
                    const TDateTime start = monday + day + (i % 48) / 48.0;
                    TQXTimeViewItem* item = items->Add("Meeting " + std::to_string(i), start, start + 1 / 24.0, false);
                    item->SetColor(i % 2 ? TColor(0xC0FFFF) : TColor(0xFFE0C0));
                }
        }
        Form->CustomDrawItemsMIClick(Form);
        View->SetVScrollPosition(0);
        View->Repaint();
    }
    ~TDemoWeek() {
        FreeObject(Form);
        MainForm = nullptr;
    }
};

}  // namespace

static void BM_DemoCustomDrawnWeekPaint(benchmark::State& state) {
    TDemoWeek d;
    for (auto _ : state) d.View->Repaint();
    state.counters["items"] = d.View->GetItems()->GetCount();
}
BENCHMARK(BM_DemoCustomDrawnWeekPaint)->Unit(benchmark::kMillisecond);

static void BM_QPainterDemoItems(benchmark::State& state) {
    TDemoWeek d;
    struct TBox {
        QRect Box;
        QColor Fill;
        QString Caption, Times;
    };
    std::vector<TBox> boxes;
    for (int day = 0; day < d.View->GetDaysCount(); ++day) {
        TQXTimeviewDay* dd = d.View->GetDay(day);
        for (TQXTimeViewItem* item : dd->Items()) {
            const TRect r = dd->GetItemRect(item);
            if (IsRectEmpty(r)) continue;
            const TColor c = ColorToRGB(item->GetColor());
            // The low byte of a TColor is red: 0xFFE0C0 becomes red C0, green E0, blue FF. The
            // texts are built here too, which keeps the conversions out of the timed loop.
            boxes.push_back({QRect(r.Left, r.Top, r.Width(), r.Height()), QColor(c & 0xFF, (c >> 8) & 0xFF, c >> 16),
                             QString::fromStdString(item->GetCaption()),
                             QString::fromStdString(FormatDateTime("tt", item->GetStartTime()) + " - " +
                                                    FormatDateTime("tt", item->GetEndTime()))});
        }
    }
    QImage image(d.View->GetClientWidth(), d.View->GetClientHeight(), QImage::Format_RGB32);
    QFont font("Tahoma");
    font.setPixelSize(11);
    const QFontMetrics fm(font);
    for (auto _ : state) {
        QPainter q(&image);
        q.fillRect(image.rect(), Qt::white);
        q.setFont(font);
        for (const TBox& b : boxes) {
            const QRect& r = b.Box;
            q.setPen(QPen(Qt::gray, 0));
            q.setBrush(Qt::gray);
            // The shadow sits at the item's corner and the box 5 pixels right and down. Both are 6
            // smaller than the item, 5 for that offset and 1 for the outline, so in an item 100
            // wide the box covers columns 5 to 99.
            q.drawRoundedRect(QRect(r.left(), r.top(), r.width() - 6, r.height() - 6), 20, 20);
            const QRect box(r.left() + 5, r.top() + 5, r.width() - 6, r.height() - 6);
            q.setPen(QPen(Qt::black, 0));
            q.setBrush(b.Fill);
            q.drawRoundedRect(box, 20, 20);
            const QRect text = box.adjusted(5, 5, -5, -5);
            q.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                       fm.elidedText(b.Caption, Qt::ElideRight, text.width()));
            // The times start 10 pixels further in than the caption area but share its right and
            // bottom edges, so an item 100 wide leaves 84 for the caption and 74 for the times.
            const QRect times = text.adjusted(10, 10, 0, 0);
            q.drawText(times, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       fm.elidedText(b.Times, Qt::ElideRight, times.width()));
        }
    }
    // Counts boxes, one for each day that lists an item with a visible rectangle, so it can differ
    // from the collection's count reported by BM_DemoCustomDrawnWeekPaint.
    state.counters["items"] = double(boxes.size());
}
BENCHMARK(BM_QPainterDemoItems)->Unit(benchmark::kMillisecond);
