// Items and their collection: the stream format, files, sorting, deletion,
// sub-item lookups and bad input.
#include "contactstest.h"
#include "filer/filer.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A record as the stream holds it; Version 100 and below has no hint fields.
TBytes& Record(TBytes& B, int32_t Version, const std::string& Text, int32_t Data, const std::string& Lines,
               bool ShowHint = true, const std::string& Hint = {}) {
    // The fields go out in the order the reader expects: version, caption, data, lines. Each
    // record carries its own version, so one stream can mix old and new records, as
    // OldRecordsHaveNoHintFields does with a 100 followed by a 200.
    B.I32(Version).Str(Text).I32(Data).Str(Lines);
    // A version 100 record has to stop after its lines. A hint byte written here would be taken
    // for the start of the next record, and what follows would be read out of step.
    if (Version > 100) B.U8(ShowHint ? 1 : 0).Str(Hint);
    return B;
}

// Runs F and returns the message of the exception it raised. If nothing is raised the result is
// "nothing", so an expected error that did not come fails as a text comparison showing both
// strings. An exception not derived from std::exception passes through to the test.
std::string What(const std::function<void()>& F) {
    try {
        F();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "nothing";
}

}  // namespace

// ---------------------------------------------------------------- stream format

TEST(ContactsStream, EmptyCollectionIsEightBytes) {
    auto h = MakeTable(200, 100);
    // The header is two 32-bit integers, the version 200 and the card count 0, which makes the
    // eight bytes.
    EXPECT_EQ(SaveBytes(h.Control), TBytes().I32(200).I32(0).V);
}

TEST(ContactsStream, AnnRecordByteForByte) {
    auto h = MakeTable(200, 100);
    TQXContactsTableItem* ann = AddCard(h.Control, "Ann", {"Tel=123", "note"});
    // The top bit of this 32-bit value is clear, so widening it back to a pointer cannot change
    // its sign. The negative case is covered by the -2 in the next test.
    ann->SetData(reinterpret_cast<void*>(intptr_t(0x0BADF00D)));
    TBytes want;
    want.I32(200).I32(1);
    // Every line ends with CR LF, the last one too. A card whose hint was not touched writes
    // ShowHint as 1 and an empty hint.
    Record(want, 200, "Ann", 0x0BADF00D, "Tel=123\r\nnote\r\n", true, "");
    EXPECT_EQ(SaveBytes(h.Control), want.V);
    // The item writes its own record alone.
    TMemoryStream s;
    ann->WriteData(&s);
    // Skipping the 8 header bytes leaves the record alone, so a header written by the item would
    // show up here as a difference.
    EXPECT_EQ(StreamBytes(s), std::vector<uint8_t>(want.V.begin() + 8, want.V.end()));
}

TEST(ContactsStream, OldRecordsHaveNoHintFields) {
    auto h = MakeTable(200, 100);
    TBytes b;
    b.I32(200).I32(2);
    // The lines hold a lone CR, a lone LF and a CR LF. Each counts as one line break, so three
    // lines come back, joined by CR LF.
    Record(b, 100, "Old", -2, "a=1\rb\nc\r\n");
    Record(b, 200, "New", 7, "", false, "Hint text");
    LoadBytes(h.Control, b.V);
    TQXContactsTableItems* items = h->GetItems();
    ASSERT_EQ(items->GetCount(), 2);
    TQXContactsTableItem* old = items->GetItemFromIndex(0);
    EXPECT_EQ(old->GetText(), "Old");
    EXPECT_TRUE(old->GetShowHint());
    EXPECT_EQ(old->GetHint(), "");
    EXPECT_EQ(old->GetData(), reinterpret_cast<void*>(intptr_t(-2)));  // sign-extended
    EXPECT_EQ(old->GetSubItems()->GetText(), "a=1\r\nb\r\nc\r\n");
    TQXContactsTableItem* fresh = items->GetItemFromIndex(1);
    EXPECT_FALSE(fresh->GetShowHint());
    EXPECT_EQ(fresh->GetHint(), "Hint text");
    // An empty lines text means no sub-items, not one empty sub-item.
    EXPECT_EQ(fresh->GetSubItems()->GetCount(), 0);
    // The first card read takes the focus; none is selected.
    EXPECT_EQ(h->GetFocused(), old);
    EXPECT_EQ(h->GetSelected(), nullptr);
}

