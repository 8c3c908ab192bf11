// Property and component editors: which one serves a property or component,
// and what the default editors of each kind show and take.
#include "design/designintf.h"
#include "design/formdesigner.h"
#include "filer/filer.h"
#include "graphics/imagelist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------- test classes

class TThing : public TPersistent {
    QX_CLASS(TThing)
public:
    int32_t N = 0;
};
// Descends from TThing so that a property of this type also matches registrations made for TThing.
// That sets a nearer type against a nearer class in the lookup test.
class TSubThing : public TThing {
    QX_CLASS(TSubThing)
};

// Thing and Other share one type, so only a registration by property name can tell them apart; Sub
// has the descendant type. The getters return addresses of members, so the objects live and die
// with the holder and are never null.
class THolder : public TComponent {
    QX_CLASS(THolder)
public:
    using TComponent::TComponent;
    TThing* GetThing() { return &FThing; }
    TSubThing* GetSub() { return &FSub; }
    TThing* GetOther() { return &FOther; }
private:
    TThing FThing, FOther;
    TSubThing FSub;
};
// Publishes nothing of its own. It exists to be a descendant, for which registrations made for
// THolder still count unless a nearer one is found.
class TSubHolder : public THolder {
    QX_CLASS(TSubHolder)
public:
    using THolder::THolder;
};
// Has a Thing property just as THolder does, but is not a THolder, so editors registered for that
// class must not reach it.
class TStranger : public TComponent {
    QX_CLASS(TStranger)
public:
    using TComponent::TComponent;
    TThing* GetThing() { return &FThing; }
private:
    TThing FThing;
};

enum TTestShape { tsRound, tsSquare, tsStar };
enum TTestFlag { tfRed, tfBold, tfWide };

// One property of every kind.
class TKinds : public TComponent {
    QX_CLASS(TKinds)
public:
    using TComponent::TComponent;
    // The initial values from here down must agree with the last arguments in the QX_PUBLISHED
    // table below and with the first text expected for each property in ShowAndTakeEveryKind.
    // Changing one means changing all of them.
    int32_t Count = 3;
    TColor Colour = clBtnFace;
    bool Flag = false;
    TTestShape Shape = tsRound;
    TSet<TTestFlag> Flags;
    double Ratio = 1.5;
    std::string Title = "Hello";
    TFont Font;
    // A plain reference that this class never frees. Null is what the Images editor first shows as
    // empty text.
    TCustomImageList* Images = nullptr;
    TNotifyEvent OnPoke;
    void SetImages(TCustomImageList* V) { Images = V; }
};

QX_PUBLISHED(TThing, TPersistent) {
    P.Int("N", [](TThing* T) { return T->N; }, [](TThing* T, int32_t V) { T->N = V; }, 0);
}
// The body adds no property, but the class still gets its table, which the PropertyTables test
// asks of any class an object property names.
QX_PUBLISHED(TSubThing, TThing) {}
QX_PUBLISHED(THolder, TComponent) {
    P.Object("Thing", &THolder::GetThing);
    P.Object("Sub", &THolder::GetSub);
    P.Object("Other", &THolder::GetOther);
}
QX_PUBLISHED(TSubHolder, THolder) {}
QX_PUBLISHED(TStranger, TComponent) { P.Object("Thing", &TStranger::GetThing); }
QX_PUBLISHED(TKinds, TComponent) {
    P.Int("Count", [](TKinds* K) { return K->Count; }, [](TKinds* K, int32_t V) { K->Count = V; }, 3);
    P.Color("Colour", [](TKinds* K) { return K->Colour; }, [](TKinds* K, TColor V) { K->Colour = V; }, clBtnFace);
    P.Bool("Flag", [](TKinds* K) { return K->Flag; }, [](TKinds* K, bool V) { K->Flag = V; }, false);
    // The names stand in the order of the enumerators, so position 2 is tsStar. The set below
    // follows the same order.
    P.Enum<TTestShape>("Shape", {"tsRound", "tsSquare", "tsStar"}, [](TKinds* K) { return K->Shape; },
                       [](TKinds* K, TTestShape V) { K->Shape = V; }, tsRound);
    P.Set<TTestFlag>("Flags", {"tfRed", "tfBold", "tfWide"}, [](TKinds* K) { return K->Flags; },
                     [](TKinds* K, TSet<TTestFlag> V) { K->Flags = V; }, TSet<TTestFlag>{});
    P.Float("Ratio", [](TKinds* K) { return K->Ratio; }, [](TKinds* K, double V) { K->Ratio = V; }, 1.5);
    P.String("Title", [](TKinds* K) { return K->Title; }, [](TKinds* K, const std::string& V) { K->Title = V; });
    P.Object("Font", [](TKinds* K) { return &K->Font; });
    P.Component<TCustomImageList>("Images", [](TKinds* K) { return K->Images; }, &TKinds::SetImages);
    P.Event("OnPoke", [](TKinds* K) { return K->OnPoke; }, [](TKinds* K, TNotifyEvent E) { K->OnPoke = E; });
}

