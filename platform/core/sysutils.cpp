/*
 * Supplies the platform's text and date arithmetic: rectangle overlap, Format, integer parsing,
 * case folding, conversion between calendar fields and TDateTime, and date text. A TDateTime is a
 * count of days whose fraction is the time of day; DateDelta converts between it and an internal
 * count in which 1 January of year 1 is day 1. Encoding and decoding both go through that count.
 * The names and patterns for date text come from one set of settings shared by the process, loaded
 * from the system locale on first use or replaced by SetPlatformLocale. FormatDateTime decodes the
 * value once, then walks the format, calling itself for the patterns held in those settings.
 */
#include "core/sysutils.h"
#include "core/types.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

// ---------------------------------------------------------------- rectangles

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
    // The overlap runs from the larger of the two starts to the smaller of the two ends: spans
    // 0..10 and 5..20 give 5..10. It is computed in full before dst is written, so dst may be a or
    // b itself.
    TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom));
    if (IsRectEmpty(r)) {
        dst = TRect();
        return false;
    }
    dst = r;
    return true;
}

// An empty rectangle adds nothing, wherever it lies, so the other one is taken unchanged instead
// of being stretched to reach it.
bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
    if (IsRectEmpty(a)) dst = b;
    else if (IsRectEmpty(b)) dst = a;
    else
        dst = TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                    std::max(a.Bottom, b.Bottom));
    // Only two empty inputs normally lead here; dst then becomes the default rectangle rather than
    // keeping the coordinates of b.
    if (IsRectEmpty(dst)) {
        dst = TRect();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- formatting

namespace {

// Pads to a minimum width counted in bytes and never cuts. A width of -1, Format's mark for none
// given, returns the text as it is.
std::string PadTo(std::string s, int width, bool left) {
    if (width > 0 && int(s.size()) < width) {
        std::string pad(size_t(width) - s.size(), ' ');
        s = left ? s + pad : pad + s;
    }
    return s;
}

// Widths and precisions beyond this are no formatting anyone means; they
// would only ask for gigabytes of padding.
constexpr int kMaxFormatWidth = 4096;

// Only integer arguments will do; a floating-point one raises instead of being rounded.
int64_t ArgInt(const TFormatArg& a) {
    if (auto p = std::get_if<int64_t>(&a)) return *p;
    throw EConvertError("Format: invalid argument for integer conversion");
}

// Integers are accepted here too, so a whole number can be passed to %f or %n.
double ArgFloat(const TFormatArg& a) {
    if (auto p = std::get_if<double>(&a)) return *p;
    if (auto p = std::get_if<int64_t>(&a)) return double(*p);
    throw EConvertError("Format: invalid argument for floating-point conversion");
}

}  // namespace

// Each specifier is read as %, an optional '-', width, '.' with precision, and a conversion letter
// in either case. Arguments are taken strictly in order; missing ones raise, surplus ones are
// ignored. Format("%-5d|", {42}) gives "42", three spaces and "|".
std::string Format(const std::string& fmt, std::initializer_list<TFormatArg> args) {
    std::string out;
    auto next = args.begin();
    size_t i = 0;
    while (i < fmt.size()) {
        char c = fmt[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i >= fmt.size()) throw EConvertError("Format '" + fmt + "' invalid or incompatible with argument");
        if (fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false;
        if (fmt[i] == '-') { left = true; ++i; }
        int width = -1, prec = -1;
        auto tooWide = [&] { return EConvertError("Format '" + fmt + "' invalid or incompatible with argument"); };
        // Reads one number into v and leaves v alone when there is none. A '*' takes the number
        // from the argument list, so that argument must stand before the value it formats.
        auto readNum = [&](int& v) {
            if (i < fmt.size() && fmt[i] == '*') {
                if (next == args.end()) throw EConvertError("Format: missing argument");
                int64_t n = ArgInt(*next++);
                if (n > kMaxFormatWidth) throw tooWide();
                // A negative star argument becomes -1, the same as no width or precision given.
                v = int(std::max<int64_t>(n, -1));
                ++i;
                return;
            }
            if (i < fmt.size() && std::isdigit((unsigned char)fmt[i])) {
                v = 0;
                while (i < fmt.size() && std::isdigit((unsigned char)fmt[i])) {
                    v = v * 10 + (fmt[i++] - '0');
                    // Tested after each digit, so v stops growing long before it could overflow an
                    // int.
                    if (v > kMaxFormatWidth) throw tooWide();
                }
            }
        };
        readNum(width);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            // A dot with no digits after it means precision 0: "%.s" gives an empty string and
            // "%.f" no decimals.
            prec = 0;
            readNum(prec);
        }
        if (i >= fmt.size()) throw EConvertError("Format '" + fmt + "' invalid or incompatible with argument");
        char conv = char(std::tolower((unsigned char)fmt[i++]));
        if (next == args.end()) throw EConvertError("Format '" + fmt + "' invalid or incompatible with argument");
        const TFormatArg& a = *next++;
        std::string piece;
        switch (conv) {
        case 'd':
        case 'u': {
            int64_t v = ArgInt(a);
            // Keeps the low 32 bits, so -1 prints as 4294967295.
            if (conv == 'u') v = int64_t(uint32_t(v));
            bool neg = v < 0;
            // The magnitude is taken in unsigned arithmetic because the lowest int64_t has no
            // positive counterpart.
            std::string digits = std::to_string(neg ? uint64_t(0) - uint64_t(v) : uint64_t(v));
            // For integers the precision is a minimum number of digits, not counting the sign:
            // "%.3d" of -7 gives "-007".
            if (prec > 0 && int(digits.size()) < prec) digits = std::string(size_t(prec) - digits.size(), '0') + digits;
            piece = (neg ? "-" : "") + digits;
            break;
        }
        case 'x': {
            char buf[32];
            // Hexadecimal shows the low 32 bits in capitals, whichever case the letter x has: -1
            // gives "FFFFFFFF".
            std::snprintf(buf, sizeof buf, "%llX", (unsigned long long)uint64_t(ArgInt(a)) & 0xFFFFFFFFull);
            piece = buf;
            if (prec > 0 && int(piece.size()) < prec) piece = std::string(size_t(prec) - piece.size(), '0') + piece;
            break;
        }
        case 's':
            if (auto p = std::get_if<std::string>(&a)) piece = *p;
            else throw EConvertError("Format '" + fmt + "' invalid or incompatible with argument");
            // For strings the precision is a maximum, counted in bytes; -1 leaves the text whole.
            if (prec >= 0 && int(piece.size()) > prec) piece.resize(size_t(prec));
            break;
        case 'f':
        case 'e':
        case 'g':
        case 'n': {
            char spec[16];
            // Builds a C format such as "%.2f". Without a precision, 'g' gets 15 significant
            // digits and the others 2 decimals; 'n' is printed as 'f' and grouped afterwards.
            std::snprintf(spec, sizeof spec, "%%.%d%c", prec < 0 ? (conv == 'g' ? 15 : 2) : prec,
                          conv == 'n' ? 'f' : conv);
            const double value = ArgFloat(a);
            // The first call only measures, since a large double in 'f' form can run to hundreds
            // of digits. The extra byte holds the terminating zero and is dropped again below.
            piece.resize(size_t(std::max(0, std::snprintf(nullptr, 0, spec, value))) + 1);
            std::snprintf(piece.data(), piece.size(), spec, value);
            piece.pop_back();
            if (conv == 'n') {
                size_t dot = piece.find('.');
                size_t end = dot == std::string::npos ? piece.size() : dot;
                size_t start = (piece[0] == '-') ? 1 : 0;
                // Commas go in from right to left, so the positions still to come do not shift.
                // For "1234567.89" end is 7: inserting at 4 and then at 1 gives "1,234,567.89".
                // Stopping above start keeps a comma from following the minus sign, as in
                // "-123,456".
                for (int64_t p = int64_t(end) - 3; p > int64_t(start); p -= 3) piece.insert(size_t(p), ",");
            }
            break;
        }
        default:
            throw EConvertError("Format '" + fmt + "' invalid or incompatible with argument");
        }
        out += PadTo(piece, width, left);
    }
    return out;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

// digits is a minimum: 255 with 4 gives "00FF". All 64 bits are shown, so -1 gives sixteen F's,
// unlike %x in Format.
std::string IntToHex(int64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", digits, (unsigned long long)value);
    return buf;
}

// Accepts surrounding blanks, one sign, and hexadecimal after '$' or "0x". On failure value is
// left untouched.
bool TryStrToInt(const std::string& text, int32_t& value) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') { base = 16; ++i; }
    else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) { base = 16; i += 2; }
    // A lone sign or prefix, such as "-" or "$", has no digits and is refused.
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        int d;
        char ch = s[i];
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return false;
        v = v * base + d;
        // Checking at every digit keeps v far from overflowing. The decimal limit is one above the
        // largest int32_t so that "-2147483648" gets through; without the minus sign the final
        // range test refuses it.
        if (v > (base == 16 ? int64_t(0xFFFFFFFF) : int64_t(2147483648LL))) return false;
    }
    // Hexadecimal text denotes a 32-bit pattern, so "$FFFFFFFF" is -1. A minus sign is applied
    // after this step, so "-$FFFFFFFF" is 1.
    if (base == 16) v = int64_t(int32_t(uint32_t(v)));
    if (neg) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = int32_t(v);
    return true;
}

