// Column layout, geometry, property clamps, horizontal scrolling, column
// sizing, right-to-left mirroring, the border, and embedding in Qt layouts.
#include "contactstest.h"
#include "limitstest.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

// Cards whose heights come from a list, through OnItemHeight.
void UseHeights(TQXContactsTable* Table, std::vector<int> Heights) {
    // The handler and the custom drawing switch are in place before the cards are added, so the
    // layout done while adding already asks for the listed heights.
    Table->SetCustomDrawing(true);
    // The lambda holds its own copy of the list, because it is called long after this function has
    // returned. It reads the list by card index, so the table has to be empty on entry and must
    // not gain more cards than there are heights.
    Table->SetOnItemHeight([Heights](TObject*, TQXContactsTableItem* Item, int& H) {
        H = Heights[size_t(Item->GetIndex())];
    });
    AddCards(Table, int(Heights.size()), 0);
}

// Writes each card as column:top in index order, so one string compare checks a whole layout. "0:6
// 0:92 1:6" means two cards in the first column, at 6 and 92, and a third at the top of the next.
std::string Places(TQXContactsTable* Table) {
    std::string s;
    for (int i = 0; i < Table->GetItems()->GetCount(); ++i) {
        TQXContactsTableItem* item = Table->GetItems()->GetItemFromIndex(i);
        s += (i ? " " : "") + std::to_string(item->GetColumn()) + ":" + std::to_string(item->GetTop());
    }
    return s;
}

}  // namespace

// ---------------------------------------------------------------- layout

TEST(ContactsLayout, FiveCardsInTwoHundredPixels) {
    // Three columns of 100 and four gaps of 12 make 348, so the content fills this client exactly
    // and no scroll bar takes height from it.
    auto h = MakeTable(348, 200);
    AddCards(h.Control, 5, 4);
    EXPECT_EQ(h->GetItems()->GetItemFromIndex(0)->GetDefaultHeight(), 80);
    // A card of 80 is followed by a border of 6, so the second top is 6 + 80 + 6 = 92. A third
    // would start at 178 and end at 258, past the client's 200, and so opens a new column.
    EXPECT_EQ(Places(h.Control), "0:6 0:92 1:6 1:92 2:6");
    EXPECT_EQ(h->GetColumnCount(), 3);
    EXPECT_EQ(h->GetContentWidth(), 348);
    EXPECT_EQ(h->GetHScrollPosition(), 0);
    TQXContactsTableItem* third = h->GetItems()->GetItemFromIndex(2);
    // Columns repeat every 112 pixels, the width of 100 plus a border of 6 on both sides, which
    // puts column 1 at 6 + 112 = 118.
    EXPECT_EQ(third->GetClientRect(), TRect(118, 6, 218, 86));
    EXPECT_EQ(third->GetSubItemRect(1), TRect(118, 38, 218, 54));
    EXPECT_EQ(third->GetSubItemNameRect(1), TRect(118, 38, 188, 54));  // ItemTextWidth 70
    EXPECT_EQ(third->GetSubItemEditRect(1), TRect(188, 38, 218, 54));
    // A divider runs through the middle of the gap between two columns: column 0 ends at 106,
    // column 1 starts at 118, and divider 1 is at 112.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(h->DividerX(i), 112 * i);

    // A wider client: the content is the client.
    h->SetClientSize(500, 200);
    EXPECT_EQ(h->GetContentWidth(), 500);
}

