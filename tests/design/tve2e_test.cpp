// The tree nodes editor end to end: qxdesign drops a chart, a script fills
// its nodes through the editor form, the form is written, and a program
// built the run-time way reads the nodes back.
#include "designedform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Designs a form with one chart, running Commands on it under Script, and
// reads the written form at run time.
struct TDesigned : TDesignedForm {
    TDesigned(const std::string& Script, const std::vector<std::string>& Commands)
        : TDesignedForm("TQXTreeView", QX_TV_FORM_READER, Script, Commands) {}
};

}  // namespace

TEST(TreeNodesEditorEndToEnd, TheItemsEditorsNodesReachTheWrittenForm) {
    TDesigned d("form TQXTreeNodesEditor\n"
                "click NewNodeButton\n"
                "text TextEdit Board\n"
                "click NewSubnodeButton\n"
                "text TextEdit Sales\n"
                "text ImageIndexSpinEdit abc\n"
                "text ImageIndexSpinEdit 3\n"
                "text StringDataEdit north\n"
                "text IntDataEdit 42\n"
                "click NewNodeButton\n"
                "text TextEdit IT\n"
                "key TreeView Insert\n"
                "end OK\n",
                {"--verb", "QXTreeView1", "0"});
    ASSERT_EQ(d.Design.Code, 0) << d.Design.Err;
    // The bad image index was shown, and the form stayed open.
    EXPECT_NE(d.Design.Err.find("'abc' is not a valid integer value"), std::string::npos) << d.Design.Err;
    ASSERT_EQ(d.Read.Code, 0) << d.Read.Err;
    EXPECT_EQ(d.Read.Out,
              "QXTreeView1\n"
              "Board -1 '' 0\n"
              ".Sales 3 'north' 42\n"
              ".IT -1 '' 0\n"
              ".. -1 '' 0\n");
}

TEST(TreeNodesEditorEndToEnd, ThePropertyEditorKeepsWhatWasAppliedBeforeCancel) {
    TDesigned d("form TQXTreeNodesEditor\n"
                "click NewNodeButton\n"
                "text TextEdit Root\n"
                "click ApplyButton\n"
                "text TextEdit Lost\n"
                "end Cancel\n",
                {"--edit-prop", "QXTreeView1.Items"});
    ASSERT_EQ(d.Design.Code, 0) << d.Design.Err;
    ASSERT_EQ(d.Read.Code, 0) << d.Read.Err;
    EXPECT_EQ(d.Read.Out, "QXTreeView1\nRoot -1 '' 0\n");
}
