// The contacts items editor end to end: qxdesign drops a contacts table, a
// script fills its cards through the editor form, the form is written, and a
// program built the run-time way reads the cards back.
#include "designedform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Designs a form with one contacts table, running Commands on it under Script, and
// reads the written form at run time.
struct TDesigned : TDesignedForm {
    TDesigned(const std::string& Script, const std::vector<std::string>& Commands)
        : TDesignedForm("TQXContactsTable", QX_CT_FORM_READER, Script, Commands) {}
};

}  // namespace

TEST(ContactsItemsEditorEndToEnd, TheEditorsCardsReachTheWrittenFormSorted) {
    TDesigned d("form TQXContactsTableItemsEditorForm\n"
                "click NewItemButton\n"
                "text TextEdit Zed\n"
                "click NewItemButton\n"
                "text TextEdit Amy\n"
                "text HintEdit Call after six\n"
                "click NewSubitemButton\n"
                "text SubItemEdit Tel\n"
                "text SubItemValueEdit 555 0100\n"
                "click NewSubitemButton\n"
                "text SubItemEdit met at the fair\n"
                "text SubItemValueEdit\n"
                "click NewSubitemButton\n"
                "select SubItemsListView 0\n"
                "click DeleteSubItemButton\n"
                "end OK\n",
                {"--verb", "QXContactsTable1", "0"});
    ASSERT_EQ(d.Design.Code, 0) << d.Design.Err;
    ASSERT_EQ(d.Read.Code, 0) << d.Read.Err;
    EXPECT_EQ(d.Read.Out,
              "QXContactsTable1\n"
              "Amy: met at the fair|New SubItem=New Value\n"
              "Zed:\n");
}

TEST(ContactsItemsEditorEndToEnd, ThePropertyEditorKeepsWhatWasAppliedBeforeCancelAndShowsBadFiles) {
    TempDir files;
    TDesigned d("form TQXContactsTableItemsEditorForm\n"
                "click NewItemButton\n"
                "text TextEdit Kept\n"
                "click ApplyButton\n"
                "file " + files.File("missing.qxc") + "\n"
                "click LoadFromFileButton\n"
                "text TextEdit Lost\n"
                "end Cancel\n",
                {"--edit-prop", "QXContactsTable1.Items"});
    ASSERT_EQ(d.Design.Code, 0) << d.Design.Err;
    EXPECT_NE(d.Design.Err.find("missing.qxc"), std::string::npos) << d.Design.Err;
    ASSERT_EQ(d.Read.Code, 0) << d.Read.Err;
    EXPECT_EQ(d.Read.Out, "QXContactsTable1\nKept:\n");
}