// A card stays in its column only if its bottom plus one border still fits the client height. A
// card that is too tall for any column gets one to itself, without an empty column being left
// before it.
TEST(ContactsLayout, ColumnsByHeight) {
    struct TCase {
        const char* Name;
        int ClientHeight;
        std::vector<int> Heights;
        const char* Places;
        int Columns;
    };
    // In the exact fit the second card starts at 6 + 44 + 6 = 56 and needs 56 + 38 + 6 = 100 of
    // 100 pixels. One pixel more makes 101 and moves it on. Cards of height 0 still advance by the
    // border, so five of them end at 30 + 6 = 36, within 40.
    const TCase cases[] = {
        {"exact fit", 100, {44, 38, 1}, "0:6 0:56 1:6", 2},
        {"one pixel over", 100, {44, 39}, "0:6 1:6", 2},
        {"taller than the client, first", 100, {300, 20, 20}, "0:6 1:6 1:32", 2},
        {"taller than the client, between", 100, {20, 300, 20}, "0:6 1:6 2:6", 3},
        {"empty cards", 40, {0, 0, 0, 0, 0}, "0:6 0:12 0:18 0:24 0:30", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeTable(400, c.ClientHeight);
        UseHeights(h.Control, c.Heights);
        EXPECT_EQ(Places(h.Control), c.Places);
        EXPECT_EQ(h->GetColumnCount(), c.Columns);
        // Every column adds 100 and there is one gap of 12 more than there are columns. Three
        // columns need 348, so all these cases stay at the client's 400 and no scroll bar changes
        // the height under test.
        EXPECT_EQ(h->GetContentWidth(), std::max(400, 12 * (c.Columns + 1) + 100 * c.Columns));
    }
    auto empty = MakeTable(400, 100);
    EXPECT_EQ(empty->GetColumnCount(), 0);
    EXPECT_EQ(empty->GetContentWidth(), 400);
}

// A card added outside an update bracket is placed at once where a full
// layout puts it, also after an earlier card gained lines unannounced.
TEST(ContactsLayout, AnAddedCardIsPlacedAsAFullLayoutWould) {
    auto h = MakeTable(348, 200);
    TQXContactsTableItems* items = h->GetItems();
    // The fixed seed makes each run add the same lines to the same cards, so a failing round can
    // be repeated.
    std::mt19937 random(44);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        // The first such round is 3, so the modulus is never zero and the index always names an
        // existing card. The Add that follows has to notice that this card, possibly in an earlier
        // column, has grown.
        if (i % 7 == 3) items->GetItemFromIndex(int(random() % unsigned(i)))->GetSubItems()->Add("late=1");
        TQXContactsTableItem* card = items->Add("C" + std::to_string(i));
        // What Add left behind is recorded before the full layout below overwrites it. The two
        // calls after it then compute positions and dimensions from scratch for the comparison.
        std::string places = Places(h.Control);
        int columns = h->GetColumnCount(), width = h->GetContentWidth();
        h->CalcItemsPos();
        h->RecalcDimensions();
        ASSERT_EQ(places, Places(h.Control));
        ASSERT_EQ(columns, h->GetColumnCount());
        ASSERT_EQ(width, h->GetContentWidth());
        // The new card grows by 0 to 3 lines only after it has been placed, so the next Add also
        // meets a last card whose height is no longer the one it was placed with.
        for (int k = int(random() % 4); k > 0; --k) card->GetSubItems()->Add("L=v");
    }
}

namespace {

// Counts the calls that reach Paint and leaves the drawing to the base class, so its pixels can be
// compared with those of a plain table.
class TPaintCountingTable : public TQXContactsTable {
public:
    using TQXContactsTable::TQXContactsTable;
    int Paints = 0;
protected:
    void Paint() override {
        ++Paints;
        TQXContactsTable::Paint();
    }
};

}  // namespace

// Cards added one at a time outside a bracket leave the scroll bar, the
// scroll position and the pixels where the same cards added inside a bracket
// leave them: a card that stays in the last column sets nothing again, one
// that opens a column does; each card added after a paint asks for another.
TEST(ContactsLayout, CardsAddedOneAtATimeEndAsInABracket) {
    for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
        SCOPED_TRACE(int(mode));
        auto alone = Host<TPaintCountingTable>(348, 200);
        auto bracketed = MakeTable(348, 200);
        alone->SetBiDiMode(mode);
        bracketed->SetBiDiMode(mode);
        // Gathers what the window's scroll bar reports together with the table's own position and
        // content width, so that a bar out of step with the table shows up as a difference.
        auto scrollBar = [](TQXContactsTable* T) {
            TScrollInfo info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            GetScrollInfo(T, SB_HORZ, info);
            return std::vector<int>{info.nMin, info.nMax, int(info.nPage), info.nPos, T->GetHScrollPosition(),
                                    T->GetContentWidth()};
        };
        // Paints left over from setting up are handled here, so that they do not count towards the
        // first card.
        Pump();
        for (int i = 0; i < 40; ++i) {
            SCOPED_TRACE(i);
            const int paints = alone->Paints;
            alone->GetItems()->Add("C" + std::to_string(i));
            bracketed->GetItems()->BeginUpdate();
            bracketed->GetItems()->Add("C" + std::to_string(i));
            bracketed->GetItems()->EndUpdate();
            ASSERT_EQ(scrollBar(alone.Control), scrollBar(bracketed.Control));
            // Events are pumped only in every third round, so cards are also added while an
            // earlier repaint may still be waiting. The count was taken before this round's Add,
            // and any increase satisfies the check.
            if (i % 3 == 0) {
                Pump();
                EXPECT_GT(alone->Paints, paints);
            }
            // Comparing every pixel is slow, so only rounds 4, 13, 22 and 31 do it. Differing
            // pixels are summed and asserted once instead of failing one by one.
            if (i % 9 == 4) {
                auto a = Grab(alone.Control), b = Grab(bracketed.Control);
                int differ = 0;
                for (int y = 0; y < a->GetHeight(); ++y)
                    for (int x = 0; x < a->GetWidth(); ++x) differ += a->GetPixel(x, y) != b->GetPixel(x, y);
                ASSERT_EQ(differ, 0);
            }
        }
        // A card without lines is 16 high, so eight fit a column, 6 + 8 * 22 = 182, and forty
        // cards fill five. The 348 wide client holds three columns, so both tables have passed the
        // point where the bar appears.
        EXPECT_GE(alone->GetColumnCount(), 5);  // past the client width: the bar has come
    }
}

