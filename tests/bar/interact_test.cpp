// Mouse sequences, scroll buttons, hover, and the animated group switch.
#include "bartest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Asks for the cursor through the base class because the two getters answer differently. Over a
// caption this one gives crHandPoint while bar->GetCursor() still returns the crCross that was
// set.
TCursor Shown(TQXBar* Bar) { return static_cast<TControl*>(Bar)->GetCursor(); }

// Serves the running switch's synchronised steps one by one and records the
// offset of group Watch at every frame. The first step is the capture.
std::vector<int> RunSwitch(TQXBar* Bar, int Watch) {
    // Frames stay empty when no switch is running and when the switch ends at its capture step.
    // The worker only advances as CheckSynchronize serves its requests on this thread, so each
    // call below lets it take one step.
    std::vector<int> frames;
    if (!Bar->GetSwitching()) return frames;
    EXPECT_TRUE(CheckSynchronize(5000));
    // After the capture the bar is either animating or already finished. The second case arises
    // when there is no distance to travel.
    EXPECT_TRUE(Bar->GetAnimating() || !Bar->GetSwitching());
    while (Bar->GetSwitching()) {
        // A timeout has to leave the loop, since GetSwitching() would stay true and the test would
        // hang instead of failing.
        if (!CheckSynchronize(5000)) {
            ADD_FAILURE() << "the switch stalled";
            break;
        }
        // The step that ends the switch clears GetAnimating(), so it adds no entry. Offsets are
        // read after a step has been served, which makes entry k the position shown by frame k.
        if (Bar->GetAnimating()) frames.push_back(Bar->GetGroups()->GetGroup(Watch)->AnimOffset);
    }
    return frames;
}

}  // namespace

// ---------------------------------------------------------------- captions

TEST(BarMouse, CaptionPressMoveOffAndBack) {
    auto h = MakeBar(90, 300, 3);
    TQXBar* bar = h.Control;
    std::vector<std::string> clicks;
    bar->SetOnGroupClick([&](TObject*, TQXBarGroup* g) { clicks.push_back(g->GetCaption()); });
    TQXBarGroup* g2 = bar->GetGroups()->GetGroup(2);
    // With group 0 open, the captions of groups 1 and 2 sit at the bottom, so y = 150 in the moves
    // below lies in the open group's area, off every caption.
    TRect cap = g2->GetCaptionRect();
    InputMouseDown(bar, 10, cap.Top + 5);
    EXPECT_EQ(g2->GetState(), gsPressed);
    // Leaving a held caption only lifts it to gsOver. The bar still remembers which caption was
    // pressed, and that is why coming back with the button down presses it again.
    InputMouseMove(bar, 10, 150);
    EXPECT_EQ(g2->GetState(), gsOver);
    InputMouseMove(bar, 10, cap.Top + 5);
    EXPECT_EQ(g2->GetState(), gsPressed);
    InputMouseMove(bar, 10, 150);
    InputMouseUp(bar, 10, 150);  // released elsewhere: nothing opens
    EXPECT_EQ(bar->GetVisibleGroup(), 0);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(g2->GetState(), gsNormal);

    // The same caption is pressed and released in place. This shows that the abandoned press above
    // left nothing behind that would block or double the next click.
    InputMouseDown(bar, 10, cap.Top + 5);
    InputMouseUp(bar, 10, cap.Top + 5);
    EXPECT_EQ(bar->GetVisibleGroup(), 2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"G2"}));
}

