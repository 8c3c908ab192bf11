// Saving and loading the bar: streams at an offset, files, the registry.
#include "bartest.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// The test framework builds a new fixture for each test, so every test starts with its own folder
// and its own store file, and no keys carry over from another test.
class BarRegistry : public testing::Test {
protected:
    void SetUp() override { TRegistry::SetStoreFile(dir.File("reg.json")); }
    TempDir dir;
};

// Opens the key without creating it, so a missing key is reported with its name. The function
// returns a value, which rules out ASSERT_TRUE: after a failed check the read still runs.
int32_t RegInt(const std::string& Key, const std::string& Name) {
    TRegistry r;
    EXPECT_TRUE(r.OpenKey(Key, false)) << Key;
    return r.ReadInteger(Name);
}

}  // namespace

TEST(BarPersistence, StreamAtAnOffset) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 2, 3);
    TMemoryStream s;
    // The numbers before and after the bar act as guards. The first takes four bytes, so loading
    // starts at position 4 and must stop exactly where 888 begins; reading a byte too many or too
    // few spoils that value.
    s.WriteInt32(777);
    bar->SaveToStream(&s);
    s.WriteInt32(888);
    s.SetPosition(4);
    TOwned<TQXBar> copy(new TQXBar(nullptr));
    copy->LoadFromStream(&s);
    EXPECT_EQ(s.ReadInt32(), 888);
    EXPECT_EQ(SaveBytes(copy.get()), SaveBytes(bar.get()));
}

TEST(BarPersistence, FileRoundTripAndMissingFile) {
    TempDir dir;
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 3, 2);
    TBitmap pic(4, 4);
    bar->GetGroups()->GetGroup(1)->SetBitmap(&pic);
    bar->GetGroups()->GetGroup(1)->SetData(bar.get());
    bar->SaveToFile(dir.File("bar.qxb"));
    TOwned<TQXBar> copy(new TQXBar(nullptr));
    copy->LoadFromFile(dir.File("bar.qxb"));
    EXPECT_EQ(SaveBytes(copy.get()), SaveBytes(bar.get()));
    EXPECT_FALSE(copy->GetGroups()->GetGroup(1)->GetBitmap()->GetEmpty());

    EXPECT_THROW(copy->LoadFromFile(dir.File("missing.qxb")), EFOpenError);
    // The failed open must not touch the bar: the three groups loaded before are still there.
    EXPECT_EQ(copy->GetGroups()->GetCount(), 3);
    // Saving does not create missing folders.
    EXPECT_THROW(bar->SaveToFile(dir.File("no/such/folder/bar.qxb")), EFCreateError);

    // A truncated file keeps what was read.
    TMemoryStream whole;
    bar->SaveToStream(&whole);
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is loaded again. The file lacks the last three bytes of a complete save.
    TFileStream(dir.File("short.qxb"), fmCreate).WriteBuffer(whole.Memory(), int32_t(whole.GetSize() - 3));
    EXPECT_THROW(copy->LoadFromFile(dir.File("short.qxb")), EReadError);
    EXPECT_EQ(copy->GetGroups()->GetCount(), 3);
}

TEST_F(BarRegistry, LayoutOfKeysAndValues) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 2, 1);
    TQXBarGroup* g = bar->GetGroups()->GetGroup(1);
    g->SetStyle(gbGradient);
    g->SetImageSize(isSmall);
    g->SetCaptionColor(clBtnHighlight);
    g->SetFixedBitmap(false);
    g->SetShowHint(true);
    g->SetHint("tip");
    g->GetItems()->GetItem(0)->SetOverImageIndex(5);
    // Keys count from 1 while the lists count from 0: the group at index 1 is stored as "Group 2"
    // and its item at index 0 as "Item 1".
    bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\Demo\\Bar");
    EXPECT_EQ(RegInt("\\Software\\Demo\\Bar", "Groups"), 2);
    const std::string g2 = "\\Software\\Demo\\Bar\\Group 2";
    EXPECT_EQ(RegInt(g2, "Style"), 2);
    EXPECT_EQ(RegInt(g2, "Image Size"), 0);
    // The system colour is stored as its own constant, not as the RGB value it stands for at the
    // time, so a loaded bar still follows the system colours.
    EXPECT_EQ(RegInt(g2, "Caption Color"), int32_t(clBtnHighlight));
    EXPECT_EQ(RegInt(g2, "Fixed Bitmap"), 0);
    EXPECT_EQ(RegInt(g2, "Show Hint"), 1);
    EXPECT_EQ(RegInt(g2, "Items"), 1);
    EXPECT_EQ(RegInt(g2 + "\\Item 1", "Over Image Index"), 5);
    TRegistry r;
    ASSERT_TRUE(r.OpenKey(g2, false));
    EXPECT_EQ(r.ReadString("Caption"), "G1");
    EXPECT_EQ(r.ReadString("Hint"), "tip");
    TStringList names;
    r.GetValueNames(&names);
    // The comparison fixes the names and their order, so adding, renaming or moving a value in the
    // save code fails here. Comma text puts names with spaces in quotes. The list has no entry for
    // the data pointer or the picture.
    EXPECT_EQ(names.GetCommaText(),
              "Caption,\"End Color\",Color,\"Start Color\",Style,\"Caption Color\",\"Fixed Bitmap\",Tag,"
              "\"Image Size\",Hint,\"Show Hint\",Items");
    // Without a leading backslash the name is looked up under the group key that is already open.
    ASSERT_TRUE(r.OpenKey("Item 1", false));
    names.Clear();
    r.GetValueNames(&names);
    EXPECT_EQ(names.GetCommaText(), "\"Image Index\",\"Over Image Index\",Caption,Tag,Hint,\"Show Hint\"");
}