int32_t StrToInt(const std::string& text) {
    int32_t v;
    if (!TryStrToInt(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

// def covers malformed text and numbers out of range alike.
int32_t StrToIntDef(const std::string& text, int32_t def) {
    int32_t v;
    return TryStrToInt(text, v) ? v : def;
}

// Removes every byte up to and including the space at both ends, so tabs, line breaks and other
// control characters go too. The unsigned comparison keeps bytes above 127, which a signed char
// would make negative.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (unsigned char)s[b] <= ' ') ++b;
    while (e > b && (unsigned char)s[e - 1] <= ' ') --e;
    return s.substr(b, e - b);
}

// Works byte by byte through the C library, so it follows the process's C locale, whereas
// CompareText and SameText fold ASCII letters only. The cast is needed because toupper is
// undefined for negative values other than EOF.
std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (auto& c : r) c = char(std::toupper((unsigned char)c));
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (auto& c : r) c = char(std::tolower((unsigned char)c));
    return r;
}

namespace {
// Case folds a-z only, whatever the process locale.
inline int UpperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
}  // namespace

// Negative, zero or positive as a sorts before, with or after b. The first difference after
// folding decides: "abc" against "ABD" gives -1. If one text begins the other, the shorter comes
// first.
int CompareText(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = UpperAscii((unsigned char)a[i]), cb = UpperAscii((unsigned char)b[i]);
        if (ca != cb) return ca - cb;
    }
    return int(a.size()) - int(b.size());
}

