// Groups and items: the "Data" stream, deletion, moves, clamping, equality.
#include "bartest.h"
#include "testsupport.h"
#include "filer/filer.h"

#include <gtest/gtest.h>

namespace {

// The bytes of one item record, field by field.
TBytes& ItemRecord(TBytes& B, int32_t Image, int32_t Over, const std::string& Caption, int32_t Data, int32_t Tag,
                   const std::string& Hint, bool ShowHint) {
    // The order of the calls is the order of the record. Without text it is 29 bytes: seven 32-bit
    // values, two of which are the string lengths, and one byte for ShowHint. The builder is
    // returned so that calls can be chained.
    return B.I32(100).I32(Image).I32(Over).Str(Caption).I32(Data).I32(Tag).Str(Hint).U8(ShowHint ? 1 : 0);
}

// Gives a picture's bytes as it saves itself, to be compared with the part of the bar's stream
// that embeds it.
std::vector<uint8_t> BitmapBytes(TBitmap* Bitmap) {
    TMemoryStream s;
    Bitmap->SaveToStream(&s);
    return StreamBytes(s);
}

// Collects the deletion events as text in the order they fire. The handlers keep a pointer to this
// object, so it must be declared before the bar it hooks and stay in place: destroying the bar
// still writes to the log.
struct TEvents {
    std::vector<std::string> Log;
    void Hook(TQXBar* Bar) {
        Bar->SetOnItemDeletion([this](TObject*, TQXBarItem* Item) {
            // The item is already out of its list.
            Log.push_back("item " + Item->GetCaption() + " index " + std::to_string(Item->GetIndex()));
        });
        Bar->SetOnGroupDeletion([this](TObject*, TQXBarGroup* Group) { Log.push_back("group " + Group->GetCaption()); });
    }
};

}  // namespace

// ---------------------------------------------------------------- the stream

TEST(BarStream, EmptyBarIsEightBytes) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    // Without groups only the block header remains, the leading 100 and a count of zero, each four
    // bytes.
    EXPECT_EQ(SaveBytes(bar.get()), TBytes().I32(100).I32(0).V);
}

TEST(BarStream, EveryFieldOfAGroupAndAnItemByteForByte) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    TQXBarGroup* g = bar->GetGroups()->Add("Mail");
    // The fields get values that differ from one another, so two of them written in the wrong
    // order would change the bytes. The three colours in particular stand side by side in the
    // stream as end, plain and start colour.
    g->SetData(reinterpret_cast<void*>(intptr_t(0x01020304)));
    g->SetEndColor(clRed);
    g->SetColor(clBtnFace);  // a system colour keeps its raw value
    g->SetStartColor(0x00123456);
    g->SetStyle(gbGradient);
    g->SetCaptionColor(clNavy);
    g->SetFixedBitmap(false);
    g->SetTag(-7);
    g->SetImageSize(isSmall);
    g->SetHint("hint");
    g->SetShowHint(true);
    TQXBarItem* it = g->GetItems()->Add("Inbox", 3);
    it->SetOverImageIndex(4);
    it->SetData(reinterpret_cast<void*>(intptr_t(-2)));
    it->SetTag(9);
    it->SetHint("h");
    it->SetShowHint(true);
    g->GetItems()->Add("", -1);  // empty strings are four zero bytes

    // The expected stream is built by hand and not by reading back, since a mistake made alike in
    // writing and reading would go unnoticed in a round trip.
    TBytes b;
    b.I32(100).I32(1);
    // After the leading 100 come the caption, the data, the three colours and a flag byte that is
    // 1 when there is no picture.
    b.I32(100).Str("Mail").I32(0x01020304).I32(clRed).I32(int32_t(clBtnFace)).I32(0x00123456).U8(1);
    // Style, caption colour, FixedBitmap, tag, image size, hint and ShowHint follow. The nested
    // item block then repeats the pattern of the outer one: 100 and a count before its records.
    b.U8(2).I32(clNavy).U8(0).I32(-7).U8(0).Str("hint").U8(1);
    b.I32(100).I32(2);
    ItemRecord(b, 3, 4, "Inbox", -2, 9, "h", true);
    ItemRecord(b, -1, -1, "", 0, 0, "", false);
    EXPECT_EQ(SaveBytes(bar.get()), b.V);
    // 41 bytes of group record plus strings, 8 of item block, 29 per item plus strings.
    EXPECT_EQ(b.V.size(), 8u + 41 + 4 + 4 + 8 + (29 + 5 + 1) + 29);
}

