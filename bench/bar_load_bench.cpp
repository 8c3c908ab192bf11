// Group bar under heavy loads: a registry round trip of one long group (the
// time per item must not grow with the group), a large bar loaded from a file
// against the same bytes from memory, and one mouse move over a short and a
// very long group (the cost must not grow with the items).
#include "core/registry.h"
#include "qxbar.h"
#include "windows/forms.h"
#include "windows/messages.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct TFreeDeleter {
    void operator()(TObject* o) const { FreeObject(o); }
};
using TBarPtr = std::unique_ptr<TQXBar, TFreeDeleter>;

TBarPtr BarWithItems(int Groups, int Items) {
    TBarPtr bar(new TQXBar(nullptr));
    for (int g = 0; g < Groups; ++g) {
        TQXBarGroup* group = bar->GetGroups()->Add("Group " + std::to_string(g));
        for (int i = 0; i < Items; ++i) group->GetItems()->Add("Item caption " + std::to_string(i), i);
    }
    return bar;
}

std::string TempPath(const std::string& Name) {
    return (std::filesystem::temp_directory_path() / ("qxbench-" + Name)).string();
}

// Save and load of one group of N items; reported per item.
void BM_BarRegistryRoundTrip(benchmark::State& state) {
    const int items = int(state.range(0));
    const std::string store = TempPath("registry.json");
    TRegistry::SetStoreFile(store);
    TBarPtr bar = BarWithItems(1, items);
    TBarPtr copy(new TQXBar(nullptr));
    // Every round trip, the first one too, finds the keys in place.
    bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\QXBench\\Bar");
    for (auto _ : state) {
        bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\QXBench\\Bar");
        copy->LoadFromRegistry(HKEY_CURRENT_USER, "\\Software\\QXBench\\Bar");
        benchmark::DoNotOptimize(copy->GetGroups()->GetGroup(0)->GetItems()->GetCount());
    }
    state.SetItemsProcessed(state.iterations() * items);
    TRegistry::SetStoreFile(std::string());
    std::remove(store.c_str());
}
BENCHMARK(BM_BarRegistryRoundTrip)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A bar of 200 groups x 1,000 items, about 9 MB.
constexpr int kLoadGroups = 200;
constexpr int kLoadItems = 1000;

void BM_BarLoadFromMemory(benchmark::State& state) {
    TBarPtr bar = BarWithItems(kLoadGroups, kLoadItems);
    TMemoryStream bytes;
    bar->SaveToStream(&bytes);
    TBarPtr copy(new TQXBar(nullptr));
    for (auto _ : state) {
        bytes.SetPosition(0);
        copy->LoadFromStream(&bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes.GetSize());
}
BENCHMARK(BM_BarLoadFromMemory)->Unit(benchmark::kMillisecond);

void BM_BarLoadFromFile(benchmark::State& state) {
    const std::string file = TempPath("bar.qxb");
    TBarPtr bar = BarWithItems(kLoadGroups, kLoadItems);
    bar->SaveToFile(file);
    TBarPtr copy(new TQXBar(nullptr));
    for (auto _ : state) copy->LoadFromFile(file);
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(file)));
    std::remove(file.c_str());
}
BENCHMARK(BM_BarLoadFromFile)->Unit(benchmark::kMillisecond);

// The pointer moving between two items of the open group.
void BM_BarHoverMove(benchmark::State& state) {
    const int items = int(state.range(0));
    std::unique_ptr<TForm, TFreeDeleter> form(CreateForm<TForm>(nullptr));
    form->SetClientSize(300, 500);
    TQXBar* bar = new TQXBar(form.get());
    bar->SetParent(form.get());
    bar->SetBounds(0, 0, 120, 480);
    bar->SetAnimationStyle(asNone);
    TQXBarGroup* group = bar->GetGroups()->Add("Group");
    for (int i = 0; i < items; ++i) group->GetItems()->Add("Item caption " + std::to_string(i), i);
    form->Show();
    bar->Repaint();
    TRect a = group->GetItems()->GetItem(0)->GetImageRect();
    TRect b = group->GetItems()->GetItem(1)->GetImageRect();
    bool flip = false;
    for (auto _ : state) {
        const TRect& r = flip ? a : b;
        flip = !flip;
        bar->Perform(WM_MOUSEMOVE, 0, MakeLParam(r.Left + 2, r.Top + 2));
        benchmark::DoNotOptimize(bar->GetHotItem());
    }
}
BENCHMARK(BM_BarHoverMove)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
