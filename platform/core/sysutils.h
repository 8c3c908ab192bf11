// Exceptions, dates and times, number and text formatting, locale names.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// ---------------------------------------------------------------- exceptions

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const { return FMessage; }
private:
    std::string FMessage;
};

#define QX_DECLARE_EXCEPTION(Name, Base) \
    class Name : public Base { public: using Base::Base; };

QX_DECLARE_EXCEPTION(EConvertError, Exception)
QX_DECLARE_EXCEPTION(EListError, Exception)
QX_DECLARE_EXCEPTION(EStreamError, Exception)
QX_DECLARE_EXCEPTION(EFilerError, EStreamError)
QX_DECLARE_EXCEPTION(EReadError, EFilerError)
QX_DECLARE_EXCEPTION(EWriteError, EFilerError)
QX_DECLARE_EXCEPTION(EFileStreamError, EStreamError)
QX_DECLARE_EXCEPTION(EFCreateError, EFileStreamError)
QX_DECLARE_EXCEPTION(EFOpenError, EFileStreamError)
QX_DECLARE_EXCEPTION(ERegistryException, Exception)
QX_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
QX_DECLARE_EXCEPTION(EInvalidOperation, Exception)
QX_DECLARE_EXCEPTION(EThread, Exception)
QX_DECLARE_EXCEPTION(EResNotFound, Exception)

// Message texts of the platform's own errors.
namespace SysConsts {
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SDateEncodeError = "Invalid argument to date encode";
inline constexpr const char* STimeEncodeError = "Invalid argument to time encode";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
}

// ---------------------------------------------------------------- formatting

// One argument of Format: an integer, a floating-point number or a string.
using TFormatArg = std::variant<int64_t, double, std::string>;

// printf-like formatting with the platform's conversions: %d, %u, %x, %s, %f,
// %e, %g, %n, %%; width, precision and the "-" flag (for example "%2.2d").
// A width or precision above 4096 raises EConvertError.
// Raises EConvertError for a malformed format or a mismatched argument.
std::string Format(const std::string& fmt, std::initializer_list<TFormatArg> args);

std::string IntToStr(int64_t value);
std::string IntToHex(int64_t value, int digits);
// Raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(const std::string& text);
int32_t StrToIntDef(const std::string& text, int32_t def);
bool TryStrToInt(const std::string& text, int32_t& value);
std::string Trim(const std::string& s);
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
// Case-insensitive (ASCII) comparison, <0, 0 or >0.
int CompareText(const std::string& a, const std::string& b);
bool SameText(std::string_view a, std::string_view b);
std::string QuotedStr(const std::string& s);

// ---------------------------------------------------------------- dates

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;
using TDate = TDateTime;
using TTime = TDateTime;

inline constexpr int32_t DateDelta = 693594;  // days from 1/1/0001 to 12/31/1899

bool IsLeapYearGregorian(int year);
int DaysInAMonth(int year, int month);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Years 1..9999 only; raises EConvertError (SDateEncodeError) otherwise.
TDateTime EncodeDate(int year, int month, int day);
// Dates outside years 1..9999 (and values that are no number) raise
// EConvertError (SDateEncodeError), as does DayOfWeek.
void DecodeDate(TDateTime date, int& year, int& month, int& day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime date);
// Today without the time of day, and now, both in local time.
TDateTime Date();
TDateTime Now();
TDateTime Time();
// The day is clamped to the length of the target month.
TDateTime IncMonth(TDateTime date, int months);

// Locale data used by date formatting and by the controls' captions.
struct TFormatSettings {
    std::string LongMonthNames[12];
    std::string ShortMonthNames[12];
    std::string LongDayNames[7];   // Sunday first
    std::string ShortDayNames[7];  // Sunday first
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongDateFormat = "dddd, MMMM d, yyyy";
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char DecimalSeparator = '.';
};

// The current locale data (initially the system's).
const TFormatSettings& FormatSettings();
// Loads month and day names, AM/PM strings and time formats from a locale
// name such as "en_US"; an empty name selects the system locale.
void SetPlatformLocale(const std::string& localeName);
// True when the locale's long time format uses a 24-hour clock.
bool Is24HourLocale();

// Codes: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz t tt
// am/pm a/p ampm c, "/" and ":" separators, and literals in quotes.
std::string FormatDateTime(const std::string& fmt, TDateTime dt);
std::string DateToStr(TDateTime dt);
std::string TimeToStr(TDateTime dt);
