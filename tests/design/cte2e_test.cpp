// The contacts items editor end to end: qxdesign drops a contacts table, a
// script fills its cards through the editor form, the form is written, and a
// program built the run-time way reads the cards back.
#include "runprogram.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Designs a form with one contacts table, running Commands on it under
// Script, and reads the written form at run time.
struct TDesigned {
    TempDir Dir;
    std::string Form = Dir.File("contacts.form");
    TRun Design, Read;
    TDesigned(const std::string& Script, const std::vector<std::string>& Commands) {
        std::ofstream(Dir.File("contacts.script")) << Script;
        std::vector<std::string> args = {"--script", Dir.File("contacts.script"), "--new", "TForm", "Form1",
                                         "--drop", "TQXContactsTable"};
        args.insert(args.end(), Commands.begin(), Commands.end());
        args.push_back("--write");
        args.push_back(Form);
        Design = RunProgram(QX_DESIGN_PROGRAM, args);
        if (Design.Code == 0) Read = RunProgram(QX_CT_FORM_READER, {Form});
    }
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
