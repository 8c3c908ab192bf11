// The standard controls' captions reach assistive technology as their
// accessible names, without the accelerator's ampersand.
#include "controltest.h"
#include "stdctrls/stdctrls.h"
#include "windows/qxwidget.h"

#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The caption goes in through the control and comes back from the accessible interface of its
// native widget. "(none)" stands for a missing interface, so the comparison fails with a readable
// value and no null is followed.
template <class T> std::string AccessibleName(const std::string& Caption) {
    auto h = Host<T>(120, 40);
    h->SetCaption(Caption);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(QXWidget(h.Control));
    return i ? i->text(QAccessible::Name).toStdString() : "(none)";
}

TEST(StdControlsAccessible, CaptionsAreNamesWithoutTheAccelerator) {
    EXPECT_EQ(AccessibleName<TButton>("&Open"), "Open");
    EXPECT_EQ(AccessibleName<TCheckBox>("&Wrap lines"), "Wrap lines");
    EXPECT_EQ(AccessibleName<TRadioButton>("By &name"), "By name");
    // A doubled ampersand stands for a literal one, so exactly one of the two remains.
    EXPECT_EQ(AccessibleName<TButton>("Save && close"), "Save & close");
}

}  // namespace
