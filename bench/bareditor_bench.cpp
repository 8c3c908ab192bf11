// The bar editor's Apply: the working bar's groups copied into the designed
// bar (the old ones destroyed, the new ones read from the copy stream),
// against the same fields copied through QDataStream and back. Both sizes run
// so that the growth with the item count shows: the copy stream of the larger
// bar is tens of megabytes, which the memory stream maps in huge pages.
#include "QXBarEditorFormUnit.h"
#include "bar_plain.h"
#include "design/formdesigner.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void Fill(TQXBar* Bar, int Groups, int Items) {
    for (int g = 0; g < Groups; ++g) {
        TQXBarGroup* group = Bar->GetGroups()->Add("Group " + std::to_string(g));
        for (int i = 0; i < Items; ++i) group->GetItems()->Add("Item caption " + std::to_string(i), i);
    }
}

}  // namespace

static void BM_BarEditorApply(benchmark::State& state) {
    const int groups = int(state.range(0)), items = int(state.range(1));
    TForm* designed = CreateForm<TForm>(nullptr);
    designed->SetName("Form1");
    auto designer = std::make_unique<TFormDesigner>(designed);
    auto* target = static_cast<TQXBar*>(designer->CreateComponent("TQXBar", nullptr, Bounds(0, 0, 100, 300)));
    TQXBarEditorForm* form = CreateForm<TQXBarEditorForm>(nullptr);
    form->TargetGroups = target->GetGroups();
    form->Designer = designer.get();
    Fill(form->Bar, groups, items);
    for (auto _ : state) {
        form->ApplyButtonClick(nullptr);
        benchmark::DoNotOptimize(target->GetGroups()->GetCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * groups * items);
    FreeObject(form);
    designer.reset();
    FreeObject(designed);
}
BENCHMARK(BM_BarEditorApply)->Args({1000, 100})->Args({1000, 1000})->Unit(benchmark::kMillisecond);

static void BM_QDataStreamCopy(benchmark::State& state) {
    const std::vector<TPlainGroup> source = PlainGroups(int(state.range(0)), int(state.range(1)));
    std::vector<TPlainGroup> copy;
    for (auto _ : state) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            WritePlain(out, source);
        }
        QDataStream in(bytes);
        ReadPlain(in, copy);
        benchmark::DoNotOptimize(copy.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * state.range(1));
}
BENCHMARK(BM_QDataStreamCopy)->Args({1000, 100})->Args({1000, 1000})->Unit(benchmark::kMillisecond);
