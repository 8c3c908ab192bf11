/*
 * Exercises the registry emulation, which keeps keys and typed values in a JSON file. The store
 * file is set through a static call and so shared by the TRegistry objects, while each object
 * holds its own root and current key. Tests open or create a key first, then read, write or list
 * below it. One test switches the store file away and back to prove that values come from disk.
 */
#include "core/registry.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {
class RegistryTest : public testing::Test {
protected:
    // Each test gets a new fixture and with it a new folder, so no keys carry over. The store must
    // be set before a test creates its TRegistry.
    void SetUp() override { TRegistry::SetStoreFile(dir.File("reg.json")); }
    TempDir dir;
};
}  // namespace

TEST_F(RegistryTest, OpenKeyAbsoluteAndRelative) {
    TRegistry r;
    EXPECT_EQ(r.GetRootKey(), HKEY_CURRENT_USER);
    // Without the create flag a missing key is reported as false and is not made; the next line
    // needs the flag to succeed.
    EXPECT_FALSE(r.OpenKey("\\Software\\Demo", false));
    EXPECT_TRUE(r.OpenKey("\\Software\\Demo", true));
    EXPECT_EQ(r.GetCurrentPath(), "Software\\Demo");
    EXPECT_TRUE(r.OpenKey("Bar", true));  // relative to the key opened last
    EXPECT_EQ(r.GetCurrentPath(), "Software\\Demo\\Bar");
    EXPECT_TRUE(r.OpenKey("\\Software", false));
    EXPECT_TRUE(r.KeyExists("Demo\\Bar"));
    EXPECT_TRUE(r.KeyExists("\\software\\demo"));  // names ignore case
    r.CloseKey();
    EXPECT_TRUE(r.OpenKey("Software\\Demo", false));  // no key open: from the root
}

TEST_F(RegistryTest, TypedValues) {
    TRegistry r;
    ASSERT_TRUE(r.OpenKey("\\Software\\Demo", true));
    r.WriteInteger("Count", -5);
    r.WriteString("Caption", "Inbox");
    EXPECT_TRUE(r.ValueExists("count"));
    EXPECT_EQ(r.ReadInteger("Count"), -5);
    EXPECT_EQ(r.ReadString("Caption"), "Inbox");
    EXPECT_EQ(r.ReadString("Missing"), "");
    // A missing string reads as empty, but a missing integer raises, so a caller unsure of a
    // number has to ask ValueExists first.
    EXPECT_THROW(r.ReadInteger("Missing"), ERegistryException);
    EXPECT_THROW(r.ReadInteger("Caption"), ERegistryException);
    EXPECT_THROW(r.ReadString("Count"), ERegistryException);
    EXPECT_EQ(r.GetDataType("Count"), rdInteger);
    r.WriteInteger("Caption", 3);  // a value may change its type
    EXPECT_EQ(r.ReadInteger("Caption"), 3);
    TStringList names;
    r.GetValueNames(&names);
    // Caption was rewritten as an integer and still appears once, in its old second place.
    EXPECT_EQ(names.GetText(), "Count\r\nCaption\r\n");
}

TEST_F(RegistryTest, RootKeysAreSeparate) {
    TRegistry r;
    r.OpenKey("\\Software\\Demo", true);
    r.WriteInteger("V", 1);
    r.SetRootKey(HKEY_LOCAL_MACHINE);
    // A current key belongs to one root, so changing the root closes it.
    EXPECT_FALSE(r.HasCurrentKey());
    EXPECT_FALSE(r.OpenKey("\\Software\\Demo", false));
}

TEST_F(RegistryTest, WrittenValuesSurviveAReload) {
    {
        // The inner scope ends this object before the store file is switched.
        TRegistry r;
        r.OpenKey("\\Software\\Demo\\Group 1", true);
        r.WriteString("Caption", "Mail");
        r.WriteInteger("Tag", 7);
    }
    // Forget the in-memory copy and read the file again.
    TRegistry::SetStoreFile(dir.File("other.json"));
    TRegistry::SetStoreFile(dir.File("reg.json"));
    TRegistry r;
    ASSERT_TRUE(r.OpenKey("\\Software\\Demo\\Group 1", false));
    EXPECT_EQ(r.ReadString("Caption"), "Mail");
    EXPECT_EQ(r.ReadInteger("Tag"), 7);
    TStringList keys;
    // The path is absolute because the current key is the deeper Group 1.
    r.OpenKey("\\Software\\Demo", false);
    r.GetKeyNames(&keys);
    EXPECT_EQ(keys.GetText(), "Group 1\r\n");
}

TEST_F(RegistryTest, DeleteKeyRemovesSubkeys) {
    TRegistry r;
    // Creates the missing parents A and B along with C, which gives the delete below a subtree to
    // remove.
    r.OpenKey("\\A\\B\\C", true);
    EXPECT_TRUE(r.DeleteKey("\\A\\B"));
    EXPECT_FALSE(r.KeyExists("\\A\\B\\C"));
    EXPECT_TRUE(r.KeyExists("\\A"));
}
