// Group bar: saving and loading a large bar against QDataStream, and painting
// a full bar and one animation frame against a raw QPainter fill and blit.
#include "bar_plain.h"
#include "qxbar.h"
#include "windows/forms.h"
#include "windows/qxwidget.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QCoreApplication>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Together with kItems this makes 10000 * 100, a million items. The bar and the plain data use the
// same constants, so the timings compare equal amounts.
constexpr int kGroups = 10000;
constexpr int kItems = 100;

void FillBar(TQXBar* Bar) {
    for (int g = 0; g < kGroups; ++g) {
        TQXBarGroup* group = Bar->GetGroups()->Add("Group " + std::to_string(g));
        for (int i = 0; i < kItems; ++i) group->GetItems()->Add("Item caption " + std::to_string(i), i);
    }
}

}  // namespace

static void BM_BarSave(benchmark::State& state) {
    auto bar = std::make_unique<TQXBar>(nullptr);
    FillBar(bar.get());
    for (auto _ : state) {
        // A new stream for each pass, so the cost of growing it from empty is part of the
        // measurement, as it is for the QByteArray in the Qt counterpart.
        TMemoryStream s;
        bar->SaveToStream(&s);
        benchmark::DoNotOptimize(s.GetSize());
    }
}
BENCHMARK(BM_BarSave)->Unit(benchmark::kMillisecond);

