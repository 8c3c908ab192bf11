#include "design/designintf.h"
#include "design/registrations.h"

#include "core/resources.h"
#include "graphics/canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace {

// An empty ComponentClass or PropertyName matches anything, while TypeName must name the
// property's type or one of its ancestors.
struct TPropertyRegistration {
    std::string TypeName, ComponentClass, PropertyName;
    TPropertyEditorFactory Factory;
};

struct TComponentRegistration {
    std::string ComponentClass;
    TComponentEditorFactory Factory;
};

// Everything registered, appended in order; a package's registration that
// fails is undone by cutting the lists back.
struct TRegistry {
    std::vector<TPaletteEntry> Palette;
    std::vector<TPropertyRegistration> PropertyEditors;
    std::vector<TComponentRegistration> ComponentEditors;
    uint64_t Generation = 0;  // bumped whenever the property editors change
};

// The registry is built on the first call, so code that registers during static initialisation
// finds it ready whatever the order of the source files.
TRegistry& Reg() {
    static TRegistry r;
    return r;
}

// How many steps up from Derived's class to Base (0: the same), or -1.
int Distance(const std::vector<std::string>& Ancestry, const std::string& Base) {
    // Index 0 is the class itself, so for the ancestry {TButton, TControl, TComponent} the base
    // TControl gives 1 and an unrelated class gives -1. Callers treat the smaller result as the
    // closer match.
    for (size_t i = 0; i < Ancestry.size(); ++i)
        if (SameText(Ancestry[i], Base)) return int(i);
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- the palette

void RegisterComponents(const std::string& Page, const std::vector<std::string>& ClassNames) {
    auto& palette = Reg().Palette;
    for (const std::string& name : ClassNames) {
        // An unknown class ends the call at once, but the names before it in the list are already
        // on the palette. Cutting back to an earlier mark removes them.
        if (!FindComponentClass(name)) throw EPackageError("Class " + name + " is not registered");
        // A class keeps the page it was first registered on; a second registration, even for
        // another page or in different letter case, changes nothing.
        bool known = std::any_of(palette.begin(), palette.end(),
                                 [&](const TPaletteEntry& e) { return SameText(e.ClassName, name); });
        if (!known) palette.push_back({Page, name});
    }
}

std::vector<TPaletteEntry> PaletteEntries() { return Reg().Palette; }

// Pages come out in the order in which they first gained an entry. Page names are compared
// exactly, so names differing in case are separate pages, unlike class names.
std::vector<std::string> PalettePages() {
    std::vector<std::string> pages;
    for (const TPaletteEntry& e : Reg().Palette)
        if (std::find(pages.begin(), pages.end(), e.Page) == pages.end()) pages.push_back(e.Page);
    return pages;
}

void GetPalettePicture(const std::string& ClassName, TBitmap* Picture) {
    // The picture is looked up under the class name in capitals, for example TBUTTON for TButton.
    const std::string resource = UpperCase(ClassName);
    if (ResourceExists(resource)) {
        Picture->LoadFromResourceName(resource);
        return;
    }
    // A placeholder: a framed box with the class's initial letters.
    Picture->SetSize(24, 24);
    TCanvas* c = Picture->GetCanvas();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, 24, 24));
    // FrameRect paints with the brush, so the brush colour has to change between the fill and the
    // frame.
    c->GetBrush()->SetColor(clBtnShadow);
    c->FrameRect(TRect(1, 1, 23, 23));
    TRect r(2, 2, 22, 22);
    // A leading T is skipped when something follows it: TButton gives "Bu", Gauge gives "Ga", and
    // a class named just "T" gives "T".
    std::string letters = ClassName.size() > 1 && ClassName[0] == 'T' ? ClassName.substr(1, 2) : ClassName.substr(0, 2);
    c->SetBkMode(TRANSPARENT);
    DrawText(c, letters, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---------------------------------------------------------------- property editors

void TPropertyEditor::Initialize(IDesigner* Designer, std::vector<TPersistent*> Components, const TPropInfo* Prop) {
    FDesigner = Designer;
    FSingle = nullptr;
    FComponents = std::move(Components);
    FProp = Prop;
}

void TPropertyEditor::InitializeOne(IDesigner* Designer, TPersistent* Component, const TPropInfo* Prop) {
    FDesigner = Designer;
    FSingle = Component;
    FComponents.clear();
    FProp = Prop;
}

TPersistent* TPropertyEditor::First() const {
    const auto selected = Selected();
    if (selected.empty()) throw std::out_of_range("TPropertyEditor: no component");
    return selected[0];
}

const std::string& TPropertyEditor::GetName() const { return FProp->Name; }

TPersistent* TPropertyEditor::GetComponent(int Index) const {
    return Index >= 0 && Index < PropCount() ? Selected()[size_t(Index)] : nullptr;
}

void TPropertyEditor::Modified() {
    if (FDesigner) FDesigner->Modified();
}

// These defaults suit a property that can be neither shown nor changed: a fixed text, no value
// list, no subproperties, and a SetValue that ignores its input. Descendants override what they
// support.
TPropertyAttributes TPropertyEditor::GetAttributes() { return {paMultiSelect, paRevertable}; }
std::string TPropertyEditor::GetValue() { return "(Unknown)"; }
void TPropertyEditor::GetValues(const std::function<void(const std::string&)>&) {}
void TPropertyEditor::SetValue(const std::string&) {}
void TPropertyEditor::Edit() {}
std::vector<std::unique_ptr<TPropertyEditor>> TPropertyEditor::GetProperties() { return {}; }

int64_t TPropertyEditor::GetOrdValue() const { return FProp->GetOrd ? FProp->GetOrd(First()) : 0; }
double TPropertyEditor::GetFloatValue() const { return FProp->GetFloat ? FProp->GetFloat(First()) : 0; }
std::string TPropertyEditor::GetStrValue() const { return FProp->GetStr ? FProp->GetStr(First()) : ""; }
TPersistent* TPropertyEditor::GetObjectValue() const {
    return FProp->GetObject ? FProp->GetObject(First()) : nullptr;
}

// Every selected component takes the new value; the designer hears once.
void TPropertyEditor::SetOrdValue(int64_t Value) {
    if (!FProp->SetOrd) throw EConvertError("Property " + FProp->Name + " is read-only");
    for (TPersistent* c : Selected()) FProp->SetOrd(c, Value);
    Modified();
}
void TPropertyEditor::SetFloatValue(double Value) {
    if (!FProp->SetFloat) throw EConvertError("Property " + FProp->Name + " is read-only");
    for (TPersistent* c : Selected()) FProp->SetFloat(c, Value);
    Modified();
}
void TPropertyEditor::SetStrValue(const std::string& Value) {
    if (!FProp->SetStr) throw EConvertError("Property " + FProp->Name + " is read-only");
    for (TPersistent* c : Selected()) FProp->SetStr(c, Value);
    Modified();
}
void TPropertyEditor::SetObjectValue(TPersistent* Value) {
    if (!FProp->SetObject) throw EConvertError("Property " + FProp->Name + " is read-only");
    for (TPersistent* c : Selected()) FProp->SetObject(c, Value);
    Modified();
}

namespace {

std::string InvalidValue(const std::string& Text) { return "'" + Text + "' is not a valid property value"; }

// An integer in decimal or, after '$', in hexadecimal (all 32 bits: colours
// such as $80000005 are negative numbers).
bool ParseInteger(const std::string& Text, int64_t& Value) {
    std::string s = Trim(Text);
    if (s.empty()) return false;
    char* end = nullptr;
    if (s[0] == '$') {
        // Nine characters are '$' plus eight hexadecimal digits, the most that 32 bits hold; a
        // lone '$' has no digits to read.
        if (s.size() == 1 || s.size() > 9) return false;
        uint64_t v = std::strtoull(s.c_str() + 1, &end, 16);
        if (*end) return false;
        // Going through uint32_t and then int32_t keeps the bit pattern and lets the top bit
        // become the sign: $80000005 becomes -2147483643, while $FF stays 255.
        Value = int32_t(uint32_t(v));
        return true;
    }
    long long v = std::strtoll(s.c_str(), &end, 10);
    // Trailing characters such as the "x" in "12x" leave end short of the terminator. Text too
    // long even for 64 bits is returned by strtoll as its largest or smallest value, which the
    // range test also rejects.
    if (*end || v < INT32_MIN || v > INT32_MAX) return false;
    Value = v;
    return true;
}

class TIntegerProperty : public TPropertyEditor {
public:
    std::string GetValue() override {
        const int64_t v = GetOrdValue();
        std::string ident;
        // A property may have names for some of its values; a value without one is shown as a
        // decimal number.
        if (GetPropInfo()->IntToIdent && GetPropInfo()->IntToIdent(v, ident)) return ident;
        return IntToStr(v);
    }
    void SetValue(const std::string& Value) override {
        int64_t v = 0;
        // Names are tried before numbers, so whatever GetValue shows as an identifier can be typed
        // back. The untrimmed text goes to ParseInteger, which trims it itself.
        if (GetPropInfo()->IdentToInt && GetPropInfo()->IdentToInt(Trim(Value), v)) return SetOrdValue(v);
        if (!ParseInteger(Value, v)) throw EConvertError(InvalidValue(Value));
        SetOrdValue(v);
    }
};

class TEnumProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paValueList, paRevertable}; }
    std::string GetValue() override {
        const int64_t v = GetOrdValue();
        const auto& names = Names();
        // An ordinal with no matching name is shown as a number instead of indexing past the list.
        // SetValue accepts names only, not such numbers.
        return v >= 0 && v < int64_t(names.size()) ? names[size_t(v)] : IntToStr(v);
    }
    void GetValues(const std::function<void(const std::string&)>& Proc) override {
        for (const std::string& n : Names()) Proc(n);
    }
    void SetValue(const std::string& Value) override {
        const auto& names = Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (SameText(names[i], Trim(Value))) return SetOrdValue(int64_t(i));
        throw EConvertError(InvalidValue(Value));
    }
