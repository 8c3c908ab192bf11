// Published-property tables: every class declares its published properties
// in a table, base class first, in declaration order, with QX_PUBLISHED in
// its source file:
//
//   QX_PUBLISHED(TQXBar, TCustomControl) {
//       P.Enum("Alignment", TQXBAlignmentNames, &TQXBar::GetAlignment, &TQXBar::SetAlignment, baVertical);
//       P.Int("GroupCaptionHeight", &TQXBar::GetGroupCaptionHeight, &TQXBar::SetGroupCaptionHeight, 20);
//       P.Object("GroupsFont", &TQXBar::GetGroupsFont);
//       P.Event("OnItemClick", &TQXBar::GetOnItemClick, &TQXBar::SetOnItemClick);
//   }
//
// A property with a default is written only when its value differs from it;
// one without a default is always written (unless its stored rule says no).
#pragma once

#include "core/classes.h"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class TReader;
class TWriter;

enum TPropKind {
    pkInteger,      // 32-bit; may have identifiers (colours, cursors)
    pkBoolean,
    pkEnumeration,  // written as the value's name
    pkSet,          // written as [name, name]
    pkFloat,
    pkString,
    pkObject,       // a persistent object owned by the component: written as sub-properties
    pkComponent,    // a reference to another component, written by name
    pkEvent,        // a handler, written by the bound method's name
    pkCollection,   // an owned TCollection: written as < item ... end ... >
};

struct TPropInfo {
    std::string Name;
    TPropKind Kind = pkInteger;
    // The class of an object, component or collection property ("TFont"),
    // which has a table of its own; empty for the other kinds.
    std::string TypeName;
    // Value names of an enumeration or of a set's elements, by ordinal.
    std::vector<std::string> EnumNames;
    // Identifiers of integer values (colour and cursor names).
    std::function<bool(int64_t, std::string&)> IntToIdent;
    std::function<bool(const std::string&, int64_t&)> IdentToInt;

    std::function<int64_t(TPersistent*)> GetOrd;  // integer, boolean, enumeration, set bits
    std::function<void(TPersistent*, int64_t)> SetOrd;
    std::function<double(TPersistent*)> GetFloat;
    std::function<void(TPersistent*, double)> SetFloat;
    std::function<std::string(TPersistent*)> GetStr;
    std::function<void(TPersistent*, const std::string&)> SetStr;
    std::function<TPersistent*(TPersistent*)> GetObject;  // pkObject, pkComponent and pkCollection
    std::function<void(TPersistent*, TPersistent*)> SetObject;  // pkComponent
    // Events: assigns a bound method (a std::function of the event's exact
    // type held in a std::any); false when the handler's type does not fit.
    std::function<bool(TPersistent*, const std::any&)> SetMethod;
    std::function<bool(TPersistent*)> HasMethod;

    // The values an integer property accepts from a form file.
    bool HasRange = false;
    int64_t MinOrd = 0, MaxOrd = 0;

    bool HasDefault = false;
    int64_t DefaultOrd = 0;
    double DefaultFloat = 0;
    std::string DefaultStr;
    // When set and false, the property is not written.
    std::function<bool(TPersistent*)> Stored;
    // Declared by Unpublish: takes the inherited property of this name out.
    bool Hidden = false;
};

struct TClassProps {
    std::string ClassName;
    std::string ParentName;
    std::function<bool(TPersistent*)> IsInstance;
    std::vector<TPropInfo> Props;
};

// The published properties of an object, base class first, from the most
// derived class that has a table.
std::vector<const TPropInfo*> GetPropList(TPersistent* Instance);
const TPropInfo* GetPropInfo(TPersistent* Instance, const std::string& Name);
const TClassProps* FindClassProps(const std::string& ClassName);
// Every class table, in registration order.
std::vector<const TClassProps*> AllClassProps();
void RegisterClassProps(TClassProps Props);
// Counts the registrations of class tables, so that what is worked out from
// them (ancestries, editor choices) can be kept until the tables change.
uint64_t ClassPropsGeneration();
// Class names from the object's own class (or its nearest ancestor with a
// table) up to the root, and the same from a registered class name.
std::vector<std::string> ClassAncestry(TPersistent* Instance);
std::vector<std::string> ClassAncestry(const std::string& ClassName);
// True when Instance is of the class registered under ClassName or derives from it.
bool IsInstanceOf(TPersistent* Instance, const std::string& ClassName);

