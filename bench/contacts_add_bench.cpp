// Contacts table: cards added one at a time outside an update bracket, each
// placed after the last, against the same additions inside a bracket (one
// layout at the end).
#include "qxcontactstable.h"
#include "windows/forms.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void AddCards(benchmark::State& state, bool Bracketed) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TForm* form = CreateForm<TForm>(nullptr);
        form->SetClientSize(640, 440);
        auto* table = new TQXContactsTable(form);
        table->SetParent(form);
        table->SetBounds(0, 0, 600, 420);
        form->Show();
        state.ResumeTiming();
        TQXContactsTableItems* items = table->GetItems();
        if (Bracketed) items->BeginUpdate();
        for (int i = 0; i < n; ++i) items->Add("Card " + std::to_string(i));
        if (Bracketed) items->EndUpdate();
        state.PauseTiming();
        FreeObject(form);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

}  // namespace

static void BM_ContactsAddUnbracketed(benchmark::State& state) { AddCards(state, false); }
BENCHMARK(BM_ContactsAddUnbracketed)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
static void BM_ContactsAddInUpdate(benchmark::State& state) { AddCards(state, true); }
BENCHMARK(BM_ContactsAddInUpdate)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();