protected:
    // The single source of names for display, listing and parsing, so a descendant changes all
    // three by overriding it. A name's position is its ordinal value.
    virtual const std::vector<std::string>& Names() { return GetPropInfo()->EnumNames; }
};

class TBoolProperty : public TEnumProperty {
protected:
    const std::vector<std::string>& Names() override {
        // The order matters: False must be at index 0 and True at index 1, because the index is
        // what gets stored.
        static const std::vector<std::string> names = {"False", "True"};
        return names;
    }
};

class TSetProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paRevertable}; }
    std::string GetValue() override {
        const uint64_t bits = uint64_t(GetOrdValue());
        std::string s = "[";
        const auto& names = GetPropInfo()->EnumNames;
        // Bit i stands for name i, so the bits 5 (binary 101) with the names A, B, C give "[A,C]".
        // The limit of 64 keeps the shift within the word, and a length above 1 means an element
        // already follows the bracket, so a comma is due.
        for (size_t i = 0; i < names.size() && i < 64; ++i)
            if (bits & (uint64_t(1) << i)) s += (s.size() > 1 ? "," : "") + names[i];
        return s + "]";
    }
    void SetValue(const std::string& Value) override {
        std::string s = Trim(Value);
        // The length test comes first so that a single "[" cannot count as both brackets, and so
        // that size() - 2 below cannot wrap around.
        if (s.size() < 2 || s.front() != '[' || s.back() != ']') throw EConvertError(InvalidValue(Value));
        s = s.substr(1, s.size() - 2);
        uint64_t bits = 0;
        const auto& names = GetPropInfo()->EnumNames;
        size_t start = 0;
        // The test is <= so that "[]" still gets one pass, which finds one empty element and ends
        // with no bits set. The same pass at the end of the text accepts a trailing comma, as in
        // "[A,]".
        while (start <= s.size()) {
            size_t comma = s.find(',', start);
            std::string element = Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (!element.empty()) {
                auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, element); });
                if (it == names.end() || it - names.begin() >= 64) throw EConvertError(InvalidValue(Value));
                // The names are matched without regard to case, and naming an element twice sets
                // the same bit again without harm.
                bits |= uint64_t(1) << (it - names.begin());
            } else if (comma != std::string::npos) {
                // An empty element followed by a comma is an error, so "[A,,B]" and "[,A]" are
                // refused before the property is touched.
                throw EConvertError(InvalidValue(Value));
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        SetOrdValue(int64_t(bits));
    }
};