bool SameText(std::string_view a, std::string_view b) {
    // Folding never changes a length, so unequal lengths settle the answer without reading the
    // text.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii((unsigned char)a[i]) != UpperAscii((unsigned char)b[i])) return false;
    return true;
}

// Doubles each inner quote: it's becomes 'it''s'.
std::string QuotedStr(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r + "'";
}

// ---------------------------------------------------------------- dates

namespace {
// Days from 1/1/0001 (day 1) with the proleptic Gregorian calendar.
int64_t DaysBeforeYear(int64_t y) {
    // Counts only the complete years before y, so year 1 gives 0. For 2000 it is 1999 * 365 + 499
    // - 19 + 4 = 730119.
    --y;
    return y * 365 + y / 4 - y / 100 + y / 400;
}
// The first index is 1 for leap years, the second is the month counted from 0.
const int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                               {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
}  // namespace

bool IsLeapYearGregorian(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return kMonthDays[IsLeapYearGregorian(year) ? 1 : 0][month - 1];
}

// Returns false and leaves date untouched for a day the calendar lacks, such as 29 February 2023.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInAMonth(year, month)) return false;
    int64_t d = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m) d += DaysInAMonth(year, m);
    d += day;
    // Moves from the count starting in year 1 to the TDateTime scale. Before this step 1 March
    // 2000 is 730119 + 31 + 29 + 1 = 730180.
    date = double(d - DateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) throw EConvertError(SysConsts::SDateEncodeError);
    return d;
}

