// Dialogs answered without a person, and recorded.
#include "controltest.h"
#include "headless.h"
#include "stdctrls/dialogs.h"
#include "stdctrls/stdctrls.h"
#include "testsupport.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

TEST(Dialogs, MessageBoxesTakeQueuedResultsOrTheirFirstButton) {
    THeadlessDialogs h;
    // Queued results are used up in order. The first MessageDlg takes this mrNo; the second finds
    // the queue empty and answers with the first button listed, mbYes, hence mrYes.
    TDialogAnswers::PushResult(mrNo);
    EXPECT_EQ(MessageDlg("Remove it?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    EXPECT_EQ(MessageDlg("Again?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
    ShowMessage("Done");
    auto& log = TDialogAnswers::Log();
    // Each box leaves one log entry whether its answer was queued or defaulted, so the two
    // MessageDlg calls are entries 0 and 1 and ShowMessage is entry 2.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Text, "Remove it?");
    EXPECT_EQ(log[0].DlgType, mtConfirmation);
    EXPECT_TRUE(log[0].Buttons.Contains(mbNo));
    EXPECT_EQ(log[2].Kind, "ShowMessage");
}

TEST(Dialogs, ColourFontAndFileAnswers) {
    THeadlessDialogs h;
    TColorDialog color(nullptr);
    color.SetColor(clRed);
    TDialogAnswers::PushColor(clBlue);
    ASSERT_TRUE(color.Execute());
    EXPECT_EQ(color.GetColor(), clBlue);
    // A cancelled Execute returns false and must leave the dialog's colour as it was, here the
    // clBlue of the run before.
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
    // The name has no extension, so the dialog completes it with the "bmp" set above.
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
    // The filter alternates description and pattern, split at each bar. A description that already
    // ends in its pattern stays as it is, while "All files" gains "(*.*)"; the pairs are then
    // joined by two semicolons.
    d.SetFilter("Bitmaps (*.bmp)|*.bmp|All files|*.*");
    EXPECT_EQ(d.NativeFilter(), "Bitmaps (*.bmp);;All files (*.*)");
}

// Modal forms answered headless: a queued drive runs with the form shown and
// its buttons set the result; nothing queued cancels at once.
TEST(Dialogs, ModalFormsRunTheirQueuedDriveOrAreCancelled) {
    THeadlessDialogs headless;
    auto form = std::unique_ptr<TForm, void (*)(TObject*)>(CreateForm<TForm>(nullptr), FreeObject);
    auto* ok = new TButton(form.get());
    ok->SetParent(form.get());
    ok->SetModalResult(mrOk);
    auto* name = new TEdit(form.get());
    name->SetParent(form.get());
    name->SetTop(40);
    std::vector<std::string> events;
    form->SetOnShow([&](TObject*) { events.push_back("show"); });
    form->SetOnActivate([&](TObject*) { events.push_back("activate"); });
    // The drive runs inside ShowModal, while the form is visible. Clicking the button there passes
    // its modal result, mrOk, to the form, and that is what ShowModal returns below.
    TDialogAnswers::PushModal([&](TCustomForm* Form) {
        EXPECT_EQ(Form, form.get());
        EXPECT_TRUE(Form->GetVisible());
        name->SetText("typed");
        ok->Click();
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "activate"}));
    // ShowModal hides the form before it returns, but the edit keeps the text the drive gave it.
    EXPECT_FALSE(form->GetVisible());
    EXPECT_EQ(name->GetText(), "typed");
    // A drive that presses nothing cancels; so does no drive at all.
    TDialogAnswers::PushModal([](TCustomForm*) {});
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

// A window's title is its form's caption, a message box's its own title: the
// window system is given nothing to append to them (Qt appends the
// application's display name to every title when one is set).
TEST(Titles, TheApplicationTitleIsAppendedToNoWindowTitle) {
    const std::string before = Application->GetTitle();
    Application->SetTitle("QXBar Demo");
    EXPECT_EQ(Application->GetTitle(), "QXBar Demo");
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), QCoreApplication::applicationName().toStdString());
    auto form = MakeTestForm(200, 100);
    form->SetCaption("QXBar component demo");
    form->Show();
    EXPECT_EQ(static_cast<QWidget*>(form->NativeWidget())->windowTitle().toStdString(), "QXBar component demo");
    Application->SetTitle(before);
}