TEST(BarMouse, GroupCanClickRefusal) {
    auto h = MakeBar(90, 300, 2);
    TQXBar* bar = h.Control;
    int asked = 0, clicked = 0;
    // Allow arrives as true and the handler can only veto. The refusal takes effect at the press:
    // the caption never becomes gsPressed, and the release neither asks a second time nor raises
    // the click event.
    bar->SetOnGroupCanClick([&](TObject* Sender, TQXBarGroup* g, bool& Allow) {
        EXPECT_EQ(Sender, bar);
        EXPECT_TRUE(Allow);
        ++asked;
        Allow = g->GetIndex() != 1;
    });
    bar->SetOnGroupClick([&](TObject*, TQXBarGroup*) { ++clicked; });
    TRect cap = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    InputMouseDown(bar, 10, cap.Top + 5);
    EXPECT_NE(bar->GetGroups()->GetGroup(1)->GetState(), gsPressed);
    InputMouseUp(bar, 10, cap.Top + 5);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(bar->GetVisibleGroup(), 0);
    InputMouseDown(bar, 10, 5);  // group 0 is allowed
    InputMouseUp(bar, 10, 5);
    // Group 0 is already the open group, yet its click event still fires. The event reports the
    // click on the caption, not a change of the open group.
    EXPECT_EQ(clicked, 1);
}

TEST(BarMouse, HoverCursorAndLeave) {
    auto h = MakeBar(90, 300, 2, 2);
    TQXBar* bar = h.Control;
    bar->SetCursor(crCross);
    EXPECT_EQ(Shown(bar), crCross);
    // A caption under the pointer sets the hot group and shows the hand. The cursor property
    // itself must stay crCross, because it is what comes back once the pointer moves on.
    InputMouseMove(bar, 10, 5);
    EXPECT_EQ(bar->GetHotGroup(), 0);
    EXPECT_EQ(Shown(bar), crHandPoint);
    EXPECT_EQ(bar->GetCursor(), crCross);
    InputMouseMove(bar, 45, 40);  // over item 0
    EXPECT_EQ(bar->GetHotGroup(), -1);
    EXPECT_EQ(bar->GetHotItem(), 0);
    EXPECT_EQ(Shown(bar), crCross);
    // The pointer returns to the caption first, so the leave has a hot group and a hand cursor to
    // reset.
    InputMouseMove(bar, 10, 5);
    InputMouseLeave(bar);
    EXPECT_EQ(bar->GetHotGroup(), -1);
    EXPECT_EQ(bar->GetHotItem(), -1);
    EXPECT_EQ(Shown(bar), crCross);
}

// ---------------------------------------------------------------- items

TEST(BarMouse, ItemClickOnlyWhenReleasedOnTheItem) {
    auto h = MakeBar(90, 300, 1, 3);
    TQXBar* bar = h.Control;
    // With dragging off, the moves made below while the button is held are plain tracking of the
    // pressed item.
    bar->SetAllowDragging(false);
    std::vector<TQXBarItem*> clicks;
    bar->SetOnItemClick([&](TObject*, TQXBarItem* i) { clicks.push_back(i); });
    TQXBarItem* item = bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0);
    InputMouseMove(bar, 45, 40);
    InputMouseDown(bar, 45, 40);
    InputMouseUp(bar, 45, 40);
    EXPECT_EQ(clicks, (std::vector<TQXBarItem*>{item}));

    // A press on the item followed by a release at y = 250, below the three items, must not count.
    // The list of clicks therefore stays at one entry.
    InputMouseDown(bar, 45, 40);
    InputMouseMove(bar, 45, 250);
    InputMouseUp(bar, 45, 250);
    EXPECT_EQ(clicks.size(), 1u);

    // Moving off and back with the button held keeps the press alive. The release point may differ
    // by a pixel from the press point, because the item under the pointer decides and not the
    // exact position.
    InputMouseMove(bar, 45, 40);
    InputMouseDown(bar, 45, 40);
    InputMouseMove(bar, 45, 250);
    InputMouseMove(bar, 46, 41);  // back on it
    InputMouseUp(bar, 46, 41);
    EXPECT_EQ(clicks.size(), 2u);

    InputMouseMove(bar, 45, 250);
    InputMouseDown(bar, 45, 250);  // no item under the pointer
    InputMouseUp(bar, 45, 250);
    EXPECT_EQ(clicks.size(), 2u);
}

// ---------------------------------------------------------------- scroll buttons

