// iCalendar files: the shapes calendar programs write, round trips of the
// planner's items and of imported series, bad files and the load's report.
#include "testsupport.h"
#include "timeviewtest.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace {

// The planner's local time is the machine's: the tests fix it to a zone with
// daylight saving so that conversions are checked, not assumed.
struct ICalFixture : ::testing::Test {
    // View is declared before Items because members are initialized in declaration order, and
    // Items is fetched from View. Swapping them would read View before it exists.
    TOwned<TQXTimeView> View{new TQXTimeView(nullptr)};
    TQXTimeViewItems* Items = View->GetItems();
    std::string OldTz;
    // Kept apart from OldTz because a TZ that is set but empty is not the same as one that is not
    // set, and TearDown has to put back whichever it was.
    bool HadTz = false;
    void SetUp() override {
        // The value is copied into a string at once, since the pointer getenv returns may no
        // longer hold the old text after the setenv below.
        if (const char* tz = getenv("TZ")) { OldTz = tz; HadTz = true; }
        setenv("TZ", "Europe/Berlin", 1);
        // setenv changes only the environment; tzset makes the C library read the zone again.
        tzset();
        View->SetDateRange(kMonday, 3);
    }
    void TearDown() override {
        // The zone belongs to the whole process, so it is put back for tests that run later in the
        // same program.
        if (HadTz) setenv("TZ", OldTz.c_str(), 1); else unsetenv("TZ");
        tzset();
    }
    // Adds to whatever the view already holds, so a test that loads twice clears Items first. The
    // result is the number of items added, and a text that is no calendar raises EReadError.
    int Load(const std::string& Text, TDateTime From, TDateTime To) {
        TStringStream s(Text);
        return View->LoadFromICalendarStream(&s, From, To);
    }
    std::string Save() {
        TStringStream s;
        View->SaveToICalendarStream(&s);
        return s.DataString();
    }
};

// Wraps the components in a calendar and turns each newline into Eol, CRLF by default as the
// iCalendar format asks. Body must end with a newline, or END:VCALENDAR would be glued to its last
// line.
std::string Cal(const std::string& Body, const char* Eol = "\r\n") {
    std::string text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n" + Body + "END:VCALENDAR\n";
    std::string out;
    for (char c : text) {
        if (c == '\n') out += Eol; else out += c;
    }
    return out;
}

// Daylight time (-0400) starts on the second Sunday of March, which is 10 March in 2024, and
// standard time (-0500) on the first Sunday of November. So 5 March is still at -0500 and 5 June
// at -0400. The text uses bare newlines and ends with one, ready to stand in front of an event in
// Cal.
const char* kNewYorkZone =
    "BEGIN:VTIMEZONE\nTZID:America/New_York\n"
    "BEGIN:DAYLIGHT\nTZOFFSETFROM:-0500\nTZOFFSETTO:-0400\nTZNAME:EDT\nDTSTART:19700308T020000\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\nEND:DAYLIGHT\n"
    "BEGIN:STANDARD\nTZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nTZNAME:EST\nDTSTART:19701101T020000\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\nEND:STANDARD\nEND:VTIMEZONE\n";

// A TDateTime counts days, so the time is added as a fraction: 09:00 adds 0.375.
TDateTime At(int Y, int M, int D, int H, int Mi = 0) { return EncodeDate(Y, M, D) + EncodeTime(H, Mi, 0, 0); }

// For an all-day item End is the midnight after its last day: 11 to 13 March covers the 11th and
// the 12th.
struct TExpected {
    std::string Caption;
    TDateTime Start, End;
    bool AllDay;
};

struct TShapeCase {
    const char* Name;
    std::string File;
    // Must be listed in the order Read sorts by, start and then caption, because ExpectItems
    // compares by position.
    std::vector<TExpected> Items;
};

// Items sorted by start, for comparison.
std::vector<TExpected> Read(TQXTimeViewItems* Items) {
    std::vector<TExpected> v;
    for (int i = 0; i < Items->GetCount(); ++i) {
        TQXTimeViewItem* it = Items->GetItem(i);
        v.push_back({it->GetCaption(), it->GetStartTime(), it->GetEndTime(), it->GetAllDay()});
    }
    // The caption breaks ties, so items with the same start come out in one fixed order whatever
    // order the load added them in.
    std::sort(v.begin(), v.end(), [](const TExpected& a, const TExpected& b) {
        return a.Start != b.Start ? a.Start < b.Start : a.Caption < b.Caption;
    });
    return v;
}

