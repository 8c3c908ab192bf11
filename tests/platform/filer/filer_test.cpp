// Form files: property tables, the text format, reading and writing
// components, the ancestor rule, loading state, errors and resources.
#include "filer/filer.h"
#include "core/resources.h"
#include "core/streams.h"
#include "graphics/imagelist.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Collects the Loaded calls of all components in one list, so their order across objects can be
// compared. It lives for the whole process; the fixture below empties it before each test.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

enum TTestShape { tsCircle, tsSquare, tsTriangle };
enum TTestOption { toBold, toItalic, toWide };
using TTestOptions = TSet<TTestOption>;
using TCountEvent = std::function<void(TObject* Sender, int& Count)>;

// A persistent sub-object: published properties plus binary data of its own.
class TTestPart : public TPersistent {
    QX_CLASS(TTestPart)
public:
    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    int32_t GetSize() const { return FSize; }
    void SetSize(int32_t Value) { FSize = Value; }

    std::string Data;
    // Remembers which object the filer offered for comparison. The inherited-form test uses it to
    // prove that a sub-object is matched with the same sub-object of the ancestor, not with the
    // ancestor component.
    TPersistent* SeenAncestor = nullptr;

    void DefineProperties(TFiler* Filer) override {
        SeenAncestor = Filer->GetAncestor();
        auto* ancestor = dynamic_cast<TTestPart*>(Filer->GetAncestor());
        // With an ancestor the data is stored when it differs, even if it is now empty; without
        // one it is stored when there is any. Testing for empty alone would lose the fact that a
        // descendant cleared inherited data.
        bool hasData = ancestor ? ancestor->Data != Data : !Data.empty();
        // The data is written with its length in front, so "ABC" appears in a form file as
        // 03000000414243. The reading function stores straight into Data, replacing what an
        // ancestor's text put there.
        Filer->DefineBinaryProperty(
            "Data", [this](TStream* S) { Data = S->ReadLString(); }, [this](TStream* S) { S->WriteLString(Data); },
            hasData);
    }

private:
    std::string FCaption;
    int32_t FSize = 10;
};

QX_PUBLISHED(TTestPart, TPersistent) {
    P.String("Caption", &TTestPart::GetCaption, &TTestPart::SetCaption, "");
    // The last argument has to match the starting value of the field, 10. A value equal to it is
    // left out of the file, and reading then relies on the constructor to supply it.
    P.Int("Size", &TTestPart::GetSize, &TTestPart::SetSize, 10);
}

// Every kind of property, with setters that remember whether they ran
// while the component was loading.
class TTestItem : public TComponent {
    QX_CLASS(TTestItem)
public:
    explicit TTestItem(TComponent* AOwner) : TComponent(AOwner) {
        ++Live;
        FLines.reset(new TStringList);
    }
    ~TTestItem() override { --Live; }
    // Number of items alive. The failed-read test compares it before and after to prove that
    // nothing created by the reader leaks.
    static inline int Live = 0;

    int32_t GetCount() const { return FCount; }
    void SetCount(int32_t V) { Touch(), FCount = V; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool V) { Touch(), FEnabled = V; }
    TTestShape GetShape() const { return FShape; }
    void SetShape(TTestShape V) { Touch(), FShape = V; }
    TTestOptions GetOptions() const { return FOptions; }
    void SetOptions(TTestOptions V) { Touch(), FOptions = V; }
    double GetRatio() const { return FRatio; }
    void SetRatio(double V) { Touch(), FRatio = V; }
    std::string GetTitle() const { return FTitle; }
    void SetTitle(const std::string& V) { Touch(), FTitle = V; }
    std::string GetNote() const { return FNote; }
    void SetNote(const std::string& V) { Touch(), FNote = V; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor V) { Touch(), FColor = V; }
    int16_t GetCursor() const { return FCursor; }
    void SetCursor(int16_t V) { Touch(), FCursor = V; }
    int32_t GetLevel() const { return FLevel; }
    void SetLevel(int32_t V) { Touch(), FLevel = V; }
    TTestPart* GetPart() { return &FPart; }
    TStringList* GetLines() { return FLines.get(); }
    TTestItem* GetBuddy() const { return FBuddy; }
    void SetBuddy(TTestItem* V) {
        Touch();
        FBuddy = V;
        // Asks the buddy to report its destruction, which Notification below uses to clear the
        // pointer. Without it FBuddy would dangle once the other item was freed. Pointing at
        // itself is allowed, and nil needs no request.
        if (V) V->FreeNotification(this);
    }
    TNotifyEvent GetOnPing() const { return FOnPing; }
    void SetOnPing(TNotifyEvent V) { FOnPing = std::move(V); }
    TCountEvent GetOnCount() const { return FOnCount; }
    void SetOnCount(TCountEvent V) { FOnCount = std::move(V); }

    // A property the item reads and writes itself: a list of integers.
    std::vector<int32_t> Points;
    // Calls the base first so that its own extra properties are still handled. The reading and
    // writing functions must mirror each other: list begin, integers, list end.
    void DefineProperties(TFiler* Filer) override {
        TComponent::DefineProperties(Filer);
        auto* ancestor = dynamic_cast<TTestItem*>(Filer->GetAncestor());
        Filer->DefineProperty(
            "Points",
            [this](TReader* R) {
                // The list may already hold an ancestor's points when a derived form is read, so
                // it is emptied first; otherwise {1} followed by {1, 2} would give three values.
                Points.clear();
                R->ReadListBegin();
                while (!R->EndOfList()) Points.push_back(R->ReadInteger());
                R->ReadListEnd();
            },
            [this](TWriter* W) {
                W->WriteListBegin();
                for (int32_t p : Points) W->WriteInteger(p);
                W->WriteListEnd();
            },
            ancestor ? ancestor->Points != Points : !Points.empty());
    }

    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // Covers a buddy that is freed while this item lives on; other removals and insertions
        // pass by.
        if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
    }
    void Loaded() override {
        TComponent::Loaded();
        ++LoadedCount;
        // Kept for a later check that references to components further down the file were filled
        // in before Loaded was called, not after.
        BuddyWhenLoaded = FBuddy;
        Log().push_back("loaded " + GetName());
    }

    int Sets = 0;
    // Stays true once any setter has run outside loading, so a single late assignment is not
    // hidden by the ones that follow.
    bool SetOutsideLoading = false;
    int LoadedCount = 0;
    TTestItem* BuddyWhenLoaded = nullptr;