TEST(BarMouse, ScrollButtonStepsAtThePressAndOnEveryTick) {
    auto h = MakeBar(90, 200, 1, 6);  // two of six fit
    TQXBar* bar = h.Control;
    TQXBarGroup* g = bar->GetGroups()->GetGroup(0);
    int events = 0;
    // Start holds the proposed position, one past the current one, before it is applied. Clamping
    // comes after the handler: at the end of the list the proposal is 5 while GetStartItem() stays
    // 4.
    bar->SetOnNextButtonClick([&](TObject*, TQXBarGroup* Group, int& Start) {
        EXPECT_EQ(Group, g);
        EXPECT_EQ(Start, g->GetStartItem() + 1);
        ++events;
    });
    // The rectangle is read once, before any scrolling, and used throughout. The button is hidden
    // later on, but the pointer must keep returning to the place where it was pressed.
    TRect next = g->GetNextButtonRect();
    TPoint on(next.Left + 5, next.Top + 5);
    // The press scrolls at once, and every later step needs a timer tick with the pointer on the
    // button. Six items with room for two make 4 the highest start position.
    InputMouseDown(bar, on.X, on.Y);
    EXPECT_EQ(g->GetStartItem(), 1);
    FireTimer(bar, 1);
    EXPECT_EQ(g->GetStartItem(), 2);
    InputMouseMove(bar, 10, 100);  // off the button: the repeat pauses
    FireTimer(bar, 1);
    EXPECT_EQ(g->GetStartItem(), 2);
    InputMouseMove(bar, on.X, on.Y);
    FireTimer(bar, 1);
    EXPECT_EQ(g->GetStartItem(), 3);
    FireTimer(bar, 1);
    EXPECT_EQ(g->GetStartItem(), 4);
    EXPECT_FALSE(g->GetNextButtonVisible());  // the last item shows
    FireTimer(bar, 1);
    EXPECT_EQ(g->GetStartItem(), 4);  // clamped, but the step still ran
    // The five events are the press and four ticks: 0 to 1, 1 to 2, 2 to 3, 3 to 4, and the
    // clamped one at 4. The tick with the pointer off the button raised none.
    EXPECT_EQ(events, 5);
    // Releasing ends the repeat, so one more tick leaves the count at five.
    InputMouseUp(bar, on.X, on.Y);
    FireTimer(bar, 1);
    EXPECT_EQ(events, 5);

    // The previous button, with a handler that scrolls further.
    bar->SetOnPrevButtonClick([](TObject*, TQXBarGroup*, int& Start) { Start -= 2; });
    TRect prev = g->GetPrevButtonRect();
    InputMouseDown(bar, prev.Left + 3, prev.Top + 3);
    // From 4 the button proposes 3, and the handler takes off 2 more, which gives 1.
    EXPECT_EQ(g->GetStartItem(), 1);
    InputMouseUp(bar, prev.Left + 3, prev.Top + 3);
}

TEST(BarMouse, NextButtonHandlerAddingFourScrollsFive) {
    auto h = MakeBar(90, 200, 1, 20);
    TQXBarGroup* g = h->GetGroups()->GetGroup(0);
    h->SetOnNextButtonClick([](TObject*, TQXBarGroup*, int& Start) { Start += 4; });
    // The method is called directly, without mouse or timer. From 0 the proposal is 1 and the
    // handler makes it 5. The second call proposes 6 and ends at 10, well inside the 20 items.
    g->ClickNextButton();
    EXPECT_EQ(g->GetStartItem(), 5);
    g->ClickNextButton();
    EXPECT_EQ(g->GetStartItem(), 10);
}

// ---------------------------------------------------------------- properties