void ExpectItems(TQXTimeViewItems* Items, const std::vector<TExpected>& Want) {
    std::vector<TExpected> got = Read(Items);
    // A fatal assertion, as the loop indexes Want by got's size. It leaves only this function; the
    // calling test goes on.
    ASSERT_EQ(got.size(), Want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(Want[i].Caption);
        EXPECT_EQ(got[i].Caption, Want[i].Caption);
        // Times are fractions of a day in floating point, so they are compared within 1e-6 day,
        // about 0.09 seconds.
        EXPECT_NEAR(got[i].Start, Want[i].Start, 1e-6);
        EXPECT_NEAR(got[i].End, Want[i].End, 1e-6);
        EXPECT_EQ(got[i].AllDay, Want[i].AllDay);
    }
}

// Expected times are Berlin wall time. The call at 09:00 in New York on 5 March is 14:00 UTC, so
// 15:00 here; the UTC event at 08:00 becomes 09:00. The shift runs from 00:30 to 02:30 UTC on 31
// March while the clocks jump from 02:00 to 03:00, so it reads 01:30 to 04:30: three hours on the
// clock, two in fact.
std::vector<TShapeCase> ShapeCases() {
    // The weekly rule's COUNT=4 gives 4, 11, 18 and 25 March. EXDATE drops the 11th and the
    // override moves the 18th to the 19th, which leaves three. The monthly rule has no end and is
    // cut by the load's range, which stops at 1 April. In the folded summary the line break and
    // one space are the fold; the second space belongs to the text.
    return {
        {"zone from the file's VTIMEZONE",
         Cal(std::string(kNewYorkZone) +
             "BEGIN:VEVENT\nUID:a\nDTSTART;TZID=America/New_York:20240305T090000\n"
             "DTEND;TZID=America/New_York:20240305T100000\nSUMMARY:Call\nEND:VEVENT\n"),
         {{"Call", At(2024, 3, 5, 15), At(2024, 3, 5, 16), false}}},
        {"UTC", Cal("BEGIN:VEVENT\nUID:b\nDTSTART:20240110T080000Z\nDTEND:20240110T093000Z\nSUMMARY:U\nEND:VEVENT\n"),
         {{"U", At(2024, 1, 10, 9), At(2024, 1, 10, 10, 30), false}}},
        {"floating, with a DURATION",
         Cal("BEGIN:VEVENT\nUID:c\nDTSTART:20240110T080000\nDURATION:PT45M\nSUMMARY:F\nEND:VEVENT\n"),
         {{"F", At(2024, 1, 10, 8), At(2024, 1, 10, 8, 45), false}}},
        {"all-day, DTEND exclusive",
         Cal("BEGIN:VEVENT\nUID:d\nDTSTART;VALUE=DATE:20240311\nDTEND;VALUE=DATE:20240313\nSUMMARY:Trip\nEND:VEVENT\n"),
         {{"Trip", D(2024, 3, 11), D(2024, 3, 13), true}}},
        {"all-day without DTEND, and with DTEND equal to DTSTART",
         Cal("BEGIN:VEVENT\nUID:e\nDTSTART;VALUE=DATE:20240311\nSUMMARY:One\nEND:VEVENT\n"
             "BEGIN:VEVENT\nUID:f\nDTSTART;VALUE=DATE:20240312\nDTEND;VALUE=DATE:20240312\nSUMMARY:Two\nEND:VEVENT\n"),
         {{"One", D(2024, 3, 11), D(2024, 3, 12), true}, {"Two", D(2024, 3, 12), D(2024, 3, 13), true}}},
        {"weekly with an EXDATE and a moved override",
         Cal("BEGIN:VEVENT\nUID:w\nDTSTART:20240304T100000\nDTEND:20240304T110000\nRRULE:FREQ=WEEKLY;COUNT=4\n"
             "EXDATE:20240311T100000\nSUMMARY:Weekly\nEND:VEVENT\n"
             "BEGIN:VEVENT\nUID:w\nRECURRENCE-ID:20240318T100000\nDTSTART:20240319T140000\n"
             "DTEND:20240319T150000\nSUMMARY:Moved\nEND:VEVENT\n"),
         {{"Weekly", At(2024, 3, 4, 10), At(2024, 3, 4, 11), false},
          {"Moved", At(2024, 3, 19, 14), At(2024, 3, 19, 15), false},
          {"Weekly", At(2024, 3, 25, 10), At(2024, 3, 25, 11), false}}},
        {"monthly on the last Friday",
         Cal("BEGIN:VEVENT\nUID:m\nDTSTART:20240126T170000\nDTEND:20240126T180000\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\n"
             "SUMMARY:Drinks\nEND:VEVENT\n"),
         {{"Drinks", At(2024, 1, 26, 17), At(2024, 1, 26, 18), false},
          {"Drinks", At(2024, 2, 23, 17), At(2024, 2, 23, 18), false},
          {"Drinks", At(2024, 3, 29, 17), At(2024, 3, 29, 18), false}}},
        {"across midnight",
         Cal("BEGIN:VEVENT\nUID:n\nDTSTART:20240110T223000\nDTEND:20240111T013000\nSUMMARY:Night\nEND:VEVENT\n"),
         {{"Night", At(2024, 1, 10, 22, 30), At(2024, 1, 11, 1, 30), false}}},
        {"across the daylight-saving change (two real hours)",
         Cal("BEGIN:VEVENT\nUID:s\nDTSTART:20240331T003000Z\nDTEND:20240331T023000Z\nSUMMARY:Shift\nEND:VEVENT\n"),
         {{"Shift", At(2024, 3, 31, 1, 30), At(2024, 3, 31, 4, 30), false}}},
        {"folded lines and a non-ASCII summary, LF only",
         Cal("BEGIN:VEVENT\nUID:g\nDTSTART:20240110T080000\nDTEND:20240110T090000\n"
             "SUMMARY:R\xC3\xA9union d'\xC3\xA9quipe \xE2\x80\x94 pr\xC3\xA9paration du\n  budget\nEND:VEVENT\n", "\n"),
         {{"R\xC3\xA9union d'\xC3\xA9quipe \xE2\x80\x94 pr\xC3\xA9paration du budget", At(2024, 1, 10, 8),
           At(2024, 1, 10, 9), false}}},
    };
}

