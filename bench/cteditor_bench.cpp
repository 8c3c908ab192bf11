// Contacts items editor: opening it on a table of 10,000 to 40,000 unsorted
// cards and closing it with OK (the form read from its file, the cards copied
// in and sorted, the working table shown, the cards copied back, the form
// freed), against filling a shown, sorted QListWidget with the same captions.
// Both should grow as n log n.
#include "QXCTDesignTime.h"
#include "QXContactsTableItemsEditorFormUnit.h"
#include "qxcontactstable.h"
#include "stdctrls/dialogs.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Captions in a shuffled order that is the same on every run.
std::vector<std::string> ShuffledCaptions(int Count) {
    std::vector<std::string> captions;
    captions.reserve(size_t(Count));
    for (int i = 0; i < Count; ++i) captions.push_back("Contact " + std::to_string(100000 + i));
    std::shuffle(captions.begin(), captions.end(), std::mt19937(20));
    return captions;
}

void Sizes(benchmark::internal::Benchmark* B) {
    B->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
}

void BM_ContactsItemsEditorOpenOK(benchmark::State& State) {
    const int count = int(State.range(0));
    TQXContactsTable table(nullptr);
    TQXContactsTableItems* items = table.GetItems();
    items->BeginUpdate();
    int i = 0;
    for (const std::string& caption : ShuffledCaptions(count)) {
        TQXContactsTableItem* item = items->Add(caption);
        item->GetSubItems()->Add("Phone=555-" + std::to_string(1000 + i % 9000));
        item->GetSubItems()->Add("Mail=contact" + std::to_string(i++) + "@example.org");
    }
    items->EndUpdate();
    TQXContactsTableItemsComponentEditor editor(&table, nullptr);
    TDialogAnswers::SetHeadless(true);
    for (auto _ : State) {
        TDialogAnswers::PushModal([](TCustomForm* Form) {
            static_cast<TQXContactsTableItemsEditorForm*>(Form)->OKButton->Click();
        });
        editor.Edit();
    }
    TDialogAnswers::SetHeadless(false);
    if (items->GetCount() != count || items->GetFirstItem()->GetText() != "Contact 100000")
        State.SkipWithError("the cards did not come back sorted");
    State.SetComplexityN(count);
}
BENCHMARK(BM_ContactsItemsEditorOpenOK)->Apply(Sizes);

void BM_SortedQListWidgetFill(benchmark::State& State) {
    const int count = int(State.range(0));
    QStringList captions;
    for (const std::string& caption : ShuffledCaptions(count)) captions << QString::fromStdString(caption);
    for (auto _ : State) {
        QListWidget list;
        list.resize(109, 241);
        list.setSortingEnabled(true);
        list.addItems(captions);
        list.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.item(0));
    }
    State.SetComplexityN(count);
}
BENCHMARK(BM_SortedQListWidgetFill)->Apply(Sizes);

}  // namespace