// Builds one class's table.
template <class T>
class TPublished {
    // Value types taken from a getter; aliases keep the defaults out of
    // template argument deduction, so a plain enumerator or set converts.
    template <class G> using GetterValue = std::decay_t<std::invoke_result_t<G, T*>>;
    template <class E, class G>
    using EnumOf = typename std::conditional_t<std::is_void_v<E>, std::type_identity<GetterValue<G>>,
                                               std::type_identity<E>>::type;
    template <class E, class G>
    using SetOf = typename std::conditional_t<std::is_void_v<E>, std::type_identity<GetterValue<G>>,
                                              std::type_identity<TSet<E>>>::type;
public:
    explicit TPublished(TClassProps& Props) : FProps(Props) {}

    template <class G, class S>
    TPublished& Int(const char* Name, G Get, S Set, std::optional<int64_t> Default = {}) {
        TPropInfo& p = Add(Name, pkInteger);
        p.GetOrd = [Get](TPersistent* o) -> int64_t { return int64_t(std::invoke(Get, Self(o))); };
        p.SetOrd = [Set](TPersistent* o, int64_t v) { CallSet(Set, o, v); };
        SetDefault(p, Default);
        return *this;
    }
    template <class G, class S>
    TPublished& Bool(const char* Name, G Get, S Set, std::optional<bool> Default = {}) {
        TPropInfo& p = Add(Name, pkBoolean);
        p.GetOrd = [Get](TPersistent* o) -> int64_t { return std::invoke(Get, Self(o)) ? 1 : 0; };
        p.SetOrd = [Set](TPersistent* o, int64_t v) { std::invoke(Set, Self(o), v != 0); };
        if (Default) SetDefault(p, int64_t(*Default ? 1 : 0));
        return *this;
    }
    // The enumeration type comes from the getter unless given explicitly.
    template <class E = void, class G, class S>
    TPublished& Enum(const char* Name, const std::vector<std::string>& Names, G Get, S Set,
                     std::optional<EnumOf<E, G>> Default = {}) {
        using EE = EnumOf<E, G>;
        TPropInfo& p = Add(Name, pkEnumeration);
        p.EnumNames = Names;
        p.GetOrd = [Get](TPersistent* o) -> int64_t { return int64_t(std::invoke(Get, Self(o))); };
        p.SetOrd = [Set](TPersistent* o, int64_t v) { std::invoke(Set, Self(o), EE(v)); };
        if (Default) SetDefault(p, int64_t(*Default));
        return *this;
    }
    // The set type comes from the getter unless its element type is given.
    template <class E = void, class G, class S>
    TPublished& Set(const char* Name, const std::vector<std::string>& Names, G Get, S Set,
                    std::optional<SetOf<E, G>> Default = {}) {
        using SS = SetOf<E, G>;
        TPropInfo& p = Add(Name, pkSet);
        p.EnumNames = Names;
        p.GetOrd = [Get](TPersistent* o) -> int64_t { return int64_t(std::invoke(Get, Self(o)).Bits()); };
        p.SetOrd = [Set](TPersistent* o, int64_t v) { std::invoke(Set, Self(o), SS::FromBits(uint64_t(v))); };
        if (Default) SetDefault(p, int64_t(Default->Bits()));
        return *this;
    }
    // A colour: an integer with the colour names (clBtnFace, ...); defined
    // with the colours, in graphics/graphics.h.
    template <class G, class S>
    TPublished& Color(const char* Name, G Get, S Set, std::optional<TColor> Default = {});
    // A cursor: an integer with the cursor names (crDefault, crHandPoint, ...).
    template <class G, class S>
    TPublished& Cursor(const char* Name, G Get, S Set, std::optional<int64_t> Default = {});
    template <class G, class S>
    TPublished& Float(const char* Name, G Get, S Set, std::optional<double> Default = {}) {
        TPropInfo& p = Add(Name, pkFloat);
        p.GetFloat = [Get](TPersistent* o) -> double { return double(std::invoke(Get, Self(o))); };
        p.SetFloat = [Set](TPersistent* o, double v) { std::invoke(Set, Self(o), v); };
        if (Default) {
            p.HasDefault = true;
            p.DefaultFloat = *Default;
        }
        return *this;
    }
    template <class G, class S>
    TPublished& String(const char* Name, G Get, S Set, std::optional<std::string> Default = {}) {
        TPropInfo& p = Add(Name, pkString);
        p.GetStr = [Get](TPersistent* o) -> std::string { return std::string(std::invoke(Get, Self(o))); };
        p.SetStr = [Set](TPersistent* o, const std::string& v) { std::invoke(Set, Self(o), v); };
        if (Default) {
            p.HasDefault = true;
            p.DefaultStr = *Default;
        }
        return *this;
    }
    // An owned persistent object, written as its own published properties
    // (Font.Name = ...) and its DefineProperties (Groups.Data = ...).
    template <class G>
    TPublished& Object(const char* Name, G Get) {
        TPropInfo& p = Add(Name, pkObject);
        p.TypeName = ClassNameOf<G>();
        p.GetObject = [Get](TPersistent* o) -> TPersistent* { return std::invoke(Get, Self(o)); };
        return *this;
    }
    // An owned collection, written item by item with each item's published
    // properties. Reading replaces the items.
    template <class G>
    TPublished& Collection(const char* Name, G Get) {
        TPropInfo& p = Add(Name, pkCollection);
        p.TypeName = ClassNameOf<G>();
        p.GetObject = [Get](TPersistent* o) -> TPersistent* { return std::invoke(Get, Self(o)); };
        return *this;
    }
    // A reference to another component, by name.
    template <class R, class G, class S>
    TPublished& Component(const char* Name, G Get, S Set) {
        TPropInfo& p = Add(Name, pkComponent);
        p.TypeName = R::StaticClassName();
        p.GetObject = [Get](TPersistent* o) -> TPersistent* { return std::invoke(Get, Self(o)); };
        p.SetObject = [Set](TPersistent* o, TPersistent* v) {
            R* r = dynamic_cast<R*>(v);
            if (v && !r) throw EReadError("Invalid property value");
            std::invoke(Set, Self(o), r);
        };
        return *this;
    }
    // A reference to a component of a class from a higher layer, which the
    // declaring class cannot see whole: checked by the class's registered name.
    template <class G, class S>
    TPublished& ComponentNamed(const char* Name, const char* TypeName, G Get, S Set) {
        TPropInfo& p = Add(Name, pkComponent);
        p.TypeName = TypeName;
        p.GetObject = [Get](TPersistent* o) -> TPersistent* { return std::invoke(Get, Self(o)); };
        p.SetObject = [Set, Type = std::string(TypeName)](TPersistent* o, TPersistent* v) {
            auto* c = dynamic_cast<TComponent*>(v);
            if (v && (!c || !IsInstanceOf(v, Type))) throw EReadError("Invalid property value");
            std::invoke(Set, Self(o), c);
        };
        return *this;
    }
    template <class G, class S>
    TPublished& Event(const char* Name, G Get, S Set) {
        using F = std::decay_t<std::invoke_result_t<G, T*>>;
        TPropInfo& p = Add(Name, pkEvent);
        p.HasMethod = [Get](TPersistent* o) { return bool(std::invoke(Get, Self(o))); };
        p.SetMethod = [Set](TPersistent* o, const std::any& m) {
            if (!m.has_value()) {
                std::invoke(Set, Self(o), F());
                return true;
            }
            const F* f = std::any_cast<F>(&m);
            if (!f) return false;
            std::invoke(Set, Self(o), *f);
            return true;
        };
        return *this;
    }
    // Identifiers for the values of the integer property declared last.
    TPublished& IntIdents(bool (*ToIdent)(int64_t, std::string&), bool (*FromIdent)(const std::string&, int64_t&)) {
        FProps.Props.back().IntToIdent = ToIdent;
        FProps.Props.back().IdentToInt = FromIdent;
        return *this;
    }
    // The values a form file may give the integer property declared last;
    // anything else is refused with the read error.
    TPublished& Range(int64_t Min, int64_t Max) {
        TPropInfo& p = FProps.Props.back();
        p.HasRange = true;
        p.MinOrd = Min;
        p.MaxOrd = Max;
        return *this;
    }
    // A position, size or spacing in pixels (see the geometry rule in core/types.h).
    TPublished& Pixels() { return Range(-kMaxWindowSide, kMaxWindowSide); }
    // The stored rule of the property declared last.
    TPublished& Stored(std::function<bool(T*)> Rule) {
        FProps.Props.back().Stored = [Rule](TPersistent* o) { return Rule(Self(o)); };
        return *this;
    }
    TPublished& NoDefault() {
        FProps.Props.back().HasDefault = false;
        return *this;
    }
    // Takes an inherited property out of the class's table: the class (and
    // its descendants, unless one publishes it again) does not publish it.
    TPublished& Unpublish(const char* Name) {
        Add(Name, pkInteger).Hidden = true;
        return *this;
    }

private:
    static T* Self(TPersistent* o) { return static_cast<T*>(o); }
    // The class a getter hands out a pointer to.
    template <class G> static std::string ClassNameOf() {
        using R = std::remove_cv_t<std::remove_pointer_t<GetterValue<G>>>;
        if constexpr (requires { R::StaticClassName(); }) return R::StaticClassName();
        else return {};
    }
    template <class S, class V> static void CallSet(S Set, TPersistent* o, V v) {
        using Arg = typename SetterArg<S>::type;
        std::invoke(Set, Self(o), Arg(v));
    }
    template <class S> struct SetterArg { using type = int64_t; };  // plain callables take the value as it is
    template <class C, class A> struct SetterArg<void (C::*)(A)> { using type = std::decay_t<A>; };
    TPropInfo& Add(const char* Name, TPropKind Kind) {
        TPropInfo p;
        p.Name = Name;
        p.Kind = Kind;
        FProps.Props.push_back(std::move(p));
        return FProps.Props.back();
    }
    static void SetDefault(TPropInfo& p, std::optional<int64_t> d) {
        if (d) {
            p.HasDefault = true;
            p.DefaultOrd = *d;
        }
    }
    TClassProps& FProps;
};

