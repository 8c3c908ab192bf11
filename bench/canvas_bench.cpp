// The canvas against raw QPainter on a QImage of the same size, in the same
// run: FillRect, LineTo and single-line DrawText on a 1920 x 1080 bitmap.
#include "graphics/canvas.h"
#include "graphics/graphics.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Each drawing operation is timed twice with the same arithmetic for positions, colours and
// captions, once through TCanvas on a TBitmap and once through QPainter on a QImage, so the two
// figures of a pair can be compared. Surfaces and segment lists are made before the timed loop,
// which leaves only colour or pen changes and the drawing itself on the clock. A change to the
// positions or counts on one side has to be made on the other too. The label benchmarks at the end
// share one helper and differ only in text length.
constexpr int kW = 1920, kH = 1080;
// Drawing calls per timed iteration; the same constant scales SetItemsProcessed, so the rate
// reported is per call, not per pass.
constexpr int kOps = 100;

const TColor kColors[] = {clRed, clBtnFace, clWhite, clNavy};
// Matches kColors entry by entry, since both sides pick with i % 4; reordering one array alone
// would make the pair draw different colours.
const QColor kQColors[] = {QColor(255, 0, 0), QColor(192, 192, 192), QColor(255, 255, 255), QColor(0, 0, 128)};

struct Segment {
    int X1, Y1, X2, Y2;
};

// Horizontal, vertical and slanted lines in both directions, as controls draw them.
std::vector<Segment> Segments() {
    std::vector<Segment> s;
    for (int i = 0; i < kOps; ++i) {
        // x stays in 50..1349 and y in 40..839, so the longest reach, x + 400 or y + 200, ends at
        // 1749 or 1039 and no line is clipped by the bitmap.
        const int x = 50 + (i * 37) % 1300, y = 40 + (i * 53) % 800;
        switch (i % 4) {
            case 0: s.push_back({x, y, x + 400, y}); break;
            // Drawn upwards: i = 1 gives x = 87, y = 93, so the line runs from (87, 293) to (87,
            // 93).
            case 1: s.push_back({x, y + 200, x, y}); break;
            case 2: s.push_back({x, y, x + 300, y + 200}); break;
            default: s.push_back({x + 300, y, x, y + 120}); break;
        }
    }
    return s;
}

const char* const kCaptions[] = {"Deleted items", "Inbox", "Monday, January 15, 2024", "Contacts",
                                 "Calendar caption text"};

void BM_FillRect_Canvas(benchmark::State& state) {
    TBitmap b(kW, kH);
    TCanvas* c = b.GetCanvas();
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            c->GetBrush()->SetColor(kColors[i % 4]);
            // The largest corner is 1699 + 200 = 1899 by 899 + 120 = 1019, so every rectangle lies
            // wholly inside the bitmap.
            const int x = (i * 37) % 1700, y = (i * 53) % 900;
            c->FillRect(Rect(x, y, x + 200, y + 120));
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_FillRect_Canvas);

void BM_FillRect_QPainter(benchmark::State& state) {
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Declared after the image so that it is destroyed first; a QPainter must not outlive the
    // device it paints on.
    QPainter p(&img);
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            const int x = (i * 37) % 1700, y = (i * 53) % 900;
            // QRect takes width and height where Rect above takes the right and bottom edges; both
            // describe 200 x 120 pixels.
            p.fillRect(QRect(x, y, 200, 120), kQColors[i % 4]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_FillRect_QPainter);

void BM_LineTo_Canvas(benchmark::State& state) {
    TBitmap b(kW, kH);
    TCanvas* c = b.GetCanvas();
    const std::vector<Segment> segs = Segments();
    for (auto _ : state) {
        int i = 0;
        for (const Segment& s : segs) {
            // The index restarts with each pass and runs in step with the segments, whose shape
            // also depends on i % 4, so each shape keeps one colour.
            c->GetPen()->SetColor(kColors[i++ % 4]);
            c->MoveTo(s.X1, s.Y1);
            c->LineTo(s.X2, s.Y2);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_LineTo_Canvas);

void BM_LineTo_QPainter(benchmark::State& state) {
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const std::vector<Segment> segs = Segments();
    for (auto _ : state) {
        int i = 0;
        for (const Segment& s : segs) {
            // Width 0 makes a cosmetic pen, one pixel wide whatever the painter's transform.
            QPen pen(kQColors[i++ % 4], 0);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(s.X1, s.Y1, s.X2, s.Y2);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_LineTo_QPainter);

void BM_DrawText_Canvas(benchmark::State& state) {
    TBitmap b(kW, kH);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetStyle(bsClear);
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            const int x = (i * 37) % 1700, y = (i * 53) % 1000;
            // Built anew for each call, so nothing DrawText might do to the rectangle carries over
            // to the next caption.
            TRect r(x, y, x + 200, y + 20);
            DrawText(c, kCaptions[i % 5], r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_DrawText_Canvas);

void BM_DrawText_QPainter(benchmark::State& state) {
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f("MS Sans Serif");
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::black);
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            const int x = (i * 37) % 1700, y = (i * 53) % 1000;
            // The conversion from UTF-8 is timed with the drawing, as the canvas side is also
            // handed plain char text.
            p.drawText(QRect(x, y, 200, 20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromUtf8(kCaptions[i % 5]));
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_DrawText_QPainter);

// A tree node's label of 10 or 100 MB (centred lines with an end ellipsis in
// a node's box) against the same box with a label of one line that fits:
// both draw one elided line; the long one should cost about the same.
void DrawLabel(benchmark::State& state, size_t Bytes) {
    std::string label;
    // The loop adds 11 bytes at a time and overshoots by at most 10, so the spare 16 avoid a
    // reallocation: for 64 bytes it stops at 66.
    label.reserve(Bytes + 16);
    while (label.size() < Bytes) label += "Node label ";
    TBitmap b(200, 60);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetStyle(bsClear);
    for (auto _ : state) {
        TRect r(10, 10, 130, 40);
        DrawText(c, label, r, DT_CENTER | DT_END_ELLIPSIS);
    }
}
void BM_DrawText_HugeLabel(benchmark::State& state) { DrawLabel(state, size_t(state.range(0)) << 20); }
BENCHMARK(BM_DrawText_HugeLabel)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
void BM_DrawText_ShortLabel(benchmark::State& state) { DrawLabel(state, 64); }
BENCHMARK(BM_DrawText_ShortLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