class TFloatProperty : public TPropertyEditor {
public:
    std::string GetValue() override { return Format("%g", {GetFloatValue()}); }
    void SetValue(const std::string& Value) override {
        std::string s = Trim(Value);
        char* end = nullptr;
        double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
        // Empty text leaves end null, so the empty test has to precede *end. The isfinite test
        // refuses "inf" and "nan", which strtod accepts, and numbers too large for a double, which
        // it turns into infinity.
        if (s.empty() || *end || !std::isfinite(v)) throw EConvertError(InvalidValue(Value));
        SetFloatValue(v);
    }
};

class TStringProperty : public TPropertyEditor {
public:
    std::string GetValue() override { return GetStrValue(); }
    void SetValue(const std::string& Value) override { SetStrValue(Value); }
};

class TClassProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paSubProperties, paReadOnly}; }
    std::string GetValue() override {
        TPersistent* o = GetObjectValue();
        // The declared type name is preferred; the object's own class name stands in when the
        // property declares none, and with no object either the result is "()".
        return "(" + (GetPropInfo()->TypeName.empty() && o ? std::string(o->ClassName()) : GetPropInfo()->TypeName) + ")";
    }
    std::vector<std::unique_ptr<TPropertyEditor>> GetProperties() override {
        // The subproperties belong to the object held by the first selected component. A null
        // object has none, so there is nothing to expand.
        TPersistent* o = GetObjectValue();
        return o ? GetComponentProperties(GetDesigner(), o) : std::vector<std::unique_ptr<TPropertyEditor>>();
    }
};

class TCollectionProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override { return {paDialog, paReadOnly}; }
    std::string GetValue() override { return "(" + GetPropInfo()->TypeName + ")"; }
};

// A reference to another component of the designed form.
class TComponentProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paValueList, paRevertable}; }
    std::string GetValue() override {
        auto* c = dynamic_cast<TComponent*>(GetObjectValue());
        return c ? c->GetName() : std::string();
    }
    void GetValues(const std::function<void(const std::string&)>& Proc) override {
        TComponent* root = GetDesigner() ? GetDesigner()->GetRoot() : nullptr;
        if (!root) return;
        for (int i = 0; i < root->ComponentCount(); ++i) {
            TComponent* c = root->Components(i);
            // Unnamed components are left out because the reference is shown and entered by name,
            // and an empty name means no reference.
            if (!c->GetName().empty() && Fits(c)) Proc(c->GetName());
        }
    }
    void SetValue(const std::string& Value) override {
        const std::string name = Trim(Value);
        // Clearing the text clears the reference, and does so even when there is no designer or
        // root to search.
        if (name.empty()) return SetObjectValue(nullptr);
        TComponent* root = GetDesigner() ? GetDesigner()->GetRoot() : nullptr;
        TComponent* c = root ? root->FindComponent(name) : nullptr;
        if (!c || !Fits(c)) throw EConvertError(InvalidValue(Value));
        try {
            // A setter may refuse the component with EReadError, which is no descendant of
            // EConvertError. Translating it gives the caller the same error as for any other
            // unusable text.
            SetObjectValue(c);
        } catch (const EReadError&) {
            throw EConvertError(InvalidValue(Value));
        }
    }
private:
    bool Fits(TComponent* C) { return GetPropInfo()->TypeName.empty() || IsInstanceOf(C, GetPropInfo()->TypeName); }
};

// The component an object is, if it is one. The inspector asks this for
// every event of every component it shows, and a cast through a deep class
// tree compares type names at each step; where the component part sits
// depends only on the object's class, so the last class's answer is kept.
TComponent* AsComponent(TPersistent* Object) {
    if (!Object) return nullptr;
    struct TLastClass {
        const std::type_info* Type = nullptr;
        bool IsComponent = false;
        std::ptrdiff_t Offset = 0;
    };
    thread_local TLastClass last;
    const std::type_info& type = typeid(*Object);
    if (last.Type != &type) {
        auto* c = dynamic_cast<TComponent*>(Object);
        last.Type = &type;
        last.IsComponent = c != nullptr;
        last.Offset = c ? reinterpret_cast<char*>(c) - reinterpret_cast<char*>(Object) : 0;
    }
    return last.IsComponent ? reinterpret_cast<TComponent*>(reinterpret_cast<char*>(Object) + last.Offset) : nullptr;
}