TEST(BarStream, BitmapIsAnEmbeddedBmpImageAndReadsBack) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    TQXBarGroup* g = bar->GetGroups()->Add("Pic");
    TBitmap pic(3, 2);
    pic.SetPixel(0, 0, clRed);
    pic.SetPixel(2, 1, clBlue);
    g->SetBitmap(&pic);
    g->GetItems()->Add("x", 0);

    TBytes b;
    b.I32(100).I32(1);
    b.I32(100).Str("Pic").I32(0).I32(int32_t(clBtnShadow)).I32(int32_t(clBtnShadow)).I32(int32_t(clBtnShadow));
    // Flag 0 announces a picture. Its bytes follow at once with no length in front, so the reader
    // has to learn from the picture itself where the next field begins.
    b.U8(0).Raw(BitmapBytes(g->GetBitmap()));
    // These are the values of a group that nobody changed, ImageSize 1 and FixedBitmap 1 among
    // them. The item's second image index likewise starts at -1.
    b.U8(0).I32(int32_t(clBtnFace)).U8(1).I32(0).U8(1).Str("").U8(0);
    b.I32(100).I32(1);
    ItemRecord(b, 0, -1, "x", 0, 0, "", false);
    std::vector<uint8_t> bytes = SaveBytes(bar.get());
    ASSERT_EQ(bytes, b.V);

    TOwned<TQXBar> copy(new TQXBar(nullptr));
    LoadBytes(copy.get(), bytes);
    ASSERT_EQ(copy->GetGroups()->GetCount(), 1);
    TQXBarGroup* c = copy->GetGroups()->GetGroup(0);
    ASSERT_EQ(c->GetBitmap()->GetWidth(), 3);
    EXPECT_EQ(c->GetBitmap()->GetPixel(0, 0), clRed);
    EXPECT_EQ(c->GetBitmap()->GetPixel(2, 1), clBlue);
    EXPECT_EQ(c->GetItems()->GetItem(0)->GetCaption(), "x");
    // Compares all that IsEqual covers, including the colours, so the fields after the picture
    // must have been read from the right place.
    EXPECT_TRUE(c->IsEqual(g));
}

TEST(BarStream, EmptyBitmapWritesTheFlagOnlyAndReadsBackEmpty) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    bar->GetGroups()->Add("A");
    std::vector<uint8_t> bytes = SaveBytes(bar.get());
    // Eight bytes of block header, 41 of group record, one letter of caption and eight for the
    // empty item block make 58.
    EXPECT_EQ(bytes.size(), 8u + 41 + 1 + 8);
    // The offset adds the block header (8), the record's leading 100 (4), the caption's length and
    // letter (5), the data (4) and three colours (12), which gives 33.
    EXPECT_EQ(bytes[8 + 4 + 5 + 4 + 12], 1);  // the bitmap-empty flag
    TOwned<TQXBar> copy(new TQXBar(nullptr));
    LoadBytes(copy.get(), bytes);
    EXPECT_TRUE(copy->GetGroups()->GetGroup(0)->GetBitmap()->GetEmpty());
}

TEST(BarStream, ReadingReplacesGroupsOpensTheFirstAndResetsStartItems) {
    TEvents ev;  // outlives the bar, whose destruction fires events too
    auto h = MakeBar(90, 200, 3, 6);
    TQXBar* bar = h.Control;
    // Saved before the open group and the start item are changed, so those later settings cannot
    // have come from these bytes.
    std::vector<uint8_t> bytes = SaveBytes(bar);
    bar->SetVisibleGroup(2);
    bar->GetGroups()->GetGroup(2)->SetStartItem(2);
    // Checked first because SetStartItem clamps. A value clamped to 0 would make the reset below
    // prove nothing.
    ASSERT_EQ(bar->GetGroups()->GetGroup(2)->GetStartItem(), 2);
    ev.Hook(bar);
    LoadBytes(bar, bytes);
    // Three groups with six items each give 18 item events and 3 group events, 21 in all.
    EXPECT_EQ(ev.Log.size(), 3u * 6 + 3);  // every old member was deleted with its event
    EXPECT_EQ(bar->GetVisibleGroup(), 0);
    EXPECT_EQ(bar->GetGroups()->GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->GetGroups()->GetGroup(i)->GetStartItem(), 0);
    EXPECT_EQ(SaveBytes(bar), bytes);
}