TEST(ContactsStream, ReadsBackWhatItWrites) {
    auto a = MakeTable(200, 100);
    AddCards(a.Control, 3, 2);
    // Both hint fields get values other than the defaults, on different cards. A reader that
    // dropped either field would otherwise pass unnoticed, since the defaults are an empty hint
    // and ShowHint true.
    a->GetItems()->GetItemFromIndex(1)->SetHint("h");
    a->GetItems()->GetItemFromIndex(2)->SetShowHint(false);
    std::vector<uint8_t> bytes = SaveBytes(a.Control);
    auto b = MakeTable(200, 100);
    LoadBytes(b.Control, bytes);
    // Saving the copy again checks the whole stream at once, header and order included. The loop
    // below then compares card by card through IsEqual, which tells which card differs.
    EXPECT_EQ(SaveBytes(b.Control), bytes);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(b->GetItems()->GetItemFromIndex(i)->IsEqual(a->GetItems()->GetItemFromIndex(i)));
}

TEST(ContactsStreamBadInput, TruncationAtEveryOffsetKeepsTheWholeRecords) {
    TBytes b;
    b.I32(200).I32(3);
    std::vector<size_t> ends;  // where each record ends
    Record(b, 200, "Ann", 1, "Tel=1\r\n", true, "hint");
    ends.push_back(b.V.size());
    Record(b, 100, "Bob", 2, "");
    ends.push_back(b.V.size());
    Record(b, 200, "Cy", 3, "x\r\ny\r\n");
    ends.push_back(b.V.size());
    auto h = MakeTable(200, 100);
    // The loop runs from an empty stream to one byte short of the full one, so the header's count
    // of 3 is never met and each load must raise.
    for (size_t cut = 0; cut < b.V.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        // This card is in the table before each attempt. The expected captions do not contain it,
        // so a load drops the old cards even when it fails at once, as with cut 0.
        AddCard(h.Control, "stale");
        std::vector<uint8_t> part(b.V.begin(), b.V.begin() + long(cut));
        EXPECT_THROW(LoadBytes(h.Control, part), EReadError);
        // A cut that falls exactly on a record's end counts that record as whole. Cutting where
        // Ann's record ends gives 1: Ann is kept and the error comes from the missing second
        // record.
        int whole = int(std::count_if(ends.begin(), ends.end(), [&](size_t e) { return e <= cut; }));
        EXPECT_EQ(h->GetItems()->GetCount(), whole);
        const char* kept[] = {"", "Ann", "Ann Bob", "Ann Bob Cy"};
        EXPECT_EQ(Captions(h.Control), kept[whole]);
    }
    // The same table, after all the failed loads, still takes the complete stream. A load that
    // raised must therefore leave no update open and no half-read card behind.
    LoadBytes(h.Control, b.V);
    EXPECT_EQ(Captions(h.Control), "Ann Bob Cy");
}

TEST(ContactsStreamBadInput, ImpossibleCountsAndLengthsRaiseReadErrors) {
    struct TCase {
        const char* Name;
        TBytes Bytes;
        // Number of cards in the table after the load has raised: the records read completely
        // before the bad value.
        int Kept;
    };
    std::vector<TCase> cases;
    cases.push_back({"negative count", TBytes().I32(200).I32(-1), 0});
    {
        TBytes b;
        // The count promises 2147483647 records and one follows. The reader has to go record by
        // record until the data ends; reserving room by the count would ask for far more memory
        // than the stream could fill.
        b.I32(200).I32(0x7FFFFFFF);
        Record(b, 200, "One", 0, "");
        cases.push_back({"huge count", b, 1});
    }
    // The length comes after 16 bytes, and 16 + 0x7FFFFFF0 = 0x80000000, one more than a signed
    // 32-bit integer holds. A bounds check that adds position and length in 32 bits would wrap and
    // let this through.
    cases.push_back({"text past the end", TBytes().I32(200).I32(1).I32(200).I32(0x7FFFFFF0).Str("abc"), 0});
    cases.push_back({"negative text length", TBytes().I32(200).I32(1).I32(200).I32(-5), 0});
    {
        TBytes b;
        b.I32(200).I32(2);
        Record(b, 200, "One", 0, "");
        // The caption "Two" and its data can be read, but its lines cannot. The half-read card
        // must not stay in the table, so one card remains.
        b.I32(200).Str("Two").I32(0).I32(1 << 30);  // lines longer than the data
        cases.push_back({"lines past the end", b, 1});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new table for each case keeps the count free of cards from the case before.
        auto h = MakeTable(200, 100);
        EXPECT_THROW(LoadBytes(h.Control, c.Bytes.V), EReadError);
        EXPECT_EQ(h->GetItems()->GetCount(), c.Kept);
    }
}

