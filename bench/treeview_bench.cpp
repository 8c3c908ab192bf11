// Tree chart: loading 10,000 to 1,000,000 nodes as indented text and as the
// binary node stream, against QTextStream::readLine and QDataStream reading
// the same content into a vector of {parent, text}, with the peak memory a
// load adds, fresh and into a full chart; clearing; saving; a text file
// reloaded into a shown chart; layout alone, counting allocations; paints of
// 10,000 to 1,000,000 nodes, heard by a handler or not, against a raw
// QPainter drawing the nodes the control draws and a QGraphicsView of them;
// a one-line scroll; hit tests; recursive expansion.
#include "qxtreeview.h"
#include "windows/forms.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QDataStream>
#include <QString>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include "peak_memory.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Roots with 10 children of 9 children each: 101 nodes a root.
void FillForest(TQXTreeNodes* Nodes, int Count) {
    Nodes->BeginUpdate();
    // The division drops the remainder, so the forests are slightly smaller than asked for: 10000
    // gives 99 roots and 9999 nodes, 100000 gives 990 roots and 99990 nodes.
    for (int r = 0; r < Count / 101; ++r) {
        TQXTreeNode* root = Nodes->AddChild(nullptr, "Root " + std::to_string(r));
        for (int c = 0; c < 10; ++c) {
            TQXTreeNode* child = Nodes->AddChild(root, "Child node " + std::to_string(c));
            for (int g = 0; g < 9; ++g) Nodes->AddChild(child, "Grandchild " + std::to_string(g));
        }
    }
    Nodes->EndUpdate();
}

struct TForest {
    std::unique_ptr<TQXTreeView> Tree;
    std::string Text;
    std::string Binary;
    explicit TForest(int Count) : Tree(std::make_unique<TQXTreeView>(nullptr)) {
        FillForest(Tree->GetItems(), Count);
        TStringStream text;
        Tree->SaveToStream(&text);
        Text = text.DataString();
        TStringStream binary;
        Tree->GetItems()->WriteData(&binary);
        Binary = binary.DataString();
    }
};

const TForest& Forest(int Count) {
    static std::map<int, std::unique_ptr<TForest>> forests;
    std::unique_ptr<TForest>& f = forests[Count];
    if (!f) f = std::make_unique<TForest>(Count);
    return *f;
}

// The peak a load adds to the resident memory, per 100,000 nodes, as a
// counter: the first load into an empty chart, and one into a chart that
// already holds the same nodes.
void CountPeak(benchmark::State& State, const std::function<void(TQXTreeView*)>& Load) {
    const double per100k = 100000.0 / double(State.range(0));
    TQXTreeView tree(nullptr);
    {
        bench::TPeakResident peak;
        Load(&tree);
        State.counters["fresh MiB/100k"] = double(peak.GrowthKiB()) / 1024.0 * per100k;
    }
    bench::TPeakResident peak;
    Load(&tree);
    State.counters["reload MiB/100k"] = double(peak.GrowthKiB()) / 1024.0 * per100k;
}

struct TPlainNode {
    // An index into the same vector, -1 for a root. Unlike a pointer it stays valid when the
    // vector grows.
    int32_t Parent;
    QString Text;
};

}  // namespace

