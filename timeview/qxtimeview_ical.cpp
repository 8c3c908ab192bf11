// iCalendar files for the planner, read and written through libical: parsing,
// time zones and recurrence expansion are the library's, the mapping to
// items is ours.
#include "qxtimeview.h"

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

// What an imported item remembers of its event. Occurrences of one series
// share the series, so that the export can write it once.
struct TQXTVICalSeries {
    // Kept as text because the parsed components are freed at the end of the load. Each save
    // parses a fresh copy from it, so EXDATEs added while saving do not pile up here from one save
    // to the next.
    std::string Master;                 // the event as it came (RRULE and all)
    // True when the event has an RRULE or an RDATE. It selects the export path: a recurring series
    // is written as a master with overrides and EXDATEs, a single event simply once per item.
    bool Recurring = false;
    // The occurrences the load made items for: key, time and its zone's TZID.
    struct TOcc { std::string Key; icaltimetype Time; std::string Tzid; };
    // Holds only occurrences that fell inside the load's range. The export turns an entry with no
    // item left into an EXDATE, so anything that got no item must stay out of this list, or saving
    // would delete it from the series.
    std::vector<TOcc> Loaded;
    // The file's VTIMEZONEs by TZID, shared by the series of one load.
    std::shared_ptr<std::map<std::string, std::string>> Zones;
};

struct TQXTVICalSource {
    // Shared by the items of one event. The export groups items by this pointer, and the series
    // stays alive as long as one of its items does.
    std::shared_ptr<TQXTVICalSeries> Series;
    // Comes from the original time of the occurrence, not from where it was moved: an occurrence
    // of the 8th shifted to the 9th keeps the key of the 8th.
    std::string Key;                    // the occurrence's RECURRENCE-ID key; empty for a single event
    std::string Override;               // the override component this occurrence came from, if any
    icaltimetype RecurrenceId{};        // zone-free wall clock of the occurrence in RidTzid
    std::string RidTzid;
    // The item's fields as loaded, to tell an untouched occurrence.
    std::string Caption;
    // From here on a snapshot that Untouched compares field by field. A new item field that is to
    // be exported needs its copy here, in the load's capture and in Untouched, or a change to it
    // alone is not noticed.
    TDateTime Start = 0, End = 0;
    bool AllDay = false, Private = false, Reminder = false;
    TColor Color = 0, AllDayColor = 0;
    int32_t UserIndex = -1, UserValue = 0;
    bool UserFlag = false;
    std::string UserText;
};

namespace {

// Owns a libical component for the length of a call.
struct TComp {
    // May be null, and may be replaced: the load swaps an outer wrapper for the calendar inside
    // it. Whatever it points to at the end of the scope is freed together with its children.
    icalcomponent* C = nullptr;
    explicit TComp(icalcomponent* c = nullptr) : C(c) {}
    ~TComp() { if (C) icalcomponent_free(C); }
    TComp(const TComp&) = delete;
    TComp& operator=(const TComp&) = delete;
};

// Reads from the stream's current position to its end. Sizes above 1 GiB, and negative ones, are
// refused before memory is taken, which also keeps the count within the int32_t that ReadBuffer is
// given.
std::string ReadAll(TStream* Stream) {
    int64_t n = Stream->Remaining();
    if (n < 0 || n > (int64_t(1) << 30)) throw EReadError("The calendar file is too large");
    std::string s(size_t(n), '\0');
    if (n) Stream->ReadBuffer(s.data(), int32_t(n));
    return s;
}

// ---------------------------------------------------------------- times

TDateTime Encode(int y, int mo, int d, int h, int mi, int s) {
    // Whole days plus a fraction of a day: 12:30:00 is 45000 seconds, so it adds 45000 / 86400 =
    // 0.5208. A date that does not exist throws, and the load then skips that event alone.
    TDateTime date;
    if (!TryEncodeDate(y, mo, d, date)) throw EConvertError("Invalid date in the calendar");
    return date + (h * 3600 + mi * 60 + s) / 86400.0;
}

// Splits a TDateTime at whole seconds. The fraction is rounded, not cut, because a time such as
// 9:00 is seldom exact as a double and would otherwise come out as 8:59:59.
void Decode(TDateTime t, int& y, int& mo, int& d, int& h, int& mi, int& s) {
    double day = std::floor(t);
    DecodeDate(day, y, mo, d);
    long secs = std::lround((t - day) * 86400.0);
    // Example: a fraction of 0.999999 is 86399.91 seconds and rounds to 86400, which would read as
    // 24:00:00. It becomes 0:00:00 of the next day instead.
    if (secs >= 86400) {  // rounding crossed midnight
        DecodeDate(day + 1, y, mo, d);
        secs -= 86400;
    }
    h = int(secs / 3600);
    mi = int(secs / 60 % 60);
    s = int(secs % 60);
}

// Three kinds of time run through this code: dates, floating times (no zone, the same wall clock
// everywhere) and instants in UTC or a named zone. Only instants may be converted between zones. A
// time must have passed through ZonedTime first, or one with a TZID looks floating here.
bool IsFloating(const icaltimetype& t) { return !t.is_date && !icaltime_is_utc(t) && t.zone == nullptr; }

// The machine's local wall-clock time of a calendar time; dates and floating
// times are taken as they stand.
TDateTime ToLocal(icaltimetype t) {
    if (t.is_date || IsFloating(t)) return Encode(t.year, t.month, t.day, t.hour, t.minute, t.second);
    // Goes through the absolute time, so the machine's daylight saving rules for that date apply
    // rather than today's.
    time_t tt = icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
    struct tm lt {};
    localtime_r(&tt, &lt);
    return Encode(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec);
}

// The opposite way to ToLocal for instants: takes a wall-clock time of this machine and returns it
// in UTC. The fields are normalised by mktime.
icaltimetype FromLocal(TDateTime t) {
    int y, mo, d, h, mi, s;
    Decode(t, y, mo, d, h, mi, s);
    struct tm lt {};
    lt.tm_year = y - 1900; lt.tm_mon = mo - 1; lt.tm_mday = d;
    // The -1 leaves it to mktime whether daylight saving applied on that date. A fixed 0 would
    // shift summer times by an hour in zones that have it.
    lt.tm_hour = h; lt.tm_min = mi; lt.tm_sec = s; lt.tm_isdst = -1;
    return icaltime_from_timet_with_zone(mktime(&lt), 0, icaltimezone_get_utc_timezone());
}

// Drops the time of day. The is_date flag is what makes libical write a plain date, and what KeyOf
// and MapEvent go by to treat the value as a whole day.
icaltimetype DateOf(TDateTime t) {
    int y, mo, d, h, mi, s;
    Decode(t, y, mo, d, h, mi, s);
    icaltimetype r = icaltime_null_time();
    r.year = y; r.month = mo; r.day = d; r.is_date = 1;
    return r;
}

// A time property's value with its TZID resolved through the calendar's
// VTIMEZONE or libical's own zones.
icaltimetype ZonedTime(icalcomponent* Root, icalproperty* Prop, icaltimetype t) {
    // Dates and UTC times need no zone, and a time without TZID passes through as floating. An id
    // that none of the three lookups knows throws instead of guessing an offset. The zone pointer
    // set here may belong to Root, so the result must not outlive it; Detach is for times that do.
    if (t.is_date || icaltime_is_utc(t)) return t;
    if (icalparameter* p = icalproperty_get_first_parameter(Prop, ICAL_TZID_PARAMETER)) {
        const char* id = icalparameter_get_tzid(p);
        icaltimezone* z = Root ? icalcomponent_get_timezone(Root, id) : nullptr;
        if (!z) z = icaltimezone_get_builtin_timezone(id);
        if (!z) z = icaltimezone_get_builtin_timezone_from_tzid(id);
        if (!z) throw EConvertError(std::string("Unknown time zone \"") + id + "\"");
        t.zone = z;
    }
    return t;
}

// One instant (or one date, or one floating time) as a comparable key.
std::string KeyOf(icaltimetype t) {
    // Dates and floating times are keyed by their text, such as 20240108. Instants are keyed by
    // seconds since 1970, so 9:00 in New York and 14:00 UTC on the same winter day give one key.
    // This is how an EXDATE or RECURRENCE-ID matches an occurrence written in another zone.
    if (t.is_date || IsFloating(t)) return icaltime_as_ical_string(t);
    return std::to_string(int64_t(icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone())));
}