TEST(ContactsFiles, SaveAndLoadAndTheirErrors) {
    TempDir dir;
    auto a = MakeTable(200, 100);
    AddCards(a.Control, 4, 1);
    a->SaveToFile(dir.File("c.qxc"));
    auto b = MakeTable(200, 100);
    AddCard(b.Control, "kept");
    b->LoadFromFile(dir.File("c.qxc"));
    EXPECT_EQ(Captions(b.Control), "C0 C1 C2 C3");

    // The error comes from opening the file, before the table is touched. This differs from a
    // damaged stream, where the old cards are already gone when the error is raised.
    EXPECT_THROW(b->LoadFromFile(dir.File("missing.qxc")), EFOpenError);
    EXPECT_EQ(Captions(b.Control), "C0 C1 C2 C3");
    EXPECT_THROW(b->SaveToFile(dir.File("no/such/folder/c.qxc")), EFCreateError);

    // Loading into a sorted table sorts what was read.
    b->GetItems()->Clear();
    // Renaming the first card puts "zed" at the head of the file. If loading did not sort, it
    // would come out as "zed C1 C2 C3".
    a->GetItems()->GetItemFromIndex(0)->SetText("zed");
    a->SaveToFile(dir.File("c.qxc"));
    b->SetSorted(true);
    b->LoadFromFile(dir.File("c.qxc"));
    EXPECT_EQ(Captions(b.Control), "C1 C2 C3 zed");
}

// ---------------------------------------------------------------- form files

namespace {
// Builds a form with a table of Cards cards and returns the form's text as it is before the test
// changes anything. The form owns the table, so Table is valid as long as Form lives. The fixed
// names matter: FindComponent looks for "Table", and the comparison with an ancestor pairs
// components by name.
std::string FormWith(TQXContactsTable*& Table, TOwned<TForm>& Form, int Cards) {
    Form = MakeTestForm(300, 300);
    Form->SetName("F");
    Table = new TQXContactsTable(Form.get());
    Table->SetName("Table");
    Table->SetParent(Form.get());
    AddCards(Table, Cards, 1);
    return WriteComponentText(Form.get());
}
}  // namespace

TEST(ContactsFormFile, DataIsWrittenWhenThereAreCardsAndSortsOnReading) {
    TOwned<TForm> f1, f2;
    TQXContactsTable *t1, *t2;
    EXPECT_EQ(FormWith(t1, f1, 0).find("Items.Data"), std::string::npos);
    FormWith(t2, f2, 3);
    t2->GetItems()->GetItemFromIndex(0)->SetText("zz");
    t2->SetSorted(true);
    // Turning Sorted off leaves the order as it is. From here a new caption no longer moves its
    // card.
    t2->SetSorted(false);  // written unsorted, read back with Sorted
    EXPECT_EQ(Captions(t2), "C1 C2 zz");
    // The list is now C1, C2, A, so the text is written out of order and only a sort while reading
    // can give "A C1 C2".
    t2->GetItems()->GetItemFromIndex(2)->SetText("A");
    std::string text = WriteComponentText(f2.get());
    ASSERT_NE(text.find("Items.Data"), std::string::npos);
    // The properties are set in the order of the text. Sorted has to come after the cards, so that
    // setting it sorts the cards already read.
    EXPECT_LT(text.find("Items.Data"), text.find("Sorted"));
    size_t sorted = text.find("Sorted = False");
    ASSERT_NE(sorted, std::string::npos);
    // 14 is the length of "Sorted = False". Only the flag in the text changes; the card data stays
    // in its unsorted order.
    text.replace(sorted, 14, "Sorted = True");
    TOwned<TForm> f3 = MakeTestForm(300, 300);
    ReadComponentText(f3.get(), text);
    auto* t3 = dynamic_cast<TQXContactsTable*>(f3->FindComponent("Table"));
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(Captions(t3), "A C1 C2");
    EXPECT_TRUE(t3->GetSorted());
}

TEST(ContactsFormFile, InheritedFormStoresDataWhenTheStoredCardsDiffer) {
    TOwned<TForm> ancestor, child;
    TQXContactsTable *a, *c;
    FormWith(a, ancestor, 2);
    FormWith(c, child, 2);
    // Writes the child against its ancestor, which leaves out what is equal. "Items.Data" in the
    // text therefore means that the cards were found to differ.
    auto stored = [&] { return WriteComponentText(child.get(), ancestor.get()).find("Items.Data") != std::string::npos; };
    EXPECT_FALSE(stored());
    // Hints go into the stream: a descendant's own hint is stored.
    c->GetItems()->GetItemFromIndex(1)->SetHint("own hint");
    EXPECT_TRUE(stored());
    // Putting the ancestor's hint back makes the data disappear again, which shows that the
    // contents are compared and not a mark that something was changed.
    c->GetItems()->GetItemFromIndex(1)->SetHint(a->GetItems()->GetItemFromIndex(1)->GetHint());
    EXPECT_FALSE(stored());
    c->GetItems()->GetItemFromIndex(1)->SetShowHint(!a->GetItems()->GetItemFromIndex(1)->GetShowHint());
    EXPECT_TRUE(stored());
    c->GetItems()->GetItemFromIndex(1)->SetShowHint(a->GetItems()->GetItemFromIndex(1)->GetShowHint());
    c->GetItems()->GetItemFromIndex(1)->GetSubItems()->Add("x=1");
    EXPECT_TRUE(stored());
    // The cards were made with one line each, so the added "x=1" is at index 1. It is removed
    // before the next step so that the extra card is the sole difference.
    c->GetItems()->GetItemFromIndex(1)->GetSubItems()->Delete(1);
    c->GetItems()->Add("third");
    EXPECT_TRUE(stored());
    c->GetItems()->GetLastItem()->Delete();
    // The third card is gone again at this point, leaving the data value 9 as the one thing that
    // differs.
    c->GetItems()->GetItemFromIndex(0)->SetData(reinterpret_cast<void*>(intptr_t(9)));
    EXPECT_TRUE(stored());
}