TEST(BarSwitch, PropertyClampsAndIgnoredRequests) {
    auto h = MakeBar(90, 300, 3);
    TQXBar* bar = h.Control;
    // Values outside the range are pulled to the nearest limit without an error: the speed is kept
    // within 1 to 100, and a click delay of 10 is raised to 50.
    bar->SetAnimationSpeed(0);
    EXPECT_EQ(bar->GetAnimationSpeed(), 1);
    bar->SetAnimationSpeed(250);
    EXPECT_EQ(bar->GetAnimationSpeed(), 100);
    bar->SetButtonClickDelay(10);
    EXPECT_EQ(bar->GetButtonClickDelay(), 50);
    bar->SetAnimationStyle(asLinear);
    // One index below the range, one above it, and the group that is already open. None of them
    // may start a worker, even with an animated style set.
    for (int bad : {-1, 3, 0}) {
        bar->SetVisibleGroup(bad);
        EXPECT_EQ(bar->GetVisibleGroup(), 0);
        EXPECT_FALSE(bar->GetSwitching());
    }
    bar->SetAnimationStyle(asNone);
    bar->SetVisibleGroup(2);
    EXPECT_EQ(bar->GetVisibleGroup(), 2);  // at once
    EXPECT_EQ(bar->GetVisibleGroupObject(), bar->GetGroups()->GetGroup(2));
    bar->SetVisibleGroupObject(bar->GetGroups()->GetGroup(1));
    EXPECT_EQ(bar->GetVisibleGroup(), 1);

    auto one = MakeBar(90, 300, 1);
    one->SetAnimationStyle(asAccelerate);
    one->GetGroups()->Insert(0, "first");  // a single group never animates
    EXPECT_EQ(one->GetGroups()->GetCount(), 2);
    EXPECT_FALSE(one->GetSwitching());
}

// ---------------------------------------------------------------- animation

TEST(BarSwitch, LinearFramesDownAndUp) {
    auto h = MakeBar(90, 400, 3);
    TQXBar* bar = h.Control;
    bar->SetAnimationStyle(asLinear);
    // A caption is 20 high, so three of them in a bar of 400 leave a distance of 340. At 30 per
    // frame the last offset short of it is 330, which gives twelve frames counting the one at 0.
    bar->SetAnimationSpeed(30);
    bar->SetVisibleGroup(2);  // animation is on: the worker runs
    // The request only starts the switch. Until the end GetVisibleGroup() keeps naming the old
    // group, and GetTargetGroup() names the one that is on its way.
    EXPECT_TRUE(bar->GetSwitching());
    EXPECT_EQ(bar->GetTargetGroup(), 2);
    EXPECT_EQ(bar->GetVisibleGroup(), 0);
    // Opening group 2 from group 0 carries group 1 upwards as well, so its offsets run negative.
    // On the way back group 2 is watched, and it moves down with positive offsets.
    std::vector<int> up = RunSwitch(bar, 1);
    std::vector<int> expectedUp;
    for (int k = 0; k < 12; ++k) expectedUp.push_back(-30 * k);
    EXPECT_EQ(up, expectedUp);
    EXPECT_EQ(bar->GetVisibleGroup(), 2);
    EXPECT_EQ(bar->GetTargetGroup(), -1);
    EXPECT_FALSE(bar->GetAnimating());
    EXPECT_EQ(bar->GetVisibleGroupImage(), nullptr);

    bar->SetVisibleGroup(0);
    std::vector<int> down = RunSwitch(bar, 2);
    std::vector<int> expectedDown;
    for (int k = 0; k < 12; ++k) expectedDown.push_back(30 * k);  // 0, 30, ..., 330 (D = 340)
    EXPECT_EQ(down, expectedDown);
    EXPECT_EQ(bar->GetVisibleGroup(), 0);
    // Offsets are temporary. If one were left over, the caption would be displaced in the normal
    // layout after the switch.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->GetGroups()->GetGroup(i)->AnimOffset, 0);
}

TEST(BarSwitch, AcceleratingFrames) {
    auto h = MakeBar(90, 400, 3);
    TQXBar* bar = h.Control;
    // Group 2 is opened before the animated style is set, so the switch under test is the one that
    // travels back down to group 0.
    bar->SetVisibleGroup(2);
    bar->SetAnimationStyle(asAccelerate);
    bar->SetVisibleGroup(0);
    std::vector<int> frames = RunSwitch(bar, 1);
    std::vector<int> expected;
    for (int k = 0;; ++k) {
        // Each step grows a little: k = 1 gives 30.2, k = 2 gives 60.6 and k = 3 gives 91.2,
        // rounded to 30, 61 and 91. At k = 11 the sum is 343.2, past the distance of 340, so k =
        // 10 at 311 is the last frame.
        double p = k * 30 + 0.1 * k * (k + 1);
        if (p >= 340) break;
        expected.push_back(int(std::lround(p)));
    }
    ASSERT_GE(expected.size(), 4u);
    EXPECT_EQ(std::vector<int>(expected.begin(), expected.begin() + 4), (std::vector<int>{0, 30, 61, 91}));
    EXPECT_EQ(frames, expected);
}

