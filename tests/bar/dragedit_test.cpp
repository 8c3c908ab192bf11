// Drag and drop of items and in-place editing of captions.
#include "bartest.h"

#include "stdctrls/extctrls.h"

#include <gtest/gtest.h>

namespace {

// Each caption is followed by a space, the last one too, so expected strings end in a space and an
// empty group gives "". One comparison thus checks both membership and order.
std::string Captions(TQXBarGroup* G) {
    std::string s;
    for (int i = 0; i < G->GetItems()->GetCount(); ++i) s += G->GetItems()->GetItem(i)->GetCaption() + " ";
    return s;
}

// Calls the bar's drag-over handling directly, without the mouse or a running drag. Accept goes in
// as false, so a true result was set during the call.
bool Over(TQXBar* Bar, TObject* Source, int X, int Y, TDragState State = dsDragMove) {
    bool accept = false;
    Bar->DragOver(Source, X, Y, State, accept);
    return accept;
}

// Stands for a drag from elsewhere: a drag object that is not a TQXBarDragItem, which the bar must
// not treat as one of its items.
class TOtherDrag : public TDragObject {};

// Hears when a component is freed.
struct TLifeWatch : TComponent {
    bool Gone = false;
    // Asks the watched component to announce its end. Notification does not compare AComponent, so
    // one watch serves one component. Tests need it because a raw pointer cannot tell whether its
    // object is still there.
    explicit TLifeWatch(TComponent* Watched) : TComponent(nullptr) { FreeNotification(Watched); }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) Gone = true;
    }
};

}  // namespace

// ---------------------------------------------------------------- drag over

TEST(BarDrag, InsertPositionArithmetic) {
    // Item height 56 (32 + 22 + 2), spacing 12, open group's area from y = 40.
    struct TCase {
        TQXBAlignment Align;
        int StartItem, X, Y, Position;
    };
    // Items repeat every 56 + 12 = 68 pixels, and the mark moves on at the middle of an item:
    // position = start item + (Y - 40 + 28) div 68. Y 79 gives 67 div 68 = 0, Y 80 gives 68 div 68
    // = 1, Y 148 gives 136 div 68 = 2. With start item 2, Y 80 gives 2 + 1 = 3.
    const TCase cases[] = {
        {baVertical, 0, 5, 79, 0},    {baVertical, 0, 5, 80, 1},   {baVertical, 0, 5, 148, 2},
        {baVertical, 0, 5, 41, 0},    {baVertical, 0, 5, 600, 8},  // past the last item: the count
        {baVertical, 2, 5, 79, 2},    {baVertical, 2, 5, 80, 3},
        {baHorizontal, 0, 40 + 43, 5, 0}, {baHorizontal, 0, 40 + 44, 5, 1},  // (32 + X - 40) div 76
        {baHorizontal, 1, 40 + 44, 5, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Align) + " start " + std::to_string(c.StartItem) + " at " +
                     std::to_string(c.X) + "," + std::to_string(c.Y));
        bool vertical = c.Align == baVertical;
        // The bar is long in the direction its items run, and a horizontal one gets 20 items
        // instead of 8. The vertical count matters to the case at Y 600, where the position is 8.
        auto h = MakeBar(vertical ? 90 : 900, vertical ? 420 : 90, 3, vertical ? 8 : 20);
        h->SetAlignment(c.Align);
        h->SetVisibleGroup(1);
        TQXBarGroup* g = h->GetGroups()->GetGroup(1);
        g->SetStartItem(c.StartItem);
        // The expected positions are counted from the start item, so a start item that was not
        // taken over must stop the test here instead of showing up as a wrong position.
        ASSERT_EQ(g->GetStartItem(), c.StartItem);
        // No item is put into the drag object: the bar accepts the drag and works out the mark
        // from the pointer alone.
        TQXBarDragItem drag;
        EXPECT_TRUE(Over(h.Control, &drag, c.X, c.Y));
        EXPECT_EQ(h->GetInsertIndex(), c.Position);
    }
}

