// The bar's "Data" stream, as LoadFromStream, LoadFromFile and form files
// read it. A corrupt stream may raise the read error or report an invalid
// picture; anything else is a fault.
#include "fuzzsupport.h"
#include "qxbar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TQXBar* bar = new TQXBar(nullptr);
    try {
        bar->LoadFromStream(&stream);
        TMemoryStream again;  // what was read writes back
        bar->SaveToStream(&again);
    } catch (const EReadError&) {
    } catch (const EInvalidGraphic&) {
    }
    FreeObject(bar);
    return 0;
}