namespace {

// An editor that names its registration.
class TTagEditor : public TPropertyEditor {
public:
    explicit TTagEditor(std::string Tag) : FTag(std::move(Tag)) {}
    // Returns the tag instead of the property's value, so the text alone tells a test which
    // registration was chosen.
    std::string GetValue() override { return FTag; }
private:
    std::string FTag;
};
TPropertyEditorFactory Tag(const std::string& T) {
    // The tag is captured by value because the factory outlives the argument T refers to. Each
    // call makes a new editor that the caller owns.
    return [T] { return std::unique_ptr<TPropertyEditor>(new TTagEditor(T)); };
}

// Gives the text of the editor chosen for one property of one instance, with no designer. An
// unknown property is recorded as a failure and yields an empty string instead of a null
// dereference. EXPECT is used because ASSERT can only return from a void function.
std::string EditorOf(TPersistent* Instance, const std::string& Property) {
    const TPropInfo* p = GetPropInfo(Instance, Property);
    EXPECT_NE(p, nullptr) << Property;
    return p ? CreatePropertyEditor(nullptr, {Instance}, p)->GetValue() : std::string();
}

}  // namespace

// ---------------------------------------------------------------- lookup

TEST(PropertyEditorLookup, TheMostSpecificRegistrationWins) {
    // The arguments are the property type, the component class, the property name and the factory.
    // Nothing here takes a registration back, so later tests in the same process may still meet
    // these.
    RegisterPropertyEditor("TThing", "", "", Tag("any thing"));
    RegisterPropertyEditor("TThing", "THolder", "", Tag("holder's thing"));
    RegisterPropertyEditor("TSubThing", "", "", Tag("sub thing"));
    RegisterPropertyEditor("TThing", "THolder", "Other", Tag("other"));
    // For Other on a TSubHolder this competes with the registration above: a nearer class against
    // a matching name. The name wins, so the table expects "other" there and this tag only for
    // Thing.
    RegisterPropertyEditor("TThing", "TSubHolder", "", Tag("sub holder's thing"));
    THolder holder(nullptr);
    TSubHolder sub(nullptr);
    TStranger stranger(nullptr);
    struct TCase {
        TPersistent* Instance;
        const char* Property;
        const char* Editor;
    };
    const TCase cases[] = {
        {&holder, "Thing", "holder's thing"},        // a class beats none
        {&holder, "Sub", "holder's thing"},          // ... also a nearer type
        {&holder, "Other", "other"},                 // a name beats everything
        {&sub, "Thing", "sub holder's thing"},       // the nearer class
        {&sub, "Other", "other"},                    // the name still wins on a descendant
        {&stranger, "Thing", "any thing"},           // a type without a class reaches every component
    };
    for (const TCase& c : cases) EXPECT_EQ(EditorOf(c.Instance, c.Property), c.Editor) << c.Property;
    // Of two equally specific registrations, the later one.
    RegisterPropertyEditor("TThing", "THolder", "", Tag("holder's thing, again"));
    EXPECT_EQ(EditorOf(&holder, "Thing"), "holder's thing, again");
}