TEST(BarStream, DataKeepsThirtyTwoBits) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    // The values test the sign. Where pointers are 64 bits wide, -1 must be widened with its sign
    // when read, or it would come back as 0xFFFFFFFF.
    for (intptr_t v : {intptr_t(0), intptr_t(0x7FFFFFFF), intptr_t(-1), intptr_t(INT32_MIN)}) {
        // Empties the bar on each pass so that group 0 is the one added next.
        bar->GetGroups()->Clear();
        bar->GetGroups()->Add("g")->GetItems()->Add("i", 0)->SetData(reinterpret_cast<void*>(v));
        bar->GetGroups()->GetGroup(0)->SetData(reinterpret_cast<void*>(v));
        LoadBytes(bar.get(), SaveBytes(bar.get()));
        EXPECT_EQ(reinterpret_cast<intptr_t>(bar->GetGroups()->GetGroup(0)->GetData()), v);
        EXPECT_EQ(reinterpret_cast<intptr_t>(bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0)->GetData()), v);
    }
}

// ---------------------------------------------------------------- bad input

TEST(BarStreamBadInput, TruncationAtEveryOffsetRaisesTheReadErrorAndKeepsWhatWasRead) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 2, 2);
    // The picture in the second group lets some of the cuts fall inside its data, not only between
    // plain fields.
    TBitmap pic(2, 2);
    pic.SetPixel(1, 1, clLime);
    bar->GetGroups()->GetGroup(1)->SetBitmap(&pic);
    std::vector<uint8_t> full = SaveBytes(bar.get());
    // Takes each proper prefix, from the empty stream to the one that lacks a single byte. The
    // complete stream is left out because it reads without error.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        TOwned<TQXBar> target(new TQXBar(nullptr));
        std::vector<uint8_t> part(full.begin(), full.begin() + long(n));
        EXPECT_THROW(LoadBytes(target.get(), part), EReadError);
        // Groups read so far stay, at most the two that were written.
        EXPECT_LE(target->GetGroups()->GetCount(), 2);
        // From the ninth byte on, the count is known and the first record has begun. The group is
        // added before its fields are read, so even one cut off after a single byte leaves a group
        // behind.
        if (n > 8) {
            ASSERT_GE(target->GetGroups()->GetCount(), 1);
        }
    }
}

TEST(BarStreamBadInput, ImpossibleLengthsAndCountsRaiseWithoutAllocating) {
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
        int GroupsKept;
    };
    // The lengths and counts are checked against streams that end right after them, so nothing
    // could satisfy them. GroupsKept is an upper limit, and a read that fails before adding a
    // group passes too.
    std::vector<TCase> cases = {
        {"caption longer than the stream", TBytes().I32(100).I32(1).I32(100).I32(0x7FFFFFF0).V, 1},
        {"negative caption length", TBytes().I32(100).I32(1).I32(100).I32(-5).V, 1},
        {"a billion groups", TBytes().I32(100).I32(1000000000).V, 1},
        {"foreign text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOwned<TQXBar> bar(new TQXBar(nullptr));
        EXPECT_THROW(LoadBytes(bar.get(), c.Bytes), EReadError);
        EXPECT_LE(bar->GetGroups()->GetCount(), c.GroupsKept);
    }
}