namespace {
// The days of years 1 to 9999, the range dates encode; anything else (huge,
// infinite, not a number) raises the date error before it is converted.
void CheckDateRange(TDateTime date) {
    // The test is written as a negated "inside" so that a NaN, for which every comparison is
    // false, is refused too. The open lower bound keeps the truncated day count at 1 or more.
    if (!(date > -double(DateDelta) && date < 2958466.0)) throw EConvertError(SysConsts::SDateEncodeError);
}
}  // namespace

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    CheckDateRange(date);
    // Truncating towards zero suits negative dates, whose fraction still counts the time of day
    // forwards: -1.25 is day -1 at 06:00. The year estimate below rests on 400 Gregorian years
    // having 146097 days; the two loops then correct it by stepping.
    int64_t n = int64_t(std::trunc(date)) + DateDelta;  // 1 = 1/1/0001
    // Estimate the year, then correct.
    int64_t y = (n * 400) / 146097 + 1;
    while (DaysBeforeYear(y) >= n) --y;
    while (DaysBeforeYear(y + 1) < n) ++y;
    // For day 730180 the year is 2000 and rem is 61; taking off 31 and 29 leaves 1, hence 1 March.
    int64_t rem = n - DaysBeforeYear(y);  // 1-based day of year
    int leap = IsLeapYearGregorian(int(y)) ? 1 : 0;
    int m = 0;
    while (m < 12 && rem > kMonthDays[leap][m]) rem -= kMonthDays[leap][m++];
    year = int(y);
    month = m + 1;
    day = int(rem);
}

