// Date, number and format conversion of outside values: the first eight
// bytes are a date, the rest a format and a number's text.
#include "fuzzsupport.h"
#include "core/sysutils.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    double date = 0;
    if (Size >= sizeof date) {
        std::memcpy(&date, Data, sizeof date);
        Data += sizeof date;
        Size -= sizeof date;
    }
    const std::string text(reinterpret_cast<const char*>(Data), Size);
    try {
        int y, m, d;
        DecodeDate(date, y, m, d);
        DayOfWeek(date);
        IncMonth(date, int(Size) - 128);
    } catch (const EConvertError&) {
    }
    try {
        FormatDateTime(text, date);
    } catch (const EConvertError&) {
    }
    try {
        Format(text, {int64_t(Size), date, text});
    } catch (const EConvertError&) {
    }
    int32_t n;
    TryStrToInt(text, n);
    return 0;
}
