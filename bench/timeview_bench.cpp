// Planner time view: loading items into a week against QDataStream reading
// the same records into day vectors.
#include "core/sysutils.h"
#include "peak_memory.h"
#include "qxtimeview.h"
#include "windows/forms.h"

#include <QByteArray>
#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times here count in days, so kWeek + d is midnight of day d and hours are added as fractions of
// 24.
const TDateTime kWeek = EncodeDate(2024, 3, 4);

// Item I of N spread over the week: mostly one-hour items, every tenth one
// crossing midnight into the next day.
void ItemTimes(int I, TDateTime& Start, TDateTime& End) {
    int day = I % 7;
    // I / 7 advances once per round of the week, and the start hour stays between 0 and 21. Item
    // 150 falls on day 3 (150 % 7) at 21:00 (150 / 7 = 21); being a multiple of ten it runs five
    // hours, to 02:00 on day 4. A one-hour item ends by 22:00, so only five-hour items starting at
    // 20:00 or 21:00 pass midnight.
    double hour = (I / 7) % 22;
    Start = kWeek + day + hour / 24;
    End = Start + (I % 10 == 0 ? 5.0 / 24 : 1.0 / 24);
}

void FillView(TQXTimeView* View, int N) {
    // Lives until the function returns, so all N additions share one update bracket instead of
    // being laid out one by one.
    TQXTimeViewItems::TUpdateScope update(View->GetItems());
    for (int i = 0; i < N; ++i) {
        TDateTime s, e;
        ItemTimes(i, s, e);
        View->GetItems()->Add("Item caption " + std::to_string(i), s, e, false);
    }
}

// The same record fields held plainly and read with QDataStream.
struct TPlainItem {
    // PlainBytes writes these starting values unchanged into every record; only the caption and
    // the two times differ between items.
    qint32 Version = 110, Color = 0, UserIndex = -1, AllDayColor = 0, Data = 0, UserValue = 0;
    QByteArray Caption, UserText;
    double Start = 0, End = 0;
    bool AllDay = false, ShowReminder = false, PrivateItem = false, UserFlag = false;
};

// Builds the input of BM_QDataStreamLoadIntoDays: version and count, then N records. A record
// takes 52 bytes plus its caption, so "Item caption 0" makes 66.
QByteArray PlainBytes(int N) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // QDataStream is big-endian unless told otherwise, so the reader must set the same order or
    // the count comes out wrong.
    s.setByteOrder(QDataStream::LittleEndian);
    s << qint32(110) << qint32(N);
    for (int i = 0; i < N; ++i) {
        TPlainItem p;
        ItemTimes(i, p.Start, p.End);
        p.Caption = QByteArray::fromStdString("Item caption " + std::to_string(i));
        // The stream carries no field tags. The reader must extract the same types in this same
        // order, or every later field and record shifts.
        s << p.Version << p.Caption << p.Start << p.End << p.Color << p.UserIndex << p.AllDay << p.AllDayColor
          << p.ShowReminder << p.PrivateItem << p.Data << p.UserFlag << p.UserText << p.UserValue;
    }
    return bytes;
}

}  // namespace