TEST(BarDrag, OverItemsCaptionsButtonsAndForeignObjects) {
    auto h = MakeBar(90, 300, 2, 6);
    TQXBar* bar = h.Control;
    TQXBarDragItem drag;
    ASSERT_TRUE(Over(bar, &drag, 5, 60));
    ASSERT_NE(bar->GetInsertIndex(), -1);
    EXPECT_FALSE(Over(bar, &drag, 45, 40));  // onto an item: refused, no mark
    EXPECT_EQ(bar->GetInsertIndex(), -1);
    // Although the drop is refused, the item under the pointer still becomes the hot one.
    EXPECT_EQ(bar->GetHotItem(), 0);

    // A foreign drag object: only the application's event sees it.
    TOtherDrag other;
    int seen = 0;
    EXPECT_FALSE(Over(bar, &other, 5, 60));
    bar->SetOnDragOver([&](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        ++seen;
        // Accepts this one object and nothing else, so a true result below can only come from the
        // event.
        Accept = Source == &other;
    });
    EXPECT_TRUE(Over(bar, &other, 5, 60));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(bar->GetInsertIndex(), -1);
    // The event's acceptance set no mark, so the drop has no position to insert at and the group
    // keeps its items.
    bar->DragDrop(&other, 5, 60);
    EXPECT_EQ(Captions(bar->GetGroups()->GetGroup(0)), "I0 I1 I2 I3 I4 I5 ");
    bar->SetOnDragOver(nullptr);

    // Resting on a caption opens its group on the hover timer.
    TRect cap = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    EXPECT_TRUE(Over(bar, &drag, 10, cap.Top + 5));
    // Timer 2 is the one that opens a group under a resting drag. Firing it by hand replaces the
    // wait, and the caption that was rested on sets no mark.
    FireTimer(bar, 2);
    EXPECT_EQ(bar->GetVisibleGroup(), 1);
    EXPECT_EQ(bar->GetInsertIndex(), -1);

    // Resting on the next button scrolls on each tick.
    TQXBarGroup* g = bar->GetGroups()->GetGroup(1);
    TRect next = g->GetNextButtonRect();
    EXPECT_TRUE(Over(bar, &drag, next.Left + 3, next.Top + 3));
    // Timer 1 scrolls by one item a tick: two ticks take the start item from 0 to 2. The third
    // tick, after the pointer has moved away, must leave it at 2.
    FireTimer(bar, 1);
    FireTimer(bar, 1);
    EXPECT_EQ(g->GetStartItem(), 2);
    EXPECT_TRUE(Over(bar, &drag, 5, 50));  // away from the button: the scrolling stops
    FireTimer(bar, 1);
    EXPECT_EQ(g->GetStartItem(), 2);

    // A leave while the pointer is really outside clears the mark.
    ASSERT_NE(bar->GetInsertIndex(), -1);
    TPoint outside = bar->ClientToScreen(TPoint(200, 10));
    // The real cursor has to be moved as well, because the leave is judged by where the pointer is
    // and not just by the coordinates passed in.
    SetCursorPos(outside.X, outside.Y);
    Over(bar, &drag, 200, 10, dsDragLeave);
    EXPECT_EQ(bar->GetInsertIndex(), -1);
    // One while it is still inside keeps it when the drop on this bar
    // follows; without a drop it clears it.
    EXPECT_TRUE(Over(bar, &drag, 5, 50));
    int kept = bar->GetInsertIndex();
    TPoint inside = bar->ClientToScreen(TPoint(5, 50));
    SetCursorPos(inside.X, inside.Y);
    // With this outcome a drop on the bar is still to come, and DragDrop inserts at the mark. A
    // leave that cleared it here would make that drop do nothing. The reverse outcome below means
    // no drop follows, so the mark has no more use.
    drag.SetOutcome(false, true);
    Over(bar, &drag, 5, 50, dsDragLeave);
    EXPECT_EQ(bar->GetInsertIndex(), kept);
    drag.SetOutcome(true, false);
    Over(bar, &drag, 5, 50, dsDragLeave);
    EXPECT_EQ(bar->GetInsertIndex(), -1);
}

// ---------------------------------------------------------------- drops

TEST(BarDrop, WithinAGroupBetweenGroupsAndBars) {
    auto a = MakeBar(90, 300, 2, 3);
    auto b = MakeBar(90, 300, 1, 2);
    TQXBarGroup* g0 = a->GetGroups()->GetGroup(0);
    TQXBarDragItem drag;
    // Plays one whole drop: the drag-over sets the mark, DragDrop reads it, and afterwards it must
    // be -1 again. Calling DragDrop without the drag-over would move nothing. One drag object is
    // reused, so its Item is set anew each time.
    auto dropAt = [&](TQXBar* Bar, TQXBarItem* Item, int Y) {
        drag.Item = Item;
        ASSERT_TRUE(Over(Bar, &drag, 5, Y));
        Bar->DragDrop(&drag, 5, Y);
        EXPECT_EQ(Bar->GetInsertIndex(), -1);
    };
    // A mark counts positions with the carried item still in place. I0 dropped at mark 3 therefore
    // ends at index 2 once its old place has closed up.
    dropAt(a.Control, g0->GetItems()->GetItem(0), 250);  // after the last
    EXPECT_EQ(Captions(g0), "I1 I2 I0 ");
    dropAt(a.Control, g0->GetItems()->GetItem(2), 30);  // before the first
    EXPECT_EQ(Captions(g0), "I0 I1 I2 ");
    // The marks just before and just after an item both mean its present place, so the order must
    // not change.
    dropAt(a.Control, g0->GetItems()->GetItem(1), 90);  // on the mark next to itself
    EXPECT_EQ(Captions(g0), "I0 I1 I2 ");

    // From another bar into this bar's open group.
    TQXBarItem* moved = b->GetGroups()->GetGroup(0)->GetItems()->GetItem(1);
    dropAt(a.Control, moved, 90);
    EXPECT_EQ(Captions(g0), "I0 I1 I1 I2 ");
    // Both bars have an item called I1, so the captions alone do not show which object arrived.
    // The item's own bar does: the same object changed hands, and the other bar lost it.
    EXPECT_EQ(moved->GetBar(), a.Control);
    EXPECT_EQ(Captions(b->GetGroups()->GetGroup(0)), "I0 ");

    // A free item becomes a member; into an empty open group it becomes item 0.
    a->SetVisibleGroup(1);
    a->GetGroups()->GetGroup(1)->GetItems()->Clear();
    // Made without a group. The drop makes it a member of the open group, which is why no delete
    // follows.
    auto* free = new TQXBarItem();
    free->SetCaption("Docs");
    dropAt(a.Control, free, 200);
    EXPECT_EQ(Captions(a->GetGroups()->GetGroup(1)), "Docs ");
    EXPECT_EQ(free->GetGroup(), a->GetGroups()->GetGroup(1));

    // With no mark nothing moves; the only item stays where it is.
    drag.Item = free;
    Over(a.Control, &drag, 45, 40);  // onto the item: no mark
    // The refused drag-over left the mark at -1, and DragDrop must respect that even when it is
    // called all the same.
    a->DragDrop(&drag, 45, 40);
    dropAt(a.Control, free, 30);
    dropAt(a.Control, free, 200);
    EXPECT_EQ(Captions(a->GetGroups()->GetGroup(1)), "Docs ");
}