// ---------------------------------------------------------------- assignment and sorting

TEST(ContactsModel, AssignCopiesThroughTheStreamAndSorts) {
    auto a = MakeTable(200, 100);
    for (const char* s : {"pear", "Apple", "fig"}) AddCard(a.Control, s, {"k=v"});
    // Data beyond 32 bits survives the copy, though the stream keeps 32.
    void* wide = reinterpret_cast<void*>(intptr_t(0x123456789ABLL));
    // The value needs 41 bits. Through the stream alone it would come back as 0x456789AB, its low
    // 32 bits, so the assignment has to carry the data over separately.
    a->GetItems()->GetItemFromIndex(0)->SetData(wide);
    auto b = MakeTable(200, 100);
    ASSERT_FALSE(b->GetSorted());
    b->SetTableItems(a->GetItems());
    // The target is not a sorted table, yet the cards arrive in order: assigning sorts whatever
    // Sorted says.
    EXPECT_EQ(Captions(b.Control), "Apple fig pear");
    EXPECT_EQ(b->GetItems()->GetLastItem()->GetData(), wide);
    EXPECT_EQ(b->GetItems()->GetItemFromIndex(0)->GetSubItems()->GetText(), "k=v\r\n");
    EXPECT_EQ(Captions(a.Control), "pear Apple fig");  // the source stays as it was
    // A font cannot be converted to a card list. The refusal has to come before the list is
    // emptied, as the captions checked next are unchanged.
    EXPECT_THROW(b->GetItems()->Assign(b->GetCaptionFont()), EConvertError);
    EXPECT_EQ(Captions(b.Control), "Apple fig pear");

    // An item copies caption, data and lines, not the hint.
    TQXContactsTableItem* target = b->GetItems()->GetItemFromIndex(0);
    TQXContactsTableItem* source = a->GetItems()->GetItemFromIndex(2);
    source->SetHint("h");
    // The contents are copied into the card already at index 0, so target stays valid and now
    // reads "fig". The source was given a hint first, since otherwise a copied hint could not be
    // told from an untouched one.
    b->GetItems()->SetItem(0, source);
    EXPECT_EQ(target->GetText(), "fig");
    EXPECT_EQ(target->GetHint(), "");
    // With three cards the last index is 2, so 3 is the first one out of range.
    EXPECT_THROW(b->GetItems()->SetItem(3, source), EListError);
}

TEST(ContactsModel, CaptionsSortAsBytes) {
    struct TCase {
        std::vector<std::string> In;
        std::string Out;
    };
    // Bytes are compared as unsigned: the first byte of the A umlaut is 0xC3, above 'z' at 0x7A,
    // while as a signed char it would be negative and come first. A caption that begins another
    // goes before it, and the empty one leads, which is why the last expected text starts with a
    // blank.
    const TCase cases[] = {
        {{"b", "a", "B", "A"}, "A B a b"},                     // capitals first
        {{"apple", "Banana", "cherry"}, "Banana apple cherry"},
        {{"\xC3\x84pfel", "zebra", "Zoo"}, "Zoo zebra \xC3\x84pfel"},  // bytes above 127 last
        {{"ab", "a", "", "abc"}, " a ab abc"},
    };
    for (const TCase& c : cases) {
        auto h = MakeTable(200, 100);
        for (const std::string& s : c.In) AddCard(h.Control, s);
        h->SetSorted(true);
        EXPECT_EQ(Captions(h.Control), c.Out);
    }
}

