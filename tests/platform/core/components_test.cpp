/*
 * Pins down how components own, name and notify one another, and how assignment, the pointer list
 * and the bit sets behave at their edges. The component tests build small owner trees of probes,
 * which write what they hear to one log shared by the tests. A test that reads the log therefore
 * clears it just before the step it measures. Probes made with an owner are freed by that owner,
 * so a test frees by hand only what has none or what it wants gone early.
 */
#include "core/classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gLog;

class TProbe : public TComponent {
    QX_CLASS(TProbe)
public:
    using TComponent::TComponent;
    // Runs before the base destructor, so the name can still be read and an owner's line comes
    // ahead of those of the components it frees.
    ~TProbe() override { gLog.push_back("destroy " + GetName()); }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // A component's notice about itself is left out, so the log holds only what it hears about
        // others.
        if (AComponent != this)
            gLog.push_back(GetName() + (Operation == opInsert ? " +" : " -") + AComponent->GetName());
        // Clears the pointer while the other component is going, so that Peer is not left pointing
        // at freed memory.
        if (Operation == opRemove && AComponent == Peer) Peer = nullptr;
    }
    void Loaded() override {
        TComponent::Loaded();
        gLog.push_back("loaded " + GetName());
    }
    TComponent* Peer = nullptr;
};

class TPoint3 : public TPersistent {
    QX_CLASS(TPoint3)
public:
    int X = 0;
    // Copies from its own class or a descendant; for other sources the cast gives null and the
    // inherited method raises the convert error.
    void Assign(TPersistent* Source) override {
        if (auto p = dynamic_cast<TPoint3*>(Source)) {
            X = p->X;
            return;
        }
        TPersistent::Assign(Source);
    }
};

// Shares only the base class with TPoint3, which makes it a foreign source for Assign.
class TOther : public TPersistent {
    QX_CLASS(TOther)
};

}  // namespace

TEST(Persistent, AssignFromForeignClassRaisesConvertError) {
    TPoint3 a, b;
    b.X = 7;
    a.Assign(&b);
    EXPECT_EQ(a.X, 7);
    TOther o;
    try {
        a.Assign(&o);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TOther to a TPoint3");
    }
    // The refused assignment left the earlier value alone.
    EXPECT_EQ(a.X, 7);
}

TEST(Component, OwnerFreesOwnedComponentsLastCreatedFirst) {
    // While the owner tears down, a survivor hears of a sibling going only
    // when it asked for free notification (a form of thousands would else
    // tell every sibling of every removal).
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        gLog.clear();
        auto* owner = new TProbe(nullptr);
        owner->SetName("Owner");
        auto* a = new TProbe(owner);
        a->SetName("A");
        auto* b = new TProbe(owner);
        b->SetName("B");
        EXPECT_EQ(owner->ComponentCount(), 2);
        // Lookup ignores case: "b" finds the component named "B".
        EXPECT_EQ(owner->FindComponent("b"), b);
        if (asked) {
            a->Peer = b;
            b->FreeNotification(a);
        }
        // Drops the lines from building the tree, so the front entry is the first one of the
        // teardown.
        gLog.clear();
        FreeObject(owner);
        EXPECT_EQ(gLog.front(), "destroy Owner");
        EXPECT_EQ(std::find(gLog.begin(), gLog.end(), "A -B") != gLog.end(), asked);
        auto posB = std::find(gLog.begin(), gLog.end(), "destroy B");
        auto posA = std::find(gLog.begin(), gLog.end(), "destroy A");
        EXPECT_LT(posB, posA);
    }
}

TEST(Component, InsertNotifiesOwnerAndSiblings) {
    gLog.clear();
    TProbe owner(nullptr);
    owner.SetName("Owner");
    auto* a = new TProbe(&owner);
    a->SetName("A");
    gLog.clear();
    // Created without an owner and named first; with an owner given to the constructor, the insert
    // notice would go out while the name was still empty.
    auto* b = new TProbe(nullptr);
    b->SetName("B");
    owner.InsertComponent(b);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A +B", "Owner +B"}));  // inherited handling first
}

TEST(Component, DuplicateNameRaises) {
    TProbe owner(nullptr);
    auto* a = new TProbe(&owner);
    a->SetName("Same");
    auto* b = new TProbe(&owner);
    // Names that differ only in case clash, and the refused component keeps its old name, here the
    // empty one.
    EXPECT_THROW(b->SetName("SAME"), EInvalidOperation);
    EXPECT_EQ(b->GetName(), "");
}

