// Collections: items and their order, update batching, Assign, and the
// collection syntax of form files (read, written, read again, errors).
#include "core/collections.h"
#include "controltest.h"
#include "filer/filer.h"
#include "stdctrls/comctrls.h"
#include "windows/forms.h"

#include <gtest/gtest.h>

namespace {

// Test item that nests a collection of its own kind, so a single class exercises string, integer,
// collection and event properties and also recursion when items are copied or streamed.
class TTestEntry : public TCollectionItem {
    QX_CLASS(TTestEntry)
public:
    using TCollectionItem::TCollectionItem;
    // Copies name, size and children and leaves OnPick as it was. The cast yields null both for a
    // null source and for another class, and both cases go to the inherited Assign.
    void Assign(TPersistent* Source) override {
        auto* s = dynamic_cast<TTestEntry*>(Source);
        if (!s) return TCollectionItem::Assign(Source);
        Name = s->Name;
        Size = s->Size;
        // Kids is held by value, so the children are copied into this item's own collection;
        // AssignCopiesItemsDeeplyAndRefusesOtherKinds checks this with one child.
        Kids.Assign(&s->Kids);
    }
    std::string GetDisplayName() const override { return Name; }
    const std::string& GetName() const { return Name; }
    // Tells the collection about the change through Changed. Tests that write the Name field
    // directly, as most setups here do, skip that call.
    void SetName(const std::string& V) {
        Name = V;
        Changed(false);
    }
    int GetSize() const { return Size; }
    void SetSize(int V) { Size = V; }
    TCollection* GetKids() { return &Kids; }
    TNotifyEvent GetOnPick() const { return OnPick; }
    void SetOnPick(TNotifyEvent V) { OnPick = std::move(V); }

    std::string Name;
    int Size = 7;
    // A new entry starts with an empty Kids, so constructing an entry that contains entries does
    // not recurse.
    TCollection Kids{TCollection::ItemClassOf<TTestEntry>(), this};
    TNotifyEvent OnPick;
};

QX_PUBLISHED(TTestEntry, TCollectionItem) {
    P.String("Name", &TTestEntry::GetName, &TTestEntry::SetName, std::string());
    // The last argument is the default and has to match the initial value of Size. An item at 7 is
    // written without a Size line, and an item read without one keeps the 7 from its constructor.
    P.Int("Size", &TTestEntry::GetSize, &TTestEntry::SetSize, 7);
    P.Collection("Kids", &TTestEntry::GetKids);
    P.Event("OnPick", &TTestEntry::GetOnPick, &TTestEntry::SetOnPick);
}

// A component publishing a collection; its owner form supplies the handler.
class TEntryHolder : public TComponent {
    QX_CLASS(TEntryHolder)
public:
    using TComponent::TComponent;
    TCollection* GetEntries() { return &Entries; }
    // Passing this as the owner is what links the collection to the component, so an item can
    // build a path such as Holder1.Entries[1].
    TCollection Entries{TCollection::ItemClassOf<TTestEntry>(), this};
};

QX_PUBLISHED(TEntryHolder, TComponent) { P.Collection("Entries", &TEntryHolder::GetEntries); }

class THolderForm : public TForm {
    QX_CLASS(THolderForm)
public:
    // Form text refers to the handler only by the name EntryPick; this binding gives that name a
    // method to resolve to.
    explicit THolderForm(TComponent* AOwner) : TForm(AOwner) { BindMethod("EntryPick", &THolderForm::EntryPick); }
    // The cast is unchecked, so the sender has to be a TTestEntry; the test fires the event with
    // the entry itself.
    void EntryPick(TObject* Sender) { Picked.push_back(static_cast<TTestEntry*>(Sender)->Name); }
    std::vector<std::string> Picked;
};

// Only for collections whose item class is TTestEntry, since the cast is unchecked. A bad index
// throws EListError from GetItem.
TTestEntry* Entry(TCollection& C, int I) { return static_cast<TTestEntry*>(C.GetItem(I)); }

std::vector<std::string> Names(TCollection& C) {
    std::vector<std::string> v;
    for (int i = 0; i < C.Count(); ++i) v.push_back(Entry(C, i)->Name);
    return v;
}

}  // namespace

using V = std::vector<std::string>;

TEST(Collection, ItemsKeepTheirOrderThroughInsertMoveAndDelete) {
    TCollection c(TCollection::ItemClassOf<TTestEntry>());
    for (const char* n : {"a", "b", "c"}) static_cast<TTestEntry*>(c.Add())->Name = n;
    static_cast<TTestEntry*>(c.Insert(1))->Name = "x";
    EXPECT_EQ(Names(c), (V{"a", "x", "b", "c"}));
    Entry(c, 0)->SetIndex(99);  // clamped to the end
    EXPECT_EQ(Names(c), (V{"x", "b", "c", "a"}));
    EXPECT_EQ(Entry(c, 3)->GetIndex(), 3);
    // An ID stays with its item while the index moves: b is at index 1 here and at index 0 once x
    // is deleted, yet the same ID must still find it.
    int idOfB = Entry(c, 1)->GetID();
    c.Delete(0);
    EXPECT_EQ(c.FindItemID(idOfB), Entry(c, 0));
    FreeObject(Entry(c, 1));  // an item freed on its own leaves the collection
    EXPECT_EQ(Names(c), (V{"b", "a"}));
    // Two items are left, so -1 and 2 are the nearest indexes outside the valid 0 and 1.
    for (int bad : {-1, 2}) EXPECT_THROW(c.GetItem(bad), EListError) << bad;
    EXPECT_THROW(c.Insert(3), EListError);
    EXPECT_THROW(c.Delete(2), EListError);
    EXPECT_EQ(c.Count(), 2);
}

