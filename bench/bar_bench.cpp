// Group bar: saving and loading a large bar against QDataStream, and painting
// a full bar and one animation frame against raw QPainter drawing the same
// primitives at the same rectangles, and the full bar against a QToolBox of
// icon-mode lists.
#include "bar_plain.h"
#include "peak_memory.h"
#include "qxbar.h"
#include "windows/forms.h"
#include "windows/qxwidget.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QListWidget>
#include <QToolBox>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Together with kItems this makes 10000 * 100, a million items. The bar and the plain data use the
// same constants, so the timings compare equal amounts.
constexpr int kGroups = 10000;
constexpr int kItems = 100;

// Groups of kItems items each, Items in all.
void FillBar(TQXBar* Bar, int Items = kGroups * kItems) {
    for (int g = 0; g < Items / kItems; ++g) {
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

// Loading replaces what the bar held, as the application's load does: groups
// of 100 items, 10,000 to 1,000,000 items in all. The counters give the peak
// a load adds to the resident memory per 100,000 items, into an empty bar and
// into one that holds the same groups already.
static void BM_BarLoad(benchmark::State& state) {
    const int items = int(state.range(0));
    auto bar = std::make_unique<TQXBar>(nullptr);
    FillBar(bar.get(), items);
    TMemoryStream s;
    bar->SaveToStream(&s);
    bar.reset();
    const double per100k = 100000.0 / items;
    {
        auto fresh = std::make_unique<TQXBar>(nullptr);
        bench::TPeakResident peak;
        s.SetPosition(0);
        fresh->LoadFromStream(&s);
        state.counters["fresh MiB/100k"] = double(peak.GrowthKiB()) / 1024.0 * per100k;
    }
    bar = std::make_unique<TQXBar>(nullptr);
    s.SetPosition(0);
    bar->LoadFromStream(&s);
    {
        bench::TPeakResident peak;
        s.SetPosition(0);
        bar->LoadFromStream(&s);
        state.counters["reload MiB/100k"] = double(peak.GrowthKiB()) / 1024.0 * per100k;
    }
    for (auto _ : state) {
        s.SetPosition(0);
        bar->LoadFromStream(&s);
        benchmark::DoNotOptimize(bar->GetGroups()->GetCount());
    }
}
BENCHMARK(BM_BarLoad)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Clearing a loaded bar, as a load does before it reads.
static void BM_BarClear(benchmark::State& state) {
    const int items = int(state.range(0));
    auto bar = std::make_unique<TQXBar>(nullptr);
    FillBar(bar.get(), items);
    TMemoryStream s;
    bar->SaveToStream(&s);
    for (auto _ : state) {
        state.PauseTiming();
        s.SetPosition(0);
        bar->LoadFromStream(&s);
        state.ResumeTiming();
        bar->GetGroups()->Clear();
    }
}
BENCHMARK(BM_BarClear)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_QDataStreamLoad(benchmark::State& state) {
    std::vector<TPlainGroup> groups = PlainGroups(int(state.range(0)) / kItems, kItems);
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        WritePlain(s, groups);
    }
    for (auto _ : state) {
        QDataStream s(bytes);
        ReadPlain(s, groups);
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_QDataStreamLoad)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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

namespace {

QColor Rgb(TColor C) {
    const uint32_t c = uint32_t(ColorToRGB(C));
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// One-pixel lines as the canvas draws them (a wide pen would be stroked).
QPen Thin(TColor C) { return QPen(Rgb(C), 0); }

QRect Q(const TRect& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

QFont QtFont(TFont* F) {
    QFont f(QString::fromStdString(F->GetName()));
    f.setPixelSize(F->GetHeight() < 0 ? -F->GetHeight() : F->GetHeight());
    if (F->GetStyle().Contains(fsBold)) f.setBold(true);
    return f;
}

// A group caption as the bar draws one in its normal state: the face, its
// 3-D lines and the centred, elided caption.
void RawCaption(QPainter& p, const QRect& R, TQXBarGroup* G, const QFont& Font) {
    p.fillRect(R, Rgb(G->GetCaptionColor()));
    p.setPen(Thin(clBtnShadow));
    p.drawLine(R.right(), R.top(), R.right(), R.bottom());
    p.drawLine(R.right(), R.bottom(), R.left(), R.bottom());
    p.setPen(Thin(clBtnHighlight));
    p.drawLine(R.right(), R.top(), R.left(), R.top());
    p.drawLine(R.left(), R.top(), R.left(), R.bottom());
    p.setFont(Font);
    p.setPen(Qt::black);
    const QRect t = R.adjusted(3, 2, -3, -2);
    const QString caption = QString::fromStdString(G->GetCaption());
    p.drawText(t, Qt::AlignCenter | Qt::TextSingleLine, QFontMetrics(Font).elidedText(caption, Qt::ElideRight, t.width()));
}

}  // namespace

// Raw QPainter drawing what BM_BarFullRepaint draws, at the bar's own
// rectangles: the background, the open group's gradient a row at a time (979
// rows), its 3-D caption and centred caption text, the word-wrapped captions
// of the items that reach the client (15), the flat scroll button's frame and
// arrow, and the copy of the picture out, as PaintTo hands it over.
static void BM_QPainterBarDrawing(benchmark::State& state) {
    TPaintedBar bar(1);
    TQXBarGroup* g = bar.Bar->GetGroups()->GetGroup(0);
    const QRect client = Q(bar.Bar->GetClientRect()), caption = Q(g->GetCaptionRect()), area = Q(g->GetClientRect());
    const QRect button = Q(g->GetNextButtonRect());
    const bool hasButton = g->GetNextButtonVisible();
    std::vector<std::pair<QRect, QString>> items;
    for (int i = 0; i < g->GetItems()->GetCount(); ++i) {
        TQXBarItem* item = g->GetItems()->GetItem(i);
        if (item->GetImageRect().Top - 2 >= client.bottom() + 1) break;
        items.emplace_back(Q(item->GetTextRect()), QString::fromStdString(item->GetCaption()));
    }
    state.counters["items"] = double(items.size());
    const QFont groupsFont = QtFont(bar.Bar->GetGroupsFont()), font = QtFont(bar.Bar->GetFont());
    const QColor face = Rgb(bar.Bar->GetColor());
    const uint32_t start = uint32_t(ColorToRGB(g->GetStartColor())), end = uint32_t(ColorToRGB(g->GetEndColor()));
    QImage surface(client.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        {
            QPainter p(&surface);
            p.fillRect(client, face);
            const int n = std::max(1, area.height() - 1);
            float r = GetRValue(start), gr = GetGValue(start), b = GetBValue(start);
            const float dr = (float(GetRValue(end)) - r) / float(n), dg = (float(GetGValue(end)) - gr) / float(n),
                        db = (float(GetBValue(end)) - b) / float(n);
            for (int y = area.top(); y <= area.bottom(); ++y) {
                // A one-pixel fill: Qt's fastest way to a row (drawLine costs 9x as much).
                p.fillRect(area.left(), y, area.width(), 1, QColor(int(r), int(gr), int(b)));
                r += dr, gr += dg, b += db;
            }
            p.setFont(font);
            p.setPen(Qt::black);
            for (const auto& [rect, text] : items)
                p.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
            if (hasButton) {
                p.fillRect(button, Rgb(clBtnFace));
                p.setPen(Thin(clBtnShadow));
                p.drawRect(button.adjusted(0, 0, -1, -1));
                const QPoint c = button.center();
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                const QPoint arrow[3] = {c + QPoint(-4, -2), c + QPoint(4, -2), c + QPoint(0, 2)};
                p.drawPolygon(arrow, 3);
                p.setBrush(Qt::NoBrush);
            }
            RawCaption(p, caption, g, groupsFont);
        }
        benchmark::DoNotOptimize(surface.copy().convertToFormat(QImage::Format_RGB32));
    }
}
BENCHMARK(BM_QPainterBarDrawing)->Unit(benchmark::kMicrosecond);

// The Qt widget a user would pick instead of the bar: a 300 x 1000 QToolBox
// whose one page is an icon-mode list of the same 1,000 captions, word-wrapped
// in cells of the bar's item size, grabbed whole as PaintTo hands the bar's
// picture over.
static void BM_QToolBoxFullRepaint(benchmark::State& state) {
    TPaintedBar bar(1);
    TQXBarGroup* g = bar.Bar->GetGroups()->GetGroup(0);
    QToolBox box;
    auto* list = new QListWidget;
    list->setViewMode(QListView::IconMode);
    list->setWordWrap(true);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setGridSize(QSize(Q(g->GetClientRect()).width(), g->GetItemHeight() + bar.Bar->GetItemSpacing()));
    for (int i = 0; i < g->GetItems()->GetCount(); ++i)
        list->addItem(QString::fromStdString(g->GetItems()->GetItem(i)->GetCaption()));
    box.addItem(list, QString::fromStdString(g->GetCaption()));
    box.resize(300, 1000);
    box.show();
    QCoreApplication::processEvents();
    for (auto _ : state) benchmark::DoNotOptimize(box.grab());
}
BENCHMARK(BM_QToolBoxFullRepaint)->Unit(benchmark::kMicrosecond);

// Raw QPainter drawing what BM_BarAnimationFrame draws: the background, the
// two sliding groups' captured pictures drawn at their places, the three 3-D
// captions, and the copy out.
static void BM_QPainterFillAndBlit(benchmark::State& state) {
    TPaintedBar bar(3);
    bar.Bar->SetVisibleGroup(2);
    const QRect client = Q(bar.Bar->GetClientRect());
    const QFont groupsFont = QtFont(bar.Bar->GetGroupsFont());
    const QColor face = Rgb(bar.Bar->GetColor());
    QImage surface(client.size(), QImage::Format_RGB32);
    QImage pictures[2] = {QImage(client.size(), QImage::Format_RGB32), QImage(client.size(), QImage::Format_RGB32)};
    for (QImage& pic : pictures) pic.fill(face);
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 30) % 900;
        {
            QPainter p(&surface);
            p.fillRect(client, face);
            for (int k = 1; k <= 2; ++k) {
                TQXBarGroup* g = bar.Bar->GetGroups()->GetGroup(k);
                const QRect area = Q(g->GetClientRect());
                p.drawImage(QPoint(0, area.top() - offset), pictures[k - 1], QRect(QPoint(), area.size()));
            }
            for (int k = 0; k < 3; ++k) {
                TQXBarGroup* g = bar.Bar->GetGroups()->GetGroup(k);
                RawCaption(p, Q(g->GetCaptionRect()), g, groupsFont);
            }
        }
        benchmark::DoNotOptimize(surface.copy().convertToFormat(QImage::Format_RGB32));
    }
}
BENCHMARK(BM_QPainterFillAndBlit)->Unit(benchmark::kMicrosecond);