// A time made safe to keep past its calendar: the zone as its TZID.
icaltimetype Detach(icaltimetype t, std::string& Tzid) {
    Tzid.clear();
    // A UTC time keeps its zone: that object is libical's own and not the calendar's, and without
    // it the time would turn into a floating one. Other zones are reduced to their id, which
    // TimeProp puts back on export.
    if (t.zone && !icaltime_is_utc(t)) {
        const char* id = icaltimezone_get_tzid(const_cast<icaltimezone*>(t.zone));
        if (id) Tzid = id;
        t.zone = nullptr;
    }
    return t;
}

// A time property for a kept occurrence time.
icalproperty* TimeProp(icalproperty* P, const std::string& Tzid) {
    // An empty id means a date, a floating time or UTC, none of which carries a TZID parameter.
    if (!Tzid.empty()) icalproperty_add_parameter(P, icalparameter_new_tzid(Tzid.c_str()));
    return P;
}

// ---------------------------------------------------------------- colours

// The basic CSS colour names RFC 7986 allows for COLOR, as 0x00BBGGRR.
struct TNamedColor { const char* Name; TColor Color; };
// Read both ways: names to colours on import, the nearest name on export. Some colours are listed
// under two names, and the order decides which is written: the first one.
constexpr TNamedColor kNamedColors[] = {
    {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080}, {"white", 0xFFFFFF},
    {"maroon", 0x000080}, {"red", 0x0000FF}, {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
    {"green", 0x008000}, {"lime", 0x00FF00}, {"olive", 0x008080}, {"yellow", 0x00FFFF},
    {"navy", 0x800000}, {"blue", 0xFF0000}, {"teal", 0x808000}, {"aqua", 0xFFFF00},
    {"orange", 0x00A5FF}, {"pink", 0xCBC0FF}, {"brown", 0x2A2AA5}, {"grey", 0x808080},
    {"cyan", 0xFFFF00}, {"magenta", 0xFF00FF}, {"gold", 0x00D7FF}, {"violet", 0xEE82EE},
};

// Finds the entry with the smallest squared distance over red, green and blue. For 0x0000F0 red is
// 240, so "red" is 15 * 15 = 225 away and wins.
const char* NearestColorName(TColor c) {
    // A TColor can also stand for a system colour; it has to be resolved to real channels before
    // distances mean anything.
    int32_t rgb = ColorToRGB(c);
    int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    const char* best = "white";
    long bestD = -1;
    for (const TNamedColor& n : kNamedColors) {
        int nr = n.Color & 0xFF, ng = (n.Color >> 8) & 0xFF, nb = (n.Color >> 16) & 0xFF;
        long d = long(r - nr) * (r - nr) + long(g - ng) * (g - ng) + long(b - nb) * (b - nb);
        // The strict comparison keeps the earlier of two equal entries, so a colour with two names
        // is written under the first.
        if (bestD < 0 || d < bestD) { bestD = d; best = n.Name; }
    }
    return best;
}

// ---------------------------------------------------------------- properties

icalproperty* FindX(icalcomponent* C, const char* Name) {
    // Property names in iCalendar ignore case, hence strcasecmp. The first match wins. The search
    // uses the component's own property cursor, so it must not be called inside another loop over
    // the properties of the same component.
    for (icalproperty* p = icalcomponent_get_first_property(C, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(C, ICAL_X_PROPERTY))
        if (strcasecmp(icalproperty_get_x_name(p), Name) == 0) return p;
    return nullptr;
}

// Null when the property is missing. The text belongs to the property, so copy it if it has to
// outlive the component.
const char* XValue(icalcomponent* C, const char* Name) {
    icalproperty* p = FindX(C, Name);
    return p ? icalproperty_get_x(p) : nullptr;
}

// True only when the whole text is a number: "12" passes, "12x" does not. The empty text is
// refused up front, since strtoll would stop at its end and let it pass as 0. Use v only after a
// true result.
bool ParseInt(const char* s, long long& v) {
    if (!s || !*s) return false;
    char* end = nullptr;
    v = strtoll(s, &end, 10);
    return *end == '\0';
}

void RemoveAll(icalcomponent* C, icalproperty_kind Kind) {
    // Starts from the first property each time, because removing one disturbs the component's
    // cursor. Removing hands ownership back, so the property has to be freed here.
    while (icalproperty* p = icalcomponent_get_first_property(C, Kind)) {
        icalcomponent_remove_property(C, p);
        icalproperty_free(p);
    }
}

void RemoveX(icalcomponent* C, const char* Prefix) {
    // Searches anew after each removal for the same reason as RemoveAll. Matching by prefix lets
    // WriteFields clear the planner's own properties in one call while those of other programs
    // stay.
    for (;;) {
        icalproperty* hit = nullptr;
        for (icalproperty* p = icalcomponent_get_first_property(C, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(C, ICAL_X_PROPERTY))
            if (strncasecmp(icalproperty_get_x_name(p), Prefix, strlen(Prefix)) == 0) { hit = p; break; }
        if (!hit) return;
        icalcomponent_remove_property(C, hit);
        icalproperty_free(hit);
    }
}

void AddX(icalcomponent* C, const char* Name, const std::string& Value) {
    // An X property is created with its value only; without the name set next it could not be
    // found again by FindX. The component owns it once added.
    icalproperty* p = icalproperty_new_x(Value.c_str());
    icalproperty_set_x_name(p, Name);
    icalcomponent_add_property(C, p);
}

// An occurrence read from the file, before it becomes an item.
struct TPending {
    // These defaults are what an item gets when the event lacks the property in question: MapEvent
    // assigns only what it finds.
    std::string Caption;
    TDateTime Start = 0, End = 0;
    bool AllDay = false, Private = false, Reminder = false;
    TColor Color = clWindow, AllDayColor = clBtnFace;
    bool HasColor = false;
    int32_t UserIndex = -1, UserValue = 0;
    bool UserFlag = false;
    std::string UserText;
    // Set by the load's capture after the fields above are final, and handed on to the item.
    std::shared_ptr<TQXTVICalSource> Source;
};

// Fills the shown fields from an event (a master or an override) and an
// occurrence's start.
void MapEvent(icalcomponent* Root, icalcomponent* Ev, icaltimetype OccStart, TPending& P) {
    // Ev must have a DTSTART; the load sorts out events without a valid one before any reaches
    // this point. The event's own start only gives the kind and the length, while the place in
    // time comes from OccStart. So one master serves each of its occurrences.
    icalproperty* ps = icalcomponent_get_first_property(Ev, ICAL_DTSTART_PROPERTY);
    icaltimetype s = ZonedTime(Root, ps, icalproperty_get_dtstart(ps));
    P.Caption = icalcomponent_get_summary(Ev) ? icalcomponent_get_summary(Ev) : "";
    P.AllDay = s.is_date;
    // The length: DTEND, else DURATION, else none (a day for a date).
    icalproperty* pe = icalcomponent_get_first_property(Ev, ICAL_DTEND_PROPERTY);
    icalproperty* pd = icalcomponent_get_first_property(Ev, ICAL_DURATION_PROPERTY);
    icaltimetype os = OccStart;
    P.Start = ToLocal(os);
    if (P.AllDay) {
        // DTEND is exclusive for dates: from the 5th to the 7th makes 2 days, the 5th and the 6th.
        // An end on or before the start still gives one day, so an all-day item is never empty.
        int days = 1;
        if (pe) {
            icaltimetype e = icalproperty_get_dtend(pe);
            int d = int(std::lround(Encode(e.year, e.month, e.day, 0, 0, 0) - Encode(s.year, s.month, s.day, 0, 0, 0)));
            if (d > 0) days = d;
        } else if (pd) {
            icaldurationtype dur = icalproperty_get_duration(pd);
            // Whole days only: P2D is 172800 / 86400 = 2, while PT12H gives 0 and leaves the
            // single day.
            int d = int(icaldurationtype_as_int(dur) / 86400);
            if (d > 0) days = d;
        }
        P.End = P.Start + days;
    } else if (pe) {
        icaltimetype e = ZonedTime(Root, pe, icalproperty_get_dtend(pe));
        double secs = 0;
        // If either end is floating, only the wall clocks can be compared. Otherwise the absolute
        // times are subtracted, which is right even for ends in different zones: 9:00 in New York
        // to 16:00 in London, in winter, is 14:00 to 16:00 UTC, or 7200 seconds.
        if (IsFloating(s) || IsFloating(e))
            secs = (Encode(e.year, e.month, e.day, e.hour, e.minute, e.second) -
                    Encode(s.year, s.month, s.day, s.hour, s.minute, s.second)) * 86400.0;
        else
            secs = double(icaltime_as_timet_with_zone(e, e.zone ? e.zone : icaltimezone_get_utc_timezone()) -
                          icaltime_as_timet_with_zone(s, s.zone ? s.zone : icaltimezone_get_utc_timezone()));
        // Differences of day fractions carry tiny errors, and the int conversion below would cut
        // 3599.9999 to 3599.
        secs = std::round(secs);
        if (secs < 0) secs = 0;
        // The length is added in the occurrence's own zone and only then turned into local time.
        P.End = ToLocal(icaltime_add(os, icaldurationtype_from_int(int(secs))));
    } else if (pd) {
        P.End = ToLocal(icaltime_add(os, icalproperty_get_duration(pd)));
    } else {
        P.End = P.Start;
    }
    // Catches a negative DURATION, and also local clocks going back: when 2:00 becomes 1:00 again,
    // half an hour from 1:45 ends at 1:15 on the wall clock. The item then gets no length instead
    // of a negative one.
    if (P.End < P.Start) P.End = P.Start;
    icalproperty* pc = icalcomponent_get_first_property(Ev, ICAL_CLASS_PROPERTY);
    icalproperty_class cls = pc ? icalproperty_get_class(pc) : ICAL_CLASS_NONE;
    // The planner knows only private or not, so CONFIDENTIAL counts as private too. WriteFields
    // uses the same test, which lets it leave CONFIDENTIAL in place while the flag is unchanged.
    P.Private = cls == ICAL_CLASS_PRIVATE || cls == ICAL_CLASS_CONFIDENTIAL;
    P.Reminder = icalcomponent_get_first_component(Ev, ICAL_VALARM_COMPONENT) != nullptr;
    long long v;
    if (icalproperty* pcol = icalcomponent_get_first_property(Ev, ICAL_COLOR_PROPERTY)) {
        const char* name = icalproperty_get_color(pcol);
        for (const TNamedColor& n : kNamedColors)
            if (name && strcasecmp(name, n.Name) == 0) { P.Color = n.Color; P.HasColor = true; }
    }
    // Read after COLOR on purpose: the named colour is only the nearest match, while this one is
    // exact and overrides it. The number is the unsigned form of all 32 bits, so colours with the
    // top bit set survive the round trip.
    if (ParseInt(XValue(Ev, "X-QX-COLOR"), v)) P.Color = TColor(uint32_t(v));
    if (ParseInt(XValue(Ev, "X-QX-ALLDAYCOLOR"), v)) P.AllDayColor = TColor(uint32_t(v));
    if (ParseInt(XValue(Ev, "X-QX-USERINDEX"), v)) P.UserIndex = int32_t(v);
    if (ParseInt(XValue(Ev, "X-QX-USERVALUE"), v)) P.UserValue = int32_t(v);
    if (ParseInt(XValue(Ev, "X-QX-USERFLAG"), v)) P.UserFlag = v != 0;
    if (const char* t = XValue(Ev, "X-QX-USERTEXT")) P.UserText = t;
}

// The range is half open: an event ending exactly at From or starting exactly at To is out. An
// event without length needs its own test, since at From itself the second one would fail with End
// > From.
bool Overlaps(const TPending& P, TDateTime From, TDateTime To) {
    if (P.End == P.Start) return P.Start >= From && P.Start < To;
    return P.Start < To && P.End > From;
}

// The most steps one rule may take inside a load's range: a rule that would
// make more (every second for a year) is skipped rather than filling memory.
constexpr int kMaxOccurrences = 100000;

// Where an unbounded rule's expansion may start: a day and the event's
// length before the range, in the time kind of the event's start.
icaltimetype RangeStart(TDateTime From, double Length, const icaltimetype& Start) {
    // An occurrence that began before the range may still reach into it, hence the length; the
    // extra day covers zone differences. With From = 45000 and a length of 2 the expansion starts
    // at 44997. A negative result is raised to 0.
    TDateTime t = std::max(0.0, From - 1 - std::max(0.0, Length));
    if (Start.is_date) return DateOf(std::floor(t));
    if (IsFloating(Start)) {
        int y, mo, d, h, mi, s;
        Decode(t, y, mo, d, h, mi, s);
        icaltimetype r = icaltime_null_time();
        r.year = y; r.month = mo; r.day = d; r.hour = h; r.minute = mi; r.second = s;
        return r;
    }
    icaltimetype u = FromLocal(t);
    // The iterator works in the wall clock of the event's zone, so the UTC value has to be
    // converted to it first.
    return Start.zone ? icaltime_convert_to_zone(u, const_cast<icaltimezone*>(Start.zone)) : u;
}

}  // namespace

// ---------------------------------------------------------------- import

int TQXTimeView::LoadFromICalendar(const std::string& FileName, TDateTime From, TDateTime To) {
    TFileStream f(FileName, fmOpenRead);
    return LoadFromICalendarStream(&f, From, To);
}

// Runs in two phases: parse and expand everything into pending, then add the items. A stream that
// is no calendar throws before any item is touched, while a bad event is only counted and given a
// reason in the report. Returns the number of items added; existing ones stay.
int TQXTimeView::LoadFromICalendarStream(TStream* Stream, TDateTime From, TDateTime To) {
    std::string text = ReadAll(Stream);
    TICalReport report;
    // libical keeps parse errors as X-LIC-ERROR properties and a global
    // error state; a text that gives no VCALENDAR is not a calendar.
    icalerror_set_errors_are_fatal(0);
    // Text without the marker is not parsed at all; the null component then leads to the error
    // below.
    TComp root(text.find("BEGIN:VCALENDAR") == std::string::npos ? nullptr
                                                                 : icalparser_parse_string(text.c_str()));
    // The error state is global to libical, so what parsing left there is cleared before the calls
    // that follow.
    icalerror_clear_errno();
    if (root.C && icalcomponent_isa(root.C) == ICAL_XROOT_COMPONENT) {
        // Several calendars in one file: take the first.
        icalcomponent* cal = icalcomponent_get_first_component(root.C, ICAL_VCALENDAR_COMPONENT);
        if (cal) {
            // Detach first, free second: freeing the outer component would take the calendar with
            // it.
            icalcomponent_remove_component(root.C, cal);
            icalcomponent_free(root.C);
            root.C = cal;
        }
    }
    if (!root.C || icalcomponent_isa(root.C) != ICAL_VCALENDAR_COMPONENT)
        throw EReadError("The file is not an iCalendar file (no VCALENDAR)");

    std::vector<TPending> pending;
    // Filled with the text of each VTIMEZONE, because the components themselves are freed with
    // root while the items need the zones for a later save.
    auto zones = std::make_shared<std::map<std::string, std::string>>();
    for (icalcomponent* z = icalcomponent_get_first_component(root.C, ICAL_VTIMEZONE_COMPONENT); z;
         z = icalcomponent_get_next_component(root.C, ICAL_VTIMEZONE_COMPONENT))
        if (icalproperty* id = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY))
            (*zones)[icalproperty_get_tzid(id)] = icalcomponent_as_ical_string(z);
    // Overrides by UID and occurrence key.
    std::map<std::string, std::map<std::string, icalcomponent*>> overrides;
    // Events without a RECURRENCE-ID, recurring or not. They are handled only after this loop,
    // since an override may stand before its master in the file.
    std::vector<icalcomponent*> masters;
    for (icalcomponent* c = icalcomponent_get_first_component(root.C, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root.C, ICAL_ANY_COMPONENT)) {
        icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT || kind == ICAL_VFREEBUSY_COMPONENT) {
            ++report.Ignored;
            continue;
        }
        if (kind != ICAL_VEVENT_COMPONENT) continue;
        icalproperty* ps = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        icaltimetype s = ps ? icalproperty_get_dtstart(ps) : icaltime_null_time();
        // Overrides go through this check as well, which is what allows the code below to read
        // their DTSTART without testing for null.
        if (!ps || icaltime_is_null_time(s) || !icaltime_is_valid_time(s)) {
            ++report.Skipped;
            const char* uid = icalcomponent_get_uid(c);
            report.Reasons.push_back(std::string("Event ") + (uid ? uid : "without UID") + ": no valid DTSTART");
            continue;
        }
        icalproperty* pr = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        const char* uid = icalcomponent_get_uid(c);
        // An override can only be tied to its series by UID; one without a UID is treated as an
        // event of its own.
        if (pr && uid) {
            try {
                overrides[uid][KeyOf(ZonedTime(root.C, pr, icalproperty_get_recurrenceid(pr)))] = c;
            } catch (const Exception& e) {
                ++report.Skipped;
                report.Reasons.push_back(std::string("Event ") + uid + ": " + e.Message());
            }
            continue;
        }
        masters.push_back(c);
    }

    // Records what the item will look like at load. Call it after MapEvent and before P is moved
    // into pending.
    auto capture = [](TPending& P, const std::shared_ptr<TQXTVICalSeries>& Series, const std::string& Key,
                      icalcomponent* Override, icaltimetype Rid) {
        auto src = std::make_shared<TQXTVICalSource>();
        src->Series = Series;
        src->Key = Key;
        if (Override) src->Override = icalcomponent_as_ical_string(Override);
        // The zone pointer may belong to root, which is freed when the load returns, so the time
        // is stored with the zone's id.
        src->RecurrenceId = Detach(Rid, src->RidTzid);
        src->Caption = P.Caption; src->Start = P.Start; src->End = P.End; src->AllDay = P.AllDay;
        src->Private = P.Private; src->Reminder = P.Reminder; src->Color = P.Color;
        src->AllDayColor = P.AllDayColor; src->UserIndex = P.UserIndex; src->UserValue = P.UserValue;
        src->UserFlag = P.UserFlag; src->UserText = P.UserText;
        P.Source = std::move(src);
    };

    for (icalcomponent* m : masters) {
        const char* uidp = icalcomponent_get_uid(m);
        std::string uid = uidp ? uidp : "";
        // An exception while one event is read, such as an unknown zone or a bad rule, ends that
        // event and the loop goes on with the next.
        try {
            auto series = std::make_shared<TQXTVICalSeries>();
            series->Zones = zones;
            series->Master = icalcomponent_as_ical_string(m);
            icalproperty* ps = icalcomponent_get_first_property(m, ICAL_DTSTART_PROPERTY);
            icaltimetype start = ZonedTime(root.C, ps, icalproperty_get_dtstart(ps));
            icalproperty* rr = icalcomponent_get_first_property(m, ICAL_RRULE_PROPERTY);
            bool recurring = rr || icalcomponent_get_first_property(m, ICAL_RDATE_PROPERTY);
            series->Recurring = recurring;
            std::vector<icaltimetype> occ;
            if (!recurring) {
                occ.push_back(start);
            } else {
                std::set<std::string> seen;
                auto add = [&](icaltimetype t) {
                    // An RDATE that repeats a date of the rule, or two rules that meet, would
                    // otherwise give two items for one occurrence.
                    if (seen.insert(KeyOf(t)).second) occ.push_back(t);
                };
                // The start counts as an occurrence even when the rule does not produce it. If the
                // rule does, the set drops the second one.
                add(start);
                TPending first;
                // Only the length of this result is used, to find out how far before the range the
                // expansion has to begin. A rule with COUNT cannot take that shortcut, as its
                // occurrences are counted from the first.
                MapEvent(root.C, m, start, first);
                for (icalproperty* p = rr; p; p = icalcomponent_get_next_property(m, ICAL_RRULE_PROPERTY)) {
                    icalrecurrencetype rule = icalproperty_get_rrule(p);
                    if (rule.freq == ICAL_NO_RECURRENCE) throw EConvertError("Invalid RRULE");
                    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
                    if (!it) throw EConvertError("Invalid RRULE");
                    struct TFree {
                        icalrecur_iterator* I;
                        ~TFree() { icalrecur_iterator_free(I); }
                    } freeIt{it};
                    // A rule without COUNT starts near the range instead of
                    // stepping through every occurrence since its first.
                    if (rule.count == 0 && ToLocal(start) < From - 1)
                        icalrecur_iterator_set_start(it, RangeStart(From, first.End - first.Start, start));
                    // The iterator goes forward in time, so the first occurrence past the range
                    // ends the loop. A rule that runs out by its own UNTIL or COUNT ends it with a
                    // null time.
                    for (int n = 0;; ++n) {
                        icaltimetype t = icalrecur_iterator_next(it);
                        if (icaltime_is_null_time(t)) break;
                        // Gives the occurrence the zone of the start. Without it KeyOf and ToLocal
                        // could take it for a floating time.
                        t.zone = start.zone;
                        if (ToLocal(t) >= To + 1) break;  // a day's margin for zone shifts
                        if (n >= kMaxOccurrences) throw EConvertError("Too many occurrences in the range");
                        add(t);
                    }
                }
                for (icalproperty* p = icalcomponent_get_first_property(m, ICAL_RDATE_PROPERTY); p;
                     p = icalcomponent_get_next_property(m, ICAL_RDATE_PROPERTY)) {
                    icaldatetimeperiodtype r = icalproperty_get_rdate(p);
                    // An RDATE holds either a time or a period; for a period the time is null and
                    // its start is taken.
                    icaltimetype t = icaltime_is_null_time(r.time) ? r.period.start : r.time;
                    add(ZonedTime(root.C, p, t));
                }
                std::set<std::string> ex;
                for (icalproperty* p = icalcomponent_get_first_property(m, ICAL_EXDATE_PROPERTY); p;
                     p = icalcomponent_get_next_property(m, ICAL_EXDATE_PROPERTY))
                    ex.insert(KeyOf(ZonedTime(root.C, p, icalproperty_get_exdate(p))));
                // Comes after the rules and RDATEs are merged, so an EXDATE removes an occurrence
                // whichever of them made it.
                occ.erase(std::remove_if(occ.begin(), occ.end(),
                                         [&](const icaltimetype& t) { return ex.count(KeyOf(t)) != 0; }),
                          occ.end());
            }
            auto ov = overrides.find(uid);
            std::set<std::string> used;
            for (const icaltimetype& t : occ) {
                // Must be the key built for RECURRENCE-ID above, or overrides would not find their
                // occurrence.
                std::string key = recurring ? KeyOf(t) : std::string();
                icalcomponent* o = nullptr;
                if (recurring && ov != overrides.end()) {
                    auto f = ov->second.find(key);
                    // Marked as used even if the moved occurrence turns out to lie outside the
                    // range, so that the loop further down does not look at it again.
                    if (f != ov->second.end()) { o = f->second; used.insert(key); }
                }
                TPending p;
                if (o) {
                    icalproperty* ops = icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
                    // An override carries its own start, title and length. The occurrence's time t
                    // still goes into capture, because the series knows the occurrence by that
                    // one.
                    MapEvent(root.C, o, ZonedTime(root.C, ops, icalproperty_get_dtstart(ops)), p);
                } else {
                    MapEvent(root.C, m, t, p);
                }
                if (!Overlaps(p, From, To)) continue;
                capture(p, series, key, o, t);
                // Only after the range test, so that Loaded lists nothing the user never saw as an
                // item.
                series->Loaded.push_back({key, p.Source->RecurrenceId, p.Source->RidTzid});
                pending.push_back(std::move(p));
            }
            // Overrides that add an occurrence the rule does not make.
            if (recurring && ov != overrides.end())
                for (auto& [key, o] : ov->second) {
                    // Also catches an occurrence moved into the range from far away: with May
                    // loaded, the one of 1 March moved to 10 May is not in the expanded list, but
                    // its override lies in the range.
                    if (used.count(key)) continue;
                    icalproperty* pr = icalcomponent_get_first_property(o, ICAL_RECURRENCEID_PROPERTY);
                    icalproperty* ops = icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
                    TPending p;
                    MapEvent(root.C, o, ZonedTime(root.C, ops, icalproperty_get_dtstart(ops)), p);
                    if (!Overlaps(p, From, To)) continue;
                    capture(p, series, key, o, ZonedTime(root.C, pr, icalproperty_get_recurrenceid(pr)));
                    series->Loaded.push_back({key, p.Source->RecurrenceId, p.Source->RidTzid});
                    pending.push_back(std::move(p));
                }
            // What remains in the map after all masters are done are the overrides without a
            // series, reported below.
            if (ov != overrides.end()) overrides.erase(ov);
        } catch (const Exception& e) {
            ++report.Skipped;
            report.Reasons.push_back("Event " + (uid.empty() ? std::string("without UID") : uid) + ": " + e.Message());
        }
    }
    // Overrides of a series the file does not hold.
    for (auto& [uid, list] : overrides) {
        report.Skipped += int(list.size());
        report.Reasons.push_back("Event " + uid + ": an override without its series");
    }

    // Everything is read: only now do the items change.
    {
        TQXTimeViewItems::TUpdateScope scope(GetItems());
        for (TPending& p : pending) {
            TQXTimeViewItem* item = GetItems()->Add(p.Caption, p.Start, p.End, p.AllDay);
            item->SetColor(p.Color);
            item->SetAllDayColor(p.AllDayColor);
            item->SetPrivateItem(p.Private);
            item->SetShowReminder(p.Reminder);
            item->UserIndex = p.UserIndex;
            item->UserValue = p.UserValue;
            item->UserFlag = p.UserFlag;
            item->UserText = p.UserText;
            item->ICalSource = std::move(p.Source);
        }
    }
    report.Added = int(pending.size());
    // Replaced only here, so a load that throws leaves the report of the previous one in place.
    FICalReport = std::move(report);
    return FICalReport.Added;
}