private:
    // Called by the ordinary property setters before they store. The event setters do not call it,
    // so Sets does not count events.
    void Touch() {
        ++Sets;
        if (!IsLoading()) SetOutsideLoading = true;
    }
    // These starting values have to agree with the defaults in the table below, because the writer
    // skips a property that equals its default and the reader then leaves the field as the
    // constructor made it.
    int32_t FCount = 0;
    bool FEnabled = true;
    TTestShape FShape = tsCircle;
    TTestOptions FOptions;
    double FRatio = 1.5;
    std::string FTitle;
    std::string FNote;
    TColor FColor = clBtnFace;
    int16_t FCursor = 0;
    int32_t FLevel = 0;
    TTestPart FPart;
    std::unique_ptr<TStringList> FLines;
    TTestItem* FBuddy = nullptr;
    TNotifyEvent FOnPing;
    TCountEvent FOnCount;
};

// The order here is the order in the file; properties from DefineProperties, such as Points, come
// after. Where no default is given the value is written even if it is empty or zero, unless a
// Stored condition prevents it.
QX_PUBLISHED(TTestItem, TComponent) {
    P.Int("Count", &TTestItem::GetCount, &TTestItem::SetCount, 0);
    P.Bool("Enabled", &TTestItem::GetEnabled, &TTestItem::SetEnabled, true);
    P.Enum("Shape", {"tsCircle", "tsSquare", "tsTriangle"}, &TTestItem::GetShape, &TTestItem::SetShape, tsCircle);
    P.Set("Options", {"toBold", "toItalic", "toWide"}, &TTestItem::GetOptions, &TTestItem::SetOptions,
          TTestOptions{});
    P.Float("Ratio", &TTestItem::GetRatio, &TTestItem::SetRatio, 1.5);
    P.String("Title", &TTestItem::GetTitle, &TTestItem::SetTitle, "");
    // Has no default, unlike Title, so an item without an ancestor writes Note = '' even when
    // nothing was set.
    P.String("Note", &TTestItem::GetNote, &TTestItem::SetNote);
    P.Color("Color", &TTestItem::GetColor, &TTestItem::SetColor, clBtnFace);
    P.Cursor("Cursor", &TTestItem::GetCursor, &TTestItem::SetCursor, 0);
    // Range is applied when reading: 9 is accepted and 10 raises. Stored decides about writing, so
    // a disabled item leaves Level out although it has no default.
    P.Int("Level", &TTestItem::GetLevel, &TTestItem::SetLevel)
        .Range(-3, 9)
        .Stored([](TTestItem* I) { return I->GetEnabled(); });
    P.Object("Part", &TTestItem::GetPart);
    P.Object("Lines", &TTestItem::GetLines);
    P.Component<TTestItem>("Buddy", &TTestItem::GetBuddy, &TTestItem::SetBuddy);
    P.Event("OnPing", &TTestItem::GetOnPing, &TTestItem::SetOnPing);
    P.Event("OnCount", &TTestItem::GetOnCount, &TTestItem::SetOnCount);
}

// Another registered class, to meet a field of the wrong class.
class TTestOther : public TComponent {
    QX_CLASS(TTestOther)
public:
    using TComponent::TComponent;
};

// The table is empty but needed. It makes the class known by name: FindComponentClass finds
// TTestItemWide, which has a table, and returns nullptr for TTestItemPlain, which has none.
QX_PUBLISHED(TTestOther, TComponent) {}

// A descendant without a table of its own, and one that publishes an
// inherited property again with another default.
class TTestItemPlain : public TTestItem {
    QX_CLASS(TTestItemPlain)
public:
    using TTestItem::TTestItem;
};

class TTestItemWide : public TTestItem {
    QX_CLASS(TTestItemWide)
public:
    using TTestItem::TTestItem;
    // Starts at 0 and is published without a default.
    double Width = 0;
    double GetWidth() const { return Width; }
    void SetWidth(double V) { Width = V; }
};

QX_PUBLISHED(TTestItemWide, TTestItem) {
    P.Float("Width", &TTestItemWide::GetWidth, &TTestItemWide::SetWidth);
    // Publishing Count again replaces the inherited entry instead of adding a second one. It moves
    // to the end of the list, after Width, and its default becomes 5.
    P.Int("Count", &TTestItem::GetCount, &TTestItem::SetCount, 5);
}

// Publishes everything its base does but Count, and Title again.
class TTestItemNarrow : public TTestItem {
    QX_CLASS(TTestItemNarrow)
public:
    using TTestItem::TTestItem;
};

QX_PUBLISHED(TTestItemNarrow, TTestItem) {
    P.Unpublish("Count");
    // Removing Title and then publishing it again must leave exactly one entry.
    P.Unpublish("Title");
    P.String("Title", &TTestItem::GetTitle, &TTestItem::SetTitle, "");
}

class TTestItemNarrower : public TTestItemNarrow {
    QX_CLASS(TTestItemNarrower)
public:
    using TTestItemNarrow::TTestItemNarrow;
};

// Adds nothing of its own, which shows that an unpublished property stays unpublished one class
// further down.
QX_PUBLISHED(TTestItemNarrower, TTestItemNarrow) {}

// The root: its own properties, fields for some components and handlers.
class TTestForm : public TComponent {
    QX_CLASS(TTestForm)
public:
    // Registers fields and methods under the names used in form files. When a component named
    // Item1 is read its pointer is stored in the field, and "OnPing = ItemPing" is resolved
    // through the method table. A name that is not bound here cannot be used as a handler.
    explicit TTestForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {
        BindField("Item1", Item1);
        BindField("Other", Other);
        BindMethod("ItemPing", &TTestForm::ItemPing);
        BindMethod("CountItems", &TTestForm::CountItems);
    }
    TTestItem* Item1 = nullptr;
    TTestOther* Other = nullptr;
    int Pings = 0;
    TObject* LastSender = nullptr;
    void ItemPing(TObject* Sender) {
        ++Pings;
        LastSender = Sender;
    }
    // Its parameters fit OnCount but not OnPing, so the error table can use it as a handler that
    // exists and still has the wrong type.
    void CountItems(TObject*, int& Count) { Count = 42; }

