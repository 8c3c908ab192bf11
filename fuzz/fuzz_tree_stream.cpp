// The tree chart's binary node stream ("Data" in form files). A short or
// corrupt stream raises the read error.
#include "fuzzsupport.h"
#include "qxtreeview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TQXTreeView* tree = new TQXTreeView(nullptr);
    try {
        tree->GetItems()->ReadData(&stream);
        TMemoryStream again;
        tree->GetItems()->WriteData(&again);
    } catch (const EReadError&) {
    }
    FreeObject(tree);
    return 0;
}