TEST(ContactsModel, SortedTablesStaySorted) {
    auto h = MakeTable(200, 100);
    h->SetSorted(true);
    TQXContactsTableItem* m = AddCard(h.Control, "m");
    AddCard(h.Control, "x");
    AddCard(h.Control, "c");
    EXPECT_EQ(Captions(h.Control), "c m x");
    // Changing a caption moves the card at once, from the middle to the end. The pointer m stays
    // valid, since sorting moves cards within the list and does not make new ones.
    m->SetText("z");
    EXPECT_EQ(Captions(h.Control), "c x z");
    // In a sorted table the index passed to Insert does not last: "y" is asked for at 0 and ends
    // up third.
    h->GetItems()->Insert(0, "y");
    EXPECT_EQ(Captions(h.Control), "c x y z");
}

// Cards added inside an update take their places when it ends.
TEST(ContactsModel, SortedTablesSortWhenTheOutermostUpdateEnds) {
    auto h = MakeTable(200, 100);
    h->SetSorted(true);
    TQXContactsTableItems* items = h->GetItems();
    AddCard(h.Control, "0");
    items->BeginUpdate();
    items->BeginUpdate();
    for (const char* s : {"d", "b", "a", "c"}) items->Add(s);
    EXPECT_EQ(Captions(h.Control), "0 d b a c");
    items->EndUpdate();
    EXPECT_EQ(Captions(h.Control), "0 d b a c");  // still inside the outer update
    items->EndUpdate();
    EXPECT_EQ(Captions(h.Control), "0 a b c d");
    // Laid out in the new order.
    for (int i = 1; i < items->GetCount(); ++i) {
        TQXContactsTableItem* p = items->GetItemFromIndex(i - 1);
        TQXContactsTableItem* q = items->GetItemFromIndex(i);
        // The cards fill a column downwards and go on in the next. A card at the head of a new
        // column can have a smaller Top than the one before it, so the column is checked first.
        EXPECT_TRUE(q->GetColumn() > p->GetColumn() || q->GetTop() > p->GetTop()) << i;
    }

    // Unsorted tables keep the order they were given.
    h->SetSorted(false);
    items->BeginUpdate();
    // By caption "1" belongs right after "0". It stays at the end, so ending an update sorts
    // nothing while Sorted is off.
    items->Add("1");
    items->EndUpdate();
    EXPECT_EQ(Captions(h.Control), "0 a b c d 1");
}

TEST(ContactsModel, CustomSortUsesTheHandlerOnlyWhenThereIsOne) {
    auto h = MakeTable(200, 100);
    for (const char* s : {"bb", "a", "ccc"}) AddCard(h.Control, s);
    h->SetCustomSort(true);
    EXPECT_EQ(Captions(h.Control), "bb a ccc");  // only stored
    h->GetItems()->Sort();
    EXPECT_EQ(Captions(h.Control), "a bb ccc");  // no handler: caption order
    // Result arrives as 0 and its sign gives the order: above zero puts A after B. For "a" and
    // "ccc" it is 3 - 1 = 2, so the longer caption goes first, the reverse of what caption order
    // gives here.
    h->SetOnSortItems([](TObject* Sender, TQXContactsTableItem* A, TQXContactsTableItem* B, int& Result) {
        EXPECT_EQ(Result, 0);
        EXPECT_NE(Sender, nullptr);
        Result = int(B->GetText().size()) - int(A->GetText().size());
    });
    h->GetItems()->Sort();
    EXPECT_EQ(Captions(h.Control), "ccc bb a");
    // The handler is still assigned. With the flag off it is passed over and the captions decide
    // again.
    h->SetCustomSort(false);
    h->GetItems()->Sort();
    EXPECT_EQ(Captions(h.Control), "a bb ccc");
}

