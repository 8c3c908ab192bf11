// The contacts table's card stream, as LoadFromStream, LoadFromFile and form
// files read it. A short or corrupt stream raises the read error.
#include "fuzzsupport.h"
#include "qxcontactstable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TQXContactsTable* table = new TQXContactsTable(nullptr);
    try {
        table->LoadFromStream(&stream);
        TMemoryStream again;
        table->SaveToStream(&again);
    } catch (const EReadError&) {
    }
    FreeObject(table);
    return 0;
}