TEST(BarStreamBadInput, CorruptEmbeddedBitmapRaisesAClearErrorKeepingEarlierGroups) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    bar->GetGroups()->Add("first");
    std::vector<uint8_t> good = SaveBytes(bar.get());
    TBytes b;
    b.I32(100).I32(2);
    // Skips the eight bytes of block header and keeps the first group's record with its empty item
    // block. The header written above announces two groups in its place.
    b.Raw(std::vector<uint8_t>(good.begin() + 8, good.end()));
    // The last byte is the picture flag, and 0 makes the reader expect a picture. The bytes added
    // next begin like one but cannot be read as one.
    b.I32(100).Str("second").I32(0).I32(0).I32(0).I32(0).U8(0);
    b.Raw({'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    TOwned<TQXBar> target(new TQXBar(nullptr));
    try {
        LoadBytes(target.get(), b.V);
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The kind of exception is left open here. What counts is that it carries a message and
        // that the group before it survives.
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    ASSERT_GE(target->GetGroups()->GetCount(), 1);
    EXPECT_EQ(target->GetGroups()->GetGroup(0)->GetCaption(), "first");
}

namespace {
// A bar stream of groups that each carry the given picture.
std::vector<uint8_t> GroupsWithPicture(int Groups, const std::vector<uint8_t>& Bmp) {
    TBytes b;
    b.I32(100).I32(Groups);
    for (int g = 0; g < Groups; ++g) {
        // Follows the group record up to the picture flag, with zero for the data and the colours.
        b.I32(100).Str("G" + std::to_string(g)).I32(0).I32(0).I32(0).I32(0).U8(0).Raw(Bmp);
        // Supplies the fields after the picture and an empty item block, so each group is complete
        // and only the picture can make the read fail.
        b.U8(1).I32(0).U8(1).I32(0).U8(1).Str("").U8(0).I32(100).I32(0);
    }
    return b.V;
}
}  // namespace

// An 18 KB stream of pictures that would each decode to 4096 x 4096 pixels
// is refused at the first one, from its header, before anything is decoded.
TEST(BarStreamBadInput, PicturesThatDecodeFarBeyondTheirBytesAreRefused) {
    // Each picture claims 4096 x 4096, about 16.8 million pixels, from 1000 bytes of data. The
    // limit of one group below shows that reading stops at the first of the sixteen.
    std::vector<uint8_t> bomb = Rle8Bmp(4096, 4096, std::vector<uint8_t>(1000, 0));
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    EXPECT_THROW(LoadBytes(bar.get(), GroupsWithPicture(16, bomb)), EReadError);
    EXPECT_LE(bar->GetGroups()->GetCount(), 1);
}

// The pictures of one read share one budget of pixels, so many honest
// pictures cannot add up without bound either; the groups read stay.
TEST(BarStreamBadInput, PicturesOfOneReadShareAPixelBudget) {
    TBitmap pic(10, 10);
    // Each picture has 100 pixels. Read without the small budget, all three load, which shows that
    // the stream itself is good.
    std::vector<uint8_t> stream = GroupsWithPicture(3, BitmapBytes(&pic));
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    LoadBytes(bar.get(), stream);
    EXPECT_EQ(bar->GetGroups()->GetCount(), 3);
    // With 250 pixels to spend, the first two pictures use 200 and the third would bring it to
    // 300. The object must be alive during the read.
    TPixelBudget small(250);  // the bar's read shares it
    EXPECT_THROW(LoadBytes(bar.get(), stream), EReadError);
    // The third group exists although its picture was refused, because a group joins the list
    // before its fields are read. That is why group 2 is there with an empty picture.
    EXPECT_EQ(bar->GetGroups()->GetCount(), 3);
    EXPECT_FALSE(bar->GetGroups()->GetGroup(1)->GetBitmap()->GetEmpty());
    EXPECT_TRUE(bar->GetGroups()->GetGroup(2)->GetBitmap()->GetEmpty());
}

TEST(BarStreamBadInput, OutOfRangeEnumerationByteIsAReadError) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    bar->GetGroups()->Add("g");
    std::vector<uint8_t> bytes = SaveBytes(bar.get());
    // One byte past the flag for an empty picture. The sum holds for a caption of one letter only:
    // four bytes of length and one of text make the 5.
    bytes[8 + 4 + 5 + 4 + 12 + 1] = 7;  // Style
    EXPECT_THROW(LoadBytes(bar.get(), bytes), EReadError);
}

// ---------------------------------------------------------------- lists

TEST(BarGroups, AddOpensOnlyTheFirstGroup) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    // -1 stands for no open group. It is the state of a bar without groups, and the first Add is
    // what ends it.
    EXPECT_EQ(bar->GetVisibleGroup(), -1);
    bar->GetGroups()->Add("a");
    EXPECT_EQ(bar->GetVisibleGroup(), 0);
    bar->GetGroups()->Add("b");
    bar->GetGroups()->Add("c");
    EXPECT_EQ(bar->GetVisibleGroup(), 0);
    EXPECT_EQ(bar->GetGroups()->GetLastGroup()->GetCaption(), "c");
    EXPECT_EQ(bar->GetGroups()->GetGroup(1)->GetItems()->GetBar(), bar.get());
}

TEST(BarGroups, InsertOpensTheNewGroup) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    // Inserting changes the open group, so without this the new group could be reached through an
    // animated switch and not at once.
    bar->SetAnimationStyle(asNone);
    Fill(bar.get(), 2, 0);
    TQXBarGroup* g = bar->GetGroups()->Insert(1, "new");
    EXPECT_EQ(g->GetIndex(), 1);
    EXPECT_EQ(bar->GetVisibleGroup(), 1);
    EXPECT_TRUE(g->GetVisible());
    // A bad index raises before anything is added, as the unchanged count afterwards shows.
    EXPECT_THROW(bar->GetGroups()->Insert(5, "x"), EListError);
    EXPECT_EQ(bar->GetGroups()->GetCount(), 3);
}

TEST(BarGroups, IndexOutOfRange) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 1, 3);
    TQXBarItems* items = bar->GetGroups()->GetGroup(0)->GetItems();
    // One index below the range and the first one past the end of three items.
    for (int bad : {-1, 3}) {
        try {
            items->GetItem(bad);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Index out of range");
        }
        // The inner GetItem(0) is valid, so the exception can only come from the bad target index.
        EXPECT_THROW(items->SetItem(bad, items->GetItem(0)), Exception);
    }
    EXPECT_THROW(bar->GetGroups()->GetGroup(1), Exception);
    EXPECT_THROW(items->Insert(4, "x", 0), EListError);
    EXPECT_EQ(items->GetCount(), 3);
}