// ---------------------------------------------------------------- export

namespace {

// Compares exactly, times included: the smallest shift counts as a change. The answer decides
// whether the event's original text is written unchanged or goes through WriteFields.
bool Untouched(const TQXTimeViewItem* I, const TQXTVICalSource& S) {
    return I->GetCaption() == S.Caption && I->GetStartTime() == S.Start && I->GetEndTime() == S.End &&
           I->GetAllDay() == S.AllDay && I->GetPrivateItem() == S.Private && I->GetShowReminder() == S.Reminder &&
           I->GetColor() == S.Color && I->GetAllDayColor() == S.AllDayColor && I->UserIndex == S.UserIndex &&
           I->UserValue == S.UserValue && I->UserFlag == S.UserFlag && I->UserText == S.UserText;
}

// Writes an item's shown and application fields over an event, keeping the
// properties the planner does not show.
void WriteFields(icalcomponent* Ev, const TQXTimeViewItem* I) {
    // Old values go first, since adding a property does not replace one already there. DURATION
    // goes along with DTEND because an event may have only one of the two, and a DTEND is written
    // below.
    RemoveAll(Ev, ICAL_SUMMARY_PROPERTY);
    RemoveAll(Ev, ICAL_DTSTART_PROPERTY);
    RemoveAll(Ev, ICAL_DTEND_PROPERTY);
    RemoveAll(Ev, ICAL_DURATION_PROPERTY);
    RemoveAll(Ev, ICAL_COLOR_PROPERTY);
    RemoveX(Ev, "X-QX-");
    icalcomponent_add_property(Ev, icalproperty_new_summary(I->GetCaption().c_str()));
    if (I->GetAllDay()) {
        TDateTime s = std::floor(I->GetStartTime());
        // The end date is exclusive, so it is rounded up and lies at least a day after the start:
        // an item from 10 to 10 is written with end 11, one from 10 to 12 with end 12.
        TDateTime e = std::max(s + 1, std::ceil(I->GetEndTime()));
        icalcomponent_add_property(Ev, icalproperty_new_dtstart(DateOf(s)));
        icalcomponent_add_property(Ev, icalproperty_new_dtend(DateOf(e)));
    } else {
        // Timed items are written in UTC, so an edited event no longer depends on the zone it was
        // imported with.
        icalcomponent_add_property(Ev, icalproperty_new_dtstart(FromLocal(I->GetStartTime())));
        icalcomponent_add_property(Ev, icalproperty_new_dtend(FromLocal(I->GetEndTime())));
    }
    icalproperty* pc = icalcomponent_get_first_property(Ev, ICAL_CLASS_PROPERTY);
    icalproperty_class cls = pc ? icalproperty_get_class(pc) : ICAL_CLASS_NONE;
    bool priv = cls == ICAL_CLASS_PRIVATE || cls == ICAL_CLASS_CONFIDENTIAL;
    // CLASS is touched only when the flag really differs. A CONFIDENTIAL event whose item is still
    // private keeps its class instead of being turned into PRIVATE.
    if (priv != I->GetPrivateItem()) {
        RemoveAll(Ev, ICAL_CLASS_PROPERTY);
        icalcomponent_add_property(Ev, icalproperty_new_class(I->GetPrivateItem() ? ICAL_CLASS_PRIVATE
                                                                                  : ICAL_CLASS_PUBLIC));
    }
    bool alarm = icalcomponent_get_first_component(Ev, ICAL_VALARM_COMPONENT) != nullptr;
    // The planner only knows whether there is a reminder. When that has not changed, the event's
    // alarms stay as they are, with their own times and kinds.
    if (alarm && !I->GetShowReminder()) {
        while (icalcomponent* a = icalcomponent_get_first_component(Ev, ICAL_VALARM_COMPONENT)) {
            icalcomponent_remove_component(Ev, a);
            icalcomponent_free(a);
        }
    } else if (!alarm && I->GetShowReminder()) {
        icalcomponent* a = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(a, icalproperty_new_description(I->GetCaption().c_str()));
        icaltriggertype trig{};
        trig.time = icaltime_null_time();
        // Negative means before the start: a new reminder fires 15 minutes ahead.
        trig.duration = icaldurationtype_from_int(-15 * 60);
        icalcomponent_add_property(a, icalproperty_new_trigger(trig));
        icalcomponent_add_component(Ev, a);
    }
    // The name lets other programs show a similar colour; the exact value follows in X-QX-COLOR,
    // which the import prefers.
    icalcomponent_add_property(Ev, icalproperty_new_color(NearestColorName(I->GetColor())));
    AddX(Ev, "X-QX-COLOR", std::to_string(uint32_t(I->GetColor())));
    AddX(Ev, "X-QX-ALLDAYCOLOR", std::to_string(uint32_t(I->GetAllDayColor())));
    AddX(Ev, "X-QX-USERINDEX", std::to_string(I->UserIndex));
    AddX(Ev, "X-QX-USERVALUE", std::to_string(I->UserValue));
    AddX(Ev, "X-QX-USERFLAG", I->UserFlag ? "1" : "0");
    AddX(Ev, "X-QX-USERTEXT", I->UserText);
}

// The caller owns the result until it is added to the calendar. Null is turned into an exception,
// so callers need no test.
icalcomponent* ParseComponent(const std::string& Text) {
    icalcomponent* c = icalparser_parse_string(Text.c_str());
    if (!c) throw EWriteError("Cannot write the calendar");
    return c;
}

// The start in seconds plus a number: an item at 45000.5 that is the first of its save becomes
// qx-3888043200-1@planner. The number keeps items with the same start apart within one save.
std::string NewUid(const TQXTimeViewItem* I, int N) {
    char buf[64];
    snprintf(buf, sizeof buf, "qx-%lld-%d@planner", (long long)std::llround(I->GetStartTime() * 86400.0), N);
    return buf;
}

}  // namespace