TEST(BarDrop, ByMouseWithinTheBarIntoAnotherGroupAndOffAndBack) {
    auto h = MakeBar(90, 400, 2, 3);
    TQXBar* bar = h.Control;
    TQXBarGroup* g0 = bar->GetGroups()->GetGroup(0);
    // Item 0 to the end of its group.
    InputMouseMove(bar, 45, 40);
    InputMouseDown(bar, 45, 40);
    // A press alone starts no drag. Ten pixels of movement pass the threshold, and only then does
    // IsDragging hold.
    InputMouseMove(bar, 45, 50);
    ASSERT_TRUE(IsDragging());
    InputMouseMove(bar, 5, 200);
    InputMouseMove(bar, 5, 240);
    // Three items give mark 3, the place after the last one. The release then drops I0 there, and
    // it ends at index 2.
    EXPECT_EQ(bar->GetInsertIndex(), 3);
    InputMouseUp(bar, 5, 240);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(Captions(g0), "I1 I2 I0 ");

    // Off the bar and back before the drop.
    InputMouseMove(bar, 45, 40);
    InputMouseDown(bar, 45, 40);
    InputMouseMove(bar, 45, 50);
    ASSERT_TRUE(IsDragging());
    InputMouseMove(bar, 200, 50);
    // Leaving the bar's 90 pixels of width takes the mark away but not the drag, so coming back
    // sets a new mark. The carried item is now I1, the first of "I1 I2 I0"; dropped at mark 2 it
    // ends at index 1.
    EXPECT_EQ(bar->GetInsertIndex(), -1);
    InputMouseMove(bar, 5, 180);
    InputMouseUp(bar, 5, 180);
    EXPECT_EQ(Captions(g0), "I2 I1 I0 ");

    // Resting on the other group's caption opens it; the item lands there.
    InputMouseMove(bar, 45, 40);
    InputMouseDown(bar, 45, 40);
    InputMouseMove(bar, 45, 50);
    // Read while group 0 is still open, since the caption rectangles depend on which group is
    // open.
    TRect cap = bar->GetGroups()->GetGroup(1)->GetCaptionRect();
    InputMouseMove(bar, 10, cap.Top + 5);
    FireTimer(bar, 2);
    ASSERT_EQ(bar->GetVisibleGroup(), 1);
    // Group 1's area starts at y = 40, so (50 - 40 + 28) div 68 = 0 and the item goes in front.
    // The carried one is g0's first, I2, hence the second I2 in the result.
    InputMouseMove(bar, 5, 50);
    InputMouseUp(bar, 5, 50);
    EXPECT_EQ(Captions(bar->GetGroups()->GetGroup(1)), "I2 I0 I1 I2 ");
    EXPECT_EQ(Captions(g0), "I1 I0 ");
}

TEST(BarDrop, ByMouseIntoASecondBarOnTheSameForm) {
    auto h = MakeBar(90, 300, 1, 2);
    TQXBar* left = h.Control;
    h.Form->SetClientSize(400, 400);
    // The form is passed as owner and so frees this bar; the test keeps a plain pointer. The form
    // was widened first so that both bars fit side by side.
    auto* right = new TQXBar(h.Form.get());
    right->SetParent(h.Form.get());
    right->SetBounds(200, 10, 94, 304);
    right->GetGroups()->Add("R")->GetItems()->Add("R0", 0);
    InputMouseMove(left, 45, 40);
    InputMouseDown(left, 45, 40);
    InputMouseMove(left, 45, 50);
    ASSERT_TRUE(IsDragging());
    InputMouseMove(right, 5, 200);
    // Y 200 lies far below the only item, and the position is held to the count, 1. The drag began
    // in the left bar, yet the mark belongs to the bar under the pointer.
    EXPECT_EQ(right->GetInsertIndex(), 1);
    InputMouseUp(right, 5, 200);
    EXPECT_EQ(Captions(right->GetGroups()->GetGroup(0)), "R0 I0 ");
    EXPECT_EQ(Captions(left->GetGroups()->GetGroup(0)), "I1 ");
}

// ---------------------------------------------------------------- editing

