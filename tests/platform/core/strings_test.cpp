/*
 * Checks string lists and the text conversions that go with them. The list tests fill a list by
 * text, by line or from a stream and then compare lines, attached objects and change
 * notifications. The conversion tests cover Format, which checks each argument against its format
 * code, and the parsing of integers. Input that does not fit raises EConvertError instead of
 * giving a cut or wrapped result.
 */
#include "core/classes.h"
#include "core/streams.h"

#include <gtest/gtest.h>

namespace {
// Copies the lines into a vector, so that a whole list can be compared at once and is printed in
// full on a mismatch.
std::vector<std::string> Lines(const TStrings& s) {
    std::vector<std::string> r;
    for (int i = 0; i < s.Count(); ++i) r.push_back(s[i]);
    return r;
}
using V = std::vector<std::string>;
}  // namespace

TEST(StringList, TextSplitsAtEveryKindOfLineBreak) {
    // CR LF counts as one break, a lone CR or LF as one each. A break ends a line rather than
    // starting another: "a\r\n" is one line, "\r\n" is one empty line, and empty text has none.
    struct Case {
        const char* text;
        V lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb\n", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) {
        TStringList s;
        s.SetText(c.text);
        EXPECT_EQ(Lines(s), c.lines) << "text: " << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(s.GetCapacity(), int(c.lines.size()));  // the lines take one block
    }
    TStringList s;
    s.SetText("x\ny");
    // Output uses CR LF whatever the input had, and puts one after the last line too.
    EXPECT_EQ(s.GetText(), "x\r\ny\r\n");
}

TEST(StringList, CapacityIsAHint) {
    TStringList s;
    s.SetCapacity(10);
    EXPECT_GE(s.GetCapacity(), 10);
    EXPECT_EQ(s.Count(), 0);
    // Twelve lines go past the ten reserved, so the list must still grow by itself.
    for (int i = 0; i < 12; ++i) s.Add(std::to_string(i));
    s.SetCapacity(3);  // below the count: ignored
    EXPECT_EQ(s.Count(), 12);
    EXPECT_EQ(s[11], "11");
}

TEST(StringList, NamesAndValues) {
    TStringList s;
    s.Add("Alpha=1");
    s.Add("beta=2");
    s.Add("ALPHA=3");
    s.Add("noequals");
    EXPECT_EQ(s.GetValue("alpha"), "1");  // first match, case-insensitive
    EXPECT_EQ(s.GetValue("BETA"), "2");
    EXPECT_EQ(s.GetValue("gamma"), "");
    EXPECT_EQ(s.GetName(1), "beta");
    // A line without an equals sign has an empty name.
    EXPECT_EQ(s.GetName(3), "");
    s.SetValue("Beta", "20");
    // The whole line is replaced, so the name takes the spelling passed in: beta becomes Beta.
    EXPECT_EQ(s[1], "Beta=20");
    // An unknown name is added at the end.
    s.SetValue("gamma", "5");
    EXPECT_EQ(s[4], "gamma=5");
    s.SetValue("alpha", "");  // removes the first match only
    EXPECT_EQ(Lines(s), (V{"Beta=20", "ALPHA=3", "noequals", "gamma=5"}));
}

TEST(StringList, SortAndCustomSort) {
    TStringList s;
    s.SetText("pear\nApple\nbanana\napple2");
    s.Sort();
    EXPECT_EQ(Lines(s), (V{"Apple", "apple2", "banana", "pear"}));
    // The callback gets two indexes, not strings, and a positive result puts b first, so longer
    // lines lead.
    s.CustomSort([](TStrings* l, int a, int b) { return int(l->Get(b).size()) - int(l->Get(a).size()); });
    // banana and apple2 tie at six letters, and apple2 stood first before this sort. Equal lines
    // may therefore change places, and this check pins the outcome of the sort in use.
    EXPECT_EQ(s[0], "banana");
    EXPECT_EQ(s[3], "pear");
}