// An event: the name of its handler, recorded for the form file (the
// designer compiles no code).
class TMethodProperty : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paValueList}; }
    std::string GetValue() override {
        TComponent* c = AsComponent(GetComponent(0));
        if (!c) return {};
        auto it = c->EventBindings().find(GetName());
        return it == c->EventBindings().end() ? std::string() : it->second;
    }
    void SetValue(const std::string& Value) override {
        const std::string name = Trim(Value);
        for (char ch : name)
            if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'))
                throw EConvertError(InvalidValue(Value));
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) throw EConvertError(InvalidValue(Value));
        for (int i = 0; i < PropCount(); ++i)
            if (auto* c = dynamic_cast<TComponent*>(GetComponent(i))) {
                if (name.empty()) c->EventBindings().erase(GetName());
                else c->EventBindings()[GetName()] = name;
            }
        Modified();
    }
};

std::unique_ptr<TPropertyEditor> DefaultEditor(const TPropInfo* Prop) {
    switch (Prop->Kind) {
    case pkInteger: return std::make_unique<TIntegerProperty>();
    case pkBoolean: return std::make_unique<TBoolProperty>();
    case pkEnumeration: return std::make_unique<TEnumProperty>();
    case pkSet: return std::make_unique<TSetProperty>();
    case pkFloat: return std::make_unique<TFloatProperty>();
    case pkString: return std::make_unique<TStringProperty>();
    case pkObject: return std::make_unique<TClassProperty>();
    case pkComponent: return std::make_unique<TComponentProperty>();
    case pkEvent: return std::make_unique<TMethodProperty>();
    case pkCollection: return std::make_unique<TCollectionProperty>();
    }
    // Reached only for a kind that the switch does not list, which is then edited as text.
    return std::make_unique<TStringProperty>();
}

}  // namespace

void RegisterPropertyEditor(const std::string& TypeName, const std::string& ComponentClass,
                            const std::string& PropertyName, TPropertyEditorFactory Factory) {
    Reg().PropertyEditors.push_back({TypeName, ComponentClass, PropertyName, std::move(Factory)});
    ++Reg().Generation;
}

namespace {

// The registration that serves Prop on a component of the given ancestry,
// or -1 for the default editor of its kind.
int BestPropertyEditor(const TPropInfo* Prop, TPersistent* Component) {
    const std::vector<std::string> types = ClassAncestry(Prop->TypeName);
    const std::vector<std::string> classes = ClassAncestry(Component);
    // Lower is more specific: named, with a class, nearer type, nearer
    // class, later registration.
    struct TRank {
        int Unnamed, Classless, Type, Class;
        bool operator<(const TRank& o) const {
            return std::tie(Unnamed, Classless, Type, Class) < std::tie(o.Unnamed, o.Classless, o.Type, o.Class);
        }
    };
    const auto& editors = Reg().PropertyEditors;
    int best = -1;
    TRank bestRank{};
    for (size_t i = 0; i < editors.size(); ++i) {
        const TPropertyRegistration& r = editors[i];
        const int type = Distance(types, r.TypeName);
        if (type < 0) continue;
        if (!r.PropertyName.empty() && !SameText(r.PropertyName, Prop->Name)) continue;
        int cls = 0;
        if (!r.ComponentClass.empty()) {
            cls = Distance(classes, r.ComponentClass);
            if (cls < 0) continue;
        }
        TRank rank{r.PropertyName.empty() ? 1 : 0, r.ComponentClass.empty() ? 1 : 0, type, cls};
        if (best < 0 || !(bestRank < rank)) {
            best = int(i);
            bestRank = rank;
        }
    }
    return best;
}

// The choice depends only on the property and the component's class, so it
// is made once per pair: the inspector asks for every property of every
// component it shows, and working the ancestries out each time costs more
// than the editors themselves. Any registration, of an editor or of a class
// table, starts the choices afresh.
struct TEditorChoices {
    struct TKey {
        const TPropInfo* Prop;
        std::type_index Class;
        bool operator==(const TKey& o) const { return Prop == o.Prop && Class == o.Class; }
    };
    struct THash {
        size_t operator()(const TKey& k) const noexcept {
            return std::hash<const void*>()(k.Prop) * 31 + k.Class.hash_code();
        }
    };
    std::unordered_map<TKey, int, THash> Best;
    uint64_t EditorsGeneration = 0, ClassesGeneration = 0;
};

int CachedPropertyEditor(const TPropInfo* Prop, TPersistent* Component) {
    static TEditorChoices choices;
    const uint64_t classes = ClassPropsGeneration();
    if (choices.EditorsGeneration != Reg().Generation || choices.ClassesGeneration != classes) {
        choices.Best.clear();
        choices.EditorsGeneration = Reg().Generation;
        choices.ClassesGeneration = classes;
    }
    const TEditorChoices::TKey key{Prop, std::type_index(typeid(*Component))};
    auto it = choices.Best.find(key);
    if (it == choices.Best.end()) it = choices.Best.emplace(key, BestPropertyEditor(Prop, Component)).first;
    return it->second;
}

}  // namespace

