// Mouse input through the message path: inherited events first, capture,
// clicks, double clicks, leave; and real Qt events reaching the same place.
#include "recorder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

using V = std::vector<std::string>;

// The handler and the recorder's own method write to the same Log, so the position of their lines
// shows which ran first.
TEST(Mouse, InheritedEventsFireBeforeTheControlsOwnHandling) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    r->SetOnMouseDown([r](TObject*, TMouseButton, TShiftState, int X, int Y) {
        r->Log.push_back(Format("event %d,%d", {int64_t(X), int64_t(Y)}));
    });
    // Puts the pointer where the press will be. Without it the press would bring a move of its
    // own, and that line would take Log[0]. Clear then drops the move's line.
    InputMouseMove(r, 5, 6);
    r->Clear();
    InputMouseDown(r, 5, 6);
    InputMouseUp(r, 5, 6);
    // Stops the test here if lines are missing, because the two checks below index into Log.
    ASSERT_GE(r->Log.size(), 2u);
    EXPECT_EQ(r->Log[0], "event 5,6");
    EXPECT_EQ(r->Log[1], "down 0 5,6");
}

// A left press captures the mouse, so the control keeps hearing the pointer until the release. The
// control is 100 x 80, which puts 150,-20 beyond its right edge and above its top.
TEST(Mouse, CaptureKeepsMovesAndReleaseOutside) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    InputMouseMove(r, 5, 5);
    r->Clear();
    InputMouseDown(r, 5, 5);
    EXPECT_EQ(GetCaptureControl(), r);
    InputMouseMove(r, 150, -20, {ssLeft});  // far outside the control: it hears the leave, and the move
    InputMouseUp(r, 150, -20);
    // Capture ends before the release is reported, hence "capturechanged" ahead of "up". The exact
    // list also proves that a release outside gives no "click".
    EXPECT_EQ(r->Log, (V{"down 0 5,5", "leave", "move 150,-20 left", "capturechanged", "up 0 150,-20"}));
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST(Mouse, ClickOnlyWhenReleasedInside) {
    struct Case {
        int upX, upY;
        // The edges of a 100 x 80 control: 99,79 is its last pixel and still counts as inside,
        // while x = 100 is the first column outside and y = -1 the row above.
        bool click;
    } cases[] = {{5, 5, true}, {99, 79, true}, {100, 5, false}, {5, -1, false}};
    for (const auto& c : cases) {
        // A new form for each case, so no log lines or pointer position carry over from the case
        // before.
        TRecorderForm f;
        InputMouseDown(f.Rec, 5, 5);
        InputMouseUp(f.Rec, c.upX, c.upY);
        EXPECT_EQ(f.Rec->Has("click"), c.click) << c.upX << "," << c.upY;
        if (c.click) {  // the click comes before the release reaches MouseUp
            auto click = std::find(f.Rec->Log.begin(), f.Rec->Log.end(), "click");
            // rfind with position 0 matches only at the start of the string, so this finds the
            // release line whatever coordinates follow "up".
            auto up = std::find_if(f.Rec->Log.begin(), f.Rec->Log.end(),
                                   [](const std::string& s) { return s.rfind("up", 0) == 0; });
            EXPECT_LT(click, up);
        }
    }
}

TEST(Mouse, DoubleClickArrivesAsASecondPressWithDouble) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    InputMouseDown(r, 3, 4);
    InputMouseUp(r, 3, 4);
    r->Clear();
    // Stands for the second press of the pair, so only a release follows it. The first press and
    // release were cleared from the log above.
    InputDblClick(r, 3, 4);
    InputMouseUp(r, 3, 4);
    // The second press is marked "double" and is followed by "dblclick". The full comparison shows
    // that its release adds no further "click".
    EXPECT_EQ(r->Log, (V{"down 0 3,4 double", "dblclick", "capturechanged", "up 0 3,4"}));
}

TEST(Mouse, RightButtonDoesNotCapture) {
    TRecorderForm f;
    InputMouseMove(f.Rec, 3, 4);
    f.Rec->Clear();
    InputMouseDown(f.Rec, 3, 4, mbRight);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    InputMouseUp(f.Rec, 3, 4, mbRight);
    // No "capturechanged" stands between the two lines, since there was no capture to give up, and
    // no "click" appears for this button.
    EXPECT_EQ(f.Rec->Log, (V{"down 1 3,4", "up 1 3,4"}));
}

TEST(Mouse, LeaveWhenThePointerMovesToAnotherControlOrOut) {
    TRecorderForm f;
    // Each control gets coordinates relative to itself, so the same 10,10 below means two
    // different places on the form.
    TRecorder* b = f.Add("B", 150, 10, 50, 50);
    InputMouseMove(f.Rec, 10, 10);
    InputMouseMove(b, 10, 10);
    EXPECT_TRUE(f.Rec->Has("leave"));
    EXPECT_FALSE(b->Has("leave"));
    // No other control takes the pointer this time; the leave alone has to reach the control that
    // had it last.
    InputMouseLeave(b);
    EXPECT_TRUE(b->Has("leave"));
}