TEST(Component, NamesStayFoundAmongManyComponents) {
    // Past a few dozen components the owner finds names through an index;
    // renames, removals and moves to another owner must keep it true.
    TProbe owner(nullptr), other(nullptr);
    std::vector<TProbe*> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(new TProbe(&owner));
        items.back()->SetName("Item" + std::to_string(i));
    }
    EXPECT_EQ(owner.FindComponent("ITEM42"), items[42]);
    // A rename must drop the old name and enter the new one, or the lookups and the clash check
    // below would go by the old name.
    items[42]->SetName("Renamed");
    EXPECT_EQ(owner.FindComponent("item42"), nullptr);
    EXPECT_EQ(owner.FindComponent("renamed"), items[42]);
    EXPECT_THROW(items[7]->SetName("RENAMED"), EInvalidOperation);
    EXPECT_EQ(items[7]->GetName(), "Item7");
    // Inserting an owned component elsewhere also takes it, and its name, away from the first
    // owner.
    other.InsertComponent(items[9]);
    EXPECT_EQ(owner.FindComponent("Item9"), nullptr);
    EXPECT_EQ(other.FindComponent("Item9"), items[9]);
    FreeObject(items[10]);
    EXPECT_EQ(owner.FindComponent("Item10"), nullptr);
    auto* late = new TProbe(nullptr);
    late->SetName("Item10");
    // The name of a freed component can be used again, also by one that arrives already named.
    owner.InsertComponent(late);
    EXPECT_EQ(owner.FindComponent("item10"), late);
    auto* clash = new TProbe(nullptr);
    clash->SetName("ITEM11");
    EXPECT_THROW(owner.InsertComponent(clash), EInvalidOperation);
    // The refused insert left it without an owner, so the test has to free it.
    FreeObject(clash);
}

TEST(Component, FreeNotificationAcrossOwners) {
    // With two owners the components are not siblings, so the news can reach the user only through
    // the free notification.
    TProbe ownerA(nullptr), ownerB(nullptr);
    auto* user = new TProbe(&ownerA);
    user->SetName("User");
    auto* used = new TProbe(&ownerB);
    used->SetName("Used");
    user->Peer = used;
    used->FreeNotification(user);
    FreeObject(used);
    EXPECT_EQ(user->Peer, nullptr);
}

TEST(Component, FreeNotificationRemovedIsNotCalled) {
    TProbe ownerA(nullptr), ownerB(nullptr);
    auto* user = new TProbe(&ownerA);
    auto* used = new TProbe(&ownerB);
    user->Peer = used;
    used->FreeNotification(user);
    used->RemoveFreeNotification(user);
    FreeObject(used);
    // Peer still holds the old address here and must not be followed.
    EXPECT_NE(user->Peer, nullptr);  // not told
}

TEST(Component, DesigningAndLoadingStates) {
    TProbe owner(nullptr);
    // One child exists before the owner's state changes and one comes after, to cover both ways of
    // getting the designing state.
    auto* a = new TProbe(&owner);
    owner.SetDesigning(true);
    EXPECT_TRUE(a->IsDesigning());
    auto* b = new TProbe(&owner);
    EXPECT_TRUE(b->IsDesigning());  // inserted into a designing owner
    a->SetLoadingState(true);
    EXPECT_TRUE(a->IsLoading());
    a->Loaded();
    EXPECT_FALSE(a->IsLoading());
}

TEST(Component, NamePath) {
    TProbe owner(nullptr);
    owner.SetName("Form1");
    EXPECT_EQ(owner.GetNamePath(), "Form1");
    TPoint3 p;
    // An object that is not a component has no name to give and answers with its class name.
    EXPECT_EQ(p.GetNamePath(), "TPoint3");
}