// Gives a fraction of a day: 06:00 is 0.25. Neither 24:00 nor a second numbered 60 is accepted.
TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000)
        throw EConvertError(SysConsts::STimeEncodeError);
    return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / 86400000.0;
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec) {
    // Infinities and NaN must be stopped before the conversion to an integer, which has no defined
    // result for them.
    if (!std::isfinite(time)) throw EConvertError(SysConsts::STimeEncodeError);
    // The sign belongs to the day, not the time, so -1.25 and 1.25 both read as 06:00.
    double frac = std::fabs(time - std::trunc(time));
    // Rounds to the nearest millisecond because most times have no exact binary fraction;
    // truncating could show a time one millisecond early.
    int64_t ms = int64_t(std::llround(frac * 86400000.0));
    // A fraction just short of 1 can round up to a full day. It is held at 23:59:59.999, since no
    // day can be carried over from here.
    if (ms >= 86400000) ms = 86399999;
    hour = int(ms / 3600000);
    min = int(ms / 60000 % 60);
    sec = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

// Returns 1 for Sunday to 7 for Saturday. Day 1 of the count is a Monday, so the remainder by 7 is
// 0 on Sundays: 1 March 2000, day 730180, leaves 3 and gives 4, Wednesday.
int DayOfWeek(TDateTime date) {
    CheckDateRange(date);
    int64_t n = int64_t(std::trunc(date)) + DateDelta;
    int64_t r = n % 7;
    if (r < 0) r += 7;
    return int(r) + 1;
}

// Asking the system for today re-reads its time zone each time, which is
// most of the cost of making a calendar: a form of many calendars asks
// thousands of times a second. Today is kept for the second it was asked in
// and the TZ setting it was asked under; midnight falls on a whole second.
TDateTime Date() {
    struct TToday {
        // No real reading of the clock is expected to equal -1, so a thread's first call fills the
        // cache.
        std::time_t Second = -1;
        bool HasZone = false;
        std::string Zone;
        TDateTime Value = 0;
    };
    // One copy per thread, so no lock is needed.
    thread_local TToday today;
    // The second is read before the date. Should midnight pass in between, the new date is stored
    // under the old second and soon asked for again; the other order could keep yesterday's date
    // for the whole new second.
    const std::time_t now = std::time(nullptr);
    const char* zone = std::getenv("TZ");
    // HasZone tells an unset TZ from one set to empty text, which Zone alone could not.
    if (now != today.Second || (zone != nullptr) != today.HasZone || (zone && today.Zone != zone)) {
        QDate d = QDate::currentDate();
        today.Value = EncodeDate(d.year(), d.month(), d.day());
        today.Second = now;
        today.HasZone = zone != nullptr;
        today.Zone = zone ? zone : "";
    }
    return today.Value;
}

TDateTime Time() {
    QTime t = QTime::currentTime();
    return EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime Now() {
    // Date and time come from a single reading. Adding Date() and Time() could join one day's date
    // to the next day's time around midnight.
    QDateTime n = QDateTime::currentDateTime();
    QDate d = n.date();
    QTime t = n.time();
    return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime IncMonth(TDateTime date, int months) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    // Counts months from January of year 0, so years carry by themselves: January 2023 plus one is
    // 24277, which divides into year 2023 and month index 1, February.
    int64_t total = int64_t(y) * 12 + (m - 1) + months;
    int ny = int(total / 12), nm = int(total % 12) + 1;
    // Division rounds towards zero, so negative totals are shifted to round down instead: -1 gives
    // year -1, month 12. EncodeDate then raises, as it does for any year outside 1 to 9999.
    if (total < 0) { ny = int((total - 11) / 12); nm = int(total - int64_t(ny) * 12) + 1; }
    // The day is cut to the length of the new month: 31 January 2023 plus one month is 28
    // February.
    int nd = std::min(d, DaysInAMonth(ny, nm));
    double time = date - std::trunc(date);
    return EncodeDate(ny, nm, nd) + time;
}

// ---------------------------------------------------------------- locale

namespace {

// Held while settings are loaded or replaced. It is not recursive, so LoadLocale, which runs with
// it held, must not call FormatSettings.
std::mutex gLocaleMutex;
TFormatSettings gSettings;
bool gSettingsReady = false;
bool g24Hour = false;

// Rewrites a Qt time pattern in the letters FormatDateTime knows: "h:mm AP" becomes "h:nn AMPM".
std::string QtToPlatformTimeFormat(const QString& f) {
    // Qt: h/hh/H/HH hours, mm minutes, ss seconds, AP/ap am-pm.
    std::string s = f.toStdString();
    std::string out;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == 'm') {
            size_t n = 0;
            while (i < s.size() && s[i] == 'm') { ++n; ++i; }
            // Minutes become 'n', which FormatDateTime reads as minutes anywhere, while 'm' may
            // mean the month there.
            out += n >= 2 ? "nn" : "n";
        } else if (c == 'H') {
            // Both cases become 'h'; FormatDateTime picks the 12-hour clock from the AM/PM mark
            // instead.
            out += 'h';
            ++i;
        } else if (c == 'A' || c == 'a') {
            if (i + 1 < s.size() && (s[i + 1] == 'P' || s[i + 1] == 'p')) {
                out += "AMPM";
                i += 2;
            } else {
                out += c;
                ++i;
            }
        } else if (c == 't') {
            ++i;  // time zone: not shown
        } else {
            out += c;
            ++i;
        }
    }
    // Dropping the zone can leave a blank at the end: "HH:mm:ss t" ends as "hh:nn:ss".
    return Trim(out);
}

void LoadLocale(const QLocale& loc) {
    // Filled separately and copied over at the end. Fields not set here, such as the date patterns
    // and the date and time separators, keep the defaults of TFormatSettings.
    TFormatSettings s;
    for (int m = 1; m <= 12; ++m) {
        s.LongMonthNames[m - 1] = loc.standaloneMonthName(m, QLocale::LongFormat).toStdString();
        s.ShortMonthNames[m - 1] = loc.standaloneMonthName(m, QLocale::ShortFormat).toStdString();
    }
    // Qt numbers days 1 = Monday .. 7 = Sunday; ours start at Sunday.
    for (int d = 0; d < 7; ++d) {
        int qd = d == 0 ? 7 : d;
        s.LongDayNames[d] = loc.standaloneDayName(qd, QLocale::LongFormat).toStdString();
        s.ShortDayNames[d] = loc.standaloneDayName(qd, QLocale::ShortFormat).toStdString();
    }
    s.TimeAMString = loc.amText().toStdString();
    s.TimePMString = loc.pmText().toStdString();
    QString lt = loc.timeFormat(QLocale::LongFormat);
    QString st = loc.timeFormat(QLocale::ShortFormat);
    // Must look at Qt's own pattern; a locale whose long time has no AM/PM mark counts as a
    // 24-hour one.
    g24Hour = !lt.contains("AP", Qt::CaseInsensitive);
    s.LongTimeFormat = QtToPlatformTimeFormat(lt);
    s.ShortTimeFormat = QtToPlatformTimeFormat(st);
    QString dec = loc.decimalPoint();
    // The separator is a single char, so one outside ASCII is passed over and the default stays.
    if (!dec.isEmpty() && dec[0].unicode() < 128) s.DecimalSeparator = char(dec[0].unicode());
    gSettings = s;
    gSettingsReady = true;
}

}  // namespace