TEST(Mouse, RealQtEventsTakeTheSamePath) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    auto* w = static_cast<QWidget*>(r->NativeWidget());
    QPoint local(7, 8);
    TPoint g = r->ClientToScreen(TPoint(7, 8));
    // Sent first so that the press below happens where the last move went and needs no extra move.
    // Clear removes what this one logged.
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(g.X, g.Y), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers before it returns, so the log is complete without running the event loop.
    QApplication::sendEvent(w, &move);
    r->Clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(g.X, g.Y), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(w, &press);
    // In a Qt mouse event the second button argument is the state after the event. A release
    // therefore names the left button as its cause but holds NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(g.X, g.Y), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    // Same order as with the Input functions: capture ends, then the click, then the release.
    EXPECT_EQ(r->Log, (V{"down 0 7,8", "capturechanged", "click", "up 0 7,8"}));
}

// ---------------------------------------------------------------- wheel

TEST(Wheel, RealWheelEventsFireTheWheelEventsInOrder) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    // Captured by reference in the wheel handler, so changing it between turns decides whether the
    // general event reports the turn as handled.
    bool handleWheel = false;
    r->SetOnMouseWheel([&](TObject* Sender, TShiftState Shift, int Delta, TPoint Pos, bool& Handled) {
        EXPECT_EQ(Sender, r);
        EXPECT_FALSE(Handled);
        // Pos comes in screen coordinates; converting it back must give the 7,8 that the turn was
        // sent to.
        TPoint client = r->ScreenToClient(Pos);
        r->Log.push_back(Format("wheel %d at %d,%d%s", {int64_t(Delta), int64_t(client.X), int64_t(client.Y),
                                                         std::string(Shift.Contains(ssCtrl) ? " ctrl" : "")}));
        Handled = handleWheel;
    });
    r->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool& Handled) {
        r->Log.push_back("up");
        Handled = true;
    });
    // Leaves Handled untouched, unlike the handler for turning up. That is why the unhandled turn
    // down at the end answers 0.
    r->SetOnMouseWheelDown([&](TObject*, TShiftState, TPoint, bool&) { r->Log.push_back("down"); });
    auto* w = static_cast<QWidget*>(r->NativeWidget());
    auto turn = [&](int Delta, Qt::KeyboardModifiers Mods) {
        TPoint g = r->ClientToScreen(TPoint(7, 8));
        // The angle delta carries the turn, 120 being one notch of an ordinary wheel; the pixel
        // delta stays empty.
        QWheelEvent e(QPointF(7, 8), QPointF(g.X, g.Y), QPoint(), QPoint(0, Delta), Qt::NoButton, Mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    turn(120, Qt::NoModifier);
    turn(-240, Qt::NoModifier);
    handleWheel = true;
    turn(120, Qt::NoModifier);
    // The first two turns go on to the up or down event. The third was handled by the general
    // event, so no "up" follows it.
    EXPECT_EQ(r->Log, (V{"wheel 120 at 7,8", "up", "wheel -240 at 7,8", "down", "wheel 120 at 7,8"}));

    // The message path alone: a handled wheel answers 1, an unhandled one 0.
    TPoint g = r->ClientToScreen(TPoint(1, 2));
    // The turn travels in the high word of the first parameter. Going through uint16_t keeps a
    // negative value from spreading its sign into higher bits: -120 becomes 0xFF88 and then
    // 0xFF880000. The low word stays 0, so no key or button is reported.
    EXPECT_EQ(r->Perform(WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(120))) << 16, MakeLParam(g.X, g.Y)), 1);
    handleWheel = false;
    EXPECT_EQ(r->Perform(WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(-120))) << 16, MakeLParam(g.X, g.Y)), 0);
}

// ---------------------------------------------------------------- embedding

// A control without a parent, put into an application's own Qt layout
// through its widget, shows there and takes input at its own place.
TEST(Embedding, AControlInAPlainQtLayout) {
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(&container);
    top->setFixedHeight(40);
    layout->addWidget(top);
    // Without an owner nothing else would free the control, so TOwned holds it.
    TOwned<TRecorder> r(new TRecorder(nullptr));
    r->SetName("Embedded");
    auto* w = static_cast<QWidget*>(r->NativeWidget());
    layout->addWidget(w);
    container.move(200, 150);
    container.resize(300, 240);
    container.show();
    // Lets the layout place its widgets and the resize reach the control before anything is
    // measured.
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    // The fixed widget above takes 40 of the 240 pixels, which leaves 200 for the control. Its
    // Top, width and height must follow what the layout did.
    EXPECT_EQ(r->GetTop(), 40);
    EXPECT_EQ(r->GetWidth(), 300);
    EXPECT_EQ(r->GetHeight(), 200);
    EXPECT_TRUE(r->Has("size 300x200"));
    QPoint g = w->mapToGlobal(QPoint(7, 8));
    EXPECT_EQ(r->ClientToScreen(TPoint(7, 8)), TPoint(g.x(), g.y()));
    r->Clear();
    InputMouseDown(r.get(), 7, 8);
    InputMouseUp(r.get(), 7, 8);
    // A second press, now as a real Qt event and at another place, so both ways in are checked on
    // the embedded control.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 30), QPointF(w->mapToGlobal(QPoint(20, 30))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    EXPECT_TRUE(r->Has("down 0 7,8"));  // after the move to it that the window system owes
    EXPECT_TRUE(r->Has("down 0 20,30"));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 30), QPointF(w->mapToGlobal(QPoint(20, 30))),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    // Finding a control by screen position must work as well for one that has no parent form.
    EXPECT_EQ(FindDragTarget(r->ClientToScreen(TPoint(50, 50)), false), r.get());
    container.resize(400, 240);
    QApplication::processEvents();
    EXPECT_EQ(r->GetWidth(), 400);
    // Takes the widget out of the layout and frees the control while the container still stands.
    layout->removeWidget(w);
    r.reset();
}