TEST(BarGroups, DeletingGroupsKeepsVisibleGroupOnTheRightGroup) {
    struct TCase {
        // Visible and Deleted are indexes before the deletion, ExpectedVisible is the one after
        // it. The caption is checked as well, because an index alone would not show that the right
        // group is open: in the fourth case G2 moves from 2 to 1.
        int Count, Visible, Deleted, ExpectedVisible;
        const char* ExpectedCaption;
    };
    const TCase cases[] = {
        {3, 0, 0, 0, "G1"},  // the open first group: the new first opens
        {3, 2, 2, 1, "G1"},  // the open last group: the one before opens
        {3, 0, 2, 0, "G0"},  // after the open one: unchanged
        {3, 2, 0, 1, "G2"},  // before the open one: the same group stays open
        {1, 0, 0, -1, ""},   // the last remaining group
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Count) + "/" + std::to_string(c.Visible) + "/" + std::to_string(c.Deleted));
        TOwned<TQXBar> bar(new TQXBar(nullptr));
        bar->SetAnimationStyle(asNone);
        Fill(bar.get(), c.Count, 0);
        bar->SetVisibleGroup(c.Visible);
        bar->GetGroups()->GetGroup(c.Deleted)->Delete();
        EXPECT_EQ(bar->GetVisibleGroup(), c.ExpectedVisible);
        // With no group left there is no open group object whose caption could be read.
        if (c.ExpectedVisible >= 0) {
            EXPECT_EQ(bar->GetVisibleGroupObject()->GetCaption(), c.ExpectedCaption);
        }
    }
}

TEST(BarGroups, DeletionEventsComeItemsFirstThenTheGroupAlsoWhenTheBarGoes) {
    TEvents ev;
    {
        TOwned<TQXBar> bar(new TQXBar(nullptr));
        Fill(bar.get(), 2, 2);
        ev.Hook(bar.get());
        bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(1)->Delete();
        // The event comes after the item has left its list, so its index is -1 while its caption
        // can still be read.
        EXPECT_EQ(ev.Log, (std::vector<std::string>{"item I1 index -1"}));
        ev.Log.clear();
        bar->GetGroups()->Delete(bar->GetGroups()->GetGroup(0));
        EXPECT_EQ(ev.Log, (std::vector<std::string>{"item I0 index -1", "group G0"}));
        ev.Log.clear();
    }
    // The second group was never touched, and it is deleted as the block ends. Its items go from
    // first to last, then the group itself, as in a deletion at run time.
    EXPECT_EQ(ev.Log, (std::vector<std::string>{"item I0 index -1", "item I1 index -1", "group G1"}));
}

TEST(BarItems, MoveToWithinAndBetweenCollections) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 2, 3);
    TQXBarItems* a = bar->GetGroups()->GetGroup(0)->GetItems();
    TQXBarItems* b = bar->GetGroups()->GetGroup(1)->GetItems();
    // Joins the captions in list order with a space after each one, so the expected strings end in
    // a space too.
    auto captions = [](TQXBarItems* l) {
        std::string s;
        for (int i = 0; i < l->GetCount(); ++i) s += l->GetItem(i)->GetCaption() + " ";
        return s;
    };
    TQXBarItem* first = a->GetItem(0);
    // The flag true puts the item before the target and false puts it after. Taking I0 out shifts
    // I2 down to 1, so the final index is 1 and not 2.
    first->MoveTo(a->GetItem(2), true);
    EXPECT_EQ(first->GetIndex(), 1);
    EXPECT_EQ(captions(a), "I1 I0 I2 ");
    // Restores the order I0 I1 I2 so that the move behind the target starts from a known list.
    first->MoveTo(a->GetItem(0), true);
    first->MoveTo(a->GetItem(2), false);
    EXPECT_EQ(first->GetIndex(), 2);
    EXPECT_EQ(captions(a), "I1 I2 I0 ");
    first->MoveTo(first, true);  // onto itself: nothing
    EXPECT_EQ(first->GetIndex(), 2);

    first->MoveTo(b->GetItem(0), true);
    EXPECT_EQ(captions(a), "I1 I2 ");
    EXPECT_EQ(captions(b), "I0 I0 I1 I2 ");
    // A move between lists keeps the same object and changes where it belongs, so its list and its
    // group must both follow.
    EXPECT_EQ(first->GetItems(), b);
    EXPECT_EQ(first->GetGroup(), bar->GetGroups()->GetGroup(1));
    EXPECT_EQ(first->GetBar(), bar.get());

    TQXBarItem* free = new TQXBarItem();
    TQXBarItem* outside = new TQXBarItem();
    free->MoveTo(outside, true);  // a target without a collection: nothing
    EXPECT_EQ(free->GetItems(), nullptr);
    delete outside;
    // The list had four items, which makes 4 the new index. It now holds the item and deletes it
    // with the others, while the item that was never added had to be deleted by hand.
    b->Move(free, 99);  // past the end appends
    EXPECT_EQ(free->GetIndex(), 4);
    EXPECT_EQ(free->GetGroup(), bar->GetGroups()->GetGroup(1));
    // Brings the item that was moved across back to the front of its old list.
    a->Move(b->GetItem(0), 0);
    EXPECT_EQ(captions(a), "I0 I1 I2 ");
    // A null item and a negative index are both ignored without an exception, in contrast to
    // Insert, which raises on a bad index.
    a->Move(nullptr, 0);
    a->Move(a->GetItem(0), -1);
    EXPECT_EQ(captions(a), "I0 I1 I2 ");
}

