// The drag manager: enter, moves, leave, drop and end, refusal, re-entering,
// Escape, a drop on another form, a control destroyed during a drag.
#include "windows/dragdrop.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <functional>

using V = std::vector<std::string>;

namespace {
// The flag belongs to the test and must outlive the object, because the destructor writes through
// the pointer.
class TCarrier : public TDragObject {
public:
    explicit TCarrier(bool* freed) : Freed(freed) {}
    ~TCarrier() override { *Freed = true; }
    bool* Freed;
};

// Source is the recorder that the form already brings, at 10,10. Target is a second one at 150,10
// on the same form, so a point in one converts to the other by a shift of 140 across and none
// down.
struct DragFixture {
    TRecorderForm f;
    TRecorder* Source;
    TRecorder* Target;
    DragFixture() {
        Source = f.Rec;
        Target = f.Add("Target", 150, 10, 100, 100);
    }
};
}  // namespace

TEST(Drag, EnterMovesLeaveDropAndEndInOrder) {
    DragFixture d;
    InputMouseDown(d.Source, 10, 10);
    // With false the drag waits for the pointer to travel, yet IsDragging already answers true.
    // The move from 10 to 20 is far enough to begin it.
    d.Source->BeginDrag(false);
    EXPECT_TRUE(IsDragging());
    InputMouseMove(d.Source, 20, 10, {ssLeft});
    InputMouseMove(d.Target, 5, 6, {ssLeft});
    InputMouseMove(d.Target, 7, 8, {ssLeft});
    InputMouseUp(d.Target, 7, 8);
    // The target hears a leave before the drop even when the drop succeeds, so a leave alone does
    // not mean that the drag went elsewhere.
    EXPECT_EQ(d.Target->Log, (V{"drag enter 5,6", "drag move 7,8", "drag leave 7,8", "drop 7,8"}));
    EXPECT_TRUE(d.Source->Has("end Target"));
    EXPECT_EQ(d.Target->DropSource, d.Source);  // a control's own drag object shows up as the control
    EXPECT_FALSE(IsDragging());
}

TEST(Drag, RefusalMeansNoDrop) {
    DragFixture d;
    d.Target->AcceptDrops = false;
    InputMouseDown(d.Source, 10, 10);
    // With true the drag begins at once, with no distance to travel first.
    d.Source->BeginDrag(true);
    InputMouseMove(d.Target, 5, 5, {ssLeft});
    InputMouseUp(d.Target, 5, 5);
    EXPECT_FALSE(d.Target->Has("drop 5,5"));
    // The source is told about the end in any case; "none" stands where an accepted drop has the
    // target's name.
    EXPECT_TRUE(d.Source->Has("end none"));
}

TEST(Drag, LeavingAndReenteringStartsOver) {
    DragFixture d;
    InputMouseDown(d.Source, 10, 10);
    d.Source->BeginDrag(true);
    InputMouseMove(d.Target, 5, 5, {ssLeft});
    // Point 5,5 of Source is 15,15 on the form, and 15 - 150 gives the -135 that the target hears
    // in its leave. The vertical part stays 5 because both controls have the same top.
    InputMouseMove(d.Source, 5, 5, {ssLeft});
    InputMouseMove(d.Target, 6, 6, {ssLeft});
    // The leave names where the pointer went, in the target's coordinates.
    EXPECT_EQ(d.Target->Log, (V{"drag enter 5,5", "drag leave -135,5", "drag enter 6,6"}));
    // The button was never released, so the drag is ended here and does not run on into the next
    // test.
    CancelDrag();
}

TEST(Drag, EscapeCancels) {
    DragFixture d;
    InputMouseDown(d.Source, 10, 10);
    d.Source->BeginDrag(true);
    InputMouseMove(d.Target, 5, 5, {ssLeft});
    // The key goes to the target, not to the control that began the drag, and still cancels it.
    InputKey(d.Target, VK_ESCAPE);
    EXPECT_FALSE(IsDragging());
    EXPECT_TRUE(d.Target->Has("drag leave 5,5"));
    EXPECT_FALSE(d.Target->Has("drop 5,5"));
    EXPECT_TRUE(d.Source->Has("end none"));
}

TEST(Drag, BelowTheThresholdNothingIsDragged) {
    DragFixture d;
    InputMouseDown(d.Source, 10, 10);
    d.Source->BeginDrag(false);
    // Three pixels across and two down are too few to begin the drag. The target hears nothing,
    // but the source still gets its end when the button is released.
    InputMouseMove(d.Source, 13, 12, {ssLeft});
    InputMouseUp(d.Source, 13, 12);
    EXPECT_FALSE(IsDragging());
    EXPECT_TRUE(d.Source->Has("end none"));
    EXPECT_TRUE(d.Target->Log.empty());
}