    std::string GetCaption() const { return FCaption; }
    void SetCaption(const std::string& V) {
        FCaption = V;
        CaptionSetWhileLoading = IsLoading();
    }
    bool CaptionSetWhileLoading = false;
    int LoadedCount = 0;
    void Loaded() override {
        TComponent::Loaded();
        ++LoadedCount;
        Log().push_back("loaded " + GetName());
    }

private:
    std::string FCaption;
};

QX_PUBLISHED(TTestForm, TComponent) {
    P.String("Caption", &TTestForm::GetCaption, &TTestForm::SetCaption, "");
}

// Gives null both for an unknown name and for a component of another class, so callers have to
// check before they use it.
TTestItem* Item(TComponent* Form, const std::string& Name) {
    return dynamic_cast<TTestItem*>(Form->FindComponent(Name));
}

// A form with every kind of property set away from its default.
void FillForm(TTestForm& F) {
    F.SetName("Form1");
    F.SetCaption("Round trip");
    // The form owns the items and frees them with itself, which is why no test deletes one.
    auto* a = new TTestItem(&F);
    a->SetName("Item1");
    auto* b = new TTestItem(&F);
    b->SetName("Item2");
    a->SetCount(-7);
    a->SetEnabled(false);
    a->SetShape(tsTriangle);
    a->SetOptions({toBold, toWide});
    a->SetRatio(0.1);
    a->SetTitle("it's");
    a->SetNote("line 1\r\nline 2");
    a->SetColor(clRed);
    a->SetCursor(-21);
    a->GetPart()->SetCaption("part");
    a->GetPart()->SetSize(3);
    // The length is given because the data begins with a zero byte; a plain C string would end
    // there and be empty.
    a->GetPart()->Data = std::string("\x00\x01\xFE\xFF", 4);
    a->GetLines()->Add("first");
    // An empty last line is easily lost when text is split and joined, so one is included.
    a->GetLines()->Add("");
    a->Points = {1, -2, 2147483647};
    a->SetBuddy(b);  // a sibling that comes later in the file
    a->SetOnPing([&F](TObject* S) { F.ItemPing(S); });
    // The handler is a plain function object and carries no name. The writer takes the name from
    // this table, so setting the event in code needs both statements.
    a->EventBindings()["OnPing"] = "ItemPing";
    a->SetOnCount([&F](TObject* S, int& C) { F.CountItems(S, C); });
    a->EventBindings()["OnCount"] = "CountItems";
    // This colour has no name, so it is written as a number: 0x123456 is 1193046.
    b->SetColor(TColor(0x123456));
    b->SetCount(0x7fffffff);
    // A component that refers to itself must be found although it is still being read.
    b->SetBuddy(b);
}

// The expected file for FillForm, byte for byte, used both as output and as input. Item1 has no
// Level because it is disabled, while Item2 has Note and Level because they have no default. The
// Data bytes begin with 04000000, the length of the four that follow. A quote inside a string is
// doubled, and control characters stand outside the quotes as #13#10.
const char* const RoundTripText =
    "object Form1: TTestForm\n"
    "  Caption = 'Round trip'\n"
    "  object Item1: TTestItem\n"
    "    Count = -7\n"
    "    Enabled = False\n"
    "    Shape = tsTriangle\n"
    "    Options = [toBold, toWide]\n"
    "    Ratio = 0.1\n"
    "    Title = 'it''s'\n"
    "    Note = 'line 1'#13#10'line 2'\n"
    "    Color = clRed\n"
    "    Cursor = crHandPoint\n"
    "    Part.Caption = 'part'\n"
    "    Part.Size = 3\n"
    "    Part.Data = {\n"
    "      040000000001FEFF}\n"
    "    Lines.Strings = (\n"
    "      'first'\n"
    "      '')\n"
    "    Buddy = Item2\n"
    "    OnPing = ItemPing\n"
    "    OnCount = CountItems\n"
    "    Points = (\n"
    "      1\n"
    "      -2\n"
    "      2147483647)\n"
    "  end\n"
    "  object Item2: TTestItem\n"
    "    Count = 2147483647\n"
    "    Note = ''\n"
    "    Color = 1193046\n"
    "    Level = 0\n"
    "    Buddy = Item2\n"
    "  end\n"
    "end\n";

class FilerTest : public testing::Test {
protected:
    void SetUp() override { Log().clear(); }
};

}  // namespace


// ---------------------------------------------------------------- round trips

TEST_F(FilerTest, WritesEveryPropertyKindInTableOrderSkippingDefaults) {
    TTestForm f;
    FillForm(f);
    EXPECT_EQ(WriteComponentText(&f), RoundTripText);
}

TEST_F(FilerTest, UntouchedComponentWritesOnlyPropertiesWithoutDefault) {
    TTestForm f;
    // Nothing but the name is set. The two lines expected for the item are therefore the
    // properties that have no default to be compared with.
    f.SetName("F");
    (new TTestItem(&f))->SetName("I");
    EXPECT_EQ(WriteComponentText(&f),
              "object F: TTestForm\n"
              "  object I: TTestItem\n"
              "    Note = ''\n"
              "    Level = 0\n"
              "  end\n"
              "end\n");
}