TEST(BarItems, SetStartItemClampsToTheItemsThatFit) {
    // Large items are 32 + 22 + 2 high, so two fit in a 180-pixel area.
    auto h = MakeBar(90, 200, 1, 4);
    TQXBarGroup* g = h->GetGroups()->GetGroup(0);
    ASSERT_EQ(g->GetVisibleItems(), 2);
    // With four items and room for two, 2 is the highest start, because the last item is then in
    // view. Negative values become 0.
    g->SetStartItem(5);
    EXPECT_EQ(g->GetStartItem(), 2);
    g->SetStartItem(-3);
    EXPECT_EQ(g->GetStartItem(), 0);
    g->SetStartItem(1);
    EXPECT_EQ(g->GetStartItem(), 1);
    // Three items allow a start of 1 at most, so the current one survives. Two items all fit, and
    // the next deletion brings the start back to 0.
    g->GetItems()->GetItem(3)->Delete();  // the shorter list clamps again
    EXPECT_EQ(g->GetStartItem(), 1);
    g->GetItems()->GetItem(2)->Delete();
    EXPECT_EQ(g->GetStartItem(), 0);
    g->GetItems()->Clear();
    g->SetStartItem(5);
    EXPECT_EQ(g->GetStartItem(), 0);
}

// ---------------------------------------------------------------- equality and assignment

TEST(BarEquality, EachFieldCounts) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 2, 2);
    TQXBarGroup* a = bar->GetGroups()->GetGroup(0);
    TQXBarGroup* b = bar->GetGroups()->GetGroup(1);
    // The two groups were filled alike and differ in the caption only. Once that matches they must
    // be equal, although they stand at different places in the bar.
    b->SetCaption("G0");
    ASSERT_TRUE(a->IsEqual(b));
    std::vector<std::pair<const char*, std::function<void(TQXBarGroup*)>>> changes = {
        {"ImageSize", [](TQXBarGroup* g) { g->SetImageSize(isSmall); }},
        {"Hint", [](TQXBarGroup* g) { g->SetHint("x"); }},
        {"FixedBitmap", [](TQXBarGroup* g) { g->SetFixedBitmap(false); }},
        {"Data", [](TQXBarGroup* g) { g->SetData(g); }},
        {"item caption case", [](TQXBarGroup* g) { g->GetItems()->GetItem(1)->SetCaption("i1"); }},
        {"item ShowHint", [](TQXBarGroup* g) { g->GetItems()->GetItem(0)->SetShowHint(true); }},
        {"item count", [](TQXBarGroup* g) { g->GetItems()->Add("I2", 0); }},
        {"bitmap", [](TQXBarGroup* g) {
             TBitmap p(1, 1);
             g->SetBitmap(&p);
         }},
    };
    for (auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A new copy for each change, with no bar behind it, so exactly one field differs at a
        // time. The changed caption differs only in case, which must count as well.
        TQXBarGroup copy(nullptr);
        copy.Assign(a);
        ASSERT_TRUE(copy.IsEqual(a));
        change(&copy);
        EXPECT_FALSE(copy.IsEqual(a));
    }
    // A picture differing in one pixel only.
    TBitmap p1(2, 2), p2(2, 2);
    p2.SetPixel(1, 0, clRed);
    TQXBarGroup x(nullptr), y(nullptr);
    x.SetBitmap(&p1);
    y.SetBitmap(&p2);
    EXPECT_FALSE(x.IsEqual(&y));
    y.SetBitmap(&p1);
    EXPECT_TRUE(x.IsEqual(&y));
}