static void BM_QDataStreamSave(benchmark::State& state) {
    // Built once outside the timed loop; only the writing is measured.
    std::vector<TPlainGroup> groups = PlainGroups(kGroups, kItems);
    for (auto _ : state) {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        WritePlain(s, groups);
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_QDataStreamSave)->Unit(benchmark::kMillisecond);

// Loading replaces what the bar held, as the application's load does.
static void BM_BarLoad(benchmark::State& state) {
    auto bar = std::make_unique<TQXBar>(nullptr);
    FillBar(bar.get());
    TMemoryStream s;
    bar->SaveToStream(&s);
    for (auto _ : state) {
        // Rewinds the stream; otherwise the second pass would start at the end of the data.
        s.SetPosition(0);
        bar->LoadFromStream(&s);
        benchmark::DoNotOptimize(bar->GetGroups()->GetCount());
    }
}
BENCHMARK(BM_BarLoad)->Unit(benchmark::kMillisecond);

static void BM_QDataStreamLoad(benchmark::State& state) {
    std::vector<TPlainGroup> groups = PlainGroups(kGroups, kItems);
    QByteArray bytes;
    {
        // The inner block ends the writing stream before the timed loop starts reading the same
        // bytes.
        QDataStream s(&bytes, QIODevice::WriteOnly);
        WritePlain(s, groups);
    }
    for (auto _ : state) {
        QDataStream s(bytes);
        // Reads into the vector that is already filled, to match the bar, which also loads over
        // existing contents.
        ReadPlain(s, groups);
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_QDataStreamLoad)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- painting

namespace {

void FillPaintedBar(TQXBar* Bar, int Groups) {
    // Animation is turned off first, so that building the bar cannot start one.
    Bar->SetAnimationStyle(asNone);
    for (int g = 0; g < Groups; ++g) {
        TQXBarGroup* group = Bar->GetGroups()->Add("Group " + std::to_string(g));
        // A thousand items are far more than fit in the painted height, so painting also has to
        // stop at the edge of the view. Image indexes cycle through 0 to 7.
        for (int i = 0; i < 1000; ++i) group->GetItems()->Add("Item caption " + std::to_string(i), i % 8);
    }
    // Addresses group 0 without a test, so Groups must be at least 1. The gradient makes the
    // background the line-by-line case instead of a single fill.
    Bar->GetGroups()->GetGroup(0)->SetStyle(gbGradient);
    Bar->GetGroups()->GetGroup(0)->SetEndColor(clWhite);
}

struct TPaintedBar {
    TForm* Form;
    TQXBar* Bar;
    TPaintedBar(int Groups) {
        Form = CreateForm<TForm>(nullptr);
        Form->SetClientSize(400, 1100);
        Bar = new TQXBar(Form);
        Bar->SetParent(Form);
        // The same 300 by 1000 area that the plain Qt benchmark fills, so the results can be set
        // side by side.
        Bar->SetClientSize(300, 1000);
        FillPaintedBar(Bar, Groups);
        Form->Show();
    }
    // The form was passed to the bar as its owner, so freeing the form frees the bar too; deleting
    // Bar here as well would free it twice.
    ~TPaintedBar() { FreeObject(Form); }
};

// The same bar, parentless, in a Qt layout of a plain Qt window.
struct TEmbeddedBar {
    QWidget Host;
    TQXBar* Bar;
    explicit TEmbeddedBar(int Groups) {
        auto* layout = new QVBoxLayout(&Host);
        layout->setContentsMargins(0, 0, 0, 0);
        Bar = new TQXBar(nullptr);
        QWidget* w = QXWidget(Bar);
        // The layout sizes the outer widget, so the border is added to the host to keep the client
        // area at 300 by 1000. A border of 4 in all gives a host of 304 by 1004.
        const int border = Bar->GetWidth() - Bar->GetClientWidth();
        layout->addWidget(w);
        Host.resize(300 + border, 1000 + border);
        FillPaintedBar(Bar, Groups);
        Host.show();
        // Lets Qt deliver the show and layout events now, so they do not fall into the first timed
        // paint.
        QCoreApplication::processEvents();
    }
};

}  // namespace

static void BM_BarFullRepaint(benchmark::State& state) {
    TPaintedBar p(1);
    // Kept outside the loop so that each pass paints into the same bitmap.
    TBitmap target;
    for (auto _ : state) p.Bar->PaintTo(&target);
}
BENCHMARK(BM_BarFullRepaint)->Unit(benchmark::kMicrosecond);

// The same bar in a Qt layout: embedding adds nothing per paint.
static void BM_BarFullRepaintEmbedded(benchmark::State& state) {
    TEmbeddedBar p(1);
    TBitmap target;
    for (auto _ : state) p.Bar->PaintTo(&target);
}
BENCHMARK(BM_BarFullRepaintEmbedded)->Unit(benchmark::kMicrosecond);

static void BM_BarAnimationFrame(benchmark::State& state) {
    TPaintedBar p(3);
    // Set only after the bar is filled, because FillPaintedBar turns animation off. The change
    // from the first group to the last then makes every group boundary but the first move.
    p.Bar->SetAnimationStyle(asLinear);
    p.Bar->SetVisibleGroup(2);
    CheckSynchronize(5000);  // the capture; the worker then waits for its first frame
    int offset = 0;
    TBitmap target;
    for (auto _ : state) {
        // Steps through 30, 60 and so on to 870, then 0: thirty different positions, so the frames
        // are not all alike.
        offset = (offset + 30) % 900;
        for (int g = 1; g <= 2; ++g) p.Bar->GetGroups()->GetGroup(g)->AnimOffset = -offset;
        p.Bar->PaintTo(&target);
    }
    // Reports whether the bar was still animating at the end; a 0 means that ordinary painting may
    // have been timed instead of the blitting of images.
    state.counters["animating"] = p.Bar->GetAnimating() ? 1 : 0;
}
BENCHMARK(BM_BarAnimationFrame)->Unit(benchmark::kMicrosecond);

// The floor: filling the same area and copying it once, with Qt directly.
static void BM_QPainterFillAndBlit(benchmark::State& state) {
    QImage back(300, 1000, QImage::Format_RGB32), screen(300, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        {
            // The inner block ends this painter before back is used as a source, so the fill is
            // complete and the image is no longer being painted on.
            QPainter p(&back);
            p.fillRect(0, 0, 300, 1000, QColor(128, 128, 128));
        }
        QPainter p(&screen);
        p.drawImage(0, 0, back);
    }
}
BENCHMARK(BM_QPainterFillAndBlit)->Unit(benchmark::kMicrosecond);
