// A form's title-bar buttons: kept in form files, and a window that asks for
// fewer than the usual ones gets only those.
#include "filer/filer.h"
#include "recorder.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(BorderIcons, ASystemMenuOnlyFormHasNoMinimizeOrMaximizeButton) {
    TOwned<TForm> form(CreateForm<TForm>(nullptr));
    EXPECT_EQ(form->GetBorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
    EXPECT_EQ(WriteComponentText(form.get()).find("BorderIcons"), std::string::npos);  // the default is not written
    ReadComponentText(form.get(), "object Dialog: TForm\n  BorderIcons = [biSystemMenu]\n  BorderStyle = bsSingle\nend\n");
    EXPECT_EQ(form->GetBorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_NE(WriteComponentText(form.get()).find("BorderIcons = [biSystemMenu]"), std::string::npos);
    form->Show();
    const Qt::WindowFlags flags = static_cast<QWidget*>(form->NativeWidget())->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Changed on a shown window, the window follows and stays shown.
    form->SetBorderIcons({biSystemMenu, biMinimize});
    const Qt::WindowFlags after = static_cast<QWidget*>(form->NativeWidget())->windowFlags();
    EXPECT_TRUE(after.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(after.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->GetVisible());
}

// Some window managers draw a minimise button whatever the window asks for;
// a form without one stays up when it is pressed.
TEST(BorderIcons, AFormWithoutAMinimizeButtonIsNotMinimized) {
    for (bool minimize : {false, true}) {
        SCOPED_TRACE(minimize);
        TOwned<TForm> form(CreateForm<TForm>(nullptr));
        form->SetBorderIcons(minimize ? TBorderIcons{biSystemMenu, biMinimize} : TBorderIcons{biSystemMenu});
        form->Show();
        auto* w = static_cast<QWidget*>(form->NativeWidget());
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        Pump();
        EXPECT_EQ(bool(w->windowState() & Qt::WindowMinimized), minimize);
    }
}