// ---------------------------------------------------------------- characters beyond ASCII

namespace {
// Writes down which of the two key methods was called: "char" for a single byte, "text" for a
// whole string. The base method runs first, so any change it made to the argument would show in
// the line.
class TTextRecorder : public TRecorder {
public:
    using TRecorder::TRecorder;
    void KeyPress(char& Key) override {
        TRecorder::KeyPress(Key);
        Log.push_back(std::string("char ") + Key);
    }
    void KeyPressText(std::string& Text) override {
        TRecorder::KeyPressText(Text);
        Log.push_back("text " + Text);
    }
};
}  // namespace

TEST(Keys, ACharacterBeyondAsciiArrivesWholeAsText) {
    TRecorderForm f;
    auto* r = new TTextRecorder(f.Form.get());
    r->SetParent(f.Form.get());
    r->SetBounds(10, 100, 50, 50);
    r->SetFocus();
    // Drops whatever placing and focusing the control has logged, since the comparison below is
    // exact.
    r->Log.clear();
    InputKey(r, 'A', {}, "a");
    InputKey(r, 0, {}, "\xC3\xA9");           // é, typed by a key of its own
    InputKey(r, 'E', {}, "\xE2\x82\xAC");      // €, on a letter key
    InputKey(r, 0, {}, "\xF0\x9F\x98\x80");    // beyond the 16-bit plane
    InputKey(r, 0, {ssCtrl}, "\xC3\xA9");      // with Ctrl: no character
    InputKey(r, 0, {}, "\xC3\xA9\xC3\xA9");    // two characters: not one key's
    // Six keys but four lines: one ASCII character through KeyPress, then characters of 2, 3 and 4
    // UTF-8 bytes, each arriving in one piece. The Ctrl key and the pair of characters leave
    // nothing.
    EXPECT_EQ(r->Log, (V{"char a", "text \xC3\xA9", "text \xE2\x82\xAC", "text \xF0\x9F\x98\x80"}));
    // A real Qt key event takes the same way.
    r->Log.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(static_cast<QWidget*>(r->NativeWidget()), &press);
    EXPECT_EQ(r->Log, (V{"text \xC3\xA9"}));
}

TEST(Embedding, AParentlessControlInAQtLayoutShowsSizesAndTakesClicksWhereItLies) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(30, 20, 0, 0);
    TOwned<TRecorder> r(new TRecorder(nullptr));
    auto* w = static_cast<QWidget*>(r->NativeWidget());
    layout->addWidget(w);
    // With margins of 30 on the left and 20 on top, the 230 x 120 host leaves 200 x 100 for the
    // control.
    host.setGeometry(200, 150, 230, 120);
    host.show();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(r->GetClientWidth(), 200);
    EXPECT_EQ(r->GetClientHeight(), 100);
    const QPoint local(7, 8);
    const QPoint global = w->mapToGlobal(local);
    EXPECT_EQ(r->ClientToScreen(TPoint(7, 8)), TPoint(global.x(), global.y()));
    r->Clear();
    // No move is sent before this press, so the log may hold a move line as well; the checks below
    // look for single lines and not for an exact list.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    EXPECT_TRUE(r->Has("down 0 7,8"));  // after a move there: no move had gone to it
    EXPECT_TRUE(r->Has("up 0 7,8"));
}

// The window system sends no move after a popup menu or a drag had the mouse:
// a press elsewhere than the last move is preceded by a move to it, so
// controls never act on stale hover state.
TEST(Mouse, APressWhereNoMoveWentArrivesAfterAMoveThere) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    InputMouseMove(r, 3, 4);
    r->Clear();
    InputMouseDown(r, 20, 30, mbRight);  // the pointer came back from a menu elsewhere
    InputMouseUp(r, 20, 30, mbRight);
    EXPECT_EQ(r->Log, (V{"move 20,30", "down 1 20,30", "up 1 20,30"}));
    r->Clear();
    InputMouseDown(r, 20, 30);  // where the last move went: no extra move
    InputMouseUp(r, 20, 30);
    // Only the first line matters: a left press and release also log capture and click lines, but
    // a move would have come ahead of them all.
    EXPECT_EQ(r->Log.front(), "down 0 20,30");
}