void TQXTimeView::SaveToICalendar(const std::string& FileName) {
    TFileStream f(FileName, fmCreate);
    SaveToICalendarStream(&f);
}

// Works in three steps: items without a source become new events, the others are grouped by series
// and written from their kept text, and last come the time zones these events name. The whole text
// is built in memory before anything goes to the stream.
void TQXTimeView::SaveToICalendarStream(TStream* Stream) {
    TComp cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.C, icalproperty_new_prodid("-//QXComponents//Planner//EN"));
    icalcomponent_add_property(cal.C, icalproperty_new_version("2.0"));
    icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());

    // Items of one series together, in the order their series first appears.
    std::vector<TQXTVICalSeries*> order;
    // The map sorts by pointer, which differs from run to run; order is what keeps the output in
    // the sequence of the items. The raw pointers hold because the items own their series
    // throughout the save.
    std::map<TQXTVICalSeries*, std::vector<TQXTimeViewItem*>> bySeries;
    // Filled with emplace, so when two imported files define the same TZID the first one met is
    // kept.
    std::map<std::string, std::string> zoneTexts;  // VTIMEZONEs of the files the items came from
    int n = 0;
    for (int i = 0; i < GetItems()->GetCount(); ++i) {
        TQXTimeViewItem* item = GetItems()->GetItem(i);
        if (!item->ICalSource) {
            icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
            icalcomponent_add_property(ev, icalproperty_new_uid(NewUid(item, ++n).c_str()));
            icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
            WriteFields(ev, item);
            icalcomponent_add_component(cal.C, ev);
            continue;
        }
        TQXTVICalSeries* s = item->ICalSource->Series.get();
        if (!bySeries.count(s)) order.push_back(s);
        bySeries[s].push_back(item);
    }
    for (TQXTVICalSeries* s : order) {
        std::vector<TQXTimeViewItem*>& items = bySeries[s];
        if (!s->Recurring) {
            // A single event: as it came when untouched, else with the item's fields.
            for (auto& [id, text] : *s->Zones) zoneTexts.emplace(id, text);
            for (TQXTimeViewItem* item : items) {
                icalcomponent* ev = ParseComponent(s->Master);
                if (!Untouched(item, *item->ICalSource)) WriteFields(ev, item);
                icalcomponent_add_component(cal.C, ev);
            }
            continue;
        }
        icalcomponent* master = ParseComponent(s->Master);
        // Keys of the occurrences that still have an item. It stops a second item with the same
        // key from being written, and after the loop tells which loaded occurrences are gone and
        // need an EXDATE.
        std::set<std::string> present;
        for (TQXTimeViewItem* item : items) {
            const TQXTVICalSource& src = *item->ICalSource;
            if (!present.insert(src.Key).second) continue;  // a copy of an occurrence already written
            // The master's own rule already makes this occurrence, so writing it would only add a
            // needless override.
            if (src.Override.empty() && Untouched(item, src)) continue;
            // Starts from the full text of the event or its earlier override, so properties the
            // planner does not show, such as a location, are carried over.
            icalcomponent* ov = src.Override.empty() ? ParseComponent(s->Master) : ParseComponent(src.Override);
            if (src.Override.empty()) {
                // An override describes one occurrence. With the rule left in, it would be a
                // second series under the same UID.
                RemoveAll(ov, ICAL_RRULE_PROPERTY);
                RemoveAll(ov, ICAL_RDATE_PROPERTY);
                RemoveAll(ov, ICAL_EXDATE_PROPERTY);
                RemoveAll(ov, ICAL_RECURRENCEID_PROPERTY);
                // Names the occurrence by its original time, not by the item's present one; that
                // is how a reader knows which date of the series is replaced.
                icalcomponent_add_property(ov, TimeProp(icalproperty_new_recurrenceid(src.RecurrenceId), src.RidTzid));
            }
            // An occurrence that was already an override and has not changed since is written back
            // as it came.
            if (!Untouched(item, src)) WriteFields(ov, item);
            icalcomponent_add_component(cal.C, ov);
        }
        // Occurrences the load made items for and the planner deleted.
        for (const TQXTVICalSeries::TOcc& o : s->Loaded)
            if (!present.count(o.Key))
                icalcomponent_add_property(master, TimeProp(icalproperty_new_exdate(o.Time), o.Tzid));
        for (auto& [id, text] : *s->Zones) zoneTexts.emplace(id, text);
        icalcomponent_add_component(cal.C, master);
    }
    // Time zones the kept events name, from the file they came from or libical.
    std::set<std::string> tzids;
    // Looks at each property of the events, since EXDATE and RECURRENCE-ID name zones as well as
    // the start and end do.
    for (icalcomponent* c = icalcomponent_get_first_component(cal.C, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(cal.C, ICAL_VEVENT_COMPONENT))
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY))
            if (icalparameter* t = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
                tzids.insert(icalparameter_get_tzid(t));
    for (const std::string& id : tzids) {
        // The file's own definition goes before libical's: the event times were read with it, and
        // its rules may differ under the same name.
        auto kept = zoneTexts.find(id);
        if (kept != zoneTexts.end()) {
            icalcomponent_add_component(cal.C, ParseComponent(kept->second));
            continue;
        }
        icaltimezone* z = icaltimezone_get_builtin_timezone(id.c_str());
        if (!z) z = icaltimezone_get_builtin_timezone_from_tzid(id.c_str());
        if (!z) continue;
        // A copy, because the original belongs to libical's zone table and would be freed together
        // with the calendar.
        icalcomponent* vtz = icalcomponent_new_clone(icaltimezone_get_component(z));
        // The zone under the name the events use.
        RemoveAll(vtz, ICAL_TZID_PROPERTY);
        // libical's own component may carry a longer id than the one the events refer to, and a
        // reader matches the two by exact name.
        icalcomponent_add_property(vtz, icalproperty_new_tzid(id.c_str()));
        icalcomponent_add_component(cal.C, vtz);
    }
    // This variant returns memory the caller has to free, hence the copy into a string and the
    // free below.
    char* out = icalcomponent_as_ical_string_r(cal.C);
    std::string text = out ? out : "";
    free(out);
    if (!text.empty()) Stream->WriteBuffer(text.data(), int32_t(text.size()));
}