TEST_F(BarRegistry, RoundTripLosesDataAndBitmapsAndOpensTheFirstGroup) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    bar->SetAnimationStyle(asNone);
    Fill(bar.get(), 3, 2);
    TQXBarGroup* g = bar->GetGroups()->GetGroup(2);
    // Data pointers and a picture are set on purpose, so the checks on the copy can show that the
    // registry does not keep them.
    g->SetData(g);
    g->GetItems()->GetItem(1)->SetData(g);
    g->SetStyle(gbGradient);
    TBitmap pic(2, 2);
    g->SetBitmap(&pic);
    bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\RT");
    TOwned<TQXBar> copy(new TQXBar(nullptr));
    // The copy starts with a group of its own. Loading must replace it: adding to it would give
    // four groups instead of three.
    Fill(copy.get(), 1, 0);
    copy->LoadFromRegistry(HKEY_CURRENT_USER, "\\Software\\RT");
    ASSERT_EQ(copy->GetGroups()->GetCount(), 3);
    EXPECT_EQ(copy->GetVisibleGroup(), 0);
    TQXBarGroup* c = copy->GetGroups()->GetGroup(2);
    EXPECT_EQ(c->GetData(), nullptr);
    EXPECT_EQ(c->GetItems()->GetItem(1)->GetData(), nullptr);
    EXPECT_TRUE(c->GetBitmap()->GetEmpty());
    EXPECT_EQ(c->GetStyle(), gbGradient);
    // The original is stripped of what the registry cannot hold, its data pointers and its
    // picture. Only then can IsEqual compare all that remains.
    g->SetData(nullptr);
    g->GetItems()->GetItem(1)->SetData(nullptr);
    g->GetBitmap()->Assign(c->GetBitmap());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(copy->GetGroups()->GetGroup(i)->IsEqual(bar->GetGroups()->GetGroup(i)));

    // An empty bar writes only the count.
    TOwned<TQXBar> empty(new TQXBar(nullptr));
    empty->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\Empty");
    TRegistry r;
    ASSERT_TRUE(r.OpenKey("\\Software\\Empty", false));
    TStringList names;
    r.GetKeyNames(&names);
    EXPECT_EQ(names.GetCount(), 0);
    // Loading the stored count of 0 into a bar with three groups must clear it, and with no group
    // left the visible index is -1.
    copy->LoadFromRegistry(HKEY_CURRENT_USER, "\\Software\\Empty");
    EXPECT_EQ(copy->GetGroups()->GetCount(), 0);
    EXPECT_EQ(copy->GetVisibleGroup(), -1);
}

TEST_F(BarRegistry, SavingThreeThenTwoLeavesTheThirdKeyAndLoadsTwo) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 3, 1);
    bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\Shrink");
    bar->GetGroups()->GetLastGroup()->Delete();
    // The second save goes over the first without removing keys that are no longer needed. "Group
    // 3" stays behind, and only the "Groups" value, now 2, keeps the load from reading it.
    bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\Shrink");
    TRegistry r;
    EXPECT_TRUE(r.KeyExists("\\Software\\Shrink\\Group 3"));
    EXPECT_EQ(RegInt("\\Software\\Shrink", "Groups"), 2);
    TOwned<TQXBar> copy(new TQXBar(nullptr));
    copy->LoadFromRegistry(HKEY_CURRENT_USER, "\\Software\\Shrink");
    EXPECT_EQ(copy->GetGroups()->GetCount(), 2);
}