static void BM_TreeLoadText(benchmark::State& state) {
    const TForest& forest = Forest(int(state.range(0)));
    TQXTreeView tree(nullptr);
    TStringStream s(forest.Text);
    for (auto _ : state) {
        s.SetPosition(0);
        tree.LoadFromStream(&s);
        benchmark::DoNotOptimize(tree.GetItems()->GetCount());
    }
    state.counters["nodes"] = tree.GetItems()->GetCount();
    CountPeak(state, [&](TQXTreeView* T) {
        s.SetPosition(0);
        T->LoadFromStream(&s);
    });
}
BENCHMARK(BM_TreeLoadText)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_QTextStreamReadLines(benchmark::State& state) {
    const TForest& forest = Forest(int(state.range(0)));
    const QByteArray bytes = QByteArray::fromStdString(forest.Text);
    std::vector<TPlainNode> nodes;
    for (auto _ : state) {
        nodes.clear();
        QTextStream s(bytes);
        std::vector<int32_t> parents;  // the last node at each level
        while (!s.atEnd()) {
            const QString line = s.readLine();
            int level = 0;
            while (level < line.size() && (line[level] == u'\t' || line[level] == u' ')) ++level;
            parents.resize(size_t(level));
            nodes.push_back({level ? parents[size_t(level) - 1] : -1, line.mid(level)});
            parents.push_back(int32_t(nodes.size() - 1));
        }
        benchmark::DoNotOptimize(nodes.size());
    }
}
BENCHMARK(BM_QTextStreamReadLines)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_TreeLoadBinary(benchmark::State& state) {
    const TForest& forest = Forest(int(state.range(0)));
    TQXTreeView tree(nullptr);
    TStringStream s(forest.Binary);
    for (auto _ : state) {
        s.SetPosition(0);
        tree.GetItems()->ReadData(&s);
        benchmark::DoNotOptimize(tree.GetItems()->GetCount());
    }
    state.counters["nodes"] = tree.GetItems()->GetCount();
    CountPeak(state, [&](TQXTreeView* T) {
        s.SetPosition(0);
        T->GetItems()->ReadData(&s);
    });
}
BENCHMARK(BM_TreeLoadBinary)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_QDataStreamReadNodes(benchmark::State& state) {
    const TForest& forest = Forest(int(state.range(0)));
    const QByteArray bytes = QByteArray::fromStdString(forest.Binary);
    std::vector<TPlainNode> nodes;
    for (auto _ : state) {
        nodes.clear();
        QDataStream s(bytes);
        s.setByteOrder(QDataStream::LittleEndian);
        qint32 roots;
        s >> roots;
        struct TFrame {
            int32_t Node;
            qint32 Left;
        };
        std::vector<TFrame> stack;
        QByteArray text, stringData;
        auto read = [&](int32_t Parent) {
            qint32 size, image, data, intData, children, length;
            s >> size >> image >> data >> intData >> children >> length;
            text.resize(length);
            s.readRawData(text.data(), length);
            s >> length;
            stringData.resize(length);
            s.readRawData(stringData.data(), length);
            nodes.push_back({Parent, QString::fromUtf8(text)});
            stack.push_back({int32_t(nodes.size() - 1), children});
        };
        for (qint32 r = 0; r < roots; ++r) {
            read(-1);
            while (!stack.empty()) {
                if (stack.back().Left == 0) {
                    stack.pop_back();
                    continue;
                }
                --stack.back().Left;
                read(stack.back().Node);
            }
        }
        benchmark::DoNotOptimize(nodes.size());
    }
}
BENCHMARK(BM_QDataStreamReadNodes)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Clearing a loaded chart, as a load does before it reads.
static void BM_TreeClear(benchmark::State& state) {
    const TForest& forest = Forest(int(state.range(0)));
    TQXTreeView tree(nullptr);
    TStringStream s(forest.Binary);
    for (auto _ : state) {
        state.PauseTiming();
        s.SetPosition(0);
        tree.GetItems()->ReadData(&s);
        state.ResumeTiming();
        tree.GetItems()->Clear();
    }
}
BENCHMARK(BM_TreeClear)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_TreeSaveText(benchmark::State& state) {
    const TForest& forest = Forest(int(state.range(0)));
    for (auto _ : state) {
        // A new stream for each pass, so the growth of its buffer is timed along with the saving.
        TMemoryStream s;
        forest.Tree->SaveToStream(&s);
        benchmark::DoNotOptimize(s.GetSize());
    }
}
BENCHMARK(BM_TreeSaveText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_TreeSaveBinary(benchmark::State& state) {
    const TForest& forest = Forest(int(state.range(0)));
    for (auto _ : state) {
        TMemoryStream s;
        forest.Tree->GetItems()->WriteData(&s);
        benchmark::DoNotOptimize(s.GetSize());
    }
}
BENCHMARK(BM_TreeSaveBinary)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- layout and painting

namespace {

// Initialised at compile time, so it is ready for allocations made by static constructors that run
// before main.
std::atomic<int64_t> gAllocations{0};

// 100 (or 1000) expanded roots of 99 children each, in a 1600 x 1200 client.
struct TPaintedTree {
    TForm* Form;
    TQXTreeView* Tree;
    explicit TPaintedTree(int Roots) {
        Form = CreateForm<TForm>(nullptr);
        Form->SetClientSize(1650, 1250);
        Tree = new TQXTreeView(Form);
        Tree->SetParent(Form);
        Tree->SetBorderStyle(bsNone);
        Tree->SetClientSize(1600, 1200);
        TQXTreeNodes* nodes = Tree->GetItems();
        nodes->BeginUpdate();
        for (int r = 0; r < Roots; ++r) {
            TQXTreeNode* root = nodes->AddChild(nullptr, "Root " + std::to_string(r));
            for (int c = 0; c < 99; ++c) nodes->AddChild(root, "Child node " + std::to_string(c));
            root->Expand(false);
        }
        nodes->EndUpdate();
        Form->Show();
        // Paints once up front, so that work done only for the first paint stays out of the timed
        // loops.
        Tree->Repaint();
    }
    ~TPaintedTree() { FreeObject(Form); }
};

// A node box as the raw baseline draws it: fill, outline, shadow, elided
// label and the stub above.
void DrawPlainBox(QPainter& Q, const QRect& R, const QString& Text, const QFontMetrics& Metrics) {
    Q.fillRect(R, Qt::yellow);
    Q.setPen(Qt::gray);
    Q.drawRect(R.adjusted(0, 0, -1, -1));
    // QRect::right() is the last column inside the box, so the shadow begins one further: for a
    // box at 0 and 100 wide, right() is 99 and the shadow is column 100.
    Q.fillRect(QRect(R.right() + 1, R.top() + 1, 1, R.height()), Qt::black);
    Q.fillRect(QRect(R.left() + 1, R.bottom() + 1, R.width() + 1, 1), Qt::black);
    Q.setPen(Qt::black);
    const QRect text = R.adjusted(5, 5, -5, -5);
    Q.drawText(text, Qt::AlignHCenter | Qt::AlignTop, Metrics.elidedText(Text, Qt::ElideRight, text.width()));
    // Eleven rows from ten above the box, so the last one meets its top edge.
    Q.fillRect(QRect(R.center().x(), R.top() - 10, 1, 11), Qt::blue);
}

}  // namespace

// Replaces the global operator new for the whole program, which may hold only one such definition.
// The standard new[] forwards here and is counted too; direct malloc calls and over-aligned
// allocations are not. A size of 0 is raised to 1 because malloc(0) may return null, which here
// has to mean failure. Relaxed order is enough for a plain counter.
void* operator new(size_t Size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    throw std::bad_alloc();
}
// Has to be free, to match the malloc in operator new.
void operator delete(void* P) noexcept { std::free(P); }
void operator delete(void* P, size_t) noexcept { std::free(P); }

static void BM_TreeLayout(benchmark::State& state) {
    TPaintedTree p(int(state.range(0)) / 100);
    int64_t allocations = 0;
    for (auto _ : state) {
        // The counter covers all threads and is not reset, so the difference around the two layout
        // calls gives their share. Anything placed between the two loads is counted as layout.
        const int64_t before = gAllocations.load();
        p.Tree->CalcSubTreesPos();
        p.Tree->CalcDisplayRect();
        allocations += gAllocations.load() - before;
        benchmark::DoNotOptimize(p.Tree->GetTreeWidth());
    }
    state.counters["nodes"] = p.Tree->GetItems()->GetCount();
    state.counters["allocs/pass"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_TreeLayout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A repaint of the whole client of 10,000, 100,000 and 1,000,000 nodes, of
// which about 21 boxes reach it. Range 1 = 1 assigns an OnGetImageIndex
// handler that does nothing: every visible node is then asked and drawn at
// its box, as a paint must when a handler can hear it (the kept layout still
// serves). Range 1 = 2 also lays out on every paint, as the control did
// before it kept its layout.
static void BM_TreePaint(benchmark::State& state) {
    TPaintedTree p(int(state.range(0)) / 100);
    const int mode = int(state.range(1));
    if (mode >= 1) p.Tree->SetOnGetImageIndex([](TObject*, TQXTreeNode*) {});
    for (auto _ : state) {
        if (mode == 2) {
            p.Tree->CalcSubTreesPos();
            p.Tree->CalcDisplayRect();
        }
        p.Tree->Repaint();
    }
    state.counters["nodes"] = p.Tree->GetItems()->GetCount();
}
BENCHMARK(BM_TreePaint)
    ->ArgNames({"nodes", "observed"})
    ->Args({10000, 0})->Args({100000, 0})->Args({1000000, 0})
    ->Args({10000, 1})->Args({100000, 1})
    ->Args({10000, 2})->Args({100000, 2})
    ->Unit(benchmark::kMicrosecond);

// BM_TreePaint draws, of its 10,000 nodes, those that reach the client: their
// boxes, shadows, elided labels, stubs, buttons and the lines to their
// children. Raw QPainter draws the same, for the same nodes, into an image of
// the client's size (the nodes off the client are skipped, as the control
// skips them).
static void BM_QPainterTreeDrawing(benchmark::State& state) {
    TPaintedTree p(100);
    struct TBoxInfo {
        QRect Box;
        bool Parent;
        QString Text;
        int FirstChild = 0, LastChild = 0;
    };
    std::vector<TBoxInfo> boxes;
    for (TQXTreeNode* n = p.Tree->GetItems()->GetFirstNode(); n; n = n->GetNext()) {
        const TRect r = n->DisplayRect(false);
        TBoxInfo b{QRect(r.Left, r.Top, r.Width(), r.Height()), n->GetHasChildren(), QString::fromStdString(n->GetText())};
        if (b.Parent) {
            b.FirstChild = (n->GetFirstChild()->DisplayRect(false).Left + n->GetFirstChild()->DisplayRect(false).Right) / 2;
            b.LastChild = (n->GetLastChild()->DisplayRect(false).Left + n->GetLastChild()->DisplayRect(false).Right) / 2;
        }
        // What the node draws reaches from the stub above it to the line to its children.
        QRect extent = b.Box.adjusted(0, -10, 1, 12);
        if (b.Parent) extent |= QRect(b.FirstChild, b.Box.bottom() + 11, b.LastChild - b.FirstChild + 1, 1);
        if (extent.intersects(QRect(0, 0, 1600, 1200))) boxes.push_back(b);
    }
    QImage image(1600, 1200, QImage::Format_RGB32);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    const QFontMetrics fm(font);
    for (auto _ : state) {
        QPainter q(&image);
        q.fillRect(image.rect(), Qt::white);
        q.setFont(font);
        for (const TBoxInfo& b : boxes) {
            const QRect& r = b.Box;
            const int c = r.center().x();
            DrawPlainBox(q, r, b.Text, fm);
            if (b.Parent) {
                const QRect button(c - 5, r.bottom() - 4, 9, 9);
                q.fillRect(button, Qt::white);
                q.setPen(Qt::gray);
                q.drawRect(button.adjusted(0, 0, -1, -1));
                q.drawLine(button.left() + 2, button.center().y(), button.right() - 2, button.center().y());
                q.fillRect(QRect(c, r.bottom() + 5, 1, 6), Qt::blue);
                q.fillRect(QRect(b.FirstChild, r.bottom() + 11, b.LastChild - b.FirstChild, 1), Qt::blue);
            }
        }
    }
    state.counters["drawn"] = double(boxes.size());
}
BENCHMARK(BM_QPainterTreeDrawing)->Unit(benchmark::kMicrosecond);

// The Qt widget a user would pick for such a chart: a QGraphicsView of the
// same 10,000 or 100,000 nodes (a rectangle with its label each, and the
// lines to the children) in a 1600 x 1200 viewport, repainted whole. (A scene
// of 1,000,000 nodes passed 22 GB while it was being built.)
static void BM_QGraphicsViewTreePaint(benchmark::State& state) {
    TPaintedTree p(int(state.range(0)) / 100);
    QGraphicsScene scene;
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    for (TQXTreeNode* n = p.Tree->GetItems()->GetFirstNode(); n; n = n->GetNext()) {
        const TRect r = n->DisplayRect(false);
        const QRectF box(r.Left, r.Top, r.Width(), r.Height());
        scene.addRect(box, QPen(Qt::gray), QBrush(Qt::yellow));
        QGraphicsSimpleTextItem* label = scene.addSimpleText(QString::fromStdString(n->GetText()), font);
        label->setPos(box.left() + 5, box.top() + 5);
        scene.addLine(box.center().x(), box.top() - 10, box.center().x(), box.top(), QPen(Qt::blue));
        if (n->GetHasChildren()) {
            const TRect f = n->GetFirstChild()->DisplayRect(false), l = n->GetLastChild()->DisplayRect(false);
            scene.addLine((f.Left + f.Right) / 2, box.bottom() + 11, (l.Left + l.Right) / 2, box.bottom() + 11,
                          QPen(Qt::blue));
        }
    }
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setSceneRect(0, 0, 1600, 1200);
    view.resize(1600, 1200);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) view.viewport()->repaint();
    state.counters["nodes"] = p.Tree->GetItems()->GetCount();
}
BENCHMARK(BM_QGraphicsViewTreePaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A text file of 100,000 (or 10,000, or 1,000,000) nodes loaded with
// LoadFromFile into a fresh chart and into one that holds those nodes already:
// without a window (mode 0), on a shown and painted chart (1), and on one with
// images, every root expanded and painted after each load (2), and with every
// node expanded, the last one selected and an OnDeletion handler (3). The counters
// are the peaks each load adds to the resident memory, per 100,000 nodes; the
// time is that of a reload.
static void BM_TreeReloadTextFile(benchmark::State& state) {
    const int count = int(state.range(0)), mode = int(state.range(1));
    const std::string file =
        (std::filesystem::temp_directory_path() / ("qxbench-tree-" + std::to_string(count) + ".txt")).string();
    Forest(count).Tree->SaveToFile(file);
    TPaintedTree p(0);
    TQXTreeView* tree = p.Tree;
    std::unique_ptr<TQXTreeView> bare;
    if (mode == 0) {
        bare = std::make_unique<TQXTreeView>(nullptr);
        tree = bare.get();
    }
    if (mode == 3) tree->SetOnDeletion([](TObject*, TQXTreeNode* N) { benchmark::DoNotOptimize(N); });
    if (mode >= 2) {
        auto* images = new TImageList(p.Form, 16, 16);
        TBitmap b(16, 16);
        b.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
        images->Add(&b);
        tree->SetImages(images);
    }
    auto load = [&] {
        tree->LoadFromFile(file);
        if (mode >= 2) {
            TQXTreeNodes* nodes = tree->GetItems();
            nodes->BeginUpdate();
            for (TQXTreeNode* r = nodes->GetFirstNode(); r; r = r->GetNextSibling()) {
                r->SetImageIndex(0);
                r->Expand(false);
            }
            nodes->EndUpdate();
        }
        if (mode == 3) {
            tree->FullExpand();
            tree->SetSelected(tree->GetItems()->GetLastNode());
        }
        if (mode >= 1) tree->Repaint();
    };
    const double per100k = 100000.0 / count;
    {
        bench::TPeakResident peak;
        load();
        state.counters["fresh MiB/100k"] = double(peak.GrowthKiB()) / 1024.0 * per100k;
    }
    {
        bench::TPeakResident peak;
        load();
        state.counters["reload MiB/100k"] = double(peak.GrowthKiB()) / 1024.0 * per100k;
    }
    for (auto _ : state) load();
    state.counters["nodes"] = tree->GetItems()->GetCount();
    std::filesystem::remove(file);
}
BENCHMARK(BM_TreeReloadTextFile)
    ->ArgNames({"nodes", "mode"})
    ->Args({100000, 0})->Args({100000, 1})->Args({100000, 2})
    ->Args({100000, 3})->Args({10000, 2})->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond);

// One line scroll: the position moves by 8 and the uncovered strip is painted.
static void BM_TreeScrollLine(benchmark::State& state) {
    TPaintedTree p(100);
    TQXTVScrollBar* bar = p.Tree->GetHorzScrollBar();
    bar->SetPosition(40000);
    p.Tree->Update();
    int step = 8;
    for (auto _ : state) {
        // Turns round before a step would leave the range, so the position really changes by 8 in
        // each pass. A position held at the end would leave nothing to scroll.
        if (bar->GetPosition() + step > bar->GetCalcRange() || bar->GetPosition() + step < 0) step = -step;
        bar->SetPosition(bar->GetPosition() + step);
        p.Tree->Update();
    }
    state.counters["nodes"] = p.Tree->GetItems()->GetCount();
}
BENCHMARK(BM_TreeScrollLine)->Unit(benchmark::kMicrosecond);

// The same with a raw QPainter: the image copied onto itself 8 pixels over,
// and the boxes that meet the uncovered strip drawn clipped to it.
static void BM_QPainterScrollLine(benchmark::State& state) {
    TPaintedTree p(100);
    // Scrolled before the rectangles are read, to the same starting position as in
    // BM_TreeScrollLine.
    p.Tree->GetHorzScrollBar()->SetPosition(40000);
    p.Tree->Update();
    std::vector<QRect> boxes;
    std::vector<QString> texts;
    for (TQXTreeNode* n = p.Tree->GetItems()->GetFirstNode(); n; n = n->GetNext()) {
        const TRect r = n->DisplayRect(false);
        boxes.emplace_back(r.Left, r.Top, r.Width(), r.Height());
        texts.push_back(QString::fromStdString(n->GetText()));
    }
    QImage image(1600, 1200, QImage::Format_RGB32);
    // A new QImage has undefined contents, and the loop paints only the strips, so the rest is
    // filled here.
    image.fill(Qt::white);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    const QFontMetrics fm(font);
    int shift = 8;
    for (auto _ : state) {
        // The direction alternates, starting with -8, so the boxes are back in place after two
        // passes and do not drift away however long the run is.
        shift = -shift;
        const QRect strip = shift > 0 ? QRect(0, 0, shift, 1200) : QRect(1600 + shift, 0, -shift, 1200);
        // With shift = -8, columns 8 to 1599 are copied out and drawn at 0, and the strip is
        // columns 1592 to 1599; with +8, columns 0 to 1591 go to 8 and the strip is 0 to 7. The
        // separate copy is needed because source and target overlap.
        QImage moved = image.copy(shift > 0 ? QRect(0, 0, 1600 - shift, 1200) : QRect(-shift, 0, 1600 + shift, 1200));
        QPainter q(&image);
        q.drawImage(shift > 0 ? QPoint(shift, 0) : QPoint(0, 0), moved);
        // Set after the moved picture is drawn, which would otherwise be cut down to the strip as
        // well.
        q.setClipRect(strip);
        q.fillRect(strip, Qt::white);
        q.setFont(font);
        for (size_t i = 0; i < boxes.size(); ++i) {
            QRect r = boxes[i].translated(shift, 0);
            // Stored before the test below, since a box that is skipped has moved too and must be
            // in the right place on later passes.
            boxes[i] = r;
            // The margin takes in what DrawPlainBox paints outside the rectangle: the shadow to
            // the right and below, and the stub above.
            if (!r.adjusted(-2, -12, 2, 12).intersects(strip)) continue;
            DrawPlainBox(q, r, texts[i], fm);
        }
    }
    state.counters["nodes"] = double(boxes.size());
}
BENCHMARK(BM_QPainterScrollLine)->Unit(benchmark::kMicrosecond);

// Hit tests that find nothing and that find a node of the last root, between
// paints (range 1 = 0), and the first one after a fresh layout, which gathers
// the walk's bounds afresh (range 1 = 1; a paint lays out only after a change).
static void BM_TreeHitTest(benchmark::State& state) {
    TPaintedTree p(int(state.range(0)) / 100);
    const bool afterPaint = state.range(1) != 0;
    const TRect last = p.Tree->GetItems()->GetLastNode()->DisplayRect(false);
    int64_t allocations = 0;
    for (auto _ : state) {
        if (afterPaint) {
            state.PauseTiming();
            p.Tree->CalcSubTreesPos();
            p.Tree->CalcDisplayRect();
            state.ResumeTiming();
        }
        const int64_t before = gAllocations.load();
        TQXTreeNode* node;
        benchmark::DoNotOptimize(p.Tree->InternalGetHitTestInfoAt(5, 5, node));
        benchmark::DoNotOptimize(p.Tree->GetNodeAt(5, 5));
        benchmark::DoNotOptimize(p.Tree->GetNodeAt(last.Left + 1, last.Top + 1));
        allocations += gAllocations.load() - before;
    }
    state.counters["nodes"] = p.Tree->GetItems()->GetCount();
    state.counters["allocs/pass"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_TreeHitTest)
    ->ArgNames({"nodes", "afterpaint"})
    ->Args({10000, 0})->Args({100000, 0})->Args({1000000, 0})
    ->Args({10000, 1})->Args({100000, 1})->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);

// Expand(true) of a collapsed forest on a shown chart, outside and inside an
// update bracket: a chain of the given depth (shape 0) or roots of 10
// children of 9 children each (shape 1). Each pass ends with the chart
// repainted once: by the expand itself outside, by EndUpdate inside.
static void BM_TreeExpandRecurse(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool bushy = state.range(1) != 0, bracketed = state.range(2) != 0;
    TPaintedTree p(0);
    TQXTreeNodes* nodes = p.Tree->GetItems();
    nodes->BeginUpdate();
    TQXTreeNode* top = nodes->AddChild(nullptr, "Top");
    if (bushy) {
        for (int r = 0; r < count / 101; ++r) {
            TQXTreeNode* root = nodes->AddChild(top, "Root " + std::to_string(r));
            for (int c = 0; c < 10; ++c) {
                TQXTreeNode* child = nodes->AddChild(root, "Child node " + std::to_string(c));
                for (int g = 0; g < 9; ++g) nodes->AddChild(child, "Grandchild " + std::to_string(g));
            }
        }
    } else {
        TQXTreeNode* at = top;
        for (int i = 1; i < count; ++i) at = nodes->AddChild(at, std::to_string(i));
    }
    nodes->EndUpdate();
    for (auto _ : state) {
        state.PauseTiming();
        nodes->BeginUpdate();
        top->Collapse(true);
        nodes->EndUpdate();
        state.ResumeTiming();
        if (bracketed) nodes->BeginUpdate();
        top->Expand(true);
        if (bracketed) nodes->EndUpdate();
    }
    state.counters["nodes"] = nodes->GetCount();
}
BENCHMARK(BM_TreeExpandRecurse)
    ->ArgNames({"nodes", "bushy", "inside"})
    ->Args({10000, 0, 0})->Args({10000, 0, 1})
    ->Args({100000, 0, 0})->Args({100000, 0, 1})
    ->Args({100000, 1, 0})->Args({100000, 1, 1})
    ->Unit(benchmark::kMillisecond);