TEST_F(ICalFixture, ReadsTheShapesCalendarProgramsWrite) {
    for (const TShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.Name);
        // Without this the items of earlier cases would still be there and the comparison would
        // count them too.
        Items->Clear();
        EXPECT_EQ(Load(c.File, D(2024, 1, 1), D(2024, 4, 1)), int(c.Items.size()))
            << (View->GetICalendarReport().Reasons.empty() ? "" : View->GetICalendarReport().Reasons[0]);
        ExpectItems(Items, c.Items);
    }
}

TEST_F(ICalFixture, TakesOccurrencesOverlappingTheRange) {
    // The daily rule began in 1990 and has no end, so the range alone decides what is added: 5, 6
    // and 7 March at 09:00. Edge starts an hour before the range but runs one hour into it, so it
    // counts as well.
    std::string file = Cal(
        "BEGIN:VEVENT\nUID:d\nDTSTART:19900101T090000\nDTEND:19900101T100000\nRRULE:FREQ=DAILY\n"
        "SUMMARY:Daily\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:x\nDTSTART:20240304T230000\nDTEND:20240305T010000\nSUMMARY:Edge\nEND:VEVENT\n");
    // [5 March, 8 March): three daily occurrences and the event that ends inside.
    EXPECT_EQ(Load(file, D(2024, 3, 5), D(2024, 3, 8)), 4);
    std::vector<TExpected> got = Read(Items);
    EXPECT_EQ(got.front().Caption, "Edge");
    EXPECT_NEAR(got.back().Start, At(2024, 3, 7, 9), 1e-6);
}

