// Tree chart: loading and saving 10,000 and 100,000 nodes as indented text
// and as the binary node stream, against QTextStream::readLine and
// QDataStream reading the same content into a vector of {parent, text}.
#include "qxtreeview.h"

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Roots with 10 children of 9 children each: 101 nodes a root.
void FillForest(TQXTreeNodes* Nodes, int Count) {
    Nodes->BeginUpdate();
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
    static TForest small(10000), large(100000);
    return Count <= 10000 ? small : large;
}

struct TPlainNode {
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
}
BENCHMARK(BM_TreeLoadText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_QTextStreamReadLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
}
BENCHMARK(BM_TreeLoadBinary)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_QDataStreamReadNodes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_TreeSaveText(benchmark::State& state) {
    const TForest& forest = Forest(int(state.range(0)));
    for (auto _ : state) {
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