TEST(Collection, ChangesInsideAnUpdateAreReportedOnceAtTheEnd) {
    TCollection c(TCollection::ItemClassOf<TTestEntry>());
    int changes = 0;
    c.OnChange = [&](TObject*) { ++changes; };
    c.Add();
    EXPECT_EQ(changes, 1);
    // The single Add above has shown that a change outside an update is reported at once; the
    // count restarts so the batch is measured alone.
    changes = 0;
    {
        // The guard keeps the update open until the closing brace. The BeginUpdate and EndUpdate
        // pair inside is nested, so its EndUpdate must not report anything yet.
        TCollectionUpdate u(&c);
        c.Add();
        Entry(c, 0)->SetName("renamed");
        c.BeginUpdate();
        c.Clear();
        c.EndUpdate();
        EXPECT_EQ(changes, 0);
    }
    EXPECT_EQ(changes, 1);
}

TEST(Collection, AssignCopiesItemsDeeplyAndRefusesOtherKinds) {
    TCollection a(TCollection::ItemClassOf<TTestEntry>()), b(TCollection::ItemClassOf<TTestEntry>());
    auto* e = static_cast<TTestEntry*>(a.Add());
    e->Name = "one";
    e->Size = 3;
    static_cast<TTestEntry*>(e->Kids.Add())->Name = "child";
    // The target starts with two items, so ending with one shows that Assign replaces the contents
    // instead of appending.
    b.Add();
    b.Add();
    b.Assign(&a);
    ASSERT_EQ(b.Count(), 1);
    EXPECT_EQ(Entry(b, 0)->Size, 3);
    EXPECT_EQ(Names(Entry(b, 0)->Kids), (V{"child"}));
    EXPECT_NE(Entry(b, 0), e);
    // A string list is no collection. The refusal has to come before b is touched, which the
    // unchanged count checks.
    TStringList strings;
    EXPECT_THROW(b.Assign(&strings), EConvertError);
    EXPECT_EQ(b.Count(), 1);
}

TEST(Collection, NamePathNamesTheOwnersProperty) {
    TOwned<TEntryHolder> h(new TEntryHolder(nullptr));
    h->SetName("Holder1");
    h->Entries.Add();
    h->Entries.Add();
    // The collection is given only its item class and owner, so the word Entries has to come from
    // the owner's published property.
    EXPECT_EQ(h->Entries.GetItem(1)->GetNamePath(), "Holder1.Entries[1]");
}

// ---------------------------------------------------------------- form files

namespace {
// Compared character for character with the writer's output, so indentation, the place of "end>"
// and omitted defaults all matter. The item 'first' has no Size line because its size is the
// default 7.
const char* kHolder = R"(object Holder1: TEntryHolder
  Entries = <
    item
      Name = 'first'
      Kids = <
        item
          Name = 'inner'
          Size = 1
        end>
    end
    item
      Name = 'second'
      Size = 42
      OnPick = EntryPick
    end>
end
)";

// The holder's text nested in a form of its own.
std::string InForm(const std::string& Holder) {
    // The root has to be a THolderForm, because that class binds the EntryPick handler named in
    // the holder's text.
    std::string out = "object HolderForm: THolderForm\n";
    size_t start = 0;
    // Indents line by line and expects the text to end with a newline, as kHolder and the writer's
    // output both do.
    while (start < Holder.size()) {
        size_t end = Holder.find('\n', start);
        out += "  " + Holder.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return out + "end\n";
}
}  // namespace

