// Form files holding the controls, read into a form that is then painted
// once. Every fault in the text is the read error naming its line.
#include "fuzzsupport.h"
#include "filer/filer.h"
#include "qxbar.h"
#include "qxcalendar.h"
#include "qxcontactstable.h"
#include "qxctbuttonsbar.h"
#include "qxtimeview.h"
#include "qxtreeview.h"
#include "windows/forms.h"

#include <memory>

namespace {

// A form file may name any of the six controls. Registering them here also
// links their units in, which registering from a static library alone would not.
void RegisterControls() {
    static const bool done = [] {
        RegisterClass<TQXBar>();
        RegisterClass<TQXCalendar>();
        RegisterClass<TQXTimeView>();
        RegisterClass<TQXTreeView>();
        RegisterClass<TQXContactsTable>();
        RegisterClass<TQXCTButtonsBar>();
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    RegisterControls();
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