// The inspector's editors of a component are the ones each property gets on
// its own, asked again and again, and each edits that one component only.
TEST(PropertyEditorLookup, AComponentsEditorsMatchTheOnesMadeOneByOne) {
    RegisterPropertyEditor("TThing", "TSubHolder", "Sub", Tag("sub's sub"));
    TSubHolder sub(nullptr);
    for (int round = 0; round < 2; ++round) {
        auto editors = GetComponentProperties(nullptr, &sub);
        // One editor for each published property, inherited ones included. ASSERT ends the test
        // here if the counts differ.
        ASSERT_EQ(editors.size(), GetPropList(&sub).size());
        for (auto& e : editors) {
            // Compared with a separate lookup and not with fixed tags, so the check holds
            // whichever registrations other tests have left behind.
            EXPECT_EQ(e->GetValue(), EditorOf(&sub, e->GetName())) << e->GetName();
            EXPECT_EQ(e->PropCount(), 1);
            EXPECT_EQ(e->GetComponent(0), &sub);
            EXPECT_EQ(e->GetComponent(1), nullptr);
        }
    }
    // The loop would also pass if both ways of asking missed the registration above; this pins
    // down the actual answer.
    EXPECT_EQ(EditorOf(&sub, "Sub"), "sub's sub");
    EXPECT_TRUE(GetComponentProperties(nullptr, nullptr).empty());
}

TEST(ComponentEditorLookup, TheNearestAncestorsEditorServesLaterWins) {
    class TVerbs : public TComponentEditor {
    public:
        TVerbs(TComponent* C, IDesigner* D, std::string Verb) : TComponentEditor(C, D), FVerb(std::move(Verb)) {}
        int GetVerbCount() override { return 1; }
        // Guards the index itself, since the end of the test asks for verbs 5 and -1.
        std::string GetVerb(int Index) override { return Index == 0 ? FVerb : std::string(); }
    private:
        std::string FVerb;
    };
    auto verb = [](std::string V) {
        // The inner lambda keeps its own copy of the verb, so the factory can be called any number
        // of times after verb() has returned.
        return [V](TComponent* C, IDesigner* D) { return std::unique_ptr<TComponentEditor>(new TVerbs(C, D, V)); };
    };
    THolder holder(nullptr);
    TSubHolder sub(nullptr);
    TStranger stranger(nullptr);
    // Has to come before the first registration for THolder; after it the count would be 1.
    EXPECT_EQ(CreateComponentEditor(&holder, nullptr)->GetVerbCount(), 0);  // the default: no verbs
    RegisterComponentEditor("THolder", verb("holder"));
    EXPECT_EQ(CreateComponentEditor(&holder, nullptr)->GetVerb(0), "holder");
    EXPECT_EQ(CreateComponentEditor(&sub, nullptr)->GetVerb(0), "holder");  // a descendant gets it
    EXPECT_EQ(CreateComponentEditor(&stranger, nullptr)->GetVerbCount(), 0);
    RegisterComponentEditor("THolder", verb("holder, again"));
    // Sub has no registration of its own yet, so it follows the replacement made for its ancestor.
    EXPECT_EQ(CreateComponentEditor(&sub, nullptr)->GetVerb(0), "holder, again");
    RegisterComponentEditor("TSubHolder", verb("sub"));
    EXPECT_EQ(CreateComponentEditor(&sub, nullptr)->GetVerb(0), "sub");
    // The registration for the descendant leaves the ancestor's editor as it was.
    EXPECT_EQ(CreateComponentEditor(&holder, nullptr)->GetVerb(0), "holder, again");
    // A verb index outside the verbs names nothing.
    auto editor = CreateComponentEditor(&holder, nullptr);
    EXPECT_EQ(editor->GetVerb(5), "");
    EXPECT_EQ(editor->GetVerb(-1), "");
}

// ---------------------------------------------------------------- default editors