TEST_F(ICalFixture, MapsPrivacyReminderAndColour) {
    Load(Cal("BEGIN:VEVENT\nUID:p\nDTSTART:20240304T100000\nDTEND:20240304T110000\nCLASS:CONFIDENTIAL\n"
             "COLOR:teal\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\nDESCRIPTION:x\nEND:VALARM\nEND:VEVENT\n"
             "BEGIN:VEVENT\nUID:q\nDTSTART:20240304T120000\nDTEND:20240304T130000\nCLASS:PUBLIC\nEND:VEVENT\n"),
         D(2024, 1, 1), D(2025, 1, 1));
    // Stops the test before items 0 and 1 are asked for if either event was not added.
    ASSERT_EQ(Items->GetCount(), 2);
    EXPECT_TRUE(Items->GetItem(0)->GetPrivateItem());
    EXPECT_TRUE(Items->GetItem(0)->GetShowReminder());
    // TColor holds blue, green, red from the high byte down. Teal is red 0, green 0x80, blue 0x80,
    // hence 0x808000.
    EXPECT_EQ(Items->GetItem(0)->GetColor(), TColor(0x808000));
    EXPECT_FALSE(Items->GetItem(1)->GetPrivateItem());
    EXPECT_FALSE(Items->GetItem(1)->GetShowReminder());
    // An event without COLOR gets the window colour.
    EXPECT_EQ(Items->GetItem(1)->GetColor(), clWindow);
}

TEST_F(ICalFixture, RoundTripGivesBackEveryFieldOfEveryItem) {
    TQXTimeViewItem* a = Items->Add("Plain", At(2024, 3, 4, 9), At(2024, 3, 4, 10, 15), false);
    // Commas and semicolons have a meaning of their own in iCalendar text, so the caption comes
    // back whole only if they are escaped on saving and unescaped on loading.
    TQXTimeViewItem* b = Items->Add("Trip \xE2\x9C\x88, \"quoted\"; semi", D(2024, 3, 5), D(2024, 3, 8), true);
    b->SetColor(clBtnFace);  // a system colour
    b->SetAllDayColor(TColor(0x123456));
    b->SetPrivateItem(true);
    b->SetShowReminder(true);
    b->UserIndex = 12;
    b->UserValue = -7;
    b->UserFlag = true;
    b->UserText = "line one\nline two, with comma";
    // Crosses the jump from 02:00 to 03:00: two and a half hours on the clock but one and a half
    // in fact, from 00:30 to 02:00 UTC. An end worked out from the wrong one of the two lengths
    // would be an hour off.
    TQXTimeViewItem* c = Items->Add("Night", At(2024, 3, 31, 1, 30), At(2024, 3, 31, 4, 0), false);
    c->SetColor(TColor(0x00A5FF));
    std::string text = Save();

    // A second view, so that the values compared can come only from the text, while a, b and c
    // stay alive in the first.
    TOwned<TQXTimeView> other{new TQXTimeView(nullptr)};
    TStringStream s(text);
    ASSERT_EQ(other->LoadFromICalendarStream(&s, D(2024, 1, 1), D(2025, 1, 1)), 3);
    // Items are matched by caption, not by index, so the captions must differ from each other.
    for (TQXTimeViewItem* want : {a, b, c}) {
        SCOPED_TRACE(want->GetCaption());
        TQXTimeViewItem* got = nullptr;
        for (int i = 0; i < 3; ++i)
            if (other->GetItems()->GetItem(i)->GetCaption() == want->GetCaption()) got = other->GetItems()->GetItem(i);
        ASSERT_NE(got, nullptr);
        EXPECT_NEAR(got->GetStartTime(), want->GetStartTime(), 1e-6);
        EXPECT_NEAR(got->GetEndTime(), want->GetEndTime(), 1e-6);
        EXPECT_EQ(got->GetAllDay(), want->GetAllDay());
        // Compared as stored, so a system colour written out as its plain RGB value would fail
        // here.
        EXPECT_EQ(got->GetColor(), want->GetColor());
        EXPECT_EQ(got->GetAllDayColor(), want->GetAllDayColor());
        EXPECT_EQ(got->GetPrivateItem(), want->GetPrivateItem());
        EXPECT_EQ(got->GetShowReminder(), want->GetShowReminder());
        EXPECT_EQ(got->UserIndex, want->UserIndex);
        EXPECT_EQ(got->UserValue, want->UserValue);
        EXPECT_EQ(got->UserFlag, want->UserFlag);
        EXPECT_EQ(got->UserText, want->UserText);
    }
}

