// The items' stream byte for byte, bad streams, assignment through the
// stream, form files and item files.
#include "filer/filer.h"
#include "testsupport.h"
#include "timeviewtest.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Saves and loads a view's items through byte vectors, form text and files and compares them with
// streams built by hand. A stream is a version and a count, followed by one record per item that
// opens with a version of its own. Record writes such a record and AddFull makes the matching
// item, so a change to one needs the same change in the other. The view has three days from
// kMonday, which lets the tests see whether loaded items were also attached to their days.
struct StreamFixture : ::testing::Test {
    TOwned<TQXTimeView> View{new TQXTimeView(nullptr)};
    TQXTimeViewItems* Items = View->GetItems();
    void SetUp() override { View->SetDateRange(kMonday, 3); }
};

// One record with every field set, as the view writes it.
TBytes& Record(TBytes& B, int32_t Version, const std::string& Caption, TDateTime Start, TDateTime End,
               int32_t UserValue = 0) {
    // The order of these calls is the file format, and the fixed values mirror those in AddFull.
    // The 0 among the flags is the private mark, which AddFull leaves unset.
    B.I32(Version).Str(Caption).F64(Start).F64(End).I32(clRed).I32(7).U8(1).I32(clLime).U8(1).U8(0).I32(-2).U8(1)
        .Str("user");
    // The last field exists only in version 110. Writing it for an older record would shift all
    // that follows by four bytes.
    if (Version == 110) B.I32(UserValue);
    return B;
}

TQXTimeViewItem* AddFull(TQXTimeViewItems* Items, const std::string& Caption, TDateTime Start, TDateTime End) {
    // The data pointer is made from -2, which fits the stream's 32-bit field and has all its upper
    // bits set, so a load that fails to extend the sign shows up on 64-bit builds.
    TQXTimeViewItem* i = Items->AddObject(Caption, Start, End, true, reinterpret_cast<void*>(intptr_t(-2)));
    i->SetColor(clRed);
    i->UserIndex = 7;
    i->SetAllDayColor(clLime);
    i->SetShowReminder(true);
    i->UserFlag = true;
    i->UserText = "user";
    i->UserValue = 42;
    return i;
}

}  // namespace

// Even with no items the version and the count are written, four bytes each.
TEST_F(StreamFixture, EmptyCollectionIsEightBytes) {
    EXPECT_EQ(SaveBytes(View.get()), TBytes().I32(110).I32(0).V);
}

TEST_F(StreamFixture, EveryFieldByteForByteAndBack) {
    // The item runs from Monday 9:00 to Tuesday 10:00, so after loading it can also be looked up
    // on the second day.
    AddFull(Items, "Meeting", kMonday + T(9), kMonday + 1 + T(10));
    TBytes expected;
    expected.I32(110).I32(1);
    Record(expected, 110, "Meeting", kMonday + T(9), kMonday + 1 + T(10), 42);
    EXPECT_EQ(SaveBytes(View.get()), expected.V);

    TOwned<TQXTimeView> other(new TQXTimeView(nullptr));
    other->SetDateRange(kMonday, 3);
    LoadBytes(other.get(), expected.V);
    ASSERT_EQ(other->GetItems()->GetCount(), 1);
    TQXTimeViewItem* i = other->GetItems()->GetItem(0);
    // IsEqual does not cover all fields, UserText for one, so the stored fields are also checked
    // one by one.
    EXPECT_TRUE(i->IsEqual(Items->GetItem(0)));
    EXPECT_EQ(i->GetData(), reinterpret_cast<void*>(intptr_t(-2)));  // sign-extended
    EXPECT_EQ(i->UserIndex, 7);
    EXPECT_EQ(i->GetAllDayColor(), clLime);
    EXPECT_FALSE(i->GetPrivateItem());
    EXPECT_TRUE(i->UserFlag);
    EXPECT_EQ(i->UserText, "user");
    EXPECT_EQ(i->UserValue, 42);
    EXPECT_EQ(Captions(other->GetDay(1)), std::vector<std::string>{"Meeting"});  // attached
}

TEST_F(StreamFixture, OlderRecordsLoadAndSaveAsTheCurrentVersion) {
    TBytes old;
    old.I32(100).I32(2);
    Record(old, 100, "first", kMonday + T(8), kMonday + T(9));
    Record(old, 57, "odd version", kMonday + T(10), kMonday + T(11));  // read as 100
    LoadBytes(View.get(), old.V);
    ASSERT_EQ(Items->GetCount(), 2);
    // A version 100 record ends before UserValue, which therefore keeps its default of 0.
    EXPECT_EQ(Items->GetItem(0)->UserValue, 0);
    EXPECT_EQ(Items->GetItem(1)->GetCaption(), "odd version");
    TBytes now;
    now.I32(110).I32(2);
    Record(now, 110, "first", kMonday + T(8), kMonday + T(9));
    Record(now, 110, "odd version", kMonday + T(10), kMonday + T(11));
    EXPECT_EQ(SaveBytes(View.get()), now.V);
}