// Reading and attaching to seven days, each load replacing the last.
static void BM_TimeViewLoadStream(benchmark::State& state) {
    int n = int(state.range(0));
    // Taken before the view exists, so that the view, its items and the saved stream all count
    // above the base.
    bench::TPeakMemory peak;
    // The deleter hands the view to FreeObject, where a plain unique_ptr would use delete.
    auto view = std::unique_ptr<TQXTimeView, void (*)(TQXTimeView*)>(new TQXTimeView(nullptr),
                                                                      [](TQXTimeView* v) { FreeObject(v); });
    view->SetDateRange(kWeek, 7);
    FillView(view.get(), n);
    TMemoryStream stream;
    view->SaveToStream(&stream);
    // Catches the first fill together with its saved copy. Report samples again after the loop and
    // keeps the larger figure.
    peak.Sample();
    for (auto _ : state) {
        // Saving and each load leave the position past the data, so every pass has to rewind
        // first.
        stream.SetPosition(0);
        view->LoadFromStream(&stream);
        benchmark::DoNotOptimize(view->GetDay(3)->GetCount());
    }
    peak.Report(state, n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_TimeViewLoadStream)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
// A million apart, so that a run can leave it out (--benchmark_filter=-Million).
BENCHMARK(BM_TimeViewLoadStream)->Name("BM_TimeViewLoadStreamMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);

// Clearing a full week alone, to set beside the load that follows it.
static void BM_TimeViewClear(benchmark::State& state) {
    int n = int(state.range(0));
    auto view = std::unique_ptr<TQXTimeView, void (*)(TQXTimeView*)>(new TQXTimeView(nullptr),
                                                                      [](TQXTimeView* v) { FreeObject(v); });
    view->SetDateRange(kWeek, 7);
    TMemoryStream stream;
    FillView(view.get(), n);
    view->SaveToStream(&stream);
    for (auto _ : state) {
        // Each pass empties the view, so it is filled again with the clock stopped and only Clear
        // is timed.
        state.PauseTiming();
        stream.SetPosition(0);
        view->LoadFromStream(&stream);
        state.ResumeTiming();
        view->GetItems()->Clear();
    }
}
BENCHMARK(BM_TimeViewClear)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeViewClear)->Name("BM_TimeViewClearMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_QDataStreamLoadIntoDays(benchmark::State& state) {
    int n = int(state.range(0));
    bench::TPeakMemory peak;
    QByteArray bytes = PlainBytes(n);
    peak.Sample();
    // Both containers outlive the loop, so passes after the first reuse their capacity, and their
    // contents are still held when the peak is reported.
    std::vector<TPlainItem> items;
    std::array<std::vector<const TPlainItem*>, 7> days;
    for (auto _ : state) {
        QDataStream s(bytes);
        s.setByteOrder(QDataStream::LittleEndian);
        qint32 version, count;
        s >> version >> count;
        // Clearing before the resize gives every record its default values again; resizing alone
        // would keep the previous pass's strings when the count is unchanged.
        items.clear();
        items.resize(size_t(count));
        for (TPlainItem& p : items)
            s >> p.Version >> p.Caption >> p.Start >> p.End >> p.Color >> p.UserIndex >> p.AllDay >> p.AllDayColor >>
                p.ShowReminder >> p.PrivateItem >> p.Data >> p.UserFlag >> p.UserText >> p.UserValue;
        // The days hold pointers into items, so they are refilled only after the resize, which may
        // move the records. An item joins each day it overlaps: item 150, from 21:00 on day 3 to
        // 02:00 on day 4, joins both. The comparisons are strict, so one ending exactly at
        // midnight stays out of the next day.
        for (auto& d : days) d.clear();
        for (const TPlainItem& p : items)
            for (int d = 0; d < 7; ++d)
                if (kWeek + d + 1 > p.Start && kWeek + d < p.End) days[size_t(d)].push_back(&p);
        benchmark::DoNotOptimize(days[3].size());
    }
    peak.Report(state, n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_QDataStreamLoadIntoDays)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_QDataStreamLoadIntoDays)->Name("BM_QDataStreamLoadIntoDaysMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- painting and layout

namespace {

// A week at 1920 x 1080 with N items a day: overlapping hours spread over
// the whole day, a few all-day items.
struct TPaintedWeek {
    TForm* Form;
    TQXTimeView* View;
    explicit TPaintedWeek(int PerDay) {
        Form = CreateForm<TForm>(nullptr);
        // Twenty pixels more than the view each way, so the whole view fits inside the form.
        Form->SetClientSize(1940, 1100);
        View = new TQXTimeView(Form);
        View->SetParent(Form);
        View->SetClientSize(1920, 1080);
        View->SetDateRange(kWeek, 7);
        // The bracket closes when the constructor returns, which is after Form->Show() below.
        TQXTimeViewItems::TUpdateScope update(View->GetItems());
        for (int d = 0; d < 7; ++d) {
            for (int i = 0; i < PerDay; ++i) {
                // Starts are whole minutes below 23:00. As 37 and 1380 share no factor, the first
                // 1380 items of a day all start at different minutes; beyond that starts repeat.
                // Lengths cycle through 30, 45, 60 and 75 minutes, so item 1 runs from 00:37 to
                // 01:22. Item 671 starts at 22:47 and ends at 00:02 the next day.
                TDateTime start = kWeek + d + double((i * 37) % 1380) / 1440;
                View->GetItems()->Add("Item " + std::to_string(i) + " with a caption to wrap", start,
                                      start + double(30 + (i % 4) * 15) / 1440, false);
            }
            View->GetItems()->Add("All day " + std::to_string(d), kWeek + d, kWeek + d + 1, true);
        }
        Form->Show();
    }
    // Frees only the form; the view was constructed with the form as its argument and is not freed
    // separately.
    ~TPaintedWeek() { FreeObject(Form); }
};

}  // namespace

static void BM_TimeViewFullRepaint(benchmark::State& state) {
    TPaintedWeek week(200);
    TBitmap target;
    // The week and the bitmap are made before the loop, so only the painting is timed.
    for (auto _ : state) week.View->PaintTo(&target);
}
BENCHMARK(BM_TimeViewFullRepaint)->Unit(benchmark::kMillisecond);

namespace {

// The same rectangles, wrapped texts, captions, ruler labels and lines as the
// view's frame, drawn with QPainter straight into an image of the same size.
class TPlainWeekFrame {
public:
    // Copies rectangles and texts out of the view's finished layout once, so Draw does no layout
    // or date formatting. Later changes to the view are not followed.
    explicit TPlainWeekFrame(TQXTimeView* v)
        : G(v->GetGridTop()), W(v->GetClientWidth()), H(v->GetClientHeight()), Image(W, H, QImage::Format_RGB32),
          Font("MS Sans Serif"), Ruler("Arial"), Hours("Arial") {
        for (int d = 0; d < 7; ++d) {
            TQXTimeviewDay* day = v->GetDay(d);
            Days.emplace_back(day->Left, 0, day->Width, H);
            Captions.push_back(QString::fromStdString(FormatDateTime("dddd d mmmm yyyy", day->GetDate())));
            for (TQXTimeViewItem* item : day->Items()) {
                TRect r = day->GetItemRect(item);
                Items.push_back({QRect(r.Left, r.Top, r.Width(), r.Height()),
                                 QString::fromStdString(item->GetCaption())});
            }
        }
        Font.setPixelSize(11);
        Ruler.setPixelSize(11);
        Hours.setPixelSize(22);
    }
    void Draw() {
        QPainter p(&Image);
        p.fillRect(0, 0, W, H, Qt::white);
        p.fillRect(0, G, 50, H - G, QColor(192, 192, 192));
        // An hour is 40 pixels high, so 24 of them make the 960 used below; hour 9 begins at G +
        // 360.
        for (int i = 0; i < 24; ++i) {
            int y = G + i * 40;
            p.setPen(QColor(128, 128, 128));
            p.drawLine(4, y - 1, 46, y - 1);
            p.setFont(Hours);
            p.setPen(Qt::black);
            p.drawText(QRect(2, y + 1, 20, 37), Qt::AlignRight | Qt::AlignVCenter, QString::number(i));
            p.setFont(Ruler);
            p.drawText(QRect(26, y + 1, 20, 19), Qt::AlignCenter, "00");
        }
        for (size_t d = 0; d < Days.size(); ++d) {
            const QRect& day = Days[d];
            p.fillRect(day.left(), G, 6, 960, Qt::white);
            p.setPen(Qt::black);
            p.drawLine(day.left(), G, day.left(), G + 960);
            p.drawLine(day.left() + 5, G, day.left() + 5, G + 960);
            p.setPen(QColor(128, 128, 128));
            // Two rows an hour, 48 lines in all, each on the last pixel row of its half hour: the
            // first at G + 19, the last at G + 959.
            for (int k = 0; k < 960; k += 20) p.drawLine(day.left() + 6, G + k + 19, day.right(), G + k + 19);
            p.fillRect(day.left(), 22, day.width(), G - 22, QColor(128, 128, 128));
            p.fillRect(day.left(), 0, day.width(), 21, QColor(192, 192, 192));
            p.setPen(Qt::black);
            p.setFont(Font);
            p.drawText(QRect(day.left() + 2, 1, day.width() - 4, 19), Qt::AlignCenter, Captions[d]);
        }
        p.setFont(Font);
        for (const TPlainItem& item : Items) {
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            // A one-pixel pen draws the right and bottom edges just outside the rectangle given,
            // so it is shrunk by one to keep the outline within the item.
            p.drawRect(item.R.adjusted(0, 0, -1, -1));
            p.setBrush(Qt::blue);
            // Not shrunk, so its right edge falls on the item's own left border: for an item at
            // 100 the bar covers 95 to 100.
            p.drawRect(QRect(item.R.left() - 5, item.R.top(), 5, item.R.height()));
            p.drawText(item.R.adjusted(8, 2, -3, -2), Qt::TextWordWrap, item.Caption);
        }
    }
private:
    // Hides the record type of the same name above; inside this class the name means a rectangle
    // with its caption.
    struct TPlainItem {
        QRect R;
        QString Caption;
    };
    // Members are initialised in declaration order, and Image is built from W and H, so these must
    // stay ahead of it.
    int G, W, H;
    QImage Image;
    QFont Font, Ruler, Hours;
    std::vector<TPlainItem> Items;
    std::vector<QRect> Days;
    std::vector<QString> Captions;
};

}  // namespace

static void BM_QPainterWeekFrame(benchmark::State& state) {
    TPaintedWeek week(200);
    TPlainWeekFrame frame(week.View);
    for (auto _ : state) frame.Draw();
}
BENCHMARK(BM_QPainterWeekFrame)->Unit(benchmark::kMillisecond);

// One step of a drag selection: a move message and the repaint it asks for.
static void BM_TimeViewSelectionStep(benchmark::State& state) {
    TPaintedWeek week(200);
    TQXTimeView* v = week.View;
    TQXTimeviewDay* day = v->GetDay(3);
    const int g = v->GetGridTop();
    // A column of the day between item columns, free for selecting.
    int x = day->Left + day->Width - 2;
    // Probes every fourth pixel down the stretch the drag will cover and takes the first column
    // that meets no item. A press on an item would lead to dragging it instead, as in
    // BM_TimeViewItemDragStep. If no column is free, the one near the right edge remains.
    for (int cx = day->Left + 8; cx < day->Left + day->Width; ++cx) {
        bool free = true;
        for (int y = g + 100; y < g + 700 && free; y += 4) free = !day->GetItemAt(cx, y);
        if (free) {
            x = cx;
            break;
        }
    }
    InputMouseMove(v, x, g + 100);
    InputMouseDown(v, x, g + 100);
    v->Update();
    int step = 0;
    for (auto _ : state) {
        // Cycles y through g + 300 to g + 680 in half-hour rows of 20 pixels, so each move lands
        // in a different row from the last.
        step = (step + 1) % 20;
        InputMouseMove(v, x, g + 300 + step * 20, {ssLeft});
        v->Update();
    }
    InputMouseUp(v, x, g + 300);
    // Reports 1 if a selection is still there after the release, which shows that the steps did
    // select.
    state.counters["selecting"] = v->GetSelectedTimeStart() != -1 ? 1 : 0;
}
BENCHMARK(BM_TimeViewSelectionStep)->Unit(benchmark::kMillisecond);

// One step of a whole-item drag: a move message through the drag manager
// that moves the item (re-attach, layout) and the repaint it asks for.
static void BM_TimeViewItemDragStep(benchmark::State& state) {
    TPaintedWeek week(200);
    TQXTimeView* v = week.View;
    TQXTimeviewDay* day = v->GetDay(3);
    TQXTimeViewItem* item = day->GetItem(day->GetCount() / 2);
    TRect r = day->GetItemRect(item);
    // The centre of the item, away from its edges, so that the press takes hold of the whole item.
    TPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    InputMouseMove(v, p.X, p.Y);
    InputMouseDown(v, p.X, p.Y);
    // Goes past the drag threshold before timing begins, so the loop measures steps of a running
    // drag and not its start.
    InputMouseMove(v, p.X, p.Y + 2 * DragThreshold(), {ssLeft});
    v->Update();
    const int g = v->GetGridTop();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        InputMouseMove(v, p.X, g + 200 + step * 25, {ssLeft});
        v->Update();
    }
    // Read before the button is released, while the drag should still be on; 0 means the steps
    // moved no item.
    state.counters["dragging"] = item->Dragging ? 1 : 0;
    InputMouseUp(v, p.X, g + 200);
}
BENCHMARK(BM_TimeViewItemDragStep)->Unit(benchmark::kMillisecond);

// Opening and closing the editor on an item, against a plain Qt text edit of
// the same size and text made, shown and deleted.
static void BM_TimeViewEditorOpenClose(benchmark::State& state) {
    TPaintedWeek week(20);
    TQXTimeView* v = week.View;
    TQXTimeviewDay* day = v->GetDay(2);
    TQXTimeViewItem* item = day->GetItem(5);
    for (auto _ : state) {
        v->EditItem(item, day);
        // Each pass has to close the editor, so that the next EditItem opens it afresh.
        v->HideItemEditor(true);
    }
}
BENCHMARK(BM_TimeViewEditorOpenClose)->Unit(benchmark::kMicrosecond);

static void BM_QPlainTextEditOpenClose(benchmark::State& state) {
    // The same week, day and item as in BM_TimeViewEditorOpenClose, so size and text match.
    TPaintedWeek week(20);
    TQXTimeView* v = week.View;
    TQXTimeviewDay* day = v->GetDay(2);
    TQXTimeViewItem* item = day->GetItem(5);
    TRect r = day->GetItemRect(item);
    auto* parent = static_cast<QWidget*>(v->NativeWidget());
    const QString text = QString::fromStdString(item->GetCaption());
    for (auto _ : state) {
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setGeometry(r.Left, r.Top, r.Width(), r.Height());
        // A child added to a parent that is already visible stays hidden until shown.
        edit->show();
        edit->setFocus();
        // Deleting a child widget also takes it off its parent's list, so the view does not delete
        // it again.
        delete edit;
    }
}
BENCHMARK(BM_QPlainTextEditOpenClose)->Unit(benchmark::kMicrosecond);

// The layout grows with the items and their overlaps; at a fixed item length
// the overlaps grow with the items too, so the pairs are counted alongside.
static void BM_TimeViewCalcDisplay(benchmark::State& state) {
    // The argument is the timed items per day, so the whole week holds seven times that, plus
    // seven all-day items.
    TPaintedWeek week(int(state.range(0)));
    for (auto _ : state) week.View->CalcDisplay();
    int64_t pairs = 0;
    for (int d = 0; d < 7; ++d) {
        std::vector<std::pair<double, double>> spans;
        for (TQXTimeViewItem* item : week.View->GetDay(d)->Items())
            if (!item->GetAllDay()) spans.emplace_back(item->GetStartTime(), item->GetEndTime());
        // Sorted by start, the inner loop can stop at the first item that starts too late, since
        // all after it start no earlier. Each pair is counted once, and only if it overlaps by
        // more than a minute: beside 09:00 to 10:00, a start at 09:30 counts and one at 09:59:30
        // does not.
        std::sort(spans.begin(), spans.end());
        for (size_t i = 0; i < spans.size(); ++i)
            for (size_t j = i + 1; j < spans.size() && spans[j].first < spans[i].second - 1.0 / 1440; ++j)
                if (spans[j].second > spans[i].first + 1.0 / 1440) ++pairs;
    }
    state.counters["overlapping pairs"] = double(pairs);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TimeViewCalcDisplay)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