// Without a parent the table has no window to lay out for, so cards can be added but keep top 0
// and no column is counted. Giving it a parent and bounds produces the layout with no further call
// on the cards.
TEST(ContactsLayout, LayoutWaitsForTheWindow) {
    TOwned<TQXContactsTable> lone(new TQXContactsTable(nullptr));
    AddCards(lone.get(), 3, 2);
    EXPECT_EQ(lone->GetColumnCount(), 0);
    EXPECT_EQ(lone->GetItems()->GetItemFromIndex(2)->GetTop(), 0);
    lone->ScrollInView(lone->GetItems()->GetItemFromIndex(2));  // no parent: nothing
    EXPECT_EQ(lone->GetHScrollPosition(), 0);
    TOwned<TForm> form = MakeTestForm(300, 200);
    lone->SetParent(form.get());
    lone->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(lone->GetColumnCount(), 1);
    // Two lines and the caption make 48, so the third card's top is 114 and all three fit one
    // column.
    EXPECT_EQ(lone->GetItems()->GetItemFromIndex(2)->GetTop(), 6 + 2 * (48 + 6));
    // The form is declared after the table and so is destroyed first; by then the table must no
    // longer be its child.
    lone->SetParent(nullptr);
}

// A height handler may delete the card it is handed, in whichever pass asks:
// the pass goes on over the cards that are left and lays them out as if the
// card had never been there.
TEST(ContactsLayout, AHeightHandlerDeletingItsCard) {
    // Pass is the one action that makes the table ask for heights while the handler is armed.
    struct TCase {
        const char* Name;
        std::function<void(THosted<TQXContactsTable>&)> Pass;
    };
    // The smaller client of 190 still holds two cards of 80 to a column, since 6 + 2 * 86 = 178,
    // so all four passes can expect the same final places.
    const TCase cases[] = {
        {"size", [](auto& h) { h->SetClientSize(348, 190); }},
        {"paint", [](auto& h) { Grab(h.Control); }},
        {"hit test", [](auto& h) {
             // Where C3 comes to lie once C1 is gone.
             TQXContactsTableItem* hit = h->GetItemAt(168, 50);
             // The point is in column 1, which starts with C2 before the deletion and with C3
             // after it. Getting C3 shows that the hit test used the new layout and not the places
             // from before its own height queries.
             EXPECT_EQ(hit ? hit->GetText() : "none", "C3");
         }},
        {"card rectangle", [](auto& h) { h->GetItems()->GetItemFromIndex(1)->GetClientRect(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeTable(348, 200);
        AddCards(h.Control, 5, 4);
        // Stays off while the handler is being installed, so that the layout this may cause does
        // not delete the card before the pass under test.
        bool armed = false;
        h->SetCustomDrawing(true);
        h->SetOnItemHeight([&](TObject*, TQXContactsTableItem* Item, int& H) {
            H = 80;
            if (armed && Item->GetText() == "C1") {
                // Switched off before Delete, so that height queries made during the deletion
                // cannot delete a second time. Item is not touched after Delete.
                armed = false;
                Item->Delete();
            }
        });
        armed = true;
        c.Pass(h);
        // Still being armed would mean that the pass never asked for the height of C1 and had
        // tested nothing.
        EXPECT_FALSE(armed);
        EXPECT_EQ(Captions(h.Control), "C0 C2 C3 C4");
        Pump();
        EXPECT_EQ(Places(h.Control), "0:6 0:92 1:6 1:92");
        EXPECT_EQ(h->GetColumnCount(), 2);
    }
}

// Each case sets a value on a fresh table and reads it back. Column width has a floor of 40, line
// height a floor of 1, and the text width is lowered to the column width when it is the one being
// set.
TEST(ContactsLayout, WritersClampAndStore) {
    struct TCase {
        const char* Name;
        std::function<void(TQXContactsTable*)> Set;
        // A pointer to a getter fits here because std::function calls it on the table passed as
        // argument.
        std::function<int(TQXContactsTable*)> Get;
        int Want;
    };
    using T = TQXContactsTable;
    const TCase cases[] = {
        {"ColumnWidth 10", [](T* t) { t->SetColumnWidth(10); }, &T::GetColumnWidth, 40},
        {"ColumnWidth 39", [](T* t) { t->SetColumnWidth(39); }, &T::GetColumnWidth, 40},
        {"ColumnWidth 41", [](T* t) { t->SetColumnWidth(41); }, &T::GetColumnWidth, 41},
        {"ItemTextWidth 150", [](T* t) { t->SetItemTextWidth(150); }, &T::GetItemTextWidth, 100},
        {"ItemTextWidth 5", [](T* t) { t->SetItemTextWidth(5); }, &T::GetItemTextWidth, 5},
        {"ItemTextWidth then ColumnWidth",
         [](T* t) {
             t->SetItemTextWidth(90);
             t->SetColumnWidth(50);  // not lowered again; the geometry takes the smaller
         },
         &T::GetItemTextWidth, 90},
        {"ItemLineHeight 0", [](T* t) { t->SetItemLineHeight(0); }, &T::GetItemLineHeight, 1},
        {"ItemLineHeight -3", [](T* t) { t->SetItemLineHeight(-3); }, &T::GetItemLineHeight, 1},
        {"CaptionHeight 0", [](T* t) { t->SetCaptionHeight(0); }, &T::GetCaptionHeight, 0},
        {"BorderWidth 0", [](T* t) { t->SetBorderWidth(0); }, &T::GetBorderWidth, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeTable(300, 200);
        AddCard(h.Control, "a", {"x=1"});
        c.Set(h.Control);
        EXPECT_EQ(c.Get(h.Control), c.Want);
    }
    auto h = MakeTable(300, 200);
    TQXContactsTableItem* card = AddCard(h.Control, "a", {"x=1"});
    h->SetItemTextWidth(90);
    h->SetColumnWidth(50);
    // The stored text width of 90 exceeds the column of 50, so the name takes the whole card and
    // nothing is left for the value.
    EXPECT_EQ(card->GetSubItemNameRect(0).Width(), 50);
    EXPECT_EQ(card->GetSubItemEditRect(0).Width(), 0);
    // Each writer lays the cards out again.
    h->SetBorderWidth(10);
    EXPECT_EQ(card->GetTop(), 10);
    h->SetCaptionHeight(30);
    h->SetItemLineHeight(25);
    EXPECT_EQ(card->GetClientRect().Height(), 55);
    // The only line covers 40 to 64, after the border of 10 and the caption of 30. The caption's
    // last row, 39, and the row after the card, 65, both give -1. X is 0, left of the card, and
    // the line is found all the same: only Y decides.
    EXPECT_EQ(h->GetSubItemAt(card, 0, 10 + 30 + 24), 0);
    EXPECT_EQ(h->GetSubItemAt(card, 0, 10 + 30 + 25), -1);
    EXPECT_EQ(h->GetSubItemAt(card, 0, 10 + 29), -1);
}

TEST(ContactsLayout, HitTests) {
    auto h = MakeTable(348, 200);
    AddCards(h.Control, 5, 4);
    TQXContactsTableItems* items = h->GetItems();
    struct TCase {
        int X, Y;
        int Item;  // -1: none
        int Line;
    };
    const TCase cases[] = {
        {6, 6, 0, -1},     {105, 85, 0, 3},   {106, 50, -1, -1},  {50, 22, 0, 0},   {50, 21, 0, -1},
        {50, 86, -1, -1},  {50, 92, 1, -1},   {117, 50, -1, -1},  {118, 50, 2, 1},  {230, 85, 4, 3},
        {230, 86, -1, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        TQXContactsTableItem* item = h->GetItemAt(c.X, c.Y);
        EXPECT_EQ(item, c.Item < 0 ? nullptr : items->GetItemFromIndex(c.Item));
        if (item) {
            EXPECT_EQ(h->GetSubItemAt(item, c.X, c.Y), c.Line);
        }
    }
}

// ---------------------------------------------------------------- scrolling

namespace {
// Ten cards of 80 in five columns: content 572 wide in a 200-wide client.
THosted<TQXContactsTable> ScrollingTable() {
    // Two cards need 178 of the 200 pixels, so the bar can take up to 22 of them and there are
    // still two cards to a column.
    auto h = MakeTable(200, 200);
    AddCards(h.Control, 10, 4);
    return h;
}
}  // namespace

TEST(ContactsScroll, PositionIsClampedToTheContent) {
    auto h = ScrollingTable();
    EXPECT_EQ(h->GetContentWidth(), 572);
    EXPECT_EQ(h->GetClientHeight(), 200 - GetSystemMetrics(SM_CYHSCROLL));  // the bar came
    TScrollInfo info;
    info.fMask = SIF_ALL;
    GetScrollInfo(h.Control, SB_HORZ, info);
    // The range ends at the content width and the page is the client width plus one. Windows
    // scroll bars stop at nMax - nPage + 1, here 572 - 201 + 1 = 372, which is exactly the content
    // less the client.
    EXPECT_EQ(info.nMax, 572);
    EXPECT_EQ(info.nPage, 201u);
    h->SetHScrollPosition(-5);
    EXPECT_EQ(h->GetHScrollPosition(), 0);
    h->SetHScrollPosition(1000);
    EXPECT_EQ(h->GetHScrollPosition(), 372);
    EXPECT_EQ(GetScrollPos(h.Control, SB_HORZ), 372);
    // Client rectangles include the scroll position, so the first card now lies far left of the
    // window.
    EXPECT_EQ(h->GetItems()->GetItemFromIndex(0)->GetClientRect().Left, 6 - 372);
    // Fewer cards: the bar goes and the view returns to the start.
    while (h->GetItems()->GetCount() > 1) h->GetItems()->GetLastItem()->Delete();
    EXPECT_EQ(h->GetHScrollPosition(), 0);
    EXPECT_EQ(h->GetContentWidth(), 200);
    EXPECT_EQ(h->GetClientHeight(), 200);
}

TEST(ContactsScroll, ScrollCodes) {
    struct TCase {
        int Code;
        int Want;
    };
    // Starting from 150, a line step is 20 and a page step 106, and neither reaches an end of the
    // range. SB_ENDSCROLL only reports that scrolling is over and must not move the view.
    const TCase cases[] = {
        {SB_LINELEFT, 130}, {SB_LINERIGHT, 170}, {SB_PAGELEFT, 44}, {SB_PAGERIGHT, 256},
        {SB_LEFT, 0},       {SB_RIGHT, 372},     {SB_ENDSCROLL, 150},
    };
    auto h = ScrollingTable();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        // Every code starts from the same place, so no case depends on the one before it.
        h->SetHScrollPosition(150);
        h->Perform(WM_HSCROLL, uintptr_t(c.Code), 0);
        EXPECT_EQ(h->GetHScrollPosition(), c.Want);
    }
    h->SetHScrollPosition(0);
    h->Perform(WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(h->GetHScrollPosition(), 0);
    // The window's own bar: dragging the thumb and clicking its arrow.
    auto* bar = static_cast<QWidget*>(h->NativeWidget())->findChild<QScrollBar*>();
    // An assertion and not an expectation, since the pointer is used right after.
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(bar->parentWidget()));
    bar->setSliderPosition(300);
    EXPECT_EQ(h->GetHScrollPosition(), 300);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The arrow moves by the same 20 as SB_LINERIGHT, and the bar's own value has to follow the
    // table.
    EXPECT_EQ(h->GetHScrollPosition(), 320);
    EXPECT_EQ(bar->value(), 320);
}

TEST(ContactsScroll, ScrollInView) {
    auto h = ScrollingTable();
    TQXContactsTableItems* items = h->GetItems();
    h->ScrollInView(items->GetItemFromIndex(6));  // column 3: 342..442, with its border to 448
    // The view moves only as far as needed to show the card's right border: 448 - 200 = 248.
    EXPECT_EQ(h->GetHScrollPosition(), 248);
    h->ScrollInView(items->GetItemFromIndex(7));  // already in view
    EXPECT_EQ(h->GetHScrollPosition(), 248);
    h->ScrollInView(items->GetItemFromIndex(0));
    EXPECT_EQ(h->GetHScrollPosition(), 0);
    h->ScrollInView(nullptr);
    items->BeginUpdate();
    h->ScrollInView(items->GetItemFromIndex(9));  // inside an update: nothing
    items->EndUpdate();
    EXPECT_EQ(h->GetHScrollPosition(), 0);
    // A card wider than the client shows its left end.
    h->SetColumnWidth(300);
    // Showing the right border would need 624 - 200 = 424 and push the card's start out of view,
    // so the left end wins: 318 less the border of 6 is 312.
    h->ScrollInView(items->GetItemFromIndex(2));  // column 1: 318..618
    EXPECT_EQ(h->GetHScrollPosition(), 312);
    EXPECT_EQ(items->GetItemFromIndex(2)->GetClientRect().Left, 6);
}

// ---------------------------------------------------------------- column sizing

TEST(ContactsSizing, DraggingADividerSizesEveryColumn) {
    auto h = MakeTable(400, 200);
    AddCards(h.Control, 5, 4);
    std::vector<int> sized;
    h->SetOnColumnSized([&](TObject*, int NewSize) { sized.push_back(NewSize); });
    TQXContactsTable* t = h.Control;
    // Divider 1 is at 112, five pixels away, which is just out of reach.
    InputMouseMove(t, 107, 50);  // between a card and a divider
    EXPECT_FALSE(t->GetOverDivider());
    EXPECT_EQ(t->GetCursor(), crDefault);
    InputMouseMove(t, 227, 50);  // divider 2 at 224, within 4
    EXPECT_TRUE(t->GetOverDivider());
    EXPECT_EQ(t->GetSizingColumn(), 2);
    EXPECT_EQ(t->GetCursor(), crHSplit);
    InputMouseDown(t, 227, 50);
    EXPECT_TRUE(t->GetSizing());
    // Divider i lies at i * (width + 12), so the width is found backwards from the pointer. At 250
    // on divider 2 this gives 226 / 2 = 113, and every column takes that width.
    InputMouseMove(t, 250, 50, {ssLeft});
    EXPECT_EQ(t->GetColumnWidth(), 113);  // (250 - 24) div 2
    EXPECT_EQ(t->DividerX(2), 250);
    // The formula gives (0 - 24) / 2 = -12 here, which is held to the floor of 40. The drag goes
    // on, and moving back to 250 restores 113.
    InputMouseMove(t, 0, 50, {ssLeft});
    EXPECT_EQ(t->GetColumnWidth(), 40);
    InputMouseMove(t, 250, 50, {ssLeft});
    // The event reports a finished drag: nothing during the moves, then one call with the final
    // width on release.
    EXPECT_TRUE(sized.empty());
    InputMouseUp(t, 250, 50);
    EXPECT_FALSE(t->GetSizing());
    EXPECT_EQ(sized, std::vector<int>{113});
    EXPECT_EQ(t->GetItems()->GetItemFromIndex(2)->GetClientRect().Left, 6 + 125);

    // Not with the right button, and not when sizing is off.
    InputMouseMove(t, 250, 50);
    // The pointer is on divider 2, now at 250, so only the button differs from the press that
    // started a drag above.
    InputMouseDown(t, 250, 50, mbRight);
    EXPECT_FALSE(t->GetSizing());
    InputMouseUp(t, 250, 50, mbRight);
    t->SetAllowSizing(false);
    InputMouseMove(t, 250, 50);
    EXPECT_FALSE(t->GetOverDivider());
    EXPECT_EQ(t->GetCursor(), crDefault);
}

TEST(ContactsSizing, TheLastDividerInReachWins) {
    // Negative borders pack the dividers two pixels apart.
    auto h = MakeTable(400, 200);
    h->SetBorderWidth(-19);
    h->SetColumnWidth(40);
    // Thirty lines make a card of 496, taller than the client, so each of the five cards gets its
    // own column.
    AddCards(h.Control, 5, 30);
    ASSERT_EQ(h->GetColumnCount(), 5);
    InputMouseMove(h.Control, 5, 50);  // dividers at 2, 4, 6 and 8 are all within 4
    EXPECT_TRUE(h->GetOverDivider());
    // Columns advance by 40 - 38 = 2. Dividers 2 and 3 are nearest to the pointer, but 4 is chosen
    // as the highest in reach; divider 5, at 10, is five pixels away.
    EXPECT_EQ(h->GetSizingColumn(), 4);
}

// ---------------------------------------------------------------- right to left

TEST(ContactsRightToLeft, GeometryIsMirrored) {
    auto h = MakeTable(348, 200);
    h->SetBiDiMode(bdRightToLeft);
    TQXContactsTableItem* first = AddCard(h.Control, "a", {"Tel=1", "plain"});
    AddCards(h.Control, 4, 4);
    TQXContactsTableItem* third = h->GetItems()->GetItemFromIndex(2);
    // X is mirrored in the content width of 348: the left-to-right span 6 to 106 becomes 242 to
    // 342. The first card is only 48 high, and the third still falls into column 1.
    EXPECT_EQ(first->GetClientRect(), TRect(242, 6, 342, 54));
    EXPECT_EQ(third->GetClientRect(), TRect(130, 6, 230, 86));
    // Inside the card the halves swap too: the name's 70 pixels are at the right and the value's
    // 30 at the left.
    EXPECT_EQ(first->GetSubItemNameRect(0), TRect(272, 22, 342, 38));
    EXPECT_EQ(first->GetSubItemEditRect(0), TRect(242, 22, 272, 38));
    // A line without "=" has no name part, so its rectangle spans the card, three pixels in from
    // each side.
    EXPECT_EQ(first->GetSubItemEditRect(1), TRect(245, 38, 339, 54));
    EXPECT_EQ(h->DividerX(1), 236);
    EXPECT_EQ(h->GetItemAt(300, 10), first);
    // Dragging divider 2 (at 124) to 100.
    InputMouseMove(h.Control, 124, 50);
    ASSERT_EQ(h->GetSizingColumn(), 2);
    InputMouseDown(h.Control, 124, 50);
    InputMouseMove(h.Control, 100, 50, {ssLeft});
    InputMouseUp(h.Control, 100, 50);
    // The pointer is measured from the right end, 348 - 100 = 248, and then the usual formula
    // gives (248 - 24) / 2 = 112.
    EXPECT_EQ(h->GetColumnWidth(), (348 - 24 - 100) / 2);
}

TEST(ContactsRightToLeft, TheViewKeepsItsDistanceFromTheRightEnd) {
    // Cards of 64: two to a column in a client 150 high, one when the bar
    // takes 16 of it.
    auto h = MakeTable(300, 150);
    h->SetBiDiMode(bdRightToLeft);
    AddCards(h.Control, 2, 3);
    TQXContactsTableItem* first = h->GetItems()->GetItemFromIndex(0);
    TRect before = first->GetClientRect();
    EXPECT_EQ(before.Right, 294);
    // More cards: the bar comes, the client shrinks and the columns double;
    // the first card stays where it was.
    h->GetItems()->BeginUpdate();
    AddCards(h.Control, 4, 3);
    h->GetItems()->EndUpdate();
    // Six cards at two to a column would need 348 pixels in a client of 300, which brings the bar.
    // The lower client then holds one card to a column, hence six columns.
    ASSERT_EQ(h->GetColumnCount(), 6);
    EXPECT_EQ(h->GetContentWidth(), 7 * 12 + 600);
    EXPECT_EQ(h->GetHScrollPosition(), h->GetContentWidth() - 300);
    EXPECT_EQ(first->GetClientRect(), before);
    // Scrolled 50 from the right end, a new column keeps that distance.
    h->SetHScrollPosition(h->GetContentWidth() - 300 - 50);
    AddCard(h.Control, "x", {"a", "b", "c"});
    // The seventh column widens the content from 684 to 796, so the position has to move from 334
    // to 446 to stay 50 from the right end.
    EXPECT_EQ(h->GetHScrollPosition(), h->GetContentWidth() - 300 - 50);
}

// ---------------------------------------------------------------- extremes

TEST(ContactsLayoutBadInput, GeometryPropertiesHoldToTheWindowSide) {
    // The first number after a name is the lowest value to be kept and the second the highest. The
    // floors of 1 and 40 are the ones WritersClampAndStore checks.
    ExpectGeometryHeldToTheWindowSide("TQXContactsTable",
                                      {{"ItemLineHeight", 1},
                                       {"CaptionHeight"},
                                       {"ColumnWidth", 40},
                                       {"ItemTextWidth", -kMaxWindowSide, 100},  // never wider than the column
                                       {"BorderWidth"},
                                       {"MaxItemHintWidth", 20}},
                                      [](TForm* Form) {
                                          // The table has a window, many cards and a selection, so
                                          // each value tried has a real layout to act on.
                                          auto* t = new TQXContactsTable(Form);
                                          t->SetParent(Form);
                                          t->SetBounds(0, 0, 300, 200);
                                          AddCards(t, 30, 4);
                                          t->SetSelected(t->GetItems()->GetFirstItem());
                                          return t;
                                      });
}

// Heights, widths and borders near the limits of int are summed over twenty cards, where plain int
// arithmetic would overflow. Only the content width and the position are checked; the calls after
// them just have to return.
TEST(ContactsLayoutBadInput, ExtremeHeightsWidthsAndBordersStayInRange) {
    struct TCase {
        const char* Name;
        int Border, ColumnWidth, Height;
    };
    const TCase cases[] = {
        {"huge heights", 6, 100, INT_MAX},       {"negative heights", 6, 100, INT_MIN},
        {"huge border", INT_MAX / 2, 100, 80},   {"huge negative border", INT_MIN / 2, 100, 80},
        {"huge columns", 6, INT_MAX, 80},        {"everything huge", INT_MAX, INT_MAX, INT_MAX},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto h = MakeTable(300, 200);
        h->SetBorderWidth(c.Border);
        h->SetColumnWidth(c.ColumnWidth);
        UseHeights(h.Control, std::vector<int>(20, c.Height));
        h->SetHScrollPosition(INT_MAX);
        EXPECT_GE(h->GetContentWidth(), h->GetClientWidth());
        EXPECT_GE(h->GetHScrollPosition(), 0);
        TQXContactsTableItem* last = h->GetItems()->GetLastItem();
        h->ScrollInView(last);
        h->ScrollInView(h->GetItems()->GetFirstItem());
        last->GetSubItemRect(3);
        h->GetItemAt(INT_MAX, INT_MIN);
        InputMouseMove(h.Control, 10, 10);
        h->Perform(WM_HSCROLL, SB_RIGHT, 0);
        h->Perform(WM_HSCROLL, SB_PAGERIGHT, 0);
        Grab(h.Control);
    }
}

// ---------------------------------------------------------------- window

TEST(ContactsWindow, BorderStyleAndThreeDRecreateTheWindow) {
    auto h = MakeTable(300, 200);
    TQXContactsTable* t = h.Control;
    // The border is on both sides, so the difference between the window and client widths is
    // halved.
    auto border = [&] { return (t->GetWidth() - t->GetClientWidth()) / 2; };
    EXPECT_EQ(border(), 2);  // sunken client edge
    t->SetCtl3D(false);
    EXPECT_EQ(border(), 1);  // plain one-pixel border
    t->SetBorderStyle(bsNone);
    EXPECT_EQ(border(), 0);
    t->SetCtl3D(true);
    // Without a border the 3D setting shows nothing, but it is kept: turning bsSingle back on
    // gives the sunken two pixels and not the plain one.
    EXPECT_EQ(border(), 0);
    t->SetBorderStyle(bsSingle);
    EXPECT_EQ(border(), 2);
}

TEST(ContactsWindow, DefaultsOfANewTable) {
    TOwned<TQXContactsTable> t(new TQXContactsTable(nullptr));
    EXPECT_EQ(t->GetWidth(), 120);
    EXPECT_EQ(t->GetHeight(), 60);
    EXPECT_EQ(t->GetColor(), clWhite);
    EXPECT_TRUE(t->GetTabStop());
    EXPECT_TRUE(t->GetDoubleBuffered());
    EXPECT_EQ(t->GetNoItemsText(), "No Items");
    // Line height 16, column width 100, text width 70 and border 6 are the numbers the coordinates
    // in the other tests rest on.
    EXPECT_EQ(t->GetItemLineHeight(), 16);
    EXPECT_EQ(t->GetColumnWidth(), 100);
    EXPECT_EQ(t->GetItemTextWidth(), 70);
    EXPECT_EQ(t->GetBorderWidth(), 6);
    EXPECT_EQ(t->GetCaptionColor(), clSilver);
    EXPECT_EQ(t->GetSelectionColor(), clHighlight);
    EXPECT_FALSE(t->GetSorted());
    EXPECT_EQ(t->GetSelected(), nullptr);
    EXPECT_EQ(t->GetFocused(), nullptr);
}

TEST(ContactsWindow, EmbedsInAQtLayout) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // Without margins the table gets the whole host, so the sizes below can be compared directly.
    layout->setContentsMargins(0, 0, 0, 0);
    TOwned<TQXContactsTable> t(new TQXContactsTable(nullptr));
    // The table has no parent of its own kind here; the Qt layout places its native widget, and
    // the table has to take its size from the widget's resizing.
    auto* w = static_cast<QWidget*>(t->NativeWidget());
    layout->addWidget(w);
    w->show();
    host.resize(400, 200);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(t->GetWidth(), 400);
    EXPECT_EQ(t->GetHeight(), 200);
    AddCards(t.get(), 5, 4);
    EXPECT_EQ(t->GetColumnCount(), 3);
    host.resize(400, 120);  // one card to a column
    QApplication::processEvents();
    EXPECT_EQ(t->GetHeight(), 120);
    EXPECT_EQ(t->GetColumnCount(), 5);
    auto shot = Grab(t.get());
    EXPECT_EQ(shot->GetWidth(), t->GetClientWidth());
    // The table goes while its host is still shown, and the events processed afterwards must not
    // reach back into it.
    t.reset();
    QApplication::processEvents();
}
