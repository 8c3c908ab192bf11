// The contacts table's vCard reader. A text that is not vCard raises the read
// error; a card that cannot be read is skipped and reported; whatever was
// read writes out in both versions and reads back as the same contacts.
#include "fuzzsupport.h"
#include "qxcontactstable.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::string Written;

[[noreturn]] void Differs(int Version, const char* What, const std::string& Was, const std::string& Came) {
    std::fprintf(stderr, "vCard %d gives back other %s:\n--- was\n%s\n--- came back\n%s\n--- written\n%s\n", Version,
                 What, Was.c_str(), Came.c_str(), Written.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TQXContactsTable* table = new TQXContactsTable(nullptr);
    TQXContactsTable* again = new TQXContactsTable(nullptr);
    try {
        table->LoadFromVCardStream(&stream);
        for (int version : {4, 3}) {
            TMemoryStream out;
            table->SaveToVCardStream(&out, version);
            Written.assign(reinterpret_cast<const char*>(out.Memory()), size_t(out.GetSize()));
            out.SetPosition(0);
            again->GetItems()->Clear();
            if (table->GetItems()->GetCount() > 0) again->LoadFromVCardStream(&out);
            // What the table writes, it reads back whole.
            TQXContactsTableItems* a = table->GetItems();
            TQXContactsTableItems* b = again->GetItems();
            if (a->GetCount() != b->GetCount()) Differs(version, "the number of cards", "", "");
            for (int i = 0; i < a->GetCount(); ++i) {
                if (a->GetItemFromIndex(i)->GetText() != b->GetItemFromIndex(i)->GetText())
                    Differs(version, "a caption", a->GetItemFromIndex(i)->GetText(), b->GetItemFromIndex(i)->GetText());
                if (a->GetItemFromIndex(i)->GetSubItems()->GetText() != b->GetItemFromIndex(i)->GetSubItems()->GetText())
                    Differs(version, "the lines", a->GetItemFromIndex(i)->GetSubItems()->GetText(),
                            b->GetItemFromIndex(i)->GetSubItems()->GetText());
            }
        }
    } catch (const EReadError&) {
    }
    FreeObject(again);
    FreeObject(table);
    return 0;
}