// The system locale is loaded only if SetPlatformLocale has not run first. The reference is to the
// shared settings, so a later change of locale shows through it.
const TFormatSettings& FormatSettings() {
    std::lock_guard<std::mutex> lock(gLocaleMutex);
    if (!gSettingsReady) LoadLocale(QLocale::system());
    return gSettings;
}

void SetPlatformLocale(const std::string& localeName) {
    std::lock_guard<std::mutex> lock(gLocaleMutex);
    // An empty name goes back to the system locale.
    LoadLocale(localeName.empty() ? QLocale::system() : QLocale(QString::fromStdString(localeName)));
}

bool Is24HourLocale() {
    // Called for its side effect: g24Hour means nothing until a locale has been loaded.
    FormatSettings();
    return g24Hour;
}

std::string FormatDateTime(const std::string& fmt, TDateTime dt) {
    const TFormatSettings& fs = FormatSettings();
    int y, mo, d, h, mi, s, ms;
    DecodeDate(dt, y, mo, d);
    DecodeTime(dt, h, mi, s, ms);
    std::string out;
    // Lets 'm' mean minutes after an hour: at 09:05 "h:mm" gives "9:05", while an 'm' run
    // elsewhere is the month.
    bool lastWasHour = false;
    bool useAmPm = false;
    {
        // An AM/PM mark usually follows the hour, so the format is searched before the walk
        // starts; one mark puts every 'h' on the 12-hour clock.
        std::string lower = LowerCase(fmt);
        useAmPm = lower.find("am/pm") != std::string::npos || lower.find("a/p") != std::string::npos ||
                  lower.find("ampm") != std::string::npos;
    }
    // Hours 0 and 12 both show as 12, and 13 as 1.
    auto hour12 = [&](int hh) { int r = hh % 12; return r == 0 ? 12 : r; };
    size_t i = 0;
    auto two = [](int v) { char b[8]; std::snprintf(b, sizeof b, "%02d", v); return std::string(b); };
    while (i < fmt.size()) {
        char c = fmt[i];
        char lc = char(std::tolower((unsigned char)c));
        // Length of the run of one letter from i, in either case; it decides how the field is
        // written.
        auto count = [&](char ch) {
            size_t n = 0;
            while (i + n < fmt.size() && std::tolower((unsigned char)fmt[i + n]) == ch) ++n;
            return n;
        };
        // Quoted text is copied without its quotes and not interpreted. An unclosed quote runs to
        // the end of the format.
        if (c == '"' || c == '\'') {
            size_t j = fmt.find(c, i + 1);
            if (j == std::string::npos) j = fmt.size();
            out += fmt.substr(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        switch (lc) {
        case 'y': {
            size_t n = count('y');
            // One or two letters give the last two digits, so 2005 is "05"; more give the full
            // year.
            if (n <= 2) {
                out += two(y % 100);
            } else {
                std::string year = std::to_string(y);  // four digits at least: "0001"
                out += std::string(year.size() < 4 ? 4 - year.size() : 0, '0') + year;
            }
            i += n;
            lastWasHour = false;
            continue;
        }
        case 'm': {
            size_t n = count('m');
            // Three or more letters name the month even right after an hour.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? std::to_string(mi) : two(mi);
            } else if (n == 1) out += std::to_string(mo);
            else if (n == 2) out += two(mo);
            else if (n == 3) out += fs.ShortMonthNames[mo - 1];
            else out += fs.LongMonthNames[mo - 1];
            i += n;
            lastWasHour = false;
            continue;
        }
        case 'd': {
            size_t n = count('d');
            // DayOfWeek counts from 1 and the name tables from 0, both starting at Sunday. Five
            // letters stand for the short date pattern and six or more for the long one.
            int dow = DayOfWeek(dt) - 1;
            if (n == 1) out += std::to_string(d);
            else if (n == 2) out += two(d);
            else if (n == 3) out += fs.ShortDayNames[dow];
            else if (n == 4) out += fs.LongDayNames[dow];
            else if (n == 5) out += FormatDateTime(fs.ShortDateFormat, dt);
            else out += FormatDateTime(fs.LongDateFormat, dt);
            i += n;
            lastWasHour = false;
            continue;
        }
        case 'h': {
            size_t n = count('h');
            int hh = useAmPm ? hour12(h) : h;
            out += n == 1 ? std::to_string(hh) : two(hh);
            i += n;
            lastWasHour = true;
            continue;
        }
        case 'n': {
            size_t n = count('n');
            out += n == 1 ? std::to_string(mi) : two(mi);
            i += n;
            lastWasHour = false;
            continue;
        }
        case 's': {
            size_t n = count('s');
            out += n == 1 ? std::to_string(s) : two(s);
            i += n;
            lastWasHour = false;
            continue;
        }
        case 'z': {
            size_t n = count('z');
            char b[8];
            // Three letters pad to three digits: 7 ms is "007" with "zzz" but "7" with "z".
            std::snprintf(b, sizeof b, n >= 3 ? "%03d" : "%d", ms);
            out += b;
            i += n;
            continue;
        }
        case 't': {
            size_t n = count('t');
            // The nested call chooses between the 12-hour and 24-hour clock from its own pattern,
            // not from the outer format.
            out += FormatDateTime(n >= 2 ? fs.LongTimeFormat : fs.ShortTimeFormat, dt);
            i += n;
            continue;
        }
        case 'c':
            out += FormatDateTime(fs.ShortDateFormat, dt);
            // At exactly midnight only the date is written; TimeToStr, by contrast, still gives a
            // time.
            if (dt - std::trunc(dt) != 0) out += " " + FormatDateTime(fs.LongTimeFormat, dt);
            ++i;
            continue;
        case 'a': {
            // Five characters hold the longest mark. "am/pm" and "a/p" take their case from the
            // first letter, "ampm" writes the locale's own strings, and any other 'a' is copied as
            // it is.
            std::string rest = LowerCase(fmt.substr(i, 5));
            if (rest.rfind("am/pm", 0) == 0) {
                bool upper = c == 'A';
                std::string v = h < 12 ? "am" : "pm";
                out += upper ? UpperCase(v) : v;
                i += 5;
            } else if (rest.rfind("a/p", 0) == 0) {
                out += h < 12 ? (c == 'A' ? "A" : "a") : (c == 'A' ? "P" : "p");
                i += 3;
            } else if (rest.rfind("ampm", 0) == 0) {
                out += h < 12 ? fs.TimeAMString : fs.TimePMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        case '/':
            // The slash and the colon stand for the separators in the settings; to get the
            // characters themselves, quote them.
            out += fs.DateSeparator;
            ++i;
            continue;
        case ':':
            out += fs.TimeSeparator;
            ++i;
            continue;
        default:
            out += c;
            ++i;
            // A space keeps the hour in mind, so "h mm" still gives minutes; any other plain
            // character ends it, so in "h.mm" the 'mm' is the month.
            if (c != ' ') lastWasHour = lastWasHour && (c == ':');
            continue;
        }
    }
    return out;
}

std::string DateToStr(TDateTime dt) { return FormatDateTime(FormatSettings().ShortDateFormat, dt); }
std::string TimeToStr(TDateTime dt) { return FormatDateTime(FormatSettings().LongTimeFormat, dt); }