TEST_F(FilerTest, ReadsBackToAnEqualForm) {
    TTestForm f;
    // The root already exists and is filled in; the reader creates just the components inside it.
    // This form has no name yet, so it takes Form1 from the text.
    ReadComponentText(&f, RoundTripText);
    EXPECT_EQ(f.GetName(), "Form1");
    EXPECT_EQ(f.GetCaption(), "Round trip");
    ASSERT_EQ(f.ComponentCount(), 2);
    TTestItem* a = f.Item1;  // landed in its field
    TTestItem* b = Item(&f, "Item2");
    ASSERT_EQ(a, f.Components(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetCount(), -7);
    EXPECT_FALSE(a->GetEnabled());
    EXPECT_EQ(a->GetShape(), tsTriangle);
    EXPECT_EQ(a->GetOptions(), (TTestOptions{toBold, toWide}));
    // Compared exactly. The written text 0.1 has to parse back to the very same double, so the
    // writer may be short but must not lose digits that matter.
    EXPECT_EQ(a->GetRatio(), 0.1);
    EXPECT_EQ(a->GetTitle(), "it's");
    EXPECT_EQ(a->GetNote(), "line 1\r\nline 2");
    EXPECT_EQ(a->GetColor(), clRed);
    EXPECT_EQ(a->GetCursor(), -21);
    EXPECT_EQ(a->GetPart()->GetCaption(), "part");
    EXPECT_EQ(a->GetPart()->GetSize(), 3);
    EXPECT_EQ(a->GetPart()->Data, std::string("\x00\x01\xFE\xFF", 4));
    // Two lines, the second one empty.
    EXPECT_EQ(a->GetLines()->GetText(), "first\r\n\r\n");
    EXPECT_EQ(a->Points, (std::vector<int32_t>{1, -2, 2147483647}));
    EXPECT_EQ(a->GetBuddy(), b);  // declared further down the file
    EXPECT_EQ(b->GetBuddy(), b);
    EXPECT_EQ(b->GetColor(), TColor(0x123456));
    EXPECT_EQ(b->GetCount(), 2147483647);

    // The events call the root's methods.
    ASSERT_TRUE(a->GetOnPing());
    // Calls the stored event as a component would. The reader has to tie the method to this form
    // instance, not just find it by name.
    a->GetOnPing()(a);
    EXPECT_EQ(f.Pings, 1);
    EXPECT_EQ(f.LastSender, a);
    int n = 0;
    a->GetOnCount()(a, n);
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(b->GetOnPing());

    // Writing the form that was just read gives the same text, so values not checked one by one
    // above are covered too.
    EXPECT_EQ(WriteComponentText(&f), RoundTripText);
}

namespace {
struct TValueCase {
    std::string Text;  // one property line (or more) inside Item1
    std::function<void(TTestItem*)> Check;
};
std::string InItem(const std::string& Body) {
    return "object Form1: TTestForm\n  object Item1: TTestItem\n    " + Body + "\n  end\nend\n";
}
}  // namespace

TEST_F(FilerTest, ReadsEveryValueSyntax) {
    // Names match in any case, and numbers may be decimal or hexadecimal. Cases that assign a
    // property twice prove that the second value replaces the first, which matters for sets, lists
    // and events. Characters may be given by code or as UTF-8: #$41#66 is AB, and #233 gives the
    // same two bytes as a typed é. A binding is filed under the table's spelling OnPing, but the
    // handler's name is kept as the file wrote it.
    const TValueCase cases[] = {
        {"Count = $FF", [](TTestItem* i) { EXPECT_EQ(i->GetCount(), 255); }},
        {"Count = -2147483648", [](TTestItem* i) { EXPECT_EQ(i->GetCount(), INT32_MIN); }},
        {"Color = $80000010", [](TTestItem* i) { EXPECT_EQ(i->GetColor(), clBtnShadow); }},
        {"Color = CLRED", [](TTestItem* i) { EXPECT_EQ(i->GetColor(), clRed); }},
        {"Cursor = crSizeAll", [](TTestItem* i) { EXPECT_EQ(i->GetCursor(), -22); }},
        {"Cursor = -3", [](TTestItem* i) { EXPECT_EQ(i->GetCursor(), -3); }},
        {"Enabled = false", [](TTestItem* i) { EXPECT_FALSE(i->GetEnabled()); }},
        {"Shape = TSSQUARE", [](TTestItem* i) { EXPECT_EQ(i->GetShape(), tsSquare); }},
        {"Options = [ toItalic ,toBold ]", [](TTestItem* i) { EXPECT_EQ(i->GetOptions(), (TTestOptions{toBold, toItalic})); }},
        {"Options = [toWide]\n    Options = []", [](TTestItem* i) { EXPECT_TRUE(i->GetOptions().Empty()); }},
        {"Ratio = -2.5e3", [](TTestItem* i) { EXPECT_EQ(i->GetRatio(), -2500.0); }},
        {"Ratio = 3", [](TTestItem* i) { EXPECT_EQ(i->GetRatio(), 3.0); }},
        {"Title = 'a'#9'b' +\n      'c''d'", [](TTestItem* i) { EXPECT_EQ(i->GetTitle(), "a\tbc'd"); }},
        {"Title = #$41#66'\xC3\xA9'#233#8364", [](TTestItem* i) { EXPECT_EQ(i->GetTitle(), "AB\xC3\xA9\xC3\xA9\xE2\x82\xAC"); }},
        {"Title = 'x'\n    Title = ''", [](TTestItem* i) { EXPECT_EQ(i->GetTitle(), ""); }},
        {"part.caption = 'any case'", [](TTestItem* i) { EXPECT_EQ(i->GetPart()->GetCaption(), "any case"); }},
        {"Part.Data = {\n      0300 0000\n   414243 }", [](TTestItem* i) { EXPECT_EQ(i->GetPart()->Data, "ABC"); }},
        {"Lines.Strings = ('x' 'y'\n      'z')", [](TTestItem* i) { EXPECT_EQ(i->GetLines()->GetText(), "x\r\ny\r\nz\r\n"); }},
        {"Lines.Strings = ('x')\n    Lines.Strings = ()", [](TTestItem* i) { EXPECT_EQ(i->GetLines()->Count(), 0); }},
        {"Points = ()", [](TTestItem* i) { EXPECT_TRUE(i->Points.empty()); }},
        {"Buddy = Item1\n    Buddy = nil", [](TTestItem* i) { EXPECT_EQ(i->GetBuddy(), nullptr); }},
        {"OnPing = itemping", [](TTestItem* i) { EXPECT_EQ(i->EventBindings()["OnPing"], "itemping"); }},
        {"onping = ItemPing", [](TTestItem* i) { EXPECT_TRUE(i->GetOnPing()); EXPECT_EQ(i->EventBindings().count("OnPing"), 1u); }},
        {"OnPing = ItemPing\n    OnPing = nil", [](TTestItem* i) {
             EXPECT_FALSE(i->GetOnPing());
             EXPECT_TRUE(i->EventBindings().empty());
         }},
    };
    for (const TValueCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // A new form for each case, so a value left by one cannot satisfy the check of the next.
        TTestForm f;
        ReadComponentText(&f, InItem(c.Text));
        // Stops here if the field was not filled, because the check that follows uses the pointer.
        ASSERT_NE(f.Item1, nullptr);
        c.Check(f.Item1);
    }
}

namespace {
bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The number of bytes that must follow this lead byte: 0 for ASCII, up to 3 for the
        // longest form. 9 marks a byte that cannot start a character, such as a stray continuation
        // byte.
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        // For a character of several bytes this fails when the last one would lie past the end. A
        // line cut after E2 82 has i = size - 2 and n = 2, so i + n equals the size and the text
        // is refused. For ASCII one is added to the limit and the test cannot fail.
        if (n == 9 || i + n >= s.size() + (n ? 0 : 1)) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}
}  // namespace

