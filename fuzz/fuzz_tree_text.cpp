// The tree chart's indented text form (LoadFromStream, LoadFromFile). A line
// indented past its parent raises the tree's level error.
#include "fuzzsupport.h"
#include "qxtreeview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TQXTreeView* tree = new TQXTreeView(nullptr);
    try {
        tree->LoadFromStream(&stream);
        TMemoryStream again;
        tree->SaveToStream(&again);
    } catch (const EQXTreeViewError&) {
    } catch (const EReadError&) {
    }
    FreeObject(tree);
    return 0;
}
