// BMP pictures as bitmaps read them from streams (group backgrounds, form
// files, files).
#include "fuzzsupport.h"
#include "core/streams.h"
#include "graphics/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TBitmap bitmap;
    try {
        TPixelBudget budget;  // as one read of a stream has
        bitmap.LoadFromStream(&stream);
        TMemoryStream again;
        bitmap.SaveToStream(&again);
    } catch (const EReadError&) {
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
