// Contacts table: a full repaint of a table of 10,000 cards and 1,000 Down
// keys through it, against a QListView in icon mode with the same items and
// viewport; loading 10,000 and 100,000 contacts, against QDataStream reading
// the same fields.
#include "peak_memory.h"
#include "qxcontactstable.h"
#include "windows/forms.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCards = 10000;

std::string Caption(int I) { return "Contact " + std::to_string(I); }
std::vector<std::string> Lines(int I) {
    return {"Phone=555-" + std::to_string(1000 + I % 9000), "Mail=contact" + std::to_string(I) + "@example.org",
            "Met at the spring fair"};
}

void Fill(TQXContactsTable* Table, int Count) {
    TQXContactsTableItems* items = Table->GetItems();
    items->BeginUpdate();
    for (int i = 0; i < Count; ++i) {
        TQXContactsTableItem* item = items->Add(Caption(i));
        for (const std::string& line : Lines(i)) item->GetSubItems()->Add(line);
    }
    items->EndUpdate();
}

// A 600 x 400 table of 10,000 cards on a shown form.
struct TShownTable {
    TForm* Form;
    TQXContactsTable* Table;
    explicit TShownTable(int Count = kCards) {
        Form = CreateForm<TForm>(nullptr);
        Form->SetClientSize(640, 440);
        Table = new TQXContactsTable(Form);
        Table->SetParent(Form);
        Table->SetBorderStyle(bsNone);
        Table->SetBounds(0, 0, 600, 400 + GetSystemMetrics(SM_CYHSCROLL));
        Fill(Table, Count);
        Form->Show();
    }
    ~TShownTable() { FreeObject(Form); }
};

// The same items in a QListView in icon mode: one entry of four lines per card.
struct TShownListView {
    QStandardItemModel Model;
    QListView View;
    explicit TShownListView(int Count = kCards) {
        for (int i = 0; i < Count; ++i) {
            QString text = QString::fromStdString(Caption(i));
            for (const std::string& line : Lines(i)) text += "\n" + QString::fromStdString(line);
            Model.appendRow(new QStandardItem(text));
        }
        View.setViewMode(QListView::IconMode);
        View.setFlow(QListView::TopToBottom);
        View.setWrapping(true);
        View.setUniformItemSizes(true);
        View.setGridSize(QSize(112, 70));
        View.setModel(&Model);
        View.setFrameShape(QFrame::NoFrame);
        View.resize(600, 400 + View.horizontalScrollBar()->sizeHint().height());
        View.show();
        QApplication::processEvents();
    }
};

}  // namespace

static void BM_ContactsFullRepaint(benchmark::State& state) {
    TShownTable t;
    TBitmap target;
    for (auto _ : state) t.Table->PaintTo(&target);
    state.counters["columns"] = t.Table->GetColumnCount();
    state.counters["width"] = target.GetWidth();
    state.counters["height"] = target.GetHeight();
}
BENCHMARK(BM_ContactsFullRepaint)->Unit(benchmark::kMicrosecond);

static void BM_QListViewIconFullRepaint(benchmark::State& state) {
    TShownListView v;
    QImage target(v.View.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) v.View.viewport()->render(&target);
    state.counters["width"] = target.width();
    state.counters["height"] = target.height();
}
BENCHMARK(BM_QListViewIconFullRepaint)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- loading

namespace {

// The same fields held as a Qt program would hold them (the lines as a list,
// as the table holds them), written and read with QDataStream.
struct TPlainContact {
    qint32 Data = 0;
    QString Text, Hint;
    QStringList Lines;
    bool ShowHint = true;
};

QByteArray PlainBytes(int Count) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << qint32(200) << qint32(Count);
    for (int i = 0; i < Count; ++i) {
        QString lines;
        for (const std::string& line : Lines(i)) lines += QString::fromStdString(line) + "\r\n";
        s << qint32(200) << QString::fromStdString(Caption(i)) << qint32(0) << lines << true << QString();
    }
    return bytes;
}

