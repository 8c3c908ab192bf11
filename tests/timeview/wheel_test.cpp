// The mouse wheel: it scrolls the grid, finely for a touchpad, and with Ctrl
// changes the time scale around the pointer; an OnMouseWheel handler that
// takes the turn keeps it.
#include "timeviewtest.h"

namespace {

struct WheelFixture : ::testing::Test {
    THosted<TQXTimeView> H = Host<TQXTimeView>(400, 300);
    TQXTimeView* V = H.Control;
    void SetUp() override {
        V->SetDateRange(kMonday, 2);
        V->ShowTime(T(8));
    }
    void Wheel(int Delta, TShiftState Shift = {}, bool Pixels = false, int Y = 150) {
        InputMouseWheel(V, 200, Y, Delta, Shift, Pixels);
    }
    TDateTime TimeAt(int Y) { return V->PosToTime(Y, 1, true); }
};

}  // namespace

TEST_F(WheelFixture, ANotchScrollsThreeMarks) {
    const int start = V->GetVScrollPosition();
    Wheel(-120);
    EXPECT_EQ(V->GetVScrollPosition(), start + 60);
    Wheel(240);
    EXPECT_EQ(V->GetVScrollPosition(), start - 60);
    // Touchpads turn in small steps: they add up to the same distance.
    for (int i = 0; i < 15; ++i) Wheel(-8, {}, true);
    EXPECT_EQ(V->GetVScrollPosition(), start);
    Wheel(-4, {}, true);
    EXPECT_EQ(V->GetVScrollPosition(), start + 2);
    // The top and the bottom of the day hold.
    V->ShowTime(0);
    Wheel(120);
    EXPECT_EQ(V->GetVScrollPosition(), 0);
}

TEST_F(WheelFixture, CtrlChangesTheTimeScaleAroundThePointer) {
    const int y = V->GetGridTop() + 100;
    const TDateTime under = TimeAt(y);
    int changes = 0;
    V->SetOnTimeScaleChanged([&](TObject*) { ++changes; });
    const TQXTVRulerMarkMinutes steps[] = {rmm15Minutes, rmm10Minutes, rmm6Minutes, rmm5Minutes, rmm5Minutes};
    for (TQXTVRulerMarkMinutes want : steps) {
        Wheel(120, {ssCtrl}, false, y);
        EXPECT_EQ(V->GetRulerMarkMinutes(), want);
        EXPECT_NEAR(TimeAt(y), under, 1.0 / 1440);
    }
    EXPECT_EQ(changes, 4);  // no finer scale than five minutes
    Wheel(-5 * 120, {ssCtrl}, false, y);
    EXPECT_EQ(V->GetRulerMarkMinutes(), rmm60Minutes);
    EXPECT_NEAR(TimeAt(y), under, 1.0 / 1440);
    V->SetOnTimeScaleChanged(nullptr);
}

TEST_F(WheelFixture, AHandlerThatTakesTheTurnStopsIt) {
    const int start = V->GetVScrollPosition();
    int seen = 0;
    V->SetOnMouseWheel([&](TObject*, TShiftState, int Delta, TPoint, bool& Handled) {
        ++seen;
        Handled = Delta > 0;
    });
    Wheel(120);
    Wheel(120, {ssCtrl});
    EXPECT_EQ(V->GetVScrollPosition(), start);
    EXPECT_EQ(V->GetRulerMarkMinutes(), rmm30Minutes);
    Wheel(-120);  // not taken: the view scrolls
    EXPECT_EQ(V->GetVScrollPosition(), start + 60);
    EXPECT_EQ(seen, 3);
    V->SetOnMouseWheel(nullptr);
}

TEST_F(WheelFixture, TheOpenEditorStaysOnItsItem) {
    TQXTimeViewItem* item = V->GetItems()->Add("wheel", kMonday + T(10), kMonday + T(11), false);
    ASSERT_TRUE(V->EditItem(item, V->GetDay(0)));
    Wheel(-120);
    ASSERT_NE(V->GetEditor(), nullptr);
    EXPECT_EQ(V->GetEditor()->GetTop(), V->GetDay(0)->GetItemRect(item).Top);
}