TEST(CollectionFormFile, ReadWriteReadKeepsEveryItem) {
    TOwned<THolderForm> f(CreateForm<THolderForm>(nullptr));
    ReadComponentText(f.get(), InForm(kHolder));
    auto* h = static_cast<TEntryHolder*>(f->FindComponent("Holder1"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Names(h->Entries), (V{"first", "second"}));
    EXPECT_EQ(Entry(h->Entries, 0)->Size, 7);
    EXPECT_EQ(Entry(h->Entries, 1)->Size, 42);
    EXPECT_EQ(Names(Entry(h->Entries, 0)->Kids), (V{"inner"}));
    ASSERT_TRUE(Entry(h->Entries, 1)->OnPick);
    // Fired by hand with the item as sender, which shows that the name in the text was resolved to
    // the form's method.
    Entry(h->Entries, 1)->OnPick(Entry(h->Entries, 1));
    EXPECT_EQ(f->Picked, (V{"second"}));

    // Writes the holder alone, not its form, so the result can equal kHolder. The handler still
    // has to be written by name although it belongs to the form.
    std::string text = WriteComponentText(h);
    EXPECT_EQ(text, kHolder);

    TOwned<THolderForm> g(CreateForm<THolderForm>(nullptr));
    ReadComponentText(g.get(), InForm(text));
    auto* h2 = static_cast<TEntryHolder*>(g->FindComponent("Holder1"));
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(WriteComponentText(h2), kHolder);
    // Reading into a collection that already holds items replaces them.
    ReadComponentText(h2, "object Holder1: TEntryHolder\n  Entries = <item Name = 'only' end>\nend\n");
    EXPECT_EQ(Names(h2->Entries), (V{"only"}));
}

TEST(CollectionFormFile, EmptyCollectionsAreNotWrittenUnlessTheAncestorHasItems) {
    TOwned<TEntryHolder> h(new TEntryHolder(nullptr));
    h->SetName("H");
    EXPECT_EQ(WriteComponentText(h.get()), "object H: TEntryHolder\nend\n");
    TOwned<TEntryHolder> anc(new TEntryHolder(nullptr));
    anc->SetName("H");
    static_cast<TTestEntry*>(anc->Entries.Add())->Name = "a";
    // The ancestor has an item and H has none, so the empty list must be written out; leaving it
    // away would mean "same as the ancestor".
    EXPECT_EQ(WriteComponentText(h.get(), anc.get()), "inherited H: TEntryHolder\n  Entries = <>\nend\n");
    static_cast<TTestEntry*>(h->Entries.Add())->Name = "a";
    // The two items are separate objects with equal contents, so the comparison goes by value and
    // nothing is written.
    EXPECT_EQ(WriteComponentText(h.get(), anc.get()), "inherited H: TEntryHolder\nend\n");
}

TEST(CollectionFormFile, MalformedCollectionsAreReadErrorsNamingTheLine) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"object H: TEntryHolder\n  Entries = < thing end >\nend\n", "Line 2: 'item' or '>' expected but 'thing' found"},
        {"object H: TEntryHolder\n  Entries = <\n    item Name = 'a'\n", "Line 4: 'end' expected but end of file found"},
        {"object H: TEntryHolder\n  Entries = <\n    item\n      Bogus = 1\n    end>\nend\n",
         "Line 4: Error reading H.Entries[0].Bogus: Property Bogus does not exist"},
        {"object H: TEntryHolder\n  Entries = <\n    item\n      Size = 'big'\n    end>\nend\n",
         "Line 4: Error reading H.Entries[0].Size: Invalid property value"},
        {"object H: TEntryHolder\n  Entries = 5\nend\n", "Line 2: Error reading H.Entries: Invalid property value"},
        {"object H: TEntryHolder\n  Entries = <item Name = 'x' end>\n  Entries.Name = 'y'\nend\n",
         "Line 3: Error reading H.Entries.Name: Property Entries does not exist"},
    };
    for (const Case& c : cases) {
        // The holder gets no name here; the H in the expected messages comes from the text's own
        // first line.
        TOwned<TEntryHolder> h(new TEntryHolder(nullptr));
        try {
            ReadComponentText(h.get(), c.Text);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.Message) << c.Text;
        }
    }
}

TEST(CollectionFormFile, ListViewColumnsRoundTrip) {
    TOwned<TForm> f(CreateForm<TForm>(nullptr));
    ReadComponentText(f.get(), R"(object F: TForm
  object List: TListView
    Columns = <
      item
        Caption = 'Sub Item'
        Width = 70
      end
      item
        Alignment = taRightJustify
        Caption = 'Value'
        Width = 70
      end>
    ViewStyle = vsReport
  end
end
)");
    auto* lv = static_cast<TListView*>(f->FindComponent("List"));
    ASSERT_EQ(lv->GetColumns()->Count(), 2);
    EXPECT_EQ(lv->GetColumns()->GetItem(1)->GetCaption(), "Value");
    EXPECT_EQ(lv->GetColumns()->GetItem(1)->GetAlignment(), taRightJustify);
    EXPECT_EQ(lv->GetColumns()->GetItem(0)->GetNamePath(), "List.Columns[0]");
    std::string text = WriteComponentText(f.get());
    // Searches for a fragment because the form writes other properties around it. The fragment
    // covers both items up to the second one's Alignment.
    EXPECT_NE(text.find("    Columns = <\n      item\n        Caption = 'Sub Item'\n        Width = 70\n      end\n"
                        "      item\n        Alignment = taRightJustify\n"),
              std::string::npos)
        << text;
    TOwned<TForm> g(CreateForm<TForm>(nullptr));
    ReadComponentText(g.get(), text);
    // Writing what was just read has to give the same text again, so a value lost or altered on
    // the way shows up.
    EXPECT_EQ(WriteComponentText(g.get()), text);
}