TEST_F(StreamFixture, NonZeroBooleanBytesReadAsTrue) {
    // The four flag bytes are 2, 0xFF, 9 and 0x80. A reader that compares with 1 or looks at the
    // lowest bit only would get some of them wrong.
    TBytes b;
    b.I32(110).I32(1).I32(110).Str("x").F64(kMonday).F64(kMonday + 1).I32(0).I32(0).U8(2).I32(0).U8(0xFF).U8(9).I32(0)
        .U8(0x80).Str("").I32(0);
    LoadBytes(View.get(), b.V);
    TQXTimeViewItem* i = Items->GetItem(0);
    EXPECT_TRUE(i->GetAllDay());
    EXPECT_TRUE(i->GetShowReminder());
    EXPECT_TRUE(i->GetPrivateItem());
    EXPECT_TRUE(i->UserFlag);
}

// Every cut of a two-item stream raises the read error and keeps the items
// read so far, the partly read one too, none of them attached.
TEST_F(StreamFixture, TruncationAtEveryOffsetKeepsWhatWasRead) {
    TBytes full;
    full.I32(110).I32(2);
    Record(full, 110, "one", kMonday + T(8), kMonday + T(9), 1);
    size_t second = full.V.size();
    Record(full, 110, "two", kMonday + T(10), kMonday + T(11), 2);
    for (size_t cut = 0; cut < full.V.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> part(full.V.begin(), full.V.begin() + long(cut));
        EXPECT_THROW(LoadBytes(View.get(), part), EReadError);
        // An item joins the list before its fields are read. Below 8 bytes the header is
        // incomplete and there is none; from 8 on the first exists, even with no byte of its
        // record; from the start of the second record there are two.
        int expected = cut < 8 ? 0 : cut < second ? 1 : 2;
        EXPECT_EQ(Items->GetCount(), expected);
        EXPECT_EQ(View->GetDay(0)->GetCount(), 0);
        // The update bracket has to be closed on the way out of the exception, or the view would
        // stay locked for the loads that follow.
        EXPECT_EQ(Items->GetUpdateCount(), 0);
    }
    LoadBytes(View.get(), full.V);
    EXPECT_EQ(View->GetDay(0)->GetCount(), 2);
}

TEST_F(StreamFixture, BadLengthsAndTimesRaiseTheReadError) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Name;
        TBytes B;
    };
    // The counts and lengths here promise more than the stream holds, or less than nothing. They
    // have to end in the read error and not in a huge allocation.
    Case cases[] = {
        {"negative count", TBytes().I32(110).I32(-1)},
        {"huge count", TBytes().I32(110).I32(std::numeric_limits<int32_t>::max()).I32(110).Str("a")},
        {"negative caption length", TBytes().I32(110).I32(1).I32(110).I32(-5)},
        {"caption past the end", TBytes().I32(110).I32(1).I32(110).I32(1000000).Str("abc")},
        {"start not a number", TBytes().I32(110).I32(1).I32(110).Str("").F64(nan).F64(1)},
        {"infinite end", TBytes().I32(110).I32(1).I32(110).Str("").F64(1).F64(-inf)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(LoadBytes(View.get(), c.B.V), EReadError);
        // A partly read item may stay in the list, but a time that is not finite must be turned
        // down before it is stored in it.
        for (int i = 0; i < Items->GetCount(); ++i) {
            EXPECT_TRUE(std::isfinite(Items->GetItem(i)->GetStartTime()));
            EXPECT_TRUE(std::isfinite(Items->GetItem(i)->GetEndTime()));
        }
    }
}

TEST_F(StreamFixture, AssignCopiesUserValueAndWholeData) {
    TQXTimeViewItem* a = AddFull(Items, "A", kMonday + T(9), kMonday + T(10));
    // The value needs more than 32 bits, so the stream alone could not carry it, and the
    // assignment has to copy the pointer separately.
    void* wide = reinterpret_cast<void*>(uintptr_t(0x123456789ABCull));
    a->SetData(wide);
    TOwned<TQXTimeView> other(new TQXTimeView(nullptr));
    other->SetDateRange(kMonday, 1);
    other->GetItems()->Add("old", kMonday, kMonday + 1, false);
    other->SetItems(Items);
    ASSERT_EQ(other->GetItems()->GetCount(), 1);
    TQXTimeViewItem* copy = other->GetItems()->GetItem(0);
    EXPECT_EQ(copy->UserValue, 42);  // through the stream
    EXPECT_EQ(copy->GetData(), wide);  // in memory, never cut to 32 bits
    EXPECT_EQ(Captions(other->GetDay(0)), std::vector<std::string>{"A"});

    // Assigning a list to itself must not clear the source before it has been copied.
    Items->Assign(Items);  // itself
    ASSERT_EQ(Items->GetCount(), 1);
    EXPECT_EQ(Items->GetItem(0)->GetData(), wide);
    EXPECT_EQ(Items->GetItem(0)->UserValue, 42);
    EXPECT_EQ(Captions(View->GetDay(0)), std::vector<std::string>{"A"});

    EXPECT_THROW(View->SetItems(nullptr), EConvertError);
    EXPECT_EQ(Items->GetCount(), 1);
}

