// The planner's iCalendar reader. A text that is not a calendar raises one
// of the platform's exceptions; a bad event is skipped and reported; what was
// read writes back.
#include "fuzzsupport.h"
#include "qxtimeview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    TMemoryStream stream;
    FillFuzzStream(stream, Data, Size);
    TQXTimeView* view = new TQXTimeView(nullptr);
    try {
        view->LoadFromICalendarStream(&stream, EncodeDate(2020, 1, 1), EncodeDate(2026, 1, 1));
        TMemoryStream again;
        view->SaveToICalendarStream(&again);
    } catch (const Exception&) {
    }
    FreeObject(view);
    return 0;
}
