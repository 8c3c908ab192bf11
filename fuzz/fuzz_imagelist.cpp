// The pictures of an image list as form files store them.
#include "fuzzsupport.h"
#include "core/streams.h"
#include "graphics/imagelist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TImageList* list = new TImageList(nullptr);
    try {
        list->ReadData(&stream);
    } catch (const EReadError&) {
    }
    FreeObject(list);
    return 0;
}