TEST(DefaultEditors, ShowAndTakeEveryKind) {
    auto form = std::unique_ptr<TForm>(CreateForm<TForm>(nullptr));
    form->SetName("Form1");
    // Declared after the form, so it is destroyed first, while the form it designs still exists.
    TFormDesigner designer(form.get());
    // Owned by the form, as the image list below is, so neither is deleted here.
    auto* kinds = new TKinds(form.get());
    kinds->SetName("Kinds1");
    auto* images = new TImageList(form.get());
    // The name is needed: the Images editor shows and finds the list by it.
    images->SetName("Images1");
    auto editor = [&](const std::string& Name) {
        return CreatePropertyEditor(&designer, {kinds}, GetPropInfo(kinds, Name));
    };
    struct TCase {
        const char* Property;
        std::string Shown;
        std::string Typed;
        std::string ShownAfter;
    };
    // The rows run in order on one object, so a second row for a property starts from what the
    // first left. Count goes from 3 to 42, then "$10" is read as hexadecimal and shows as 16.
    // Likewise $00123456 shows as 1193046 because no colour name is expected for it. Typed and
    // shown text may differ in form: "true" comes back as "True", and the set loses its space.
    const TCase cases[] = {
        {"Count", "3", "42", "42"},
        {"Count", "42", "$10", "16"},
        {"Colour", "clBtnFace", "clRed", "clRed"},
        {"Colour", "clRed", "$00123456", "1193046"},
        {"Flag", "False", "true", "True"},
        {"Shape", "tsRound", "tsStar", "tsStar"},
        {"Flags", "[]", "[tfRed, tfWide]", "[tfRed,tfWide]"},
        {"Ratio", "1.5", "0.25", "0.25"},
        {"Title", "Hello", "World", "World"},
        {"Images", "", "Images1", "Images1"},
        {"Images", "Images1", "", ""},
        {"OnPoke", "", "KindsPoke", "KindsPoke"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Property);
        auto e = editor(c.Property);
        EXPECT_EQ(e->GetValue(), c.Shown);
        const int before = designer.GetModifiedCount();
        e->SetValue(c.Typed);
        EXPECT_EQ(e->GetValue(), c.ShownAfter);
        // Each accepted value must report exactly one change. The count is compared with the one
        // before because all rows share the designer.
        EXPECT_EQ(designer.GetModifiedCount(), before + 1);
    }
    // The typed method name is kept as text in the component's event bindings, under the
    // property's name.
    EXPECT_EQ(kinds->EventBindings()["OnPoke"], "KindsPoke");

    // Malformed text raises the conversion error and leaves the property.
    const struct {
        const char* Property;
        const char* Typed;
    } bad[] = {{"Count", "abc"},      {"Count", "99999999999"}, {"Colour", "clNoSuchColour"}, {"Flag", "maybe"},
               {"Shape", "tsCircle"}, {"Flags", "[tfRed"},      {"Flags", "[tfTall]"},         {"Ratio", "1.5x"},
               {"Images", "Kinds1"},  {"Images", "Nothing"},    {"OnPoke", "two words"}};
    // The texts fail for different reasons: 99999999999 exceeds the int32_t maximum of 2147483647,
    // "[tfRed" lacks its bracket, Kinds1 exists but is no image list, and "Nothing" names no
    // component.
    for (const auto& b : bad) {
        SCOPED_TRACE(b.Property);
        auto e = editor(b.Property);
        // Whatever the accepted rows left, such as 16 for Count, and not the initial value.
        const std::string before = e->GetValue();
        EXPECT_THROW(e->SetValue(b.Typed), EConvertError);
        EXPECT_EQ(e->GetValue(), before);
    }

    // A value list lists its choices; an object shows its class and its own properties.
    std::vector<std::string> values;
    editor("Shape")->GetValues([&](const std::string& V) { values.push_back(V); });
    EXPECT_EQ(values, (std::vector<std::string>{"tsRound", "tsSquare", "tsStar"}));
    // The callback appends, so the choices of Shape must go before the next list is gathered.
    values.clear();
    editor("Images")->GetValues([&](const std::string& V) { values.push_back(V); });
    // Kinds1 is on the same form but is not offered, because only components of the property's
    // type qualify.
    EXPECT_EQ(values, std::vector<std::string>{"Images1"});
    auto font = editor("Font");
    EXPECT_EQ(font->GetValue(), "(TFont)");
    EXPECT_TRUE(font->GetAttributes().Contains(paSubProperties));
    bool sawName = false;
    for (auto& sub : font->GetProperties())
        if (sub->GetName() == "Name") sawName = true;
    EXPECT_TRUE(sawName);
}

TEST(PropertyTables, EveryObjectComponentAndCollectionPropertyNamesAClassWithATable) {
    // Counts the properties examined. Without it the test would pass on empty tables, having
    // checked nothing.
    int checked = 0;
    for (const TClassProps* c : AllClassProps())
        for (const TPropInfo& p : c->Props)
            if (p.Kind == pkObject || p.Kind == pkComponent || p.Kind == pkCollection) {
                ++checked;
                EXPECT_FALSE(p.TypeName.empty()) << c->ClassName << "." << p.Name;
                // The type name must lead to a registered table; the message gives class, property
                // and type, so a missing table can be traced to its property.
                EXPECT_NE(FindClassProps(p.TypeName), nullptr) << c->ClassName << "." << p.Name << ": " << p.TypeName;
            }
    EXPECT_GT(checked, 10);
}