namespace {
// Records what the edited events report, as "old->new" for items and "old=>new" for groups. The
// handlers run before the caption is changed, so GetCaption still gives the old text. They capture
// this, so the fixture must stay where it was built and must not be copied or moved.
struct TEditFixture {
    THosted<TQXBar> H = MakeBar(90, 300, 2, 3);
    std::vector<std::string> Edited;
    TEditFixture() {
        H->SetOnEditedItem([this](TObject*, TQXBarItem* Item, std::string& Text) {
            Edited.push_back(Item->GetCaption() + "->" + Text);
        });
        H->SetOnEditedGroup([this](TObject*, TQXBarGroup* Group, std::string& Text) {
            Edited.push_back(Group->GetCaption() + "=>" + Text);
        });
    }
    TQXBar* Bar() { return H.Control; }
    TQXBarItem* Item(int I) { return H->GetGroups()->GetGroup(0)->GetItems()->GetItem(I); }
};
}  // namespace

TEST(BarEdit, EnterKeepsEscapeDiscards) {
    TEditFixture f;
    ASSERT_TRUE(f.Item(1)->Edit());
    TQXBEditor* editor = f.Bar()->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(f.Item(1)->GetEdited());
    EXPECT_TRUE(f.Bar()->GetEditorShown());
    EXPECT_EQ(editor->GetText(), "I1");
    editor->SetText("Inbox");
    InputKey(editor, VK_RETURN, {}, "\r");
    // The Enter key is still being handled by the editor itself, so the editor cannot be freed at
    // this point. Pump lets the deferred close run, and the caption is checked after it.
    EXPECT_EQ(f.Bar()->GetEditor(), editor);  // closed later, from the message loop
    Pump();
    EXPECT_EQ(f.Bar()->GetEditor(), nullptr);
    EXPECT_FALSE(f.Bar()->GetEditorShown());
    EXPECT_EQ(f.Item(1)->GetCaption(), "Inbox");
    EXPECT_EQ(f.Edited, (std::vector<std::string>{"I1->Inbox"}));
    EXPECT_FALSE(f.Item(1)->GetEdited());

    ASSERT_TRUE(f.Item(2)->Edit());
    f.Bar()->GetEditor()->SetText("Lost");
    InputKey(f.Bar()->GetEditor(), VK_ESCAPE);
    Pump();
    EXPECT_EQ(f.Bar()->GetEditor(), nullptr);
    EXPECT_EQ(f.Item(2)->GetCaption(), "I2");
    // Still one entry, from the first edit: discarding a text does not raise the edited event.
    EXPECT_EQ(f.Edited.size(), 1u);
}

TEST(BarEdit, OtherWaysToEndAnEdit) {
    TEditFixture f;
    // Takes the place of the fixture's recorder. Text is passed by reference and what the handler
    // leaves in it becomes the caption, so a trailing "!" proves that an edit was accepted through
    // the event.
    f.Bar()->SetOnEditedItem([](TObject*, TQXBarItem*, std::string& Text) { Text += "!"; });
    f.Item(0)->Edit();
    f.Bar()->GetEditor()->SetText("a");
    InputMouseDown(f.Bar(), 45, 250);  // a press on the bar keeps the text
    InputMouseUp(f.Bar(), 45, 250);
    // No Pump is needed: a press on the bar ends the edit at once, unlike a key handled inside the
    // editor.
    EXPECT_EQ(f.Item(0)->GetCaption(), "a!");

    f.Item(0)->Edit();
    f.Bar()->GetEditor()->SetText("b");
    f.Item(1)->Edit();  // starting another edit keeps the first one's text
    EXPECT_EQ(f.Item(0)->GetCaption(), "b!");
    EXPECT_TRUE(f.Item(1)->GetEdited());
    f.Bar()->GetEditor()->SetText("c");
    f.Item(0)->EndEdit(false);  // not the edited item: nothing
    EXPECT_TRUE(f.Item(1)->GetEdited());
    // The argument of EndEdit means discard: true drops the typed "c" and the caption stays I1,
    // while false below keeps "d" and adds the handler's "!".
    f.Item(1)->EndEdit(true);
    EXPECT_EQ(f.Item(1)->GetCaption(), "I1");
    f.Item(1)->Edit();
    f.Bar()->GetEditor()->SetText("d");
    f.Item(1)->EndEdit(false);
    EXPECT_EQ(f.Item(1)->GetCaption(), "d!");

    TQXBarGroup* g = f.Bar()->GetGroups()->GetGroup(1);
    ASSERT_TRUE(g->Edit());
    EXPECT_TRUE(g->GetEdited());
    EXPECT_EQ(f.Bar()->GetEditor()->GetBoundsRect(), g->GetCaptionRect());
    f.Bar()->GetEditor()->SetText("Mail");
    g->EndEdit(false);
    // No "!" here, because only the item event was replaced. The fixture's group handler records
    // the text and leaves it as it is.
    EXPECT_EQ(g->GetCaption(), "Mail");
}