TEST_F(FilerTest, StringsSurviveWritingAndReading) {
    std::string euros;
    // Forty characters of three bytes make 120 bytes, more than a line may hold, so the writer has
    // to break inside the string. The letter put in front of them below shifts the characters by
    // one byte, so a break at a fixed byte count could split one.
    for (int i = 0; i < 40; ++i) euros += "\xE2\x82\xAC";
    // Each string has something that the text format must escape or must not mistake for syntax:
    // quotes, control characters, a zero byte and text that looks like a character code. The zero
    // byte needs the explicit length of 8.
    const std::string cases[] = {
        "'",          "''both''",     "tab\there",      std::string("nul\0byte", 8), "\x7f",
        "end\r\n",    "#13 + 'x'",    std::string(200, 'x'), "a" + euros,           "caf\xC3\xA9",
    };
    for (const std::string& s : cases) {
        SCOPED_TRACE(s);
        TTestForm f;
        f.SetName("F");
        auto* i = new TTestItem(&f);
        i->SetName("Item1");
        i->SetTitle(s);
        std::string text = WriteComponentText(&f);
        // Long strings continue on further lines; each line stays whole UTF-8.
        size_t start = 0;
        // Takes the text apart at each line feed; start always points just past the last one
        // found.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = text.substr(start, end - start);
            EXPECT_LE(line.size(), 80u) << line;
            EXPECT_TRUE(ValidUtf8(line)) << line;
        }
        // Reads into a second form, so the title can come from the text alone.
        TTestForm g;
        ReadComponentText(&g, text);
        ASSERT_NE(g.Item1, nullptr);
        EXPECT_EQ(g.Item1->GetTitle(), s);
    }
}

// ---------------------------------------------------------------- property tables

TEST(PropertyTables, DescendantUsesNearestTableAndRepublishedPropertyMoves) {
    // Lists the names in table order, as the writer would go through them.
    auto names = [](TPersistent* o) {
        std::vector<std::string> r;
        for (const TPropInfo* p : GetPropList(o)) r.push_back(p->Name);
        return r;
    };
    TTestItem item(nullptr);
    TTestItemPlain plain(nullptr);
    // A class without a table uses the one of its nearest ancestor, so both lists are equal.
    EXPECT_EQ(names(&plain), names(&item));
    EXPECT_EQ(names(&item).front(), "Tag");  // the base class comes first
    // Having no table of its own, the class is not registered, and a form file could not name it.
    EXPECT_EQ(FindComponentClass("TTestItemPlain"), nullptr);

    TTestItemWide wide(nullptr);
    std::vector<std::string> expected = names(&item);
    // Builds the expected list by taking Count out of its inherited place and adding it after
    // Width, which mirrors the order of the statements in the table of TTestItemWide.
    expected.erase(std::find(expected.begin(), expected.end(), "Count"));
    expected.push_back("Width");
    expected.push_back("Count");
    EXPECT_EQ(names(&wide), expected);
    ASSERT_NE(GetPropInfo(&wide, "count"), nullptr);
    // Lookup ignores case and must find the new entry; the inherited one would show a default of
    // 0.
    EXPECT_EQ(GetPropInfo(&wide, "count")->DefaultOrd, 5);
    EXPECT_NE(FindComponentClass("TTestItemWide"), nullptr);

    // The new default decides what is written.
    TTestForm f;
    f.SetName("F");
    auto* w = new TTestItemWide(&f);
    w->SetName("W");
    // For a TTestItem 0 is the default and would be left out. Here the default is 5, so it has to
    // be written.
    w->SetCount(0);
    w->Width = 2.5;
    EXPECT_NE(WriteComponentText(&f).find("    Width = 2.5\n    Count = 0\n"), std::string::npos);
}

TEST(PropertyTables, AnUnpublishedPropertyIsNeitherListedWrittenNorRead) {
    TTestItemNarrower narrow(nullptr);
    EXPECT_EQ(GetPropInfo(&narrow, "Count"), nullptr);
    ASSERT_NE(GetPropInfo(&narrow, "Title"), nullptr);  // published again
    TTestItem item(nullptr);
    // Exactly one entry fewer: Count is gone, and Title, removed and published again, is neither
    // missing nor doubled.
    EXPECT_EQ(GetPropList(&narrow).size() + 1, GetPropList(&item).size());
    TTestForm f;
    f.SetName("F");
    auto* n = new TTestItemNarrower(&f);
    n->SetName("N");
    // Unpublishing affects the table alone, so the setter inherited from TTestItem still works.
    // The value is set away from 0 so that a missing Count in the text cannot be due to a default.
    n->SetCount(42);
    n->SetTitle("t");
    const std::string text = WriteComponentText(&f);
    EXPECT_EQ(text.find("Count"), std::string::npos);
    EXPECT_NE(text.find("Title = 't'"), std::string::npos);
    TTestForm g;
    // A file that still holds the property is refused; it is not skipped silently.
    EXPECT_THROW(ReadComponentText(&g, "object G: TTestForm\n  object N: TTestItemNarrower\n    Count = 3\n  end\nend\n"),
                 EReadError);
    // Code still sets it.
    EXPECT_EQ(n->GetCount(), 42);
}

TEST(PropertyTables, CursorNames) {
    const std::pair<const char*, int64_t> names[] = {
        {"crDefault", 0},    {"crNone", -1},       {"crArrow", -2},     {"crCross", -3},     {"crIBeam", -4},
        {"crSizeNESW", -6},  {"crSizeNS", -7},     {"crSizeNWSE", -8},  {"crSizeWE", -9},    {"crUpArrow", -10},
        {"crHourGlass", -11}, {"crDrag", -12},     {"crNoDrop", -13},   {"crHSplit", -14},   {"crVSplit", -15},
        {"crMultiDrag", -16}, {"crNo", -18},       {"crAppStart", -19}, {"crHelp", -20},     {"crHandPoint", -21},
        {"crSizeAll", -22},
    };
    for (auto [name, value] : names) {
        // Starts at a value that no cursor in the table has, so a lookup that returns true without
        // storing a result is caught.
        int64_t v = 1;
        EXPECT_TRUE(IdentToCursor(name, v)) << name;
        EXPECT_EQ(v, value) << name;
        std::string s;
        EXPECT_TRUE(CursorToIdent(value, s));
        EXPECT_EQ(s, name);
    }
    std::string s;
    // -17 lies between two named cursors and has no name itself; this must be reported, not
    // answered with a neighbour.
    EXPECT_FALSE(CursorToIdent(-17, s));
    int64_t v;
    EXPECT_FALSE(IdentToCursor("crPointer", v));
}

