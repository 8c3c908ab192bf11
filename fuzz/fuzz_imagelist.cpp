// The pictures of an image list as form files store them.
#include "fuzzsupport.h"
#include "core/streams.h"
#include "graphics/imagelist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    if (Size) stream.WriteBuffer(Data, int32_t(Size));
    stream.SetPosition(0);
    TImageList* list = new TImageList(nullptr);
    try {
        list->ReadData(&stream);
    } catch (const EReadError&) {
    }
    FreeObject(list);
    return 0;
}