TEST(BarEdit, RefusalsAndCustomRectangles) {
    TEditFixture f;
    TQXBar* bar = f.Bar();
    // Refuses item 0 only, so the same handler covers a refusal here and the accepted edits of
    // item 1 further down.
    bar->SetOnEditingItem([](TObject*, TQXBarItem* Item, bool& CanEdit) { CanEdit = Item->GetIndex() != 0; });
    EXPECT_FALSE(bar->EditItem(f.Item(0)));
    EXPECT_FALSE(bar->EditItem(nullptr));
    EXPECT_EQ(bar->GetEditor(), nullptr);
    int asked = 0;
    bar->SetOnGetItemEditRect([&](TObject*, TQXBarItem*, TRect& R) {
        ++asked;
        R = TRect(5, 6, 70, 26);
    });
    bar->GetGroups()->GetGroup(0)->SetImageSize(isSmall);  // a single-line editor
    ASSERT_TRUE(bar->EditItem(f.Item(1)));
    EXPECT_EQ(asked, 0);  // only with CustomItemEditing
    TRect expected = f.Item(1)->GetTextRect();
    // InflateRect moves every side outwards, so the editor is 6 pixels wider and 4 higher than the
    // caption's text.
    InflateRect(expected, 3, 2);
    EXPECT_EQ(bar->GetEditor()->GetBoundsRect(), expected);
    bar->SetCustomItemEditing(true);
    // Editing the item that is already being edited is allowed and works out the rectangle afresh.
    // The new setting takes effect with this call, which asks the event once.
    ASSERT_TRUE(bar->EditItem(f.Item(1)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bar->GetEditor()->GetBoundsRect(), TRect(5, 6, 70, 26));
    bar->SetOnEditingGroup([](TObject*, TQXBarGroup*, bool& CanEdit) { CanEdit = false; });
    EXPECT_FALSE(bar->EditGroup(bar->GetGroups()->GetGroup(0)));
    // The editor of item 1 was open until the refused call. Asking to edit a group ends the
    // running edit even when the group then says no.
    EXPECT_EQ(bar->GetEditor(), nullptr);
}

TEST(BarEdit, LargeItemEditorGrowsCentredUpToTheClientWidth) {
    auto h = MakeBar(200, 300, 1, 2);
    TQXBar* bar = h.Control;
    ASSERT_TRUE(bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(0)->Edit());
    TQXBEditor* e = bar->GetEditor();
    int lastWidth = 0;
    // The order matters: each text is wider than the one before, and the loop expects the width to
    // grow every time. The last is too wide for the bar and reaches the limit.
    for (std::string text : {"a", "a longer caption", "a caption much longer than the whole bar is wide"}) {
        SCOPED_TRACE(text);
        e->SetText(text);
        EXPECT_GT(e->GetWidth(), lastWidth);
        EXPECT_LE(e->GetWidth(), 200 - 2 * 12);
        // Compares twice the editor's centre with the client width, which avoids halves. One pixel
        // is allowed for rounding: width 51 at left 74 gives 148 + 51 = 199 against 200.
        EXPECT_LE(std::abs(2 * e->GetLeft() + e->GetWidth() - 200), 1);
        EXPECT_GT(e->GetHeight(), 0);
        lastWidth = e->GetWidth();
    }
    // The limit is 12 pixels free on each side, 200 - 24 = 176. Past it the text wraps and the
    // height grows instead; the short text set next must bring the height down again.
    EXPECT_EQ(e->GetWidth(), 200 - 24);
    int wrappedHeight = e->GetHeight();
    e->SetText("a");
    EXPECT_LT(e->GetHeight(), wrappedHeight);
}

TEST(BarEdit, NewGroupIsAddedAndEditedWithoutOpening) {
    TEditFixture f;
    TQXBarGroup* g = f.Bar()->EditNewGroup("New");
    EXPECT_EQ(g->GetIndex(), 2);
    EXPECT_EQ(g->GetCaption(), "New");
    // A new group goes to the end, here index 2 after groups 0 and 1, and the open group stays
    // open.
    EXPECT_EQ(f.Bar()->GetVisibleGroup(), 0);
    ASSERT_NE(f.Bar()->GetEditor(), nullptr);
    EXPECT_TRUE(g->GetEdited());
    EXPECT_EQ(f.Bar()->GetEditor()->GetText(), "New");

    auto empty = MakeBar(90, 300);
    TQXBarGroup* first = empty->EditNewGroup("First");
    // In a bar without groups the new one has nothing to leave open, so it becomes the visible
    // group itself.
    EXPECT_EQ(empty->GetVisibleGroup(), 0);
    EXPECT_TRUE(first->GetEdited());
}

TEST(BarEdit, EditedCaptionIsNotDrawn) {
    TEditFixture f;
    // Red serves as a marker for caption text, so that a search for red pixels tells whether the
    // caption was drawn.
    f.Bar()->GetFont()->SetColor(clRed);
    f.Bar()->GetGroups()->GetGroup(0)->GetItems()->Clear();
    TQXBarItem* item = f.Bar()->GetGroups()->GetGroup(0)->GetItems()->Add("Wide caption", 0);
    // Takes a fresh picture on every call, since the drawing changes between calls. Right and
    // Bottom are outside the rectangle, and one pixel of exactly clRed is enough; blended edge
    // pixels do not count.
    auto redIn = [&](const TRect& R) {
        auto shot = Grab(f.Bar());
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                if (shot->GetPixel(x, y) == clRed) return true;
        return false;
    };
    // Taken before the edit starts, so that all three checks look at the same place.
    TRect t = item->GetTextRect();
    EXPECT_TRUE(redIn(t));
    item->Edit();
    EXPECT_FALSE(redIn(t));
    item->EndEdit(true);
    EXPECT_TRUE(redIn(t));
}

TEST(BarEditBadInput, RaisingHandlerLeavesNoEditorAndTheCaptionDrawn) {
    TEditFixture f;
    f.Bar()->SetOnEditedItem([](TObject*, TQXBarItem*, std::string&) { throw Exception("refused"); });
    f.Item(0)->Edit();
    // EndEdit is called directly, so the handler's exception comes out of it to the caller. By
    // then the editor must be gone and the item no longer marked as edited, with its old caption,
    // or the bar would be stuck in an edit that nobody can end.
    EXPECT_THROW(f.Item(0)->EndEdit(false), Exception);
    EXPECT_EQ(f.Bar()->GetEditor(), nullptr);
    EXPECT_FALSE(f.Bar()->GetEditorShown());
    EXPECT_FALSE(f.Item(0)->GetEdited());
    EXPECT_EQ(f.Item(0)->GetCaption(), "I0");
}

TEST(BarEditBadInput, EndingTheEditFromTheKeyHandlerDefersTheClose) {
    TEditFixture f;
    std::string keys;
    f.Bar()->SetOnKeyPress([&](TObject* Sender, char& Key) {
        // The key goes to the editor, but the event is the bar's and names the bar as its sender.
        EXPECT_EQ(Sender, f.Bar());
        keys += Key;
        if (Key == 'x') f.Item(0)->EndEdit(false);  // inside the editor's own key handling
    });
    f.Item(0)->Edit();
    TQXBEditor* editor = f.Bar()->GetEditor();
    // Registered before the key is sent. While Gone is false the editor object still exists, which
    // is what makes the IsWindowVisible call below valid.
    TLifeWatch watch(editor);
    InputKey(editor, 'X', {}, "x");
    // Closed at once, its text kept; freed only once its key handling is over.
    EXPECT_EQ(f.Bar()->GetEditor(), nullptr);
    // One entry: the edit was accepted once, and what the editor does after its handler returns
    // must not accept it again.
    EXPECT_EQ(f.Edited.size(), 1u);
    EXPECT_FALSE(watch.Gone);
    EXPECT_FALSE(IsWindowVisible(editor));
    Pump();
    EXPECT_TRUE(watch.Gone);
    EXPECT_EQ(keys, "x");

    // Deleting the edited item while its editor is open closes the editor.
    f.Item(1)->Edit();
    f.Item(1)->Delete();
    EXPECT_EQ(f.Bar()->GetEditor(), nullptr);
    // The bar must also forget the item, or it would keep a pointer to a deleted one.
    EXPECT_EQ(f.Bar()->GetEditedItem(), nullptr);
    // An edited-item handler that deletes the item.
    f.Bar()->SetOnEditedItem([](TObject*, TQXBarItem* Item, std::string&) { Item->Delete(); });
    f.Item(0)->Edit();
    f.Item(0)->EndEdit(false);
    EXPECT_EQ(f.Bar()->GetGroups()->GetGroup(0)->GetItems()->GetCount(), 1);
}

// ---------------------------------------------------------------- drags that end oddly

namespace {

// A bar and a panel beside it on one form, driven by the mouse.
struct TDragFixture {
    // The form owns the panel, so Panel is a plain pointer and holds good as long as H does.
    THosted<TQXBar> H = MakeBar(90, 300, 2, 3);
    TPanel* Panel = nullptr;
    TDragFixture() {
        H.Form->SetClientSize(400, 400);
        Panel = new TPanel(H.Form.get());
        Panel->SetParent(H.Form.get());
        Panel->SetBounds(200, 10, 150, 150);
    }
    TQXBar* Bar() { return H.Control; }
    TQXBarGroup* Group(int I) { return Bar()->GetGroups()->GetGroup(I); }
    // Presses item 0 of the open group and moves past the drag threshold.
    void StartDrag() {
        // Moving there first makes item 0 the hot item, as a real pointer would, before the press
        // picks it up.
        InputMouseMove(Bar(), 45, 40);
        InputMouseDown(Bar(), 45, 40);
        InputMouseMove(Bar(), 45, 50);
        ASSERT_TRUE(IsDragging());
    }
};

}  // namespace

TEST(BarDragEnd, ATargetThatDeletesTheCarriedItem) {
    // The item can vanish at two moments: in the target's drop event, or later when the source
    // hears that the drag ended. In both the bar has to finish the drag without touching the
    // deleted item.
    for (bool inEndDrag : {false, true}) {
        SCOPED_TRACE(inEndDrag ? "OnEndDrag" : "OnDragDrop");
        TDragFixture f;
        f.Panel->SetOnDragOver([](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
            Accept = dynamic_cast<TQXBarDragItem*>(Source) != nullptr;
        });
        // A waste bin: the item goes when dropped on it, or when the drag ends there.
        auto bin = [](TObject* Source) {
            if (auto* drag = dynamic_cast<TQXBarDragItem*>(Source); drag && drag->Item) drag->Item->Delete();
        };
        TQXBarItem* carried = nullptr;
        if (inEndDrag) {
            f.Bar()->SetOnStartDrag([&](TObject*, TDragObject*& Object) {
                // OnEndDrag receives the target but not the drag object, so the item has to be
                // remembered from the start of the drag.
                carried = static_cast<TQXBarDragItem*>(Object)->Item;
            });
            f.Bar()->SetOnEndDrag([&](TObject*, TObject* Target, int, int) {
                // Target is set only when the drop was taken, so a drag that ends nowhere deletes
                // nothing.
                if (Target && carried) carried->Delete();
            });
            // Takes the drop and does nothing with it, which leaves the deletion to OnEndDrag.
            f.Panel->SetOnDragDrop([](TObject*, TObject*, int, int) {});
        } else {
            f.Panel->SetOnDragDrop([&](TObject*, TObject* Source, int, int) { bin(Source); });
        }
        f.StartDrag();
        InputMouseMove(f.Panel, 50, 50);
        InputMouseUp(f.Panel, 50, 50);
        EXPECT_FALSE(IsDragging());
        EXPECT_EQ(Captions(f.Group(0)), "I1 I2 ");
    }
}

TEST(BarDragEnd, AFreeItemBelongsToTheTargetThatTookItElseGoesWithTheDragObject) {
    // A foreign source hands out free items; the first drop goes to a panel
    // that keeps what it is given, the second one to nothing.
    TDragFixture f;
    auto* source = new TPanel(f.H.Form.get());
    source->SetParent(f.H.Form.get());
    source->SetBounds(200, 200, 100, 100);
    source->SetDragMode(dmAutomatic);
    source->SetOnStartDrag([](TObject*, TDragObject*& Object) {
        // The handler creates the drag object and hands it over through the reference; the test
        // does not free it. The item in it belongs to no group, so its ownership depends on how
        // the drag ends.
        auto* drag = new TQXBarDragItem();
        drag->Item = new TQXBarItem();
        drag->Item->SetCaption("Fresh");
        Object = drag;
    });
    std::unique_ptr<TQXBarItem> kept;
    f.Panel->SetOnDragOver([](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; });
    f.Panel->SetOnDragDrop([&](TObject*, TObject* Source, int, int) {
        // The panel's handler takes the item over and kept will free it. The drag object must
        // leave an accepted item alone, or it would be freed twice.
        kept.reset(static_cast<TQXBarDragItem*>(Source)->Item);
    });
    // One full drag from the source: 10 pixels each way pass the threshold, then the pointer goes
    // to the target and lets go. Each call makes a new drag object with a new "Fresh" item.
    auto dragTo = [&](TControl* Target, int X, int Y) {
        InputMouseMove(source, 50, 50);
        InputMouseDown(source, 50, 50);
        InputMouseMove(source, 60, 60);
        InputMouseMove(Target, X, Y);
        InputMouseUp(Target, X, Y);
    };
    dragTo(f.Panel, 50, 50);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetCaption(), "Fresh");  // still the target's, after the drag object went
    dragTo(f.H.Form.get(), 380, 380);        // dropped nowhere: the drag object frees it
    TQXBarItem* onBar = nullptr;
    f.Bar()->SetOnDragDrop([&](TObject*, TObject* Source, int, int) {
        onBar = static_cast<TQXBarDragItem*>(Source)->Item;
    });
    dragTo(f.Bar(), 45, 40);  // onto an item of the bar: refused, nothing inserted
    // OnDragDrop is not raised for a refused drop, so onBar is still unset. As with the form,
    // nobody took the item.
    EXPECT_EQ(onBar, nullptr);
    dragTo(f.Bar(), 5, 250);  // into the gap after the last item: inserted
    ASSERT_NE(onBar, nullptr);
    EXPECT_EQ(Captions(f.Group(0)), "I0 I1 I2 Fresh ");
}