void ReadPlain(QDataStream& s, std::vector<TPlainContact>& contacts) {
    qint32 version, count;
    s >> version >> count;
    contacts.clear();
    contacts.resize(size_t(count));
    QString lines;
    for (TPlainContact& c : contacts) {
        s >> version >> c.Text >> c.Data >> lines >> c.ShowHint >> c.Hint;
        c.Lines = lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
}

}  // namespace

// Loading replaces what the table held, as the application's load does; the
// table is on a shown form, so the cards are laid out too.
static void BM_ContactsLoad(benchmark::State& state) {
    const int count = int(state.range(0));
    bench::TPeakMemory peak;
    TShownTable t(count);
    TMemoryStream s;
    t.Table->SaveToStream(&s);
    peak.Sample();
    for (auto _ : state) {
        s.SetPosition(0);
        t.Table->LoadFromStream(&s);
        benchmark::DoNotOptimize(t.Table->GetColumnCount());
    }
    peak.Report(state, count);
}
BENCHMARK(BM_ContactsLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// A million apart, so that a run can leave it out (--benchmark_filter=-Million).
BENCHMARK(BM_ContactsLoad)->Name("BM_ContactsLoadMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);

// Clearing a full table alone, to set beside the load that follows it.
static void BM_ContactsClear(benchmark::State& state) {
    const int count = int(state.range(0));
    TShownTable t(count);
    TMemoryStream s;
    t.Table->SaveToStream(&s);
    for (auto _ : state) {
        state.PauseTiming();
        s.SetPosition(0);
        t.Table->LoadFromStream(&s);
        state.ResumeTiming();
        t.Table->GetItems()->Clear();
    }
}
BENCHMARK(BM_ContactsClear)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactsClear)->Name("BM_ContactsClearMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_QDataStreamContactsLoad(benchmark::State& state) {
    const int count = int(state.range(0));
    bench::TPeakMemory peak;
    QByteArray bytes = PlainBytes(count);
    peak.Sample();
    std::vector<TPlainContact> contacts;
    for (auto _ : state) {
        QDataStream s(bytes);
        ReadPlain(s, contacts);
        benchmark::DoNotOptimize(contacts.size());
    }
    peak.Report(state, count);
}
BENCHMARK(BM_QDataStreamContactsLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDataStreamContactsLoad)->Name("BM_QDataStreamContactsLoadMillion")->Arg(1000000)->Unit(benchmark::kMillisecond);

// The layout alone, at both sizes: it stays linear in the number of cards.
static void BM_ContactsLayout(benchmark::State& state) {
    TShownTable t(int(state.range(0)));
    for (auto _ : state) {
        t.Table->CalcItemsPos();
        benchmark::DoNotOptimize(t.Table->GetColumnCount());
    }
}
BENCHMARK(BM_ContactsLayout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- keys

// 1,000 Down keys through the window system's path, each moving the selection
// and the focus, scrolling the card into view and repainting both cards.
static void BM_ContactsDownKeys(benchmark::State& state) {
    TShownTable t;
    t.Table->SetFocus();
    TQXContactsTableItems* items = t.Table->GetItems();
    for (auto _ : state) {
        state.PauseTiming();
        t.Table->SetSelected(items->GetFirstItem());
        t.Table->SetFocused(items->GetFirstItem());
        t.Table->SetHScrollPosition(0);
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            InputKey(t.Table, VK_DOWN);
            QApplication::processEvents();
        }
    }
    state.counters["selected"] = items->IndexOf(t.Table->GetSelected());
    state.counters["scrolled"] = t.Table->GetHScrollPosition();
}
BENCHMARK(BM_ContactsDownKeys)->Unit(benchmark::kMillisecond);

static void BM_QListViewIconDownKeys(benchmark::State& state) {
    TShownListView v;
    v.View.setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        v.View.setCurrentIndex(v.Model.index(0, 0));
        v.View.horizontalScrollBar()->setValue(0);
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&v.View, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&v.View, &release);
            QApplication::processEvents();
        }
    }
    state.counters["selected"] = v.View.currentIndex().row();
    state.counters["scrolled"] = v.View.horizontalScrollBar()->value();
}
BENCHMARK(BM_QListViewIconDownKeys)->Unit(benchmark::kMillisecond);
