// Planner time view: loading items into a week against QDataStream reading
// the same records into day vectors.
#include "core/sysutils.h"
#include "qxtimeview.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

const TDateTime kWeek = EncodeDate(2024, 3, 4);

// Item I of N spread over the week: mostly one-hour items, every tenth one
// crossing midnight into the next day.
void ItemTimes(int I, TDateTime& Start, TDateTime& End) {
    int day = I % 7;
    double hour = (I / 7) % 22;
    Start = kWeek + day + hour / 24;
    End = Start + (I % 10 == 0 ? 5.0 / 24 : 1.0 / 24);
}

void FillView(TQXTimeView* View, int N) {
    TQXTimeViewItems::TUpdateScope update(View->GetItems());
    for (int i = 0; i < N; ++i) {
        TDateTime s, e;
        ItemTimes(i, s, e);
        View->GetItems()->Add("Item caption " + std::to_string(i), s, e, false);
    }
}

// The same record fields held plainly and read with QDataStream.
struct TPlainItem {
    qint32 Version = 110, Color = 0, UserIndex = -1, AllDayColor = 0, Data = 0, UserValue = 0;
    QByteArray Caption, UserText;
    double Start = 0, End = 0;
    bool AllDay = false, ShowReminder = false, PrivateItem = false, UserFlag = false;
};

QByteArray PlainBytes(int N) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << qint32(110) << qint32(N);
    for (int i = 0; i < N; ++i) {
        TPlainItem p;
        ItemTimes(i, p.Start, p.End);
        p.Caption = QByteArray::fromStdString("Item caption " + std::to_string(i));
        s << p.Version << p.Caption << p.Start << p.End << p.Color << p.UserIndex << p.AllDay << p.AllDayColor
          << p.ShowReminder << p.PrivateItem << p.Data << p.UserFlag << p.UserText << p.UserValue;
    }
    return bytes;
}

}  // namespace

// Reading and attaching to seven days, each load replacing the last.
static void BM_TimeViewLoadStream(benchmark::State& state) {
    int n = int(state.range(0));
    auto view = std::unique_ptr<TQXTimeView, void (*)(TQXTimeView*)>(new TQXTimeView(nullptr),
                                                                      [](TQXTimeView* v) { FreeObject(v); });
    view->SetDateRange(kWeek, 7);
    FillView(view.get(), n);
    TMemoryStream stream;
    view->SaveToStream(&stream);
    for (auto _ : state) {
        stream.SetPosition(0);
        view->LoadFromStream(&stream);
        benchmark::DoNotOptimize(view->GetDay(3)->GetCount());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_TimeViewLoadStream)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

static void BM_QDataStreamLoadIntoDays(benchmark::State& state) {
    int n = int(state.range(0));
    QByteArray bytes = PlainBytes(n);
    std::vector<TPlainItem> items;
    std::array<std::vector<const TPlainItem*>, 7> days;
    for (auto _ : state) {
        QDataStream s(bytes);
        s.setByteOrder(QDataStream::LittleEndian);
        qint32 version, count;
        s >> version >> count;
        items.clear();
        items.resize(size_t(count));
        for (TPlainItem& p : items)
            s >> p.Version >> p.Caption >> p.Start >> p.End >> p.Color >> p.UserIndex >> p.AllDay >> p.AllDayColor >>
                p.ShowReminder >> p.PrivateItem >> p.Data >> p.UserFlag >> p.UserText >> p.UserValue;
        for (auto& d : days) d.clear();
        for (const TPlainItem& p : items)
            for (int d = 0; d < 7; ++d)
                if (kWeek + d + 1 > p.Start && kWeek + d < p.End) days[size_t(d)].push_back(&p);
        benchmark::DoNotOptimize(days[3].size());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_QDataStreamLoadIntoDays)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