bool CursorToIdent(int64_t Cursor, std::string& Ident);
bool IdentToCursor(const std::string& Ident, int64_t& Cursor);

template <class T>
template <class G, class S>
TPublished<T>& TPublished<T>::Cursor(const char* Name, G Get, S Set, std::optional<int64_t> Default) {
    Int(Name, Get, Set, Default);
    TPropInfo& p = FProps.Props.back();
    p.IntToIdent = CursorToIdent;
    p.IdentToInt = IdentToCursor;
    return *this;
}

template <class T>
void RegisterPublished(const char* ClassName, const char* ParentName, void (*Declare)(TPublished<T>&)) {
    TClassProps props;
    props.ClassName = ClassName;
    props.ParentName = ParentName;
    props.IsInstance = [](TPersistent* o) { return dynamic_cast<T*>(o) != nullptr; };
    TPublished<T> builder(props);
    Declare(builder);
    RegisterClassProps(std::move(props));
    if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>) RegisterClass<T>();
}

#define QX_PUBLISHED(Class, Parent)                                                                   \
    static void QxPublish_##Class(TPublished<Class>& P);                                              \
    [[maybe_unused]] static const bool QxPublished_##Class =                                          \
        (RegisterPublished<Class>(#Class, #Parent, &QxPublish_##Class), true);                        \
    static void QxPublish_##Class([[maybe_unused]] TPublished<Class>& P)