// Four occurrences, on 4, 11, 18 and 25 March from 10:00 to 11:00. Location, description and
// attendee are there to be looked for in the exported text.
const std::string kSeries = Cal(
    "BEGIN:VEVENT\nUID:w@test\nDTSTAMP:20240101T000000Z\nDTSTART:20240304T100000\nDTEND:20240304T110000\n"
    "RRULE:FREQ=WEEKLY;COUNT=4\nSUMMARY:Weekly\nLOCATION:Room 4\nDESCRIPTION:Agenda\n"
    "ATTENDEE;CN=Ann:mailto:ann@example.com\nEND:VEVENT\n");

int Count(const std::string& Text, const std::string& What) {
    int n = 0;
    // Searching on from p + 1 counts overlapping matches too. The search is on raw text, so What
    // should be short enough not to be split by line folding.
    for (size_t p = Text.find(What); p != std::string::npos; p = Text.find(What, p + 1)) ++n;
    return n;
}

TEST_F(ICalFixture, UntouchedImportExportsTheSameEvents) {
    Load(kSeries, D(2024, 1, 1), D(2025, 1, 1));
    ASSERT_EQ(Items->GetCount(), 4);
    std::string out = Save();
    // Four items are in the view, yet the series must go out as one event with its rule, not as
    // four single ones.
    EXPECT_EQ(Count(out, "BEGIN:VEVENT"), 1);
    EXPECT_EQ(Count(out, "RRULE:FREQ=WEEKLY;COUNT=4"), 1);
    for (const char* kept : {"LOCATION:Room 4", "DESCRIPTION:Agenda", "ATTENDEE;CN=Ann:mailto:ann@example.com",
                             "UID:w@test"})
        EXPECT_EQ(Count(out, kept), 1) << kept;
    // Read copies the values, so they outlive the Clear that follows.
    std::vector<TExpected> before = Read(Items);
    Items->Clear();
    Load(out, D(2024, 1, 1), D(2025, 1, 1));
    ExpectItems(Items, before);
}

TEST_F(ICalFixture, EditedSeriesExportsOverridesAndExdates) {
    Load(kSeries, D(2024, 1, 1), D(2025, 1, 1));
    std::vector<TQXTimeViewItem*> occ;
    for (int i = 0; i < Items->GetCount(); ++i) occ.push_back(Items->GetItem(i));
    // Sorted by start so that the indexes below mean 4, 11, 18 and 25 March whatever order the
    // items are held in.
    std::sort(occ.begin(), occ.end(), [](auto* x, auto* y) { return x->GetStartTime() < y->GetStartTime(); });
    occ[1]->SetCaption("Renamed");
    // Only a start is given; the hour's length is kept, so the item ends at 16:00.
    occ[2]->MoveTo(At(2024, 3, 19, 15));
    // The pointer in occ[3] must not be used after this.
    Items->Delete(occ[3]);
    std::string out = Save();
    // The series itself plus one override each for the renamed and the moved occurrence. The
    // deleted one becomes an EXDATE and adds no event.
    EXPECT_EQ(Count(out, "BEGIN:VEVENT"), 3);
    EXPECT_EQ(Count(out, "RECURRENCE-ID"), 2);
    EXPECT_EQ(Count(out, "EXDATE"), 1);
    EXPECT_EQ(Count(out, "LOCATION:Room 4"), 3);  // the override keeps what the series had

    Items->Clear();
    Load(out, D(2024, 1, 1), D(2025, 1, 1));
    ExpectItems(Items, {{"Weekly", At(2024, 3, 4, 10), At(2024, 3, 4, 11), false},
                        {"Renamed", At(2024, 3, 11, 10), At(2024, 3, 11, 11), false},
                        {"Weekly", At(2024, 3, 19, 15), At(2024, 3, 19, 16), false}});
}