TEST(BarDragEnd, ACancelledDragClearsHoverTimersAndTheMark) {
    struct TCase {
        const char* Where;
        bool ByEscape;
    };
    for (TCase c : {TCase{"caption", true}, TCase{"caption", false}, TCase{"next button", true},
                    TCase{"gap", true}, TCase{"gap", false}}) {
        SCOPED_TRACE(std::string(c.Where) + (c.ByEscape ? " by Escape" : " by CancelDrag"));
        TDragFixture f;
        // The three items need 3 * 56 + 2 * 12 = 192 pixels, more than the whole 160, so the next
        // button shows.
        f.H->SetClientSize(90, 160);  // short enough for scroll buttons
        f.StartDrag();
        TQXBarGroup* open = f.Group(0);
        TPoint at;
        if (std::string(c.Where) == "caption") {
            TRect cap = f.Group(1)->GetCaptionRect();
            at = TPoint(10, cap.Top + 5);
        } else if (std::string(c.Where) == "next button") {
            ASSERT_TRUE(open->GetNextButtonVisible());
            TRect next = open->GetNextButtonRect();
            at = TPoint(next.Left + 3, next.Top + 3);
        } else {
            // In the gap above the first item: this case has a mark to clear, where the other two
            // have a pending timer.
            at = TPoint(5, 22);
        }
        InputMouseMove(f.Bar(), at.X, at.Y);
        // The key travels through the input routing while CancelDrag ends the drag from code; both
        // must leave the bar in the same state.
        if (c.ByEscape) InputKey(f.Bar(), VK_ESCAPE);
        else CancelDrag();
        EXPECT_FALSE(IsDragging());
        EXPECT_EQ(f.Bar()->GetInsertIndex(), -1);
        // A tick of either timer finds nothing to do: no group opens, nothing scrolls.
        FireTimer(f.Bar(), 2);
        FireTimer(f.Bar(), 1);
        EXPECT_EQ(f.Bar()->GetVisibleGroup(), 0);
        EXPECT_EQ(open->GetStartItem(), 0);
        EXPECT_EQ(Captions(open), "I0 I1 I2 ");
        // Hover tracking works again.
        InputMouseMove(f.Bar(), 45, 40);
        EXPECT_EQ(f.Bar()->GetHotItem(), 0);
    }
}