// ---------------------------------------------------------------- inherited forms

namespace {
// The common starting point for both forms in the next test. Item1 has a value of several kinds,
// so the descendant can change, clear or keep each of them.
const char* const AncestorText =
    "object Base: TTestForm\n"
    "  Caption = 'Base'\n"
    "  object Item1: TTestItem\n"
    "    Count = 3\n"
    "    Title = 'kept'\n"
    "    Part.Data = {\n"
    "      03000000414243}\n"
    "    Lines.Strings = (\n"
    "      'a')\n"
    "    Buddy = Item2\n"
    "    OnPing = ItemPing\n"
    "    Points = (\n"
    "      1)\n"
    "  end\n"
    "  object Item2: TTestItem\n"
    "  end\n"
    "end\n";
}  // namespace

TEST_F(FilerTest, InheritedFormWritesOnlyWhatDiffersFromItsAncestor) {
    TTestForm base;
    ReadComponentText(&base, AncestorText);
    TTestForm derived;
    derived.SetName("Derived");
    // The form has a name already and keeps it, although the text calls its root Base; the output
    // below begins with Derived. Reading the ancestor's text first gives this form the same
    // components as the base.
    ReadComponentText(&derived, AncestorText);
    TTestItem* a = derived.Item1;
    a->SetCount(0);          // the default, but not the ancestor's value
    a->GetLines()->Clear();  // empty where the ancestor has lines
    a->GetPart()->SetSize(4);
    // Writing nothing would bring back the ancestor's Item2 on reading, so the cleared reference
    // has to appear as nil.
    a->SetBuddy(nullptr);
    a->Points = {1, 2};
    auto* c = new TTestItem(&derived);
    c->SetName("Item3");
    c->SetTitle("new");
    // The new component refers to an inherited one, which must be written as a plain name.
    c->SetBuddy(Item(&derived, "Item2"));

    std::string text = WriteComponentText(&derived, &base);
    // Values are compared with the ancestor's component of the same name, not with the defaults:
    // Count = 0 is written, while Title, the part's Data and OnPing are unchanged and left out.
    // Item2 has no differences but is still listed as inherited. Item3 has no counterpart, so it
    // is an ordinary object, and the table's defaults apply to it again, with Note and Level
    // written.
    EXPECT_EQ(text,
              "inherited Derived: TTestForm\n"
              "  inherited Item1: TTestItem\n"
              "    Count = 0\n"
              "    Part.Size = 4\n"
              "    Lines.Strings = ()\n"
              "    Buddy = nil\n"
              "    Points = (\n"
              "      1\n"
              "      2)\n"
              "  end\n"
              "  inherited Item2: TTestItem\n"
              "  end\n"
              "  object Item3: TTestItem\n"
              "    Title = 'new'\n"
              "    Note = ''\n"
              "    Level = 0\n"
              "    Buddy = Item2\n"
              "  end\n"
              "end\n");
    // DefineProperties compared with the ancestor's corresponding object.
    EXPECT_EQ(a->GetPart()->SeenAncestor, base.Item1->GetPart());
    // A component that is new in the derived form has nothing to be compared with, and this must
    // hold for its sub-objects as well.
    EXPECT_EQ(c->GetPart()->SeenAncestor, nullptr);

    // Read over the ancestor's form, the differences give the same form again.
    TTestForm copy;
    copy.SetName("Derived");
    ReadComponentText(&copy, AncestorText);
    // The order matters: the differences name Item1 and Item2 as inherited, so these must exist
    // before this text can be read.
    ReadComponentText(&copy, text);
    EXPECT_EQ(WriteComponentText(&copy), WriteComponentText(&derived));
    // The differences taken again from the copy are the same text, so repeated saving and loading
    // does not let a derived form drift.
    EXPECT_EQ(WriteComponentText(&copy, &base), text);
}

// ---------------------------------------------------------------- loading

TEST_F(FilerTest, ComponentsAreLoadingWhileReadAndHearLoadedOnceAtTheEnd) {
    TTestForm f;
    ReadComponentText(&f, RoundTripText);
    TTestItem* a = f.Item1;
    TTestItem* b = Item(&f, "Item2");
    EXPECT_TRUE(f.CaptionSetWhileLoading);
    // Proves that setters ran at all; without this the two checks on SetOutsideLoading would also
    // pass if nothing had been assigned.
    EXPECT_GT(a->Sets, 0);
    EXPECT_GT(b->Sets, 0);
    EXPECT_FALSE(a->SetOutsideLoading);
    EXPECT_FALSE(b->SetOutsideLoading);
    // Root first, then in reading order; references are in place by then.
    EXPECT_EQ(Log(), (std::vector<std::string>{"loaded Form1", "loaded Item1", "loaded Item2"}));
    EXPECT_EQ(f.LoadedCount, 1);
    EXPECT_EQ(a->LoadedCount, 1);
    EXPECT_EQ(b->LoadedCount, 1);
    // Item2 comes after Item1 in the file, yet the reference was already set when Item1 heard
    // Loaded.
    EXPECT_EQ(a->BuddyWhenLoaded, b);
    // The loading flags have to be cleared on the root and on the components inside it, or later
    // changes in code would be taken for loading.
    for (TComponent* c : std::vector<TComponent*>{&f, a, b}) {
        EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->GetName();
        EXPECT_FALSE(c->ComponentState().Contains(csReading)) << c->GetName();
    }
}

// ---------------------------------------------------------------- errors

namespace {
// Message may be just a part of the full text, but Line has to match exactly.
struct TErrorCase {
    std::string Text;
    int Line;
    std::string Message;
};
}  // namespace

