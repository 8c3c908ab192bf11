// Dialogs answered without a person, and recorded.
#include "stdctrls/dialogs.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {
struct Headless {
    Headless() {
        TDialogAnswers::Clear();
        TDialogAnswers::SetHeadless(true);
    }
    ~Headless() {
        TDialogAnswers::Clear();
        TDialogAnswers::SetHeadless(false);
    }
};
}  // namespace

TEST(Dialogs, MessageBoxesTakeQueuedResultsOrTheirFirstButton) {
    Headless h;
    TDialogAnswers::PushResult(mrNo);
    EXPECT_EQ(MessageDlg("Remove it?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    EXPECT_EQ(MessageDlg("Again?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
    ShowMessage("Done");
    auto& log = TDialogAnswers::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Text, "Remove it?");
    EXPECT_EQ(log[0].DlgType, mtConfirmation);
    EXPECT_TRUE(log[0].Buttons.Contains(mbNo));
    EXPECT_EQ(log[2].Kind, "ShowMessage");
}

TEST(Dialogs, ColourFontAndFileAnswers) {
    Headless h;
    TColorDialog color(nullptr);
    color.SetColor(clRed);
    TDialogAnswers::PushColor(clBlue);
    ASSERT_TRUE(color.Execute());
    EXPECT_EQ(color.GetColor(), clBlue);
    TDialogAnswers::PushCancel();
    EXPECT_FALSE(color.Execute());
    EXPECT_EQ(color.GetColor(), clBlue);

    TFontDialog font(nullptr);
    TFont wanted;
    wanted.SetName("Arial");
    wanted.SetHeight(-14);
    wanted.SetStyle({fsBold});
    TDialogAnswers::PushFont(wanted);
    ASSERT_TRUE(font.Execute());
    EXPECT_EQ(font.GetFont()->GetName(), "Arial");
    EXPECT_EQ(font.GetFont()->GetHeight(), -14);
    EXPECT_TRUE(font.GetFont()->GetStyle().Contains(fsBold));

    TOpenPictureDialog open(nullptr);
    open.SetDefaultExt("bmp");
    open.SetTitle("Select bitmap as background");
    TDialogAnswers::PushFileName("/tmp/picture");
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.GetFileName(), "/tmp/picture.bmp");  // the default extension
    EXPECT_EQ(TDialogAnswers::Log().back().Text, "Select bitmap as background");
    // An answer meant for a message box does not answer a colour dialog.
    TDialogAnswers::PushResult(mrOk);
    EXPECT_FALSE(color.Execute());
    EXPECT_EQ(MessageDlg("Please select first color", mtInformation, {mbOK}, 0), mrOk);
}

TEST(Dialogs, FilterBecomesTheNativeForm) {
    TOpenDialog d(nullptr);
    d.SetFilter("Bitmaps (*.bmp)|*.bmp|All files|*.*");
    EXPECT_EQ(d.NativeFilter(), "Bitmaps (*.bmp);;All files (*.*)");
}