namespace {
// The editor of Prop for a selection whose first component is First (none:
// an empty selection), not yet initialised.
std::unique_ptr<TPropertyEditor> NewPropertyEditor(const TPropInfo* Prop, bool Selection, TPersistent* First) {
    std::unique_ptr<TPropertyEditor> editor;
    if (Selection && !Prop->TypeName.empty()) {
        const int best = First ? CachedPropertyEditor(Prop, First) : BestPropertyEditor(Prop, nullptr);
        if (best >= 0) editor = Reg().PropertyEditors[size_t(best)].Factory();
    }
    if (!editor) editor = DefaultEditor(Prop);
    return editor;
}
}  // namespace

std::unique_ptr<TPropertyEditor> CreatePropertyEditor(IDesigner* Designer, std::vector<TPersistent*> Components,
                                                      const TPropInfo* Prop) {
    std::unique_ptr<TPropertyEditor> editor =
        NewPropertyEditor(Prop, !Components.empty(), Components.empty() ? nullptr : Components.front());
    editor->Initialize(Designer, std::move(Components), Prop);
    return editor;
}

std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(IDesigner* Designer, TPersistent* Component) {
    std::vector<std::unique_ptr<TPropertyEditor>> editors;
    if (!Component) return editors;
    const std::vector<const TPropInfo*> props = GetPropList(Component);
    editors.reserve(props.size());
    for (const TPropInfo* p : props) {
        editors.push_back(NewPropertyEditor(p, true, Component));
        editors.back()->InitializeOne(Designer, Component, p);
    }
    return editors;
}

// ---------------------------------------------------------------- component editors

void TComponentEditor::Edit() {}
int TComponentEditor::GetVerbCount() { return 0; }
std::string TComponentEditor::GetVerb(int) { return {}; }
void TComponentEditor::ExecuteVerb(int) {}

void RegisterComponentEditor(const std::string& ComponentClass, TComponentEditorFactory Factory) {
    Reg().ComponentEditors.push_back({ComponentClass, std::move(Factory)});
}

std::unique_ptr<TComponentEditor> CreateComponentEditor(TComponent* Component, IDesigner* Designer) {
    const std::vector<std::string> classes = ClassAncestry(Component);
    const TComponentRegistration* best = nullptr;
    int bestDistance = 0;
    for (const TComponentRegistration& r : Reg().ComponentEditors) {
        const int d = Distance(classes, r.ComponentClass);
        // The nearest ancestor wins, and <= hands a tie to the later registration, as for property
        // editors.
        if (d >= 0 && (!best || d <= bestDistance)) {
            best = &r;
            bestDistance = d;
        }
    }
    if (best) return best->Factory(Component, Designer);
    // With no match the base editor is used, which offers no verbs and does nothing on Edit, so
    // callers need no null test for this case.
    return std::make_unique<TComponentEditor>(Component, Designer);
}

// ---------------------------------------------------------------- registration journal

TRegistrationMark MarkRegistrations() {
    // The list lengths are enough to identify a point in time because registrations are only ever
    // appended.
    return {Reg().Palette.size(), Reg().PropertyEditors.size(), Reg().ComponentEditors.size()};
}

void RollBackRegistrations(const TRegistrationMark& Mark) {
    Reg().Palette.resize(Mark.Palette);
    if (Reg().PropertyEditors.size() != Mark.PropertyEditors) ++Reg().Generation;
    Reg().PropertyEditors.resize(Mark.PropertyEditors);
    Reg().ComponentEditors.resize(Mark.ComponentEditors);
}