TEST(StringList, ObjectsFollowTheirLines) {
    TStringList s;
    // The list stores bare pointers. These objects are on the stack and are destroyed before the
    // list, so it must neither free them nor touch them in its destructor.
    TObject a, b;
    s.AddObject("b", &b);
    s.AddObject("a", &a);
    s.Sort();
    EXPECT_EQ(s.GetObject(0), &a);
    EXPECT_EQ(s.IndexOfObject(&b), 1);
    EXPECT_THROW(s.GetObject(2), EListError);
}

TEST(StringList, UpdateNestingIsHeardOnce) {
    TStringList s;
    int changes = 0;
    s.OnChange = [&](TObject*) { ++changes; };
    s.BeginUpdate();
    s.BeginUpdate();
    s.Add("a");
    s.Add("b");
    s.EndUpdate();
    // The inner EndUpdate leaves one level open, so nothing is reported yet; closing the outer one
    // reports both additions as a single change.
    EXPECT_EQ(changes, 0);
    s.EndUpdate();
    EXPECT_EQ(changes, 1);
    s.Add("c");
    EXPECT_EQ(changes, 2);
}

TEST(StringList, StreamRoundTrip) {
    TStringList s;
    s.SetText("one\ntwo");
    TMemoryStream m;
    s.SaveToStream(&m);
    // Saving leaves the position at the end, so without the rewind there would be nothing to load.
    m.SetPosition(0);
    TStringList t;
    t.LoadFromStream(&m);
    EXPECT_EQ(Lines(t), (V{"one", "two"}));
}

TEST(Format, Conversions) {
    EXPECT_EQ(Format("%d items", {int64_t(5)}), "5 items");
    // For %d the precision is a minimum number of digits, filled with zeros, so 7 becomes 07.
    EXPECT_EQ(Format("%2.2d:%2.2d", {int64_t(7), int64_t(5)}), "07:05");
    EXPECT_EQ(Format("%s and %s", {std::string("a"), std::string("b")}), "a and b");
    EXPECT_EQ(Format("Invalid level %d with string %s", {int64_t(3), std::string("x")}),
              "Invalid level 3 with string x");
    EXPECT_EQ(Format("%5d|%-4s|", {int64_t(42), std::string("ab")}), "   42|ab  |");
    EXPECT_EQ(Format("%d%%", {int64_t(-12)}), "-12%");
    EXPECT_EQ(Format("%x", {int64_t(255)}), "FF");
    EXPECT_THROW(Format("%d", {std::string("x")}), EConvertError);
    EXPECT_THROW(Format("%d %d", {int64_t(1)}), EConvertError);
}

// Widths and precisions up to 4096 format in full; beyond that, or past
// what an int holds, they are refused instead of asking for gigabytes.
TEST(Format, WidthAndPrecisionAreBounded) {
    EXPECT_EQ(Format("%4096d", {int64_t(1)}).size(), 4096u);
    EXPECT_EQ(Format("%.4096d", {int64_t(1)}).size(), 4096u);
    // The star takes the width from the argument list, ahead of the value itself.
    EXPECT_EQ(Format("%*d", {int64_t(4096), int64_t(1)}).size(), 4096u);
    std::string wide = Format("%.300f", {1e300});
    // 1e300 has 301 digits before the point; with the point and 300 decimals that is 602
    // characters.
    EXPECT_EQ(wide.size(), 301u + 1 + 300u) << "every digit, not a cut-off buffer";
    // 4097 is one past the limit, and the twenty-digit width does not fit 64 bits, so the digits
    // must be checked while they are read.
    for (const char* f : {"%4097d", "%.2000000000d", "%99999999999999999999d", "%.4097f", "%5000s"}) {
        SCOPED_TRACE(f);
        EXPECT_THROW(Format(f, {int64_t(1)}), EConvertError);
    }
    // Cut to 32 bits this width would be 0 and pass, so it has to be checked before it is
    // narrowed.
    EXPECT_THROW(Format("%*d", {int64_t(1) << 40, int64_t(1)}), EConvertError);
}

TEST(Format, IntegerConversions) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(StrToInt(" 17 "), 17);
    // Its magnitude is one more than the largest int32, so the digits cannot be gathered as a
    // positive int32 and negated afterwards.
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToIntDef("x", 9), 9);
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
    EXPECT_THROW(StrToInt("2147483648"), EConvertError);
    EXPECT_THROW(StrToInt(""), EConvertError);
}