TEST(BarSwitch, NoFrameWhenCaptionsFillTheBar) {
    auto h = MakeBar(90, 60, 3);  // D = 60 - 3 * 20 = 0
    TQXBar* bar = h.Control;
    bar->SetAnimationStyle(asLinear);
    bar->SetVisibleGroup(1);
    // The capture step is still served, but with nothing to travel the switch ends there and opens
    // the group, and no frame is recorded.
    EXPECT_TRUE(RunSwitch(bar, 1).empty());
    EXPECT_EQ(bar->GetVisibleGroup(), 1);
    EXPECT_FALSE(bar->GetSwitching());
}

TEST(BarSwitch, FramesShowCapturedPicturesAndIgnoreTheMouse) {
    auto h = MakeBar(90, 400, 3, 2);
    TQXBar* bar = h.Control;
    bar->GetGroups()->GetGroup(2)->SetColor(clRed);
    bar->SetAnimationStyle(asLinear);
    bar->SetVisibleGroup(2);
    ASSERT_TRUE(CheckSynchronize(5000));  // the capture
    ASSERT_TRUE(bar->GetAnimating());
    ASSERT_NE(bar->GetTargetGroupImage(), nullptr);
    // The picture holds the target's own caption and the open area: 20 + 340 = 360. It is taken
    // once at the capture, and the frames then move this picture instead of drawing the group
    // anew.
    EXPECT_EQ(bar->GetTargetGroupImage()->GetHeight(), 360);
    EXPECT_EQ(bar->GetTargetGroupImage()->GetPixel(45, 100), clRed);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(CheckSynchronize(5000));  // frames at 0, -30, -60, -90
    EXPECT_EQ(bar->GetGroups()->GetGroup(2)->AnimOffset, -90);
    auto shot = Grab(bar);
    // Group 2's picture has moved up by 90 over the old open group.
    EXPECT_EQ(shot->GetPixel(45, 380 - 90 + 100), clRed);
    // After 90 pixels group 1's caption has risen from 360 to 270, so y = 250 is still above
    // everything that moves.
    EXPECT_EQ(shot->GetPixel(45, 250), ColorToRGB(clBtnShadow));  // the old group stays put
    // The point lies on group 0's caption, but hit testing answers -1 during a switch. That is
    // what keeps mouse input from reaching any group.
    EXPECT_EQ(bar->GetOnGroup(5, 5), -1);
    InputMouseDown(bar, 5, 30);  // ignored while switching
    InputMouseUp(bar, 5, 30);
    EXPECT_EQ(bar->GetTargetGroup(), 2);
    RunSwitch(bar, 1);
    EXPECT_EQ(bar->GetVisibleGroup(), 2);
}

// ---------------------------------------------------------------- ending a switch early

TEST(BarSwitchSafety, DestroyingTheBarMidSwitch) {
    // The bar is destroyed before the capture is served, right after it, and after two frames. The
    // counter is declared outside the inner block because the deletion events fire during
    // destruction and still write to it.
    for (int served : {0, 1, 3}) {
        SCOPED_TRACE(served);
        int deleted = 0;
        {
            auto h = MakeBar(90, 400, 3, 3);
            h->SetAnimationStyle(asAccelerate);
            h->SetOnGroupDeletion([&](TObject*, TQXBarGroup*) { ++deleted; });
            h->SetVisibleGroup(2);
            for (int i = 0; i < served; ++i) ASSERT_TRUE(CheckSynchronize(5000));
        }  // the form and the bar go while the worker runs or waits
        EXPECT_EQ(deleted, 3);
        // Serves what may still be queued, which must not reach the bar that no longer exists.
        Pump();
    }
}

