// A parentless control's window in an application's own Qt layout: the two
// ways it goes away, and the focus handed over between the application's
// widgets and the control by Tab.
#include "recorder.h"
#include "windows/qxwidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Tells when it is freed.
class TDyingRecorder : public TRecorder {
public:
    // Gone is kept as a reference and written in the destructor, so the caller's flag must outlive
    // the control.
    TDyingRecorder(TComponent* AOwner, bool& Gone) : TRecorder(AOwner), FGone(Gone) {}
    ~TDyingRecorder() override { FGone = true; }
private:
    bool& FGone;
};

// Both events go to the given widget, whether or not it has the focus. After a Tab the release
// therefore still reaches the widget that was left.
void PressKey(QWidget* Widget, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(Widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers);
    QApplication::sendEvent(Widget, &release);
}

// Activation may need several rounds of events, so this tries up to 50 and reports whether it
// worked. Qt gives a widget the keyboard focus only in the active window, so the focus tests stop
// if it fails.
bool Activate(QWidget* Window) {
    Window->show();
    QApplication::setActiveWindow(Window);
    for (int i = 0; i < 50 && QApplication::activeWindow() != Window; ++i) QApplication::processEvents();
    return QApplication::activeWindow() == Window;
}

}  // namespace

TEST(Embedding, DeletingTheQtParentFreesTheControlAndWhatItOwns) {
    bool gone = false, childGone = false;
    auto* host = new QWidget();
    auto* layout = new QVBoxLayout(host);
    // Nothing in the test frees the control: once its widget is in the layout, deleting the host
    // does so, and the child goes with the control that owns it. Freeing it here as well would
    // delete it twice.
    auto* r = new TDyingRecorder(nullptr, gone);
    auto* child = new TDyingRecorder(r, childGone);
    child->SetParent(r);
    child->SetBounds(5, 5, 20, 20);
    layout->addWidget(QXWidget(r));
    host->resize(200, 100);
    host->show();
    QApplication::processEvents();
    delete host;
    EXPECT_TRUE(gone);
    EXPECT_TRUE(childGone);
}

TEST(Embedding, FreeingTheControlTakesItsWidgetOutOfTheLayout) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* edit = new QLineEdit(&host);
    layout->addWidget(edit);
    bool gone = false;
    auto* r = new TDyingRecorder(nullptr, gone);
    layout->addWidget(QXWidget(r));
    host.show();
    QApplication::processEvents();
    ASSERT_EQ(layout->count(), 2);
    // Here the control goes first, while the host lives on. Its widget must leave both the layout
    // and the host's children, or the host would later delete it again.
    FreeObject(r);
    EXPECT_TRUE(gone);
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);  // the edit alone
}

namespace {
// An application's window: an edit, a parentless control, another edit.
struct TTabChain {
    // Members are destroyed in reverse order, so Rec is freed before Host. The other way round,
    // Host would take the control down with its widgets and Rec would then free it a second time.
    // The edits belong to Host.
    QWidget Host;
    QLineEdit* Before = new QLineEdit(&Host);
    TOwned<TRecorder> Rec{new TRecorder(nullptr)};
    QLineEdit* After = nullptr;
    TTabChain() {
        auto* layout = new QVBoxLayout(&Host);
        layout->addWidget(Before);
        Rec->SetName("Rec");
        layout->addWidget(QXWidget(Rec.get()));
        // The second edit is made only after the control's widget has joined the window, because
        // Qt's default tab chain follows the order in which widgets are added. That gives Before,
        // control, After.
        After = new QLineEdit(&Host);
        layout->addWidget(After);
    }
    QWidget* Control() { return QXWidget(Rec.get()); }
};
}  // namespace

TEST(Embedding, TabHandsTheFocusToATabStopAndBackToTheApplication) {
    TTabChain t;
    t.Rec->SetTabStop(true);
    ASSERT_TRUE(Activate(&t.Host));
    EXPECT_TRUE(t.Rec->CanFocus());  // no form, yet it can take the focus

    t.Before->setFocus();
    QApplication::processEvents();
    PressKey(t.Before, Qt::Key_Tab);
    EXPECT_TRUE(t.Control()->hasFocus());
    EXPECT_EQ(GetFocus(), t.Rec.get());

    // Clearing the log here means the "killfocus" found below comes from this Tab and not from an
    // earlier step.
    t.Rec->Clear();
    PressKey(t.Control(), Qt::Key_Tab);
    EXPECT_TRUE(t.After->hasFocus());
    // GetFocus knows only the library's own controls, so it answers null while a plain Qt widget
    // has the focus.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(t.Rec->Has("killfocus to none"));

    PressKey(t.After, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(GetFocus(), t.Rec.get());
    PressKey(t.Control(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(t.Before->hasFocus());
}

TEST(Embedding, AControlThatIsNoTabStopIsPassedByTab) {
    TTabChain t;
    ASSERT_TRUE(Activate(&t.Host));
    t.Before->setFocus();
    QApplication::processEvents();
    PressKey(t.Before, Qt::Key_Tab);
    EXPECT_TRUE(t.After->hasFocus());
    EXPECT_NE(GetFocus(), t.Rec.get());
    t.Rec->SetTabStop(true);  // the focus policy follows TabStop
    PressKey(t.After, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(GetFocus(), t.Rec.get());
}

TEST(Embedding, ALayoutThatLeavesTheChoiceKeepsTheControlsOwnSize) {
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    // With no margins the host's 160 pixels of height all go to the row, so the control can keep
    // exactly its own 160. The default margins would squeeze it.
    row->setContentsMargins(0, 0, 0, 0);
    TOwned<TRecorder> r(new TRecorder(nullptr));
    r->SetBounds(0, 0, 60, 160);
    row->addWidget(QXWidget(r.get()));
    row->addWidget(new QLineEdit(&host), 1);  // takes what is left
    host.resize(400, 160);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(r->GetWidth(), 60);
    EXPECT_EQ(r->GetHeight(), 160);
}
