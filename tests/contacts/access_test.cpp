// The accessible trees of the contacts table and of its alphabet bar.
#include "accesstest.h"
#include "contactstest.h"
#include "qxctbuttonsbar.h"

#include <gtest/gtest.h>

#include <algorithm>

// Compares the accessible trees of the contacts table and the alphabet bar with the lines
// expected, and checks the accessibility events that a click on a card sends. Cards become list
// items: the name is the card's text and its lines form the description after "--", with Phone=555
// 01 read out as "Phone: 555 01". A tree is text taken at the time of the call, so the control is
// filled first.
TEST(ContactsAccessible, CardsAreListItemsWithTheirLinesAsTheDescription) {
    auto h = MakeTable(400, 200);
    h->SetName("Contacts");
    AddCard(h.Control, "Ann", {"Phone=555 01", "Oslo"});
    TQXContactsTableItem* bob = AddCard(h.Control, "Bob");
    h->SetSelected(bob);
    EXPECT_EQ(AccessibleTree(h.Control), (std::vector<std::string>{
                                             "List 'Contacts'",
                                             "  ListItem 'Ann' -- Phone: 555 01\nOslo",
                                             "  ListItem 'Bob' selected",
                                         }));
}

TEST(ContactsAccessible, CardsScrolledOutOfTheTableAreInvisible) {
    auto h = MakeTable(150, 100);
    AddCards(h.Control, 30, 2);
    std::vector<std::string> tree = AccessibleTree(h.Control);
    // One line for the table and one for each of the 30 cards: cards out of view stay in the tree
    // and are marked, not dropped.
    ASSERT_EQ(tree.size(), 31u);
    EXPECT_EQ(tree[1].find("invisible"), std::string::npos);
    EXPECT_NE(tree[30].find("invisible"), std::string::npos);
}

TEST(ContactsAccessible, TheAlphabetBarsButtonsAreButtonsNamedByTheirCaptions) {
    auto h = Host<TQXCTButtonsBar>(60, 160);
    h->SetName("Letters");
    EXPECT_EQ(AccessibleTree(h.Control), (std::vector<std::string>{
                                             "Grouping 'Letters'",
                                             "  Button '123'",
                                             "  Button 'a-e'",
                                             "  Button 'f-j'",
                                             "  Button 'k-p'",
                                             "  Button 'q-u'",
                                             "  Button 'v-z'",
                                         }));
}

TEST(ContactsAccessible, AClickOnACardSendsSelectionAndFocusEvents) {
    auto h = MakeTable(400, 200);
    AddCard(h.Control, "Ann");
    TQXContactsTableItem* bob = AddCard(h.Control, "Bob");
    h->SetFocus();
    // The log is created after SetFocus, so that what focusing the table raises is not taken for
    // an effect of the click.
    TAccessEventLog log;
    AccessibleTree(h.Control);
    const TRect r = h->GetItemClientRect(bob);
    InputMouseDown(h.Control, (r.Left + r.Right) / 2, r.Top + 3);
    InputMouseUp(h.Control, (r.Left + r.Right) / 2, r.Top + 3);
    ASSERT_EQ(h->GetSelected(), bob);
    EXPECT_NE(std::find(log.Events.begin(), log.Events.end(), "Selection 'Bob'"), log.Events.end());
    EXPECT_NE(std::find(log.Events.begin(), log.Events.end(), "Focus 'Bob'"), log.Events.end());
    EXPECT_EQ(std::find(log.Events.begin(), log.Events.end(), "Selection 'Ann'"), log.Events.end());
}
