// Mouse input through the message path: inherited events first, capture,
// clicks, double clicks, leave; and real Qt events reaching the same place.
#include "recorder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using V = std::vector<std::string>;

TEST(Mouse, InheritedEventsFireBeforeTheControlsOwnHandling) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    r->SetOnMouseDown([r](TObject*, TMouseButton, TShiftState, int X, int Y) {
        r->Log.push_back(Format("event %d,%d", {int64_t(X), int64_t(Y)}));
    });
    InputMouseMove(r, 5, 6);
    r->Clear();
    InputMouseDown(r, 5, 6);
    InputMouseUp(r, 5, 6);
    ASSERT_GE(r->Log.size(), 2u);
    EXPECT_EQ(r->Log[0], "event 5,6");
    EXPECT_EQ(r->Log[1], "down 0 5,6");
}

TEST(Mouse, CaptureKeepsMovesAndReleaseOutside) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    InputMouseMove(r, 5, 5);
    r->Clear();
    InputMouseDown(r, 5, 5);
    EXPECT_EQ(GetCaptureControl(), r);
    InputMouseMove(r, 150, -20, {ssLeft});  // far outside the control: it hears the leave, and the move
    InputMouseUp(r, 150, -20);
    EXPECT_EQ(r->Log, (V{"down 0 5,5", "leave", "move 150,-20 left", "capturechanged", "up 0 150,-20"}));
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST(Mouse, ClickOnlyWhenReleasedInside) {
    struct Case {
        int upX, upY;
        bool click;
    } cases[] = {{5, 5, true}, {99, 79, true}, {100, 5, false}, {5, -1, false}};
    for (const auto& c : cases) {
        TRecorderForm f;
        InputMouseDown(f.Rec, 5, 5);
        InputMouseUp(f.Rec, c.upX, c.upY);
        EXPECT_EQ(f.Rec->Has("click"), c.click) << c.upX << "," << c.upY;
        if (c.click) {  // the click comes before the release reaches MouseUp
            auto click = std::find(f.Rec->Log.begin(), f.Rec->Log.end(), "click");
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
    InputDblClick(r, 3, 4);
    InputMouseUp(r, 3, 4);
    EXPECT_EQ(r->Log, (V{"down 0 3,4 double", "dblclick", "capturechanged", "up 0 3,4"}));
}

TEST(Mouse, RightButtonDoesNotCapture) {
    TRecorderForm f;
    InputMouseMove(f.Rec, 3, 4);
    f.Rec->Clear();
    InputMouseDown(f.Rec, 3, 4, mbRight);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    InputMouseUp(f.Rec, 3, 4, mbRight);
    EXPECT_EQ(f.Rec->Log, (V{"down 1 3,4", "up 1 3,4"}));
}

TEST(Mouse, LeaveWhenThePointerMovesToAnotherControlOrOut) {
    TRecorderForm f;
    TRecorder* b = f.Add("B", 150, 10, 50, 50);
    InputMouseMove(f.Rec, 10, 10);
    InputMouseMove(b, 10, 10);
    EXPECT_TRUE(f.Rec->Has("leave"));
    EXPECT_FALSE(b->Has("leave"));
    InputMouseLeave(b);
    EXPECT_TRUE(b->Has("leave"));
}

TEST(Mouse, RealQtEventsTakeTheSamePath) {
    TRecorderForm f;
    TRecorder* r = f.Rec;
    auto* w = static_cast<QWidget*>(r->NativeWidget());
    QPoint local(7, 8);
    TPoint g = r->ClientToScreen(TPoint(7, 8));
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(g.X, g.Y), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    r->Clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(g.X, g.Y), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(g.X, g.Y), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    EXPECT_EQ(r->Log, (V{"down 0 7,8", "capturechanged", "click", "up 0 7,8"}));
}

TEST(Embedding, AParentlessControlInAQtLayoutShowsSizesAndTakesClicksWhereItLies) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(30, 20, 0, 0);
    TOwned<TRecorder> r(new TRecorder(nullptr));
    auto* w = static_cast<QWidget*>(r->NativeWidget());
    layout->addWidget(w);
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
    EXPECT_EQ(r->Log.front(), "down 0 20,30");
}