TEST_F(FilerTest, MalformedTextRaisesReadErrorNamingTheLine) {
    const std::string head = "object Form1: TTestForm\n";
    const TErrorCase cases[] = {
        {"", 1, "'object' expected but end of file found"},
        {"thing Form1: TTestForm\nend\n", 1, "'object' expected but 'thing' found"},
        {head + "  Caption = 'x'\n", 3, "'end' expected but end of file found"},
        {head + "end\nend\n", 3, "End of file expected but 'end' found"},
        {head + "  object X: TNoSuchClass\n  end\nend\n", 2, "Class TNoSuchClass not found"},
        {head + "  Caption = 'x'\n  Colour = 3\nend\n", 3, "Error reading Form1.Colour: Property Colour does not exist"},
        {"object Form1: TTestForm\r\n  Caption = 'x'\r\n  Colour = 3\r\nend\r\n", 3, "Property Colour does not exist"},
        {"object Form1: TTestForm\r  Colour = 3\rend\r", 2, "Property Colour does not exist"},
        {InItem("Part.Colour = 1"), 3, "Error reading Item1.Part.Colour: Property Colour does not exist"},
        {InItem("Shape.Colour = 1"), 3, "Property Shape does not exist"},
        {InItem("OnPing = NoSuchHandler"), 3, "Method NoSuchHandler not found"},
        {InItem("OnPing = CountItems"), 3, "Method CountItems does not fit event OnPing"},
        {InItem("Shape = tsOval"), 3, "Error reading Item1.Shape: Invalid property value tsOval"},
        {InItem("Options = [toBold, toHuge]"), 3, "Invalid set element toHuge"},
        {InItem("Options = [toBold toWide]"), 3, "',' or ']' expected but 'toWide' found"},
        {InItem("Count = '3'"), 3, "Invalid property value"},
        {InItem("Count = 2147483648"), 3, "Integer out of range"},
        {InItem("Count = 99999999999999999999"), 3, "Integer out of range"},
        {InItem("Count = 12ab"), 3, "Invalid number"},
        {InItem("Level = 10"), 3, "Error reading Item1.Level: 10 is out of range (-3..9)"},
        {InItem("Level = -4"), 3, "Error reading Item1.Level: -4 is out of range (-3..9)"},
        {InItem("Count = clRed"), 3, "Invalid property value clRed"},
        {InItem("Ratio = 'x'"), 3, "Invalid property value"},
        {InItem("Enabled = 1"), 3, "Invalid property value"},
        {InItem("Title = Item1"), 3, "Invalid property value Item1"},
        {InItem("Count 3"), 3, "'=' expected but '3' found"},
        {InItem("Count ="), 4, "Value expected but 'end' found"},
        {InItem("Title = 'open\n"), 3, "Unterminated string"},
        {InItem("Title = 'a' +\n      3"), 4, "String expected but '3' found"},
        {InItem("Title = #1114112"), 3, "Invalid character code"},
        {InItem("Part.Data = {\n      0A0}"), 4, "Binary value has an odd number of digits"},
        {InItem("Part.Data = {\n      0G}"), 4, "Invalid binary value"},
        {InItem("Part.Data = {\n      01"), 5, "Invalid binary value: 'n' is not a hexadecimal digit"},
        {head + "  Caption = {\n    01\n", 4, "'}' expected but end of file found"},
        {InItem("Part.Data = {\n      05000000}"), 3, "Error reading Item1.Part.Data: Stream read error"},
        {InItem("Part.Data = 'text'"), 3, "Invalid property value"},
        {InItem("Part = 3"), 3, "Invalid property value"},
        {InItem("Points = (1 'two')"), 3, "Invalid property value"},
        {InItem("Points = 1"), 3, "Invalid property value"},
        {InItem("Lines.Strings = ('a'"), 4, "')' expected but 'end' found"},
        {InItem("Buddy = Item9"), 3, "Error reading Item1.Buddy: Component Item9 not found"},
        {InItem("Buddy = Form1"), 3, "Invalid property value"},
        {head + "  object Item1: TTestItem\n  end\n  object Item1: TTestItem\n  end\nend\n", 4,
         "A component named Item1 already exists"},
        {head + "  object Other: TTestItem\n  end\nend\n", 2, "Field Other cannot hold a TTestItem"},
        {head + "  inherited Item5: TTestItem\n  end\nend\n", 2, "Inherited component Item5 not found"},
        {head + "  Caption = " + std::string(200, '(') + "\nend\n", 2, "Values nested too deeply"},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TTestForm f;
        try {
            ReadComponentText(&f, c.Text);
            // Reached when the malformed text was accepted. It does not throw, so the checks on
            // the state of the form still run.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            // The prefix is compared separately, so an error with the right words on the wrong
            // line still fails.
            std::string prefix = "Line " + std::to_string(c.Line) + ": ";
            EXPECT_EQ(e.Message().substr(0, prefix.size()), prefix) << e.Message();
            EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.Message();
        }
        // Nothing half-built stays behind.
        EXPECT_EQ(f.ComponentCount(), 0);
        EXPECT_EQ(f.Item1, nullptr);
        EXPECT_FALSE(f.IsLoading());
        // Loaded is called after the whole text has been read, so a failed read must not have told
        // any component that it is complete.
        EXPECT_TRUE(Log().empty());
    }
}

TEST_F(FilerTest, FailedReadFreesWhatItCreatedAndKeepsTheRest) {
    TTestForm f;
    auto* kept = new TTestItem(&f);
    // Stands for a component that was in the form before. The text below mentions it as inherited,
    // so the reader changes it but did not create it, and must not free it.
    kept->SetName("Kept");
    // Counted after Kept was made, so the expected number includes it.
    int live = TTestItem::Live;
    // The mistake comes last, in Item3. By then there are new components, a reference to a later
    // one, a reference to Kept and an assigned value, all of which the cleanup has to deal with.
    const char* text =
        "object Form1: TTestForm\n"
        "  object Item1: TTestItem\n"
        "    Buddy = Item2\n"
        "    Lines.Strings = ('a')\n"
        "  end\n"
        "  object Item2: TTestItem\n"
        "    Buddy = Kept\n"
        "  end\n"
        "  inherited Kept: TTestItem\n"
        "    Count = 1\n"
        "  end\n"
        "  object Item3: TTestItem\n"
        "    Shape = tsOval\n"
        "  end\n"
        "end\n";
    EXPECT_THROW(ReadComponentText(&f, text), EReadError);
    EXPECT_EQ(TTestItem::Live, live);
    ASSERT_EQ(f.ComponentCount(), 1);
    EXPECT_EQ(f.Components(0), kept);
    EXPECT_EQ(f.Item1, nullptr);  // the field does not keep the freed component
    EXPECT_FALSE(f.IsLoading());
    EXPECT_FALSE(kept->IsLoading());
    EXPECT_EQ(kept->GetCount(), 1);  // assigned before the failure
    EXPECT_TRUE(Log().empty());

    // The form reads a good file afterwards.
    ReadComponentText(&f, RoundTripText);
    // Kept plus the two items from the file. The names Item1 and Item2 are free again, which would
    // not be so if the failed read had left something behind.
    EXPECT_EQ(f.ComponentCount(), 3);
    EXPECT_EQ(f.Item1, Item(&f, "Item1"));
}

