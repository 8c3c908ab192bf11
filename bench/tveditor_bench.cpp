// Tree nodes editor: opening it on a chart of 10,000 to 100,000 nodes and
// closing it with OK (the form read from its file, the nodes copied in, the
// working chart shown, the nodes copied back, the form freed), against
// filling a shown QTreeWidget with the same tree. Both should grow linearly.
#include "QXTreeNodesEditorUnit.h"
#include "qxtreeview.h"
#include "stdctrls/dialogs.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Node i is a child of node (i - 1) / 10: one root over a ten-way tree.
int Parent(int I) { return (I - 1) / 10; }
std::string Text(int I) { return "Node " + std::to_string(I); }

// Both sides on the same sizes, fitted to a straight line.
void Sizes(benchmark::internal::Benchmark* B) {
    B->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_TreeNodesEditorOpenOK(benchmark::State& State) {
    const int count = int(State.range(0));
    TQXTreeView tree(nullptr);
    TQXTreeNodes* nodes = tree.GetItems();
    std::vector<TQXTreeNode*> made(static_cast<size_t>(count));
    nodes->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        made[size_t(i)] = nodes->AddChild(i ? made[size_t(Parent(i))] : nullptr, Text(i));
        made[size_t(i)]->SetIntData(i);
    }
    nodes->EndUpdate();
    TDialogAnswers::SetHeadless(true);
    for (auto _ : State) {
        TDialogAnswers::PushModal(
            [](TCustomForm* Form) { static_cast<TQXTreeNodesEditor*>(Form)->OKButton->Click(); });
        if (!EditTreeNodes(nodes, nullptr)) State.SkipWithError("the editor was not closed with OK");
    }
    TDialogAnswers::SetHeadless(false);
    if (nodes->GetCount() != count) State.SkipWithError("nodes lost");
    State.SetComplexityN(count);
}
BENCHMARK(BM_TreeNodesEditorOpenOK)->Apply(Sizes);

void BM_QTreeWidgetFill(benchmark::State& State) {
    const int count = int(State.range(0));
    for (auto _ : State) {
        QTreeWidget view;
        view.resize(227, 229);
        std::vector<QTreeWidgetItem*> made(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            made[size_t(i)] = i ? new QTreeWidgetItem(made[size_t(Parent(i))], {QString::fromStdString(Text(i))})
                                : new QTreeWidgetItem(&view, {QString::fromStdString(Text(i))});
            made[size_t(i)]->setData(0, Qt::UserRole, i);
        }
        view.show();
        QApplication::processEvents();
    }
    State.SetComplexityN(count);
}
BENCHMARK(BM_QTreeWidgetFill)->Apply(Sizes);

}  // namespace