TEST(BarDragEnd, AQuickDropOnACaptionOrAButtonMovesNothing) {
    for (bool onButton : {false, true}) {
        SCOPED_TRACE(onButton ? "next button" : "caption");
        TDragFixture f;
        if (onButton) {
            // Short enough for scroll buttons; the gap before item 2 shows.
            f.H->SetClientSize(90, 220);
            // Six items need 6 * 56 + 5 * 12 = 396 pixels, well over the 220 available.
            for (int i = 3; i < 6; ++i) f.Group(0)->GetItems()->Add("I" + std::to_string(i), i);
        }
        const std::string before = Captions(f.Group(0));
        f.StartDrag();
        TQXBarGroup* open = f.Group(0);
        InputMouseMove(f.Bar(), 5, onButton ? 150 : 250);
        // A mark has to exist first, otherwise its clearing below would prove nothing. Left
        // behind, mark 2 would let the release move I0 to index 1, and mark 3 would put it last.
        ASSERT_EQ(f.Bar()->GetInsertIndex(), onButton ? 2 : 3);
        TPoint at;
        if (onButton) {
            ASSERT_TRUE(open->GetNextButtonVisible());
            TRect next = open->GetNextButtonRect();
            at = TPoint(next.Left + 3, next.Top + 3);
        } else {
            TRect cap = f.Group(1)->GetCaptionRect();
            at = TPoint(10, cap.Top + 5);
        }
        InputMouseMove(f.Bar(), at.X, at.Y);
        EXPECT_EQ(f.Bar()->GetInsertIndex(), -1);
        // No timer has been fired, so the caption has not opened its group and the button has not
        // scrolled. Without a mark the release changes nothing.
        InputMouseUp(f.Bar(), at.X, at.Y);  // within the hover delay
        EXPECT_EQ(Captions(open), before);
    }
}