TEST(List, IndexErrors) {
    TList l;
    int a = 1, b = 2;
    l.Add(&a);
    l.Add(&b);
    EXPECT_EQ(l.IndexOf(&b), 1);
    l.Move(0, 1);
    EXPECT_EQ(l.Get(0), &b);
    try {
        // Two items make 0 and 1 the valid indexes, and the message carries the one asked for.
        l.Get(2);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(l.Insert(3, &a), EListError);
    EXPECT_THROW(l.Delete(-1), EListError);
    EXPECT_EQ(l.Count(), 2);
}

TEST(List, SortOrdersByTheComparer) {
    std::vector<int> values(500);
    // Gives keys from 0 to 100 (0, 41, 82, 22, ...), so 500 items share 101 keys and the
    // comparer's subtraction cannot overflow.
    for (int i = 0; i < 500; ++i) values[size_t(i)] = (i * 7919) % 101;  // many equal keys
    TList l;
    // The list holds pointers into the vector, which must not grow while the list is in use.
    for (int& v : values) l.Add(&v);
    l.Sort([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    for (int i = 1; i < l.Count(); ++i) EXPECT_LE(*static_cast<int*>(l.Get(i - 1)), *static_cast<int*>(l.Get(i)));
    TList empty;
    empty.Sort([](void*, void*) { return 0; });
    EXPECT_EQ(empty.Count(), 0);
}

TEST(List, SortKeepsEveryItemWhateverTheComparerAnswersOrRaises) {
    std::vector<int> values(300);
    for (int i = 0; i < 300; ++i) values[size_t(i)] = i;
    // A fixed seed makes the random answers the same on every run.
    unsigned seed = 12345;
    int calls = 0;
    struct TCase {
        const char* Name;
        std::function<int(void*, void*)> Compare;
        bool Raises;
    };
    // These comparers break the rules of an ordering: in the fourth, 1 against 3 and 3 against 1
    // both answer less. The order afterwards is therefore not checked, only that the items
    // survive.
    const TCase cases[] = {
        {"always less", [](void*, void*) { return -1; }, false},
        {"always greater", [](void*, void*) { return 1; }, false},
        {"random", [&](void*, void*) { return int((seed = seed * 1103515245u + 12345u) >> 16) % 3 - 1; }, false},
        {"not antisymmetric", [](void* a, void* b) { return *static_cast<int*>(a) % 2 ? -1 : (a == b ? 0 : 1); }, false},
        {"raises on the 700th call", [&](void*, void*) -> int {
             if (++calls == 700) throw Exception("refused");
             return calls % 3 - 1;
         }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TList l;
        for (int& v : values) l.Add(&v);
        if (c.Raises) EXPECT_THROW(l.Sort(c.Compare), Exception);
        else l.Sort(c.Compare);
        ASSERT_EQ(l.Count(), 300);
        std::vector<int> seen;
        for (int i = 0; i < l.Count(); ++i) seen.push_back(*static_cast<int*>(l.Get(i)));
        // Sorting the values found must give 0 to 299 again, which shows that no item was lost or
        // doubled, even after an exception halfway.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, values);
    }
}

TEST(Set, NarrowStorageKeepsItsSizeAndItsElements) {
    enum TState { s0, s1, s2, s3, s4, s5, s6, s7 };
    // An element's value picks its bit, not its place in the list: w5 is declared second but is
    // bit 5.
    enum TWide { w0, w5 = 5, w11 = 11, w15 = 15 };
    using TByteSet = TSet<TState, uint8_t>;
    using TWordSet = TSet<TWide, uint16_t>;
    static_assert(sizeof(TByteSet) == 1);
    static_assert(sizeof(TWordSet) == 2);
    TByteSet s{s0, s7};
    // s0 is bit 0 (0x01) and s7 is bit 7 (0x80), together 0x81.
    EXPECT_EQ(s.Bits(), 0x81u);
    // Both calls change s itself: 0x81 without 0x01 is 0x80, and s3 adds 0x08.
    s.Exclude(s0).Include(s3);
    EXPECT_EQ(s.Bits(), 0x88u);
    EXPECT_TRUE(s.Contains(s7));
    EXPECT_FALSE(s.Contains(s0));
    EXPECT_EQ((s - s7).Bits(), 0x08u);
    EXPECT_EQ((s - TByteSet{s3, s7}).Empty(), true);
    // Bits beyond the storage are dropped, as the platform's narrow sets do.
    EXPECT_EQ(TByteSet::FromBits(0x1FF).Bits(), 0xFFu);
    TWordSet w{w15, w11};
    // Bit 15 is 0x8000 and bit 11 is 0x0800; adding w5 below brings in 0x0020.
    EXPECT_EQ(w.Bits(), 0x8800u);
    EXPECT_EQ((w + w5).Bits(), 0x8820u);
}