TEST(ContactsModelBadInput, InconsistentAndRaisingComparersKeepEveryCard) {
    int calls = 0;
    struct TCase {
        const char* Name;
        std::function<int(TQXContactsTableItem*, TQXContactsTableItem*)> Compare;
        bool Raises;
    };
    // None of these is a valid ordering. The cyclic one gives the same sign when A and B are
    // swapped: indexes 1 and 2 make 3 % 3 - 1 = -1 both ways. The raising one stops at its 40th
    // call, which falls inside the sort, as ordering 60 cards takes at least 59 comparisons.
    const TCase cases[] = {
        {"always less", [](auto*, auto*) { return -1; }, false},
        {"always more", [](auto*, auto*) { return 1; }, false},
        {"cyclic", [](TQXContactsTableItem* A, TQXContactsTableItem* B) { return (A->GetIndex() + B->GetIndex()) % 3 - 1; }, false},
        {"raises", [&](auto*, auto*) -> int {
             if (++calls == 40) throw Exception("no order");
             return calls % 2 ? -1 : 1;
         }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeTable(400, 200);
        AddCards(h.Control, 60, 1);
        std::vector<TQXContactsTableItem*> before;
        for (int i = 0; i < 60; ++i) before.push_back(h->GetItems()->GetItemFromIndex(i));
        h->SetCustomSort(true);
        h->SetOnSortItems([&](TObject*, TQXContactsTableItem* A, TQXContactsTableItem* B, int& R) { R = c.Compare(A, B); });
        // The handler's exception reaches the caller of Sort. The checks below run in this case
        // too, so the list has to be complete and laid out when the exception leaves.
        if (c.Raises) EXPECT_THROW(h->GetItems()->Sort(), Exception);
        else h->GetItems()->Sort();
        std::vector<TQXContactsTableItem*> after;
        for (int i = 0; i < h->GetItems()->GetCount(); ++i) after.push_back(h->GetItems()->GetItemFromIndex(i));
        // The resulting order is not defined for such comparers. Sorting both lists by address
        // compares them as sets, which shows a card that was lost or is there twice.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
        // The cards are laid out as the list now stands.
        for (int i = 1; i < 60; ++i) {
            TQXContactsTableItem* p = h->GetItems()->GetItemFromIndex(i - 1);
            TQXContactsTableItem* q = h->GetItems()->GetItemFromIndex(i);
            EXPECT_TRUE(q->GetColumn() > p->GetColumn() || q->GetTop() > p->GetTop());
        }
    }
}

// ---------------------------------------------------------------- deletion

TEST(ContactsModel, FocusMovesWhenTheFocusedCardGoes) {
    auto h = MakeTable(300, 200);
    AddCards(h.Control, 4, 0);
    TQXContactsTableItems* items = h->GetItems();
    EXPECT_EQ(h->GetFocused(), items->GetItemFromIndex(0));  // the first card, without selection
    EXPECT_EQ(h->GetSelected(), nullptr);
    items->GetItemFromIndex(0)->Delete();  // focused first: the new first
    EXPECT_EQ(h->GetFocused(), items->GetItemFromIndex(0));
    EXPECT_EQ(Captions(h.Control), "C1 C2 C3");
    items->GetItemFromIndex(1)->SetFocused(true);
    items->Delete(items->GetItemFromIndex(1));  // focused in the middle: the one before
    EXPECT_EQ(h->GetFocused()->GetText(), "C1");
    items->GetLastItem()->SetFocused(true);
    items->GetLastItem()->Delete();  // focused last: the one before
    EXPECT_EQ(h->GetFocused()->GetText(), "C1");
    items->GetItemFromIndex(0)->Delete();  // the only one: none
    EXPECT_EQ(h->GetFocused(), nullptr);
    EXPECT_EQ(items->GetCount(), 0);
}

TEST(ContactsModel, DeletingTheSelectedCardTellsTheHandlersAndCannotBeRefused) {
    std::vector<std::string> log;  // outlives the table, whose handlers write here
    auto h = MakeTable(300, 200);
    AddCards(h.Control, 3, 0);
    TQXContactsTableItems* items = h->GetItems();
    h->SetOnChanging([&](TObject*, TQXContactsTableItem* Item, bool& Allow) {
        log.push_back(std::string("changing ") + (Item ? Item->GetText() : "nil"));
        // Item is null when the selection is to be cleared. Selecting a card is allowed,
        // deselecting it is refused.
        Allow = Item != nullptr;  // refuses to clear the selection
    });
    h->SetOnChange([&](TObject*, TQXContactsTableItem* Item) {
        log.push_back(std::string("change ") + (Item ? Item->GetText() : "nil"));
    });
    h->SetOnDeletion([&](TObject*, TQXContactsTableItem* Item) {
        log.push_back("deletion " + Item->GetText() + " at " + std::to_string(Item->GetIndex()));
    });
    items->GetItemFromIndex(1)->SetSelected(true);
    EXPECT_TRUE(items->GetItemFromIndex(1)->GetSelected());
    items->GetItemFromIndex(1)->SetSelected(false);  // refused
    EXPECT_TRUE(items->GetItemFromIndex(1)->GetSelected());
    items->GetItemFromIndex(0)->SetSelected(false);  // not the selected one: nothing
    // Drops the entries of the selecting and of the refused attempt, so the log holds what the
    // deletion alone causes.
    log.clear();
    items->GetItemFromIndex(1)->Delete();
    // OnChanging is still asked, but its refusal has no effect, because the card is going anyway.
    // The selection is cleared first; OnDeletion comes last, while the card still has its caption
    // and its index 1.
    EXPECT_EQ(log, (std::vector<std::string>{"changing nil", "change nil", "deletion C1 at 1"}));
    EXPECT_EQ(h->GetSelected(), nullptr);
    EXPECT_EQ(Captions(h.Control), "C0 C2");
}

TEST(ContactsModel, ClearFiresDeletionForEveryCardWithoutSelectionEvents) {
    std::vector<std::string> log;
    auto h = MakeTable(300, 200);
    AddCards(h.Control, 5, 1);
    TQXContactsTableItems* items = h->GetItems();
    items->GetItemFromIndex(2)->SetSelected(true);
    h->SetOnChange([&](TObject*, TQXContactsTableItem*) { log.push_back("change"); });
    // The handler reads the table back: every card it can reach is whole.
    h->SetOnDeletion([&](TObject*, TQXContactsTableItem* Item) {
        std::string seen;
        // Reading the captions visits each card still in the list. A card freed but left in the
        // list, or a selection still pointing at one, would be used after its release here.
        for (int i = 0; i < items->GetCount(); ++i) seen += items->GetItemFromIndex(i)->GetText();
        if (h->GetSelected()) seen += "/" + h->GetSelected()->GetText();
        log.push_back(Item->GetText() + ":" + seen);
    });
    items->Clear();
    // Five entries with no "change" among them leave one deletion entry for each of the five
    // cards.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "change"), 0);
    EXPECT_EQ(h->GetSelected(), nullptr);
    EXPECT_EQ(h->GetFocused(), nullptr);
    EXPECT_EQ(items->GetCount(), 0);
    EXPECT_EQ(h->GetColumnCount(), 0);
}

TEST(ContactsModel, DestroyingTheTableFiresDeletionForEveryCard) {
    int deleted = 0;
    auto h = MakeTable(300, 200);
    AddCards(h.Control, 3, 0);
    TQXContactsTable* table = h.Control;
    table->SetOnDeletion([&](TObject* Sender, TQXContactsTableItem* Item) {
        ++deleted;
        EXPECT_EQ(Sender, table);
        EXPECT_EQ(Item->GetTable(), table);
        table->GetItems()->GetCount();
    });
    // Destroying the form destroys the table it owns, so h.Control must not be used after this.
    // The handler runs during the destruction, when the table, its item list and the card's link
    // to the table still have to answer.
    h.Form.reset();
    EXPECT_EQ(deleted, 3);
}

TEST(ContactsModel, HandlersThatDeleteOrClearDuringADeletion) {
    auto h = MakeTable(300, 200);
    AddCards(h.Control, 6, 0);
    TQXContactsTableItems* items = h->GetItems();
    // Deleting one card takes its neighbour along.
    h->SetOnDeletion([&](TObject*, TQXContactsTableItem* Item) {
        // The card being deleted is still at its index when the handler runs, so index + 1 is C3.
        // That inner deletion calls the handler again, where the caption does not match and the
        // recursion ends.
        if (Item->GetText() == "C2") items->GetItemFromIndex(Item->GetIndex() + 1)->Delete();
    });
    items->GetItemFromIndex(2)->Delete();
    EXPECT_EQ(Captions(h.Control), "C0 C1 C4 C5");
    // Clearing the list from the handler, while a card is being deleted.
    h->SetOnDeletion([&](TObject*, TQXContactsTableItem* Item) {
        // Clear empties the list under a Delete that has not finished. When the handler returns,
        // that Delete must not rely on its card or on the old count.
        if (Item->GetText() == "C1") items->Clear();
    });
    items->GetItemFromIndex(1)->Delete();
    EXPECT_EQ(items->GetCount(), 0);
}

// ---------------------------------------------------------------- lines

TEST(ContactsModel, SubItemLookups) {
    auto h = MakeTable(300, 200);
    TQXContactsTableItem* item = AddCard(h.Control, "Ann", {"Tel=1", "note", "=x", "Tel=2", "Mail=a=b"});
    struct TCase {
        const char* Name;
        int Index;
    };
    // A name is the text before the first '=', compared with case. "Tel" finds the first of two,
    // and "Mail" matches although its value holds another '='. A line with no name, such as "note"
    // or "=x", is found by its whole text.
    const TCase cases[] = {{"Tel", 0}, {"note", 1}, {"=x", 2}, {"", -1}, {"tel", -1}, {"Mail", 4}, {"Mail=a", -1}};
    for (const TCase& c : cases) EXPECT_EQ(item->GetSubItemIndex(c.Name), c.Index) << c.Name;
    // A pair needs a name before the '=', so "=x" at index 2 is not one, just like "note" without
    // any '='.
    const bool pairs[] = {true, false, false, true, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(item->IsSubItemNameAndValue(i), pairs[i]) << i;
    EXPECT_EQ(What([&] { item->IsSubItemNameAndValue(-1); }), "Index out of range");
    EXPECT_EQ(What([&] { item->IsSubItemNameAndValue(5); }), "Index out of range");
    EXPECT_EQ(What([&] { item->EditSubItem(5); }), "Index out of range");
    EXPECT_EQ(What([&] { item->EditSubItemByName("Fax"); }), "SubItem not found");
    EXPECT_EQ(What([&] { item->GetSubItemEditRect(-1); }), "Index out of range");
}

TEST(ContactsModel, ItemsWithoutTableAndDefaults) {
    // A list can live without a table. What would need one falls back: the default height is 16,
    // the client rectangle is empty, there is no handle, and selecting a card has no effect.
    TQXContactsTableItems items(nullptr);
    TQXContactsTableItem* a = items.Add("b");
    items.Add("a");
    EXPECT_EQ(a->GetDefaultHeight(), 16);
    EXPECT_EQ(a->GetTable(), nullptr);
    EXPECT_TRUE(a->GetShowHint());
    EXPECT_EQ(a->GetClientRect(), TRect());
    items.Sort();
    EXPECT_EQ(items.GetFirstItem()->GetText(), "a");
    a->SetSelected(true);
    EXPECT_FALSE(a->GetSelected());
    EXPECT_EQ(items.GetHandle(), nullptr);

    auto h = MakeTable(300, 200);
    h->SetItemLineHeight(20);
    h->SetCaptionHeight(18);
    TQXContactsTableItem* card = AddCard(h.Control, "c", {"a", "b", "c"});
    // Three lines of 20 and a caption of 18 make 78.
    EXPECT_EQ(card->GetDefaultHeight(), 3 * 20 + 18);
    EXPECT_EQ(h->GetItems()->GetHandle(), h.Control);
}

// ---------------------------------------------------------------- bad arguments

TEST(ContactsModelBadInput, BadIndexesAndForeignItemsChangeNothing) {
    auto a = MakeTable(300, 200);
    auto b = MakeTable(300, 200);
    AddCards(a.Control, 2, 0);
    AddCards(b.Control, 1, 0);
    TQXContactsTableItems* items = a->GetItems();
    EXPECT_THROW(items->GetItemFromIndex(2), EListError);
    EXPECT_THROW(items->GetItemFromIndex(-1), EListError);
    // Inserting is allowed one place past the last card, so with two cards 2 would be accepted and
    // 3 is the first bad index.
    EXPECT_THROW(items->Insert(3, "x"), EListError);
    EXPECT_THROW(items->InsertObject(-1, "x", nullptr), EListError);
    // This card has index 0 in its own table, an index that exists in the other table as well. The
    // calls below must check that the card itself is in the list; going by the index would act on
    // C0 instead.
    TQXContactsTableItem* foreign = b->GetItems()->GetItemFromIndex(0);
    EXPECT_EQ(What([&] { items->Delete(foreign); }), "Index out of range");
    EXPECT_EQ(What([&] { a->SetSelected(foreign); }), "Index out of range");
    EXPECT_EQ(What([&] { a->SetFocused(foreign); }), "Index out of range");
    EXPECT_EQ(What([&] { a->ScrollInView(foreign); }), "Index out of range");
    EXPECT_EQ(Captions(a.Control), "C0 C1");
    EXPECT_EQ(Captions(b.Control), "C0");
    EXPECT_EQ(a->GetSelected(), nullptr);
    EXPECT_EQ(a->GetFocused(), items->GetItemFromIndex(0));
}

TEST(ContactsModel, UpdatesNestAndLayOutOnceAtTheEnd) {
    int heights = 0;
    auto h = MakeTable(300, 200);
    h->SetCustomDrawing(true);
    // The handler is asked for the height of a card while the table lays out its cards, so the
    // number of calls tells how often that happened: five calls for five cards is one layout.
    h->SetOnItemHeight([&](TObject*, TQXContactsTableItem*, int&) { ++heights; });
    TQXContactsTableItems* items = h->GetItems();
    // If these two calls counted down to -2, the two BeginUpdate calls below would bring the count
    // just to 0, and the cards would be laid out while they are being added.
    items->EndUpdate();  // unbalanced: ignored
    items->EndUpdate();
    items->BeginUpdate();
    items->BeginUpdate();
    AddCards(h.Control, 5, 1);
    items->EndUpdate();
    EXPECT_EQ(h->GetColumnCount(), 0);
    EXPECT_EQ(heights, 0);
    items->EndUpdate();
    EXPECT_EQ(h->GetColumnCount(), 1);
    EXPECT_EQ(heights, 5);

    // Loading many cards lays them out once.
    std::vector<uint8_t> bytes = SaveBytes(h.Control);
    heights = 0;
    LoadBytes(h.Control, bytes);
    // Laying out after each card read would give 1 + 2 + 3 + 4 + 5 = 15 calls.
    EXPECT_EQ(heights, 5);
}