TEST_F(BarRegistry, MissingKeyOrValueRaisesAndLeavesTheBarEmpty) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 2, 1);
    EXPECT_THROW(bar->LoadFromRegistry(HKEY_CURRENT_USER, "\\Software\\Nowhere"), ERegistryException);
    // The old groups are already gone when the missing key raises, so a failed load does not give
    // the previous content back. This differs from loading a missing file.
    EXPECT_EQ(bar->GetGroups()->GetCount(), 0);
    EXPECT_EQ(bar->GetVisibleGroup(), -1);

    // The failed load left the bar empty, so it is filled again before there is something to save.
    Fill(bar.get(), 2, 1);
    bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\Partial");
    {
        TRegistry r;
        r.OpenKey("\\Software\\Partial\\Group 2\\Item 1", false);
        // The gap is in the last item of the last group, so the load gets through group 1 and has
        // added group 2 before it raises. That is why two groups remain.
        r.DeleteValue("Tag");
    }
    EXPECT_THROW(bar->LoadFromRegistry(HKEY_CURRENT_USER, "\\Software\\Partial"), ERegistryException);
    EXPECT_EQ(bar->GetGroups()->GetCount(), 2);  // part-way
}

// A count that names keys the store does not hold is a corrupt store: the
// load raises instead of reading the key opened before again (and, with a
// huge count, never ending).
TEST_F(BarRegistry, CountBeyondTheKeysPresentRaises) {
    // A group or item is added before its key is opened, so the one that fails still counts. With
    // two groups stored, a count of 3 and a count of 2147483647 both stop at the third and leave
    // 3. A wrong item count in group 2 leaves both groups, the second with at most two items.
    struct Case {
        const char* name;
        std::string key;    // where the count is changed
        const char* value;  // "Groups" or "Items"
        int32_t count;
        int groupsLeft;     // groups in the bar after the failed load
    } cases[] = {
        {"one group too many", "\\Software\\Corrupt", "Groups", 3, 3},
        {"endless groups", "\\Software\\Corrupt", "Groups", 2147483647, 3},
        {"one item too many", "\\Software\\Corrupt\\Group 2", "Items", 2, 2},
        {"endless items", "\\Software\\Corrupt\\Group 2", "Items", 2147483647, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOwned<TQXBar> bar(new TQXBar(nullptr));
        Fill(bar.get(), 2, 1);
        bar->SaveToRegistry(HKEY_CURRENT_USER, "\\Software\\Corrupt");
        {
            TRegistry r;
            ASSERT_TRUE(r.OpenKey(c.key, false));
            r.WriteInteger(c.value, c.count);
        }
        TOwned<TQXBar> copy(new TQXBar(nullptr));
        EXPECT_THROW(copy->LoadFromRegistry(HKEY_CURRENT_USER, "\\Software\\Corrupt"), ERegistryException);
        EXPECT_EQ(copy->GetGroups()->GetCount(), c.groupsLeft);
        EXPECT_LE(copy->GetGroups()->GetGroup(1)->GetItems()->GetCount(), 2);
        TRegistry r;
        // Removes the altered store, so the next case starts from a new save.
        r.DeleteKey("\\Software\\Corrupt");
    }
}

TEST_F(BarRegistry, RelativePathNestsUnderTheKeyOpenedLast) {
    TOwned<TQXBar> bar(new TQXBar(nullptr));
    Fill(bar.get(), 2, 1);
    bar->SaveToRegistry(HKEY_CURRENT_USER, "Rel");
    TRegistry r;
    // A path without a leading backslash is taken from the key that is open at that moment. "Rel"
    // opens \Rel, then "Rel\Group 1" opens \Rel\Rel\Group 1, and from there "Rel\Group 1\Item 1"
    // goes deeper again.
    EXPECT_TRUE(r.KeyExists("\\Rel\\Rel\\Group 1"));
    EXPECT_TRUE(r.KeyExists("\\Rel\\Rel\\Group 1\\Rel\\Group 1\\Item 1"));
    TOwned<TQXBar> copy(new TQXBar(nullptr));
    // Loading opens its keys in the same order as saving, so it follows the same nested path and
    // finds every group and item.
    copy->LoadFromRegistry(HKEY_CURRENT_USER, "Rel");
    EXPECT_EQ(copy->GetGroups()->GetCount(), 2);
    EXPECT_EQ(copy->GetGroups()->GetGroup(1)->GetItems()->GetItem(0)->GetCaption(), "I0");
}
