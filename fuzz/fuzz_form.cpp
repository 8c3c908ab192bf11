// Form files holding the controls, read into a form that is then painted
// once. Every fault in the text is the read error naming its line.
#include "fuzzsupport.h"
#include "filer/filer.h"
#include "qxbar.h"
#include "qxcalendar.h"
#include "windows/forms.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TForm* form = CreateForm<TForm>(nullptr);
    try {
        ReadComponentText(form, std::string(reinterpret_cast<const char*>(Data), Size));
        form->SetBounds(0, 0, 400, 300);
        auto picture = std::make_unique<TBitmap>();
        form->PaintTo(picture.get());
    } catch (const EReadError&) {
    }
    FreeObject(form);
    return 0;
}
