// Tree chart demo: a repaint of an expanded 2,000-node chart drawn by the
// demo's own node drawing (ellipses, rectangles, diamonds and labels), against
// a raw QPainter drawing the same shapes and labels into an image of the
// chart's client size.
#include "MainDemoForm.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QString>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The demo's window enlarged, holding 20 roots of 9 children of 10
// grandchildren each (2,000 nodes), all expanded, custom drawing on.
struct TDemoChart {
    TMainDemo* Form;
    TQXTreeView* Tree;
    TDemoChart() {
        Form = CreateForm<TMainDemo>(nullptr);
        Form->SetClientSize(1600, 1200);
        Tree = Form->TreeView;
        TQXTreeNodes* nodes = Tree->GetItems();
        nodes->BeginUpdate();
        nodes->Clear();
        for (int r = 0; r < 20; ++r) {
            TQXTreeNode* root = nodes->AddChild(nullptr, "Division " + std::to_string(r));
            for (int c = 0; c < 9; ++c) {
                TQXTreeNode* child = nodes->AddChild(root, "Department " + std::to_string(c));
                for (int g = 0; g < 10; ++g) nodes->AddChild(child, "Team " + std::to_string(g));
            }
        }
        nodes->EndUpdate();
        Tree->FullExpand();
        // The middle of the chart, where every level shows.
        Tree->GetHorzScrollBar()->SetPosition(Tree->GetHorzScrollBar()->GetCalcRange() / 2);
        Tree->SetDefaultDrawing(false);
        Form->Show();
        Tree->Repaint();
    }
    ~TDemoChart() { FreeObject(Form); }
};

}  // namespace

static void BM_DemoCustomDrawnTreePaint(benchmark::State& state) {
    TDemoChart d;
    for (auto _ : state) d.Tree->Repaint();
    state.counters["nodes"] = d.Tree->GetItems()->GetCount();
}
BENCHMARK(BM_DemoCustomDrawnTreePaint)->Unit(benchmark::kMillisecond);

static void BM_QPainterDemoShapes(benchmark::State& state) {
    TDemoChart d;
    struct TShape {
        QRect Box;
        int Level;
        QString Text;
    };
    std::vector<TShape> shapes;
    for (TQXTreeNode* n = d.Tree->GetItems()->GetFirstNode(); n; n = n->GetNext()) {
        const TRect r = n->DisplayRect(false);
        shapes.push_back({QRect(r.Left, r.Top, r.Width(), r.Height()), n->GetLevel(),
                          QString::fromStdString(n->GetText())});
    }
    QImage image(d.Tree->GetClientWidth(), d.Tree->GetClientHeight(), QImage::Format_RGB32);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    const QFontMetrics fm(font);
    const QColor fills[] = {Qt::yellow, QColor(0, 128, 0), QColor(128, 128, 0)};
    for (auto _ : state) {
        QPainter q(&image);
        q.fillRect(image.rect(), Qt::white);
        q.setFont(font);
        q.setPen(QPen(Qt::black, 0));
        for (const TShape& s : shapes) {
            const QRect& r = s.Box;
            const QRect inner = r.adjusted(0, 0, -1, -1);
            q.setBrush(fills[s.Level]);
            if (s.Level == 0) q.drawEllipse(inner);
            else if (s.Level == 1) q.drawRect(inner);
            else {
                const int x = r.left() + r.width() / 2, y = r.top() + r.height() / 2;
                q.drawPolygon(QPolygon({QPoint(x, r.top()), QPoint(r.right() + 1, y), QPoint(x, r.bottom() + 1),
                                        QPoint(r.left(), y)}));
            }
            q.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, fm.elidedText(s.Text, Qt::ElideRight, r.width()));
        }
    }
    state.counters["nodes"] = double(shapes.size());
}
BENCHMARK(BM_QPainterDemoShapes)->Unit(benchmark::kMillisecond);