TEST(Drag, ASourceHandsOutItsOwnObjectWhichIsFreedAtTheEnd) {
    DragFixture d;
    bool freed = false;
    TObject* seen = nullptr;
    // The handler replaces the object through the reference. Whoever runs the drag then owns it
    // and frees it at the end, so the test does not delete it.
    d.Source->SetOnStartDrag([&](TObject*, TDragObject*& obj) { obj = new TCarrier(&freed); });
    d.Target->SetOnDragOver([&](TObject*, TObject* src, int, int, TDragState, bool& accept) {
        seen = src;
        accept = true;
    });
    InputMouseDown(d.Source, 10, 10);
    d.Source->BeginDrag(true);
    InputMouseMove(d.Target, 5, 5, {ssLeft});
    // This must be checked before the button goes up, since the object is gone after that and seen
    // would point at freed memory.
    EXPECT_NE(dynamic_cast<TCarrier*>(seen), nullptr);
    InputMouseUp(d.Target, 5, 5);
    EXPECT_TRUE(freed);
}

TEST(Drag, DropOnASecondForm) {
    DragFixture d;
    TRecorderForm other;
    other.Form->SetBounds(500, 60, 200, 200);
    InputMouseDown(d.Source, 10, 10);
    d.Source->BeginDrag(true);
    InputMouseMove(other.Rec, 3, 4, {ssLeft});
    InputMouseUp(other.Rec, 3, 4);
    EXPECT_TRUE(other.Rec->Has("drop 3,4"));
    // Both forms call their recorder Rec, so this name alone does not show which one took the
    // drop. The check on other.Rec above does.
    EXPECT_TRUE(d.Source->Has("end Rec"));
}

TEST(Drag, TargetDestroyedDuringADragEndsCleanly) {
    DragFixture d;
    InputMouseDown(d.Source, 10, 10);
    d.Source->BeginDrag(true);
    InputMouseMove(d.Target, 5, 5, {ssLeft});
    // From here d.Target points at a freed control, so the release is sent to Source and only
    // Source is asked about the outcome.
    FreeObject(d.Target);
    InputMouseUp(d.Source, 5, 5);
    EXPECT_FALSE(IsDragging());
    EXPECT_TRUE(d.Source->Has("end none"));
}

TEST(Drag, SourceDestroyedDuringADragEndsCleanly) {
    DragFixture d;
    InputMouseDown(d.Source, 10, 10);
    d.Source->BeginDrag(true);
    InputMouseMove(d.Target, 5, 5, {ssLeft});
    // Losing the source ends the drag at once, without waiting for the release. The target gets
    // its leave at the last point it saw, and the later release drops nothing.
    FreeObject(d.Source);
    EXPECT_FALSE(IsDragging());
    EXPECT_TRUE(d.Target->Has("drag leave 5,5"));
    InputMouseUp(d.Target, 5, 5);
    EXPECT_FALSE(d.Target->Has("drop 5,5"));
}

// The final leave already knows how the drag ends: a target can tell the
// leave before its own drop from a cancel or a refused release.
TEST(Drag, TheOutcomeIsKnownAtTheFinalLeave) {
    struct Case {
        const char* How;
        bool Accept;
        // The fixture comes in as an argument because each case builds a fresh one inside the
        // loop.
        std::function<void(DragFixture&)> End;
        bool Cancelling, Dropped;
    };
    const Case cases[] = {
        {"drop", true, [](DragFixture& d) { InputMouseUp(d.Target, 5, 5); }, false, true},
        {"refused release", false, [](DragFixture& d) { InputMouseUp(d.Target, 5, 5); }, false, false},
        {"Escape", true, [](DragFixture& d) { InputKey(d.Target, VK_ESCAPE); }, true, false},
        {"CancelDrag", true, [](DragFixture&) { CancelDrag(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        DragFixture d;
        d.Target->AcceptDrops = c.Accept;
        bool freed = false;
        d.Source->SetOnStartDrag([&](TObject*, TDragObject*& Object) { Object = new TCarrier(&freed); });
        std::vector<std::string> leaves;
        d.Target->SetOnDragOver([&](TObject*, TObject* Source, int, int, TDragState State, bool& Accept) {
            Accept = c.Accept;
            // The cast holds because the source handed out a TCarrier. Without that, the handler
            // would get the source control here and not a drag object.
            auto* object = static_cast<TDragObject*>(Source);
            if (State == dsDragLeave)
                leaves.push_back(std::string(object->GetCancelling() ? "cancelling" : "") +
                                 (object->GetDropped() ? "dropped" : ""));
        });
        InputMouseDown(d.Source, 10, 10);
        d.Source->BeginDrag(true);
        InputMouseMove(d.Target, 5, 5, {ssLeft});
        c.End(d);
        // Comparing the whole list also checks that there was exactly one leave. A refused release
        // gives one empty string, which differs from no leave at all.
        EXPECT_EQ(leaves, (V{std::string(c.Cancelling ? "cancelling" : "") + (c.Dropped ? "dropped" : "")}));
        EXPECT_TRUE(freed);
    }
}