TEST(BarEditBadInput, AKeyHandlerStartingAnotherEditAcceptsTheFirstAndKeepsTheSecond) {
    for (bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "a letter");
        TEditFixture f;
        bool started = false;
        f.Bar()->SetOnKeyPress([&](TObject*, char&) {
            if (started) return;
            // Set before Edit is called, so that a key event raised again does not start a further
            // edit.
            started = true;
            f.Item(1)->Edit();
        });
        f.Item(0)->Edit();
        TQXBEditor* first = f.Bar()->GetEditor();
        TLifeWatch watch(first);
        first->SetText("Inbox");
        if (enter) InputKey(first, VK_RETURN, {}, "\r");
        else InputKey(first, 'X', {}, "x");
        // Only the first five characters are compared, so the letter case passes whether or not
        // its "x" was added to the text.
        EXPECT_EQ(f.Item(0)->GetCaption().substr(0, 5), "Inbox");
        TQXBEditor* second = f.Bar()->GetEditor();
        ASSERT_NE(second, nullptr);
        // Both editors exist at this point: the first is hidden but not yet freed, because its key
        // handling was still running when the second was created.
        EXPECT_NE(second, first);
        EXPECT_FALSE(IsWindowVisible(first));
        Pump();  // the first editor's own close request names it, not the new one
        EXPECT_TRUE(watch.Gone);
        EXPECT_EQ(f.Bar()->GetEditor(), second);
        EXPECT_TRUE(f.Item(1)->GetEdited());
        // The first edit was accepted exactly once, even with Enter, which asks for a close of its
        // own after the handler has already ended the edit.
        EXPECT_EQ(f.Edited.size(), 1u);
    }
}

TEST(BarEdit, LargeItemEditorOfAHorizontalBarIsCentredOverItsColumn) {
    auto h = MakeBar(600, 100, 1, 8);
    TQXBar* bar = h.Control;
    bar->SetAlignment(baHorizontal);
    // Item 5 begins at least 5 * 76 = 380 pixels along, right of the bar's middle at 300, so an
    // editor centred on the bar instead of the column would fail.
    TQXBarItem* item = bar->GetGroups()->GetGroup(0)->GetItems()->GetItem(5);
    TRect column = item->GetClientRect();
    ASSERT_TRUE(item->Edit());
    TQXBEditor* e = bar->GetEditor();
    for (std::string text : {"a", "a longer caption"}) {
        SCOPED_TRACE(text);
        e->SetText(text);
        // Left plus right of the editor against left plus right of the column, which is twice each
        // centre; a difference of 1 comes from an odd width.
        EXPECT_LE(std::abs((2 * e->GetLeft() + e->GetWidth()) - (column.Left + column.Right)), 1);
    }
}