// ---------------------------------------------------------------- resources

TEST_F(FilerTest, ReadsAFormFileCompiledInAsAResource) {
    // Checked first, so that a resource missing from the build is told apart from a form that
    // cannot be read.
    ASSERT_TRUE(ResourceExists("TResourceTestForm"));
    TTestForm f;
    ReadComponentResource(&f, "TResourceTestForm");
    EXPECT_EQ(f.GetName(), "ResourceForm");
    EXPECT_EQ(f.GetCaption(), "From a resource");
    ASSERT_NE(f.Item1, nullptr);
    EXPECT_EQ(f.Item1->GetShape(), tsSquare);
    EXPECT_EQ(f.Item1->GetPart()->Data, "ABC");
    EXPECT_EQ(f.Item1->GetBuddy(), Item(&f, "Item2"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"loaded ResourceForm", "loaded Item1", "loaded Item2"}));

    TTestForm g;
    // A missing form is a different error from a faulty one, so callers can tell the two apart by
    // the exception class.
    EXPECT_THROW(ReadComponentResource(&g, "TNoSuchForm"), EResNotFound);
}

// ---------------------------------------------------------------- platform classes

namespace {
class TTestPainter : public TComponent {
    QX_CLASS(TTestPainter)
public:
    using TComponent::TComponent;
    // The sub-objects are members and handed out by pointer. They have no setter, so the reader
    // fills them in place, one property at a time.
    TFont* GetFont() { return &FFont; }
    TPen* GetPen() { return &FPen; }
    TBrush* GetBrush() { return &FBrush; }
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value) {
        FImages = Value;
        if (Value) Value->FreeNotification(this);
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // The image list belongs to the form, not to the painter, and may be freed first; the
        // pointer must not outlive it.
        if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    }

private:
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    TCustomImageList* FImages = nullptr;
};

QX_PUBLISHED(TTestPainter, TComponent) {
    P.Object("Font", &TTestPainter::GetFont);
    P.Object("Pen", &TTestPainter::GetPen);
    P.Object("Brush", &TTestPainter::GetBrush);
    P.Component<TCustomImageList>("Images", &TTestPainter::GetImages, &TTestPainter::SetImages);
}
}  // namespace

TEST_F(FilerTest, FontsPensBrushesAndImageListsRoundTrip) {
    TTestForm f;
    f.SetName("F");
    auto* p = new TTestPainter(&f);
    p->SetName("Painter");
    // Created after the painter, so in the file the reference to Images stands before the
    // component itself.
    auto* l = new TImageList(&f);
    l->SetName("Images");
    // The size is kept as a height: 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels,
    // written as -16. The minus sign marks a character height without the extra leading.
    p->GetFont()->SetSize(12);
    p->GetFont()->SetStyle({fsBold});
    p->GetPen()->SetColor(clRed);
    p->GetPen()->SetMode(pmXor);
    p->GetBrush()->SetStyle(bsClear);
    p->SetImages(l);
    l->SetWidth(24);
    l->SetTag(7);
    l->OnChange = [&f](TObject* S) { f.ItemPing(S); };
    // OnChange is an event of the platform class and needs its handler's name registered in the
    // same way as the events of the test classes.
    l->EventBindings()["OnChange"] = "ItemPing";
    // A font is written whole (its owner picks its starting values) but
    // without Size; pens, brushes and lists only where they differ.
    const std::string expected =
        "object F: TTestForm\n"
        "  object Painter: TTestPainter\n"
        "    Font.Charset = DEFAULT_CHARSET\n"
        "    Font.Color = clWindowText\n"
        "    Font.Height = -16\n"
        "    Font.Name = 'MS Sans Serif'\n"
        "    Font.Style = [fsBold]\n"
        "    Pen.Color = clRed\n"
        "    Pen.Mode = pmXor\n"
        "    Brush.Style = bsClear\n"
        "    Images = Images\n"
        "  end\n"
        "  object Images: TImageList\n"
        "    Tag = 7\n"
        "    Width = 24\n"
        "    OnChange = ItemPing\n"
        "  end\n"
        "end\n";
    // Stops on a mismatch, because the same text serves as the input for the second half.
    ASSERT_EQ(WriteComponentText(&f), expected);

    TTestForm g;
    ReadComponentText(&g, expected);
    auto* q = dynamic_cast<TTestPainter*>(g.FindComponent("Painter"));
    auto* m = dynamic_cast<TImageList*>(g.FindComponent("Images"));
    ASSERT_NE(q, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(q->GetFont()->GetSize(), 12);
    EXPECT_EQ(q->GetFont()->GetStyle(), TFontStyles{fsBold});
    EXPECT_EQ(q->GetPen()->GetColor(), clRed);
    EXPECT_EQ(q->GetPen()->GetMode(), pmXor);
    // The width is not in the file, so it must still be the pen's own starting value. The same
    // goes for the height of 16 below.
    EXPECT_EQ(q->GetPen()->GetWidth(), 1);
    EXPECT_EQ(q->GetBrush()->GetStyle(), bsClear);
    EXPECT_EQ(q->GetImages(), m);
    EXPECT_EQ(m->GetWidth(), 24);
    EXPECT_EQ(m->GetHeight(), 16);
    EXPECT_EQ(m->GetTag(), 7);
    ASSERT_TRUE(m->OnChange);
    // Calls the event by hand. The handler must belong to g, which was read, and not to f, whose
    // function object was never stored in the text.
    m->OnChange(m);
    EXPECT_EQ(g.LastSender, m);
    EXPECT_EQ(WriteComponentText(&g), expected);
}