TEST(BarEquality, AssignCopiesEverythingButStartItemAndRejectsOtherClasses) {
    auto h = MakeBar(90, 200, 2, 5);
    TQXBarGroup* a = h->GetGroups()->GetGroup(0);
    TQXBarGroup* b = h->GetGroups()->GetGroup(1);
    a->SetStyle(gbGradient);
    a->SetTag(5);
    a->GetItems()->GetItem(0)->SetOverImageIndex(8);
    b->SetStartItem(2);
    b->Assign(a);
    EXPECT_TRUE(b->IsEqual(a));
    EXPECT_EQ(b->GetItems()->GetCount(), 5);
    // The items are new objects that belong to the receiving group. Sharing them would have both
    // groups delete the same items.
    EXPECT_EQ(b->GetItems()->GetItem(0)->GetGroup(), b);
    EXPECT_NE(b->GetItems()->GetItem(0), a->GetItems()->GetItem(0));
    TFont font;
    // A source of an unrelated class raises before the old contents are dropped: the group still
    // has its five items after all three attempts.
    EXPECT_THROW(b->Assign(&font), EConvertError);
    EXPECT_THROW(b->GetItems()->Assign(&font), EConvertError);
    EXPECT_THROW(h->GetGroups()->Assign(&font), EConvertError);
    EXPECT_EQ(b->GetItems()->GetCount(), 5);

    TOwned<TQXBar> other(new TQXBar(nullptr));
    other->SetGroups(h->GetGroups());
    EXPECT_EQ(SaveBytes(other.get()), SaveBytes(h.Control));
    EXPECT_EQ(other->GetVisibleGroup(), 0);
    // Emptying the list before copying would destroy its own source, so an assignment onto itself
    // has to be recognised.
    b->GetItems()->Assign(b->GetItems());  // onto itself keeps the items
    EXPECT_EQ(b->GetItems()->GetCount(), 5);
}

TEST(BarGroups, NamePathAndImages) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    bar->SetName("Bar1");
    Fill(bar.get(), 3, 0);
    TQXBarGroup* g = bar->GetGroups()->GetGroup(2);
    // The path is made of the bar's name and the group's current index.
    EXPECT_EQ(g->GetNamePath(), "Bar1.Groups[2]");
    EXPECT_EQ(g->GetOwner(), bar.get());
    EXPECT_EQ(g->GetImages(), nullptr);
    // Without an image list the size follows ImageSize alone, 32 for large and 16 for small. Once
    // a list is set, its own 20 by 18 is used.
    EXPECT_EQ(g->GetImagesWidth(), 32);
    g->SetImageSize(isSmall);
    EXPECT_EQ(g->GetImagesHeight(), 16);
    TOwned<TImageList> small(new TImageList(nullptr, 20, 18));
    bar->SetSmallImages(small.get());
    EXPECT_EQ(g->GetImages(), small.get());
    EXPECT_EQ(g->GetImagesWidth(), 20);
    EXPECT_EQ(g->GetImagesHeight(), 18);
    small.reset();  // the bar hears the list go
    EXPECT_EQ(bar->GetSmallImages(), nullptr);
    // The size falls back to the fixed 16. A pointer kept to the deleted list would be read here.
    EXPECT_EQ(g->GetImagesWidth(), 16);
    // A group without a bar has nobody to ask for an image list, and it must still answer with the
    // fixed size.
    TQXBarGroup lone(nullptr);
    EXPECT_EQ(lone.GetImages(), nullptr);
    EXPECT_EQ(lone.GetImagesWidth(), 32);
}

// ---------------------------------------------------------------- form files

namespace {
// Builds a named form with one bar on it and returns its text. The form owns the bar, so the
// pointer handed back through Bar is valid only while Form lives. The names are needed to find the
// bar again after reading.
std::string FormWith(TQXBar*& Bar, TOwned<TForm>& Form, int Groups) {
    Form = MakeTestForm(300, 300);
    Form->SetName("F");
    Bar = new TQXBar(Form.get());
    Bar->SetName("Bar");
    Bar->SetParent(Form.get());
    Fill(Bar, Groups, 1);
    return WriteComponentText(Form.get());
}
}  // namespace