TEST(BarSwitchSafety, ChangingTheGroupListOpensTheTargetFirst) {
    struct TCase {
        // Visible and Count describe the bar after the change, applied to a bar on which the
        // target, group 2, has already been opened. Deleting group 0 then moves the open group
        // from index 2 to 1, and adding a group leaves it at 2.
        const char* Name;
        std::function<void(TQXBar*)> Change;
        int Visible, Count;
    };
    const std::vector<TCase> cases = {
        {"clear", [](TQXBar* b) { b->GetGroups()->Clear(); }, -1, 0},
        {"delete the target", [](TQXBar* b) { b->GetGroups()->GetGroup(2)->Delete(); }, 1, 2},
        {"delete before", [](TQXBar* b) { b->GetGroups()->GetGroup(0)->Delete(); }, 1, 2},
        {"add", [](TQXBar* b) { b->GetGroups()->Add("new"); }, 2, 4},
        {"reload", [](TQXBar* b) { LoadBytes(b, SaveBytes(b)); }, 0, 3},
        {"assign", [](TQXBar* b) { b->GetGroups()->Assign(b->GetGroups()); }, 0, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeBar(90, 400, 3, 2);
        TQXBar* bar = h.Control;
        bar->SetAnimationStyle(asLinear);
        bar->SetVisibleGroup(2);
        // Two steps are served, the capture and the first frame, so each change arrives in the
        // middle of a running animation.
        ASSERT_TRUE(CheckSynchronize(5000));
        ASSERT_TRUE(CheckSynchronize(5000));
        c.Change(bar);
        EXPECT_FALSE(bar->GetSwitching());
        EXPECT_FALSE(bar->GetAnimating());
        EXPECT_EQ(bar->GetTargetGroup(), -1);
        EXPECT_EQ(bar->GetVisibleGroup(), c.Visible);
        EXPECT_EQ(bar->GetGroups()->GetCount(), c.Count);
        for (int i = 0; i < bar->GetGroups()->GetCount(); ++i) EXPECT_EQ(bar->GetGroups()->GetGroup(i)->AnimOffset, 0);
        EXPECT_FALSE(CheckSynchronize(50));  // the worker is gone and asks nothing more
    }
}

TEST(BarSwitchSafety, SecondRequestFinishesTheRunningSwitchThenStartsItsOwn) {
    auto h = MakeBar(90, 400, 4);
    TQXBar* bar = h.Control;
    bar->SetAnimationStyle(asLinear);
    bar->SetVisibleGroup(3);
    ASSERT_TRUE(CheckSynchronize(5000));
    bar->SetVisibleGroup(3);  // the running target: nothing
    EXPECT_EQ(bar->GetTargetGroup(), 3);
    // A different target completes the first switch on the spot, so group 3 is open when the new
    // one starts. Groups 2 and 3 then travel down to uncover group 1.
    bar->SetVisibleGroup(1);
    EXPECT_TRUE(bar->GetSwitching());
    EXPECT_EQ(bar->GetTargetGroup(), 1);
    std::vector<int> frames = RunSwitch(bar, 2);  // from group 3, which the first switch opened
    ASSERT_FALSE(frames.empty());
    // The first frames are 0 and 30. A step left over from the replaced worker would shift this
    // sequence.
    EXPECT_EQ(frames[1], 30);
    EXPECT_EQ(bar->GetVisibleGroup(), 1);

    bar->SetVisibleGroup(0);
    ASSERT_TRUE(CheckSynchronize(5000));
    bar->SetVisibleGroup(1);  // the group still open while switching: nothing changes
    EXPECT_TRUE(bar->GetSwitching());
    EXPECT_EQ(bar->GetTargetGroup(), 0);
    RunSwitch(bar, 1);
    EXPECT_EQ(bar->GetVisibleGroup(), 0);
}

TEST(BarSwitchSafety, AHandlerThatRaisesWhileCapturingEndsTheSwitch) {
    auto h = MakeBar(90, 400, 3);
    TQXBar* bar = h.Control;
    bar->SetAnimationStyle(asLinear);
    bar->SetCustomDrawGroup(true);
    // The exception is raised inside the capture, which runs within CheckSynchronize. It must not
    // escape from there: the switch ends, the target still opens, and the worker makes no further
    // request.
    bar->SetOnDrawGroup([](TObject*, TCanvas*, TQXBarGroup*, const TRect&) { throw Exception("boom"); });
    bar->SetVisibleGroup(1);
    ASSERT_TRUE(CheckSynchronize(5000));
    EXPECT_FALSE(bar->GetSwitching());
    EXPECT_EQ(bar->GetVisibleGroup(), 1);
    EXPECT_FALSE(CheckSynchronize(50));
}

// A custom-draw handler that frees the group it is asked to draw: the paint
// stops with that group, and a switch it happens in ends safely. Both the
// group being captured and the other one of the switch are tried, and so is
// an ordinary paint.
TEST(BarSwitchSafety, AHandlerThatFreesAGroupWhileItIsPainted) {
    struct TCase {
        const char* Name;
        int Victim;  // which group the handler frees when first asked to draw it
        bool Animate;
        int GroupsLeft;
    } cases[] = {
        {"the open group while captured", 0, true, 2},
        {"the target group while captured", 1, true, 2},
        {"the open group in a plain paint", 0, false, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeBar(90, 400, 3);
        TQXBar* bar = h.Control;
        // After the deletion this pointer serves only as an address to compare with. It must not
        // be dereferenced once freed is true.
        TQXBarGroup* victim = bar->GetGroups()->GetGroup(c.Victim);
        bool freed = false;
        int drawnAfter = 0;
        bar->SetCustomDrawGroup(true);
        bar->SetCustomDrawGroupCaption(true);
        bar->SetOnDrawGroup([&](TObject*, TCanvas* Canvas, TQXBarGroup* Group, const TRect& R) {
            if (freed) ++drawnAfter;
            if (Group == victim && !freed) {
                // The flag is set before Delete so that anything drawn from within the deletion
                // already sees the group as gone. Returning at once avoids touching the group or
                // the canvas afterwards.
                freed = true;
                Group->Delete();
                return;
            }
            Canvas->FillRect(R);
        });
        bar->SetOnDrawGroupCaption([&](TObject*, TCanvas* Canvas, TQXBarGroup* Group, const TRect& R, TQXBGroupState) {
            EXPECT_TRUE(!freed || Group != victim) << "the freed group's caption is not drawn";
            Canvas->FillRect(R);
        });
        if (c.Animate) {
            bar->SetAnimationStyle(asLinear);
            bar->SetVisibleGroup(1);
            RunSwitch(bar, 1);
        } else {
            bar->Repaint();
        }
        EXPECT_TRUE(freed);
        // Deleting the group from inside the paint ends the switch like any other change of the
        // group list, and some remaining group is open afterwards.
        EXPECT_FALSE(bar->GetSwitching());
        EXPECT_EQ(bar->GetGroups()->GetCount(), c.GroupsLeft);
        EXPECT_GE(bar->GetVisibleGroup(), 0);
        EXPECT_FALSE(CheckSynchronize(50));
        bar->Repaint();  // and the bar paints on
        Grab(bar);
    }
}

// A custom-draw handler that frees the whole bar while the switch captures
// its groups: the switch lets go and nothing of the bar is touched after.
TEST(BarSwitchSafety, AHandlerThatFreesTheBarWhileCapturing) {
    for (int victim : {0, 1}) {
        SCOPED_TRACE(victim);
        auto h = MakeBar(90, 400, 3);
        TQXBar* bar = h.Control;
        int deleted = 0, drawn = 0;
        bar->SetOnGroupDeletion([&](TObject*, TQXBarGroup*) { ++deleted; });
        bar->SetCustomDrawGroup(true);
        bar->SetOnDrawGroup([&](TObject* Sender, TCanvas*, TQXBarGroup* Group, const TRect&) {
            ++drawn;
            if (Group->GetIndex() == victim) delete static_cast<TQXBar*>(Sender);
        });
        bar->SetAnimationStyle(asLinear);
        bar->SetVisibleGroup(1);
        ASSERT_TRUE(CheckSynchronize(5000));
        EXPECT_EQ(deleted, 3);
        EXPECT_EQ(drawn, victim + 1);
        EXPECT_FALSE(CheckSynchronize(50));  // the worker asks nothing more
        EXPECT_EQ(h.Form->ControlCount(), 0);
        h.Control = nullptr;
    }
}

TEST(BarMouse, ItemClickHandlerSeesTheItemStillPressed) {
    auto h = MakeBar(90, 300, 1, 3);
    TQXBar* bar = h.Control;
    bar->SetAllowDragging(false);
    TQXBarItem* item = bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0);
    // The frame lies two pixels outside the image on each side, so frame.Top is the line where its
    // upper edge is drawn.
    TRect frame = item->GetImageRect();
    InflateRect(frame, 2, 2);
    // Starts as a value no painted pixel gives, so the comparison also fails if the handler is
    // never called.
    TColor top = clNone;
    // The picture is taken inside the click event. The upper edge must still have the shadow
    // colour there, and it turns to the highlight colour only after the release has been handled.
    bar->SetOnItemClick([&](TObject*, TQXBarItem*) { top = Grab(bar)->GetPixel(frame.Left + 2, frame.Top); });
    InputMouseMove(bar, 45, 40);
    InputMouseDown(bar, 45, 40);
    InputMouseUp(bar, 45, 40);
    EXPECT_EQ(top, ColorToRGB(bar->GetFrameShadowColor()));  // the sunken frame's top line
    EXPECT_EQ(Grab(bar)->GetPixel(frame.Left + 2, frame.Top), ColorToRGB(bar->GetFrameHighlightColor()));
}

TEST(BarMouse, WheelOverTheItemsStepsLikeTheScrollButtons) {
    auto h = MakeBar(90, 220, 2, 8);
    TQXBar* bar = h.Control;
    TQXBarGroup* open = bar->GetVisibleGroupObject();
    std::vector<std::string> events;
    bar->SetOnNextButtonClick([&](TObject*, TQXBarGroup*, int& Start) { events.push_back("next " + std::to_string(Start)); });
    bar->SetOnPrevButtonClick([&](TObject*, TQXBarGroup*, int& Start) { events.push_back("prev " + std::to_string(Start)); });
    // WM_MOUSEWHEEL carries screen coordinates and puts the signed delta in the high word. The
    // casts through 16 bits keep its sign bits without spilling further: -120 becomes 0xFF88,
    // shifted up to 0xFF880000.
    auto wheel = [&](int X, int Y, int Delta) {
        TPoint s = bar->ClientToScreen(TPoint(X, Y));
        bar->Perform(WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(Delta))) << 16, MakeLParam(s.X, s.Y));
    };
    wheel(45, 60, -120);
    EXPECT_EQ(open->GetStartItem(), 1);
    // Partial turns add up until they reach 120: two messages of -60 make one step.
    wheel(45, 60, -60);  // half a notch: nothing yet
    EXPECT_EQ(open->GetStartItem(), 1);
    wheel(45, 60, -60);
    EXPECT_EQ(open->GetStartItem(), 2);
    // One message of two notches takes two separate steps, each with its own event, proposing 1
    // and then 0.
    wheel(45, 60, 240);
    EXPECT_EQ(open->GetStartItem(), 0);
    wheel(45, 60, 120);  // no previous button at the top: nothing
    EXPECT_EQ(events, (std::vector<std::string>{"next 1", "next 2", "prev 1", "prev 0"}));
    // Twenty notches are more than eight items can use, so the surplus ones must do nothing.
    for (int i = 0; i < 20; ++i) wheel(45, 60, -120);  // stops where the next button goes
    EXPECT_FALSE(open->GetNextButtonVisible());
    const int last = open->GetStartItem();
    TRect caption = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    // A turn upwards could scroll back from here, so an unchanged position shows that the
    // pointer's place decides.
    wheel(10, caption.Top + 3, 120);  // over a caption: nothing
    EXPECT_EQ(open->GetStartItem(), last);
}
