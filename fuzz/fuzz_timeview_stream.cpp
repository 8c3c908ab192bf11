// The planner's item stream, as LoadFromStream, LoadFromFile and form files
// read it. Every error of the reader (a short or corrupt stream, an item
// with impossible times) is one of the platform's exceptions.
#include "fuzzsupport.h"
#include "qxtimeview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TQXTimeView* view = new TQXTimeView(nullptr);
    try {
        view->LoadFromStream(&stream);
        TMemoryStream again;  // what was read writes back
        view->SaveToStream(&again);
    } catch (const Exception&) {
    }
    FreeObject(view);
    return 0;
}