TEST_F(ICalFixture, AnotherParserReadsTheExport) {
    Items->Add("Plain", At(2024, 3, 4, 9), At(2024, 3, 4, 10), false);
    // The reminder accounts for the single VALARM the script expects.
    Items->Add("All day", D(2024, 3, 5), D(2024, 3, 6), true)->SetShowReminder(true);
    Load(Cal(std::string(kNewYorkZone) +
             "BEGIN:VEVENT\nUID:z\nDTSTART;TZID=America/New_York:20240605T090000\nRRULE:FREQ=DAILY;COUNT=2\n"
             "DTEND;TZID=America/New_York:20240605T100000\nSUMMARY:Call\nEND:VEVENT\n"),
         D(2024, 1, 1), D(2025, 1, 1));
    // Items 0 and 1 were added by hand, so 2 and 3 are the two calls. Renaming one splits the
    // series into itself and an override, which with the two plain items makes the four events the
    // script counts.
    Items->GetItem(3)->SetCaption("Moved call");
    std::string path = TestOutputDir() + "/planner-export.ics";
    View->SaveToICalendar(path);
    // Debian's python3-icalendar, not whatever python3 the PATH finds first.
    std::string cmd = "/usr/bin/python3 -c \"import sys, icalendar; c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb')"
                      ".read()); ev = c.walk('VEVENT'); tz = c.walk('VTIMEZONE'); "
                      "assert len(ev) == 4, len(ev); assert len(tz) == 1; "
                      "[e.decoded('DTSTART') for e in ev]; assert len(c.walk('VALARM')) == 1\" " + path;
    // Zero only if the interpreter ran, the module was found, every start decoded and each
    // assertion held.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << path;
}

TEST_F(ICalFixture, ANonCalendarRaisesAndChangesNothing) {
    Items->Add("Kept", At(2024, 3, 4, 9), At(2024, 3, 4, 10), false);
    // The last string is given its length because it begins with a zero byte; without it the
    // string would end there and repeat the empty case.
    for (const std::string& bad : {std::string(), std::string("hello world"), std::string("BEGIN:VCARD\r\nEND:VCARD\r\n"),
                                  std::string("\x00\x01\x02\xFF", 4)}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Load(bad, D(2024, 1, 1), D(2025, 1, 1)), EReadError);
        // Counted after each bad file, so a load that cleared the view or added something before
        // raising is caught.
        ASSERT_EQ(Items->GetCount(), 1);
        EXPECT_EQ(Items->GetItem(0)->GetCaption(), "Kept");
    }
    // A file that cannot be opened raises a different error from one that is no calendar.
    EXPECT_THROW(View->LoadFromICalendar(TestOutputDir() + "/no-such.ics", 0, 1), EFOpenError);
}

TEST_F(ICalFixture, ReportsSkippedAndIgnoredComponents) {
    // Three events cannot be placed: one has no start, one names a zone the file does not define,
    // and one repeats every second without end, which over the 366 days loaded would be 31,622,400
    // items. The to-do and the journal entry are not events. The good one has no end and is still
    // added.
    std::string file = Cal(
        "BEGIN:VEVENT\nUID:ok\nDTSTART:20240304T100000\nSUMMARY:Good\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:nostart\nSUMMARY:Bad\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:zone\nDTSTART;TZID=Nowhere/Atlantis:20240304T100000\nSUMMARY:Bad\nEND:VEVENT\n"
        "BEGIN:VTODO\nUID:t\nSUMMARY:Todo\nEND:VTODO\n"
        "BEGIN:VJOURNAL\nUID:j\nEND:VJOURNAL\n"
        "BEGIN:VEVENT\nUID:flood\nDTSTART:20240101T000000\nRRULE:FREQ=SECONDLY\nSUMMARY:Bad\nEND:VEVENT\n");
    EXPECT_EQ(Load(file, D(2024, 1, 1), D(2025, 1, 1)), 1);
    const TQXTimeView::TICalReport& r = View->GetICalendarReport();
    EXPECT_EQ(r.Added, 1);
    EXPECT_EQ(r.Skipped, 3);
    EXPECT_EQ(r.Ignored, 2);
    // One reason for each skipped event and none for the ignored components. Fatal, since the
    // lines below index into the list.
    ASSERT_EQ(r.Reasons.size(), 3u);
    // Reasons come in file order, and the text must let a user find the event: here by its UID,
    // together with the property it lacks.
    EXPECT_NE(r.Reasons[0].find("nostart"), std::string::npos);
    EXPECT_NE(r.Reasons[0].find("DTSTART"), std::string::npos);
    EXPECT_NE(r.Reasons[1].find("Atlantis"), std::string::npos);
    EXPECT_NE(r.Reasons[2].find("flood"), std::string::npos);
}

}  // namespace