TEST(BarFormFile, DataIsWrittenOnlyWhenThereAreGroupsAndReadsBack) {
    TOwned<TForm> f1, f2;
    TQXBar *b1, *b2;
    EXPECT_EQ(FormWith(b1, f1, 0).find("Groups.Data"), std::string::npos);
    std::string text = FormWith(b2, f2, 3);
    EXPECT_NE(text.find("Groups.Data"), std::string::npos);
    EXPECT_NE(text.find("VisibleGroup = 0"), std::string::npos);
    EXPECT_NE(text.find("VisibleGroupObject.Caption = 'G0'"), std::string::npos);
    // Properties are read in the order written, so the groups must come first or the stored index
    // would have no group to refer to. The search text includes the equals sign to keep
    // VisibleGroupObject from matching.
    EXPECT_LT(text.find("Groups.Data"), text.find("VisibleGroup ="));

    // Reading: the groups come back and the stored open group opens without
    // animation although animation is on.
    b2->SetAnimationStyle(asNone);
    // Set while animation is off, so group 2 is really open when the text is written. The linear
    // style is turned on afterwards so that it is stored too.
    b2->SetVisibleGroup(2);
    b2->SetAnimationStyle(asLinear);
    text = WriteComponentText(f2.get());
    TOwned<TForm> f3 = MakeTestForm(300, 300);
    ReadComponentText(f3.get(), text);
    auto* b3 = dynamic_cast<TQXBar*>(f3->FindComponent("Bar"));
    ASSERT_NE(b3, nullptr);
    EXPECT_EQ(b3->GetGroups()->GetCount(), 3);
    EXPECT_EQ(b3->GetVisibleGroup(), 2);
    EXPECT_FALSE(b3->GetSwitching());
    EXPECT_EQ(b3->GetAnimationStyle(), asLinear);
    // Comparing the streams covers every stored field of the groups and items, not just the count.
    EXPECT_EQ(SaveBytes(b3), SaveBytes(b2));
}

TEST(BarFormFile, InheritedFormStoresDataOnlyWhenGroupsDiffer) {
    TOwned<TForm> ancestor, child;
    TQXBar *a, *c;
    FormWith(a, ancestor, 2);
    FormWith(c, child, 2);
    // Both forms were built in the same way, so against its ancestor the child has nothing of its
    // own to store.
    EXPECT_EQ(WriteComponentText(child.get(), ancestor.get()).find("Groups.Data"), std::string::npos);
    TBitmap pic(2, 2);
    c->GetGroups()->GetGroup(1)->SetBitmap(&pic);  // a changed picture alone counts
    EXPECT_NE(WriteComponentText(child.get(), ancestor.get()).find("Groups.Data"), std::string::npos);
    // Undoes the picture before the next change. Each of the three differences, picture, group
    // count and item tag, is thus tested alone.
    c->GetGroups()->GetGroup(1)->GetBitmap()->Assign(a->GetGroups()->GetGroup(1)->GetBitmap());
    c->GetGroups()->Add("third");
    EXPECT_NE(WriteComponentText(child.get(), ancestor.get()).find("Groups.Data"), std::string::npos);
    c->GetGroups()->GetLastGroup()->Delete();
    c->GetGroups()->GetGroup(0)->GetItems()->GetItem(0)->SetTag(4);
    EXPECT_NE(WriteComponentText(child.get(), ancestor.get()).find("Groups.Data"), std::string::npos);
}

TEST(BarGroups, DeletionHandlersReadTheBarBackWhileItIsDestroyed) {
    // Handlers see a collection being emptied, as when groups are deleted
    // at run time: nothing is null under them.
    std::vector<std::string> log;
    auto form = MakeTestForm();
    auto* bar = new TQXBar(form.get());
    bar->SetParent(form.get());
    Fill(bar, 2, 2);
    bar->SetOnItemDeletion([&](TObject* Sender, TQXBarItem* Item) {
        auto* b = static_cast<TQXBar*>(Sender);
        // The open group is asked for during destruction and may be null by then, so the handler
        // checks before it reads the caption.
        TQXBarGroup* open = b->GetVisibleGroupObject();
        log.push_back(Item->GetCaption() + " open " + (open ? open->GetCaption() : "none"));
    });
    // The group has already left the list when its event fires, so the count excludes it: 1 after
    // G0 and 0 after G1.
    bar->SetOnGroupDeletion([&](TObject* Sender, TQXBarGroup* Group) {
        log.push_back(Group->GetCaption() + " left " +
                      std::to_string(static_cast<TQXBar*>(Sender)->GetGroups()->GetCount()));
    });
    // Deleting the form takes the bar with it. The log is declared before the form because the
    // handlers still write to it at this point.
    form.reset();
    // As at run time, the last group's items go after it stopped being the open one.
    EXPECT_EQ(log, (std::vector<std::string>{"I0 open G0", "I1 open G0", "G0 left 1", "I0 open none",
                                             "I1 open none", "G1 left 0"}));
}
