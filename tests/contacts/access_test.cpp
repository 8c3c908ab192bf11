// The accessible trees of the contacts table and of its alphabet bar.
#include "accesstest.h"
#include "contactstest.h"
#include "qxctbuttonsbar.h"

#include <gtest/gtest.h>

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