TEST_F(StreamFixture, FileRoundTripAndFileErrors) {
    TempDir dir;
    AddFull(Items, "A", kMonday + T(9), kMonday + T(10));
    Items->Add("B", kMonday + 2 + T(9), kMonday + 2 + T(10), false);
    View->SaveToFile(dir.File("items.qxv"));
    std::vector<uint8_t> saved = SaveBytes(View.get());

    TOwned<TQXTimeView> other(new TQXTimeView(nullptr));
    other->SetDateRange(kMonday, 3);
    other->GetItems()->Add("keep", kMonday, kMonday + 1, false);
    EXPECT_THROW(other->LoadFromFile(dir.File("missing.qxv")), EFOpenError);
    // The file is opened before the old items are dropped, so a missing file leaves them in place.
    EXPECT_EQ(other->GetItems()->GetCount(), 1);
    EXPECT_THROW(other->SaveToFile(dir.File("no/such/folder/x.qxv")), EFCreateError);
    other->LoadFromFile(dir.File("items.qxv"));
    EXPECT_EQ(SaveBytes(other.get()), saved);
    EXPECT_EQ(Captions(other->GetDay(2)), std::vector<std::string>{"B"});
}

namespace {
// The form owns the view, so the pointer handed back through View is good only as long as Form
// lives. The name is what finds the view again after reading.
std::string FormWith(TOwned<TForm>& Form, TQXTimeView*& View, const std::string& UserText) {
    Form = MakeTestForm(300, 300);
    View = new TQXTimeView(Form.get());
    View->SetName("Planner");
    View->SetParent(Form.get());
    View->SetDateRange(kMonday, 2);
    View->GetItems()->Add("A", kMonday + T(9), kMonday + T(10), false)->UserText = UserText;
    View->GetItems()->Add("B", kMonday + 1, kMonday + 2, true);
    return WriteComponentText(Form.get());
}
}  // namespace

TEST(TimeViewFormFile, ItemsDataReadsBackAttached) {
    TOwned<TForm> form;
    TQXTimeView* view;
    std::string text = FormWith(form, view, "u");
    EXPECT_NE(text.find("Items.Data"), std::string::npos);
    // Properties are read in the order they are written. The days have to exist before the items
    // arrive, or the items could not be attached to them.
    EXPECT_LT(text.find("DaysCount = 2"), text.find("Items.Data"));
    TOwned<TForm> again = MakeTestForm(300, 300);
    ReadComponentText(again.get(), text);
    auto* read = dynamic_cast<TQXTimeView*>(again->FindComponent("Planner"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(SaveBytes(read), SaveBytes(view));
    EXPECT_EQ(Captions(read->GetDay(0)), std::vector<std::string>{"A"});
    EXPECT_EQ(Captions(read->GetDay(1)), std::vector<std::string>{"B"});

    view->GetItems()->Clear();
    EXPECT_EQ(WriteComponentText(form.get()).find("Items.Data"), std::string::npos);
}

TEST(TimeViewFormFile, InheritedFormStoresItemsThatDifferOnlyInUserText) {
    TOwned<TForm> ancestor, child;
    TQXTimeView *a, *c;
    FormWith(ancestor, a, "same");
    FormWith(child, c, "same");
    EXPECT_EQ(WriteComponentText(child.get(), ancestor.get()).find("Items.Data"), std::string::npos);
    c->GetItems()->GetItem(0)->UserText = "changed";
    // IsEqual still calls the two items equal, so the decision to store has to compare more than
    // IsEqual does.
    EXPECT_TRUE(c->GetItems()->GetItem(0)->IsEqual(a->GetItems()->GetItem(0)));
    EXPECT_NE(WriteComponentText(child.get(), ancestor.get()).find("Items.Data"), std::string::npos);
    // Puts the text back first, so the extra item is the only difference left for the last check.
    c->GetItems()->GetItem(0)->UserText = "same";
    c->GetItems()->Add("C", kMonday, kMonday + 1, true);
    EXPECT_NE(WriteComponentText(child.get(), ancestor.get()).find("Items.Data"), std::string::npos);
}
