// Published-property tables: the registry of class tables and the lookups
// through it, cursor names, and what the core classes publish and define
// (the string list's Strings).
#include "filer/filer.h"
#include "core/collections.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

// ---------------------------------------------------------------- property tables

namespace {

// Names compared ignoring ASCII case, as SameText does, without building
// an upper-case copy for each lookup.
constexpr unsigned char UpperAsciiChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u;
}
struct TNoCaseHash {
    size_t operator()(std::string_view s) const noexcept {
        size_t h = 14695981039346656037ull;
        for (char c : s) h = (h ^ size_t(UpperAsciiChar(c))) * 1099511628211ull;
        return h;
    }
};
struct TNoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i]))
                return false;
        return true;
    }
};

// What one class publishes, built once per class: the list in table order
// and the same by name (names are unique in the list), so reading a form
// finds each property without walking the list.
struct TClassPropList {
    std::vector<const TPropInfo*> List;
    std::unordered_map<std::string_view, const TPropInfo*, TNoCaseHash, TNoCaseEqual> ByName;
};

struct TPropRegistry {
    std::recursive_mutex Lock;
    std::deque<TClassProps> Classes;  // a deque keeps the tables where they are
    std::map<std::string, size_t> ByName;  // upper-case class name -> index
    std::unordered_map<std::type_index, TClassPropList> Lists;
    // The class asked for last: reading and writing ask for one object's
    // properties many times in a row, and hashing a type hashes its name.
    const std::type_info* LastType = nullptr;
    const TClassPropList* LastList = nullptr;
    std::unordered_map<std::type_index, const TClassProps*> Tables;  // an object's class -> its table
    uint64_t Generation = 0;  // bumped by every registration
};

TPropRegistry& Registry() {
    static TPropRegistry registry;
    return registry;
}

const TClassProps* FindLocked(TPropRegistry& r, const std::string& ClassName) {
    auto it = r.ByName.find(UpperCase(ClassName));
    return it == r.ByName.end() ? nullptr : &r.Classes[it->second];
}

// The class and its registered ancestors, most derived first.
std::vector<const TClassProps*> Chain(TPropRegistry& r, const TClassProps* Class) {
    std::vector<const TClassProps*> chain;
    while (Class && chain.size() <= r.Classes.size()) {
        chain.push_back(Class);
        Class = FindLocked(r, Class->ParentName);
    }
    return chain;
}

// The table of the object's own class, else of its nearest registered ancestor.
const TClassProps* MostDerived(TPropRegistry& r, TPersistent* Instance) {
    std::vector<const TClassProps*> matches;
    for (const TClassProps& c : r.Classes)
        if (c.IsInstance && c.IsInstance(Instance)) matches.push_back(&c);
    // The most derived table: one that is nobody's ancestor, preferring the
    // object's own class, then the longest chain of registered ancestors.
    const TClassProps* best = nullptr;
    size_t bestDepth = 0;
    bool bestExact = false;
    for (const TClassProps* c : matches) {
        bool isAncestor = false;
        for (const TClassProps* other : matches) {
            if (other == c) continue;
            auto chain = Chain(r, other);
            if (std::find(chain.begin() + 1, chain.end(), c) != chain.end()) {
                isAncestor = true;
                break;
            }
        }
        if (isAncestor) continue;
        size_t depth = Chain(r, c).size();
        bool exact = SameText(c->ClassName, Instance->ClassName());
        if (!best || (exact && !bestExact) || (exact == bestExact && depth > bestDepth)) {
            best = c;
            bestDepth = depth;
            bestExact = exact;
        }
    }
    return best;
}

std::vector<const TPropInfo*> BuildPropList(TPropRegistry& r, TPersistent* Instance) {
    const TClassProps* best = MostDerived(r, Instance);
    std::vector<const TPropInfo*> list;
    if (!best) return list;
    auto chain = Chain(r, best);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const TPropInfo& p : (*it)->Props) {
            // A class that publishes an inherited property again decides its
            // declaration and its place.
            auto dup = std::find_if(list.begin(), list.end(),
                                    [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
            if (dup != list.end()) list.erase(dup);
            if (!p.Hidden) list.push_back(&p);
        }
    return list;
}

}  // namespace

void RegisterClassProps(TClassProps Props) {
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    std::string key = UpperCase(Props.ClassName);
    auto it = r.ByName.find(key);
    if (it != r.ByName.end()) {
        r.Classes[it->second] = std::move(Props);
    } else {
        r.Classes.push_back(std::move(Props));
        r.ByName[key] = r.Classes.size() - 1;
    }
    r.Lists.clear();
    r.LastType = nullptr;
    r.LastList = nullptr;
    r.Tables.clear();
    ++r.Generation;
}

uint64_t ClassPropsGeneration() {
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    return r.Generation;
}

const TClassProps* FindClassProps(const std::string& ClassName) {
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    return FindLocked(r, ClassName);
}

std::vector<const TClassProps*> AllClassProps() {
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    std::vector<const TClassProps*> all;
    for (const TClassProps& c : r.Classes) all.push_back(&c);
    return all;
}

std::vector<std::string> ClassAncestry(TPersistent* Instance) {
    if (!Instance) return {};
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    std::type_index key(typeid(*Instance));
    auto it = r.Tables.find(key);
    if (it == r.Tables.end()) it = r.Tables.emplace(key, MostDerived(r, Instance)).first;
    std::vector<std::string> names;
    for (const TClassProps* c : Chain(r, it->second)) names.push_back(c->ClassName);
    return names;
}

std::vector<std::string> ClassAncestry(const std::string& ClassName) {
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    std::vector<std::string> names;
    for (const TClassProps* c : Chain(r, FindLocked(r, ClassName))) names.push_back(c->ClassName);
    return names;
}

bool IsInstanceOf(TPersistent* Instance, const std::string& ClassName) {
    const TClassProps* c = FindClassProps(ClassName);
    return Instance && c && c->IsInstance && c->IsInstance(Instance);
}

namespace {
const TClassPropList& PropListLocked(TPropRegistry& r, TPersistent* Instance) {
    const std::type_info& type = typeid(*Instance);
    if (r.LastType == &type) return *r.LastList;
    std::type_index key(type);
    auto it = r.Lists.find(key);
    if (it == r.Lists.end()) {
        TClassPropList built;
        built.List = BuildPropList(r, Instance);
        for (const TPropInfo* p : built.List) built.ByName.emplace(p->Name, p);
        it = r.Lists.emplace(key, std::move(built)).first;
    }
    // Nodes of an unordered map stay where they are until the map is cleared.
    r.LastType = &type;
    r.LastList = &it->second;
    return it->second;
}
}  // namespace

std::vector<const TPropInfo*> GetPropList(TPersistent* Instance) {
    if (!Instance) return {};
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    return PropListLocked(r, Instance).List;
}

const TPropInfo* GetPropInfo(TPersistent* Instance, const std::string& Name) {
    if (!Instance) return nullptr;
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    const TClassPropList& list = PropListLocked(r, Instance);
    auto it = list.ByName.find(std::string_view(Name));
    return it == list.ByName.end() ? nullptr : it->second;
}

namespace {
// Collections name themselves after the property that publishes them.
std::string CollectionPropName(TPersistent* Owner, TCollection* Collection) {
    for (const TPropInfo* p : GetPropList(Owner))
        if (p->Kind == pkCollection && p->GetObject && p->GetObject(Owner) == Collection) return p->Name;
    return {};
}
[[maybe_unused]] const bool CollectionNamesHooked = (GCollectionPropName = CollectionPropName, true);
}  // namespace

// ---------------------------------------------------------------- cursor names

namespace {
struct TCursorName {
    int64_t Value;
    const char* Name;
};
constexpr TCursorName CursorNames[] = {
    {0, "crDefault"},    {-1, "crNone"},      {-2, "crArrow"},      {-3, "crCross"},     {-4, "crIBeam"},
    {-6, "crSizeNESW"},  {-7, "crSizeNS"},    {-8, "crSizeNWSE"},   {-9, "crSizeWE"},    {-10, "crUpArrow"},
    {-11, "crHourGlass"}, {-12, "crDrag"},    {-13, "crNoDrop"},    {-14, "crHSplit"},   {-15, "crVSplit"},
    {-16, "crMultiDrag"}, {-18, "crNo"},      {-19, "crAppStart"},  {-20, "crHelp"},     {-21, "crHandPoint"},
    {-22, "crSizeAll"},
};
}  // namespace

bool CursorToIdent(int64_t Cursor, std::string& Ident) {
    for (const TCursorName& c : CursorNames)
        if (c.Value == Cursor) {
            Ident = c.Name;
            return true;
        }
    return false;
}

bool IdentToCursor(const std::string& Ident, int64_t& Cursor) {
    for (const TCursorName& c : CursorNames)
        if (SameText(Ident, c.Name)) {
            Cursor = c.Value;
            return true;
        }
    return false;
}
// ---------------------------------------------------------------- string lists

namespace {

// Keeps BeginUpdate/EndUpdate paired when reading a list throws.
class TStringsUpdate {
public:
    explicit TStringsUpdate(TStrings* Strings) : FStrings(Strings) { FStrings->BeginUpdate(); }
    ~TStringsUpdate() { FStrings->EndUpdate(); }
    TStringsUpdate(const TStringsUpdate&) = delete;
    TStringsUpdate& operator=(const TStringsUpdate&) = delete;
private:
    TStrings* FStrings;
};

}  // namespace

void TStrings::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    bool hasData;
    if (auto* ancestor = dynamic_cast<TStrings*>(Filer->GetAncestor())) hasData = !Equals(ancestor);
    else hasData = GetCount() > 0;
    Filer->DefineProperty(
        "Strings",
        [this](TReader* Reader) {
            TStringsUpdate update(this);
            Clear();
            Reader->ReadListBegin();
            while (!Reader->EndOfList()) Add(Reader->ReadString());
            Reader->ReadListEnd();
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (int i = 0; i < GetCount(); ++i) Writer->WriteString(Get(i));
            Writer->WriteListEnd();
        },
        hasData);
}

// ---------------------------------------------------------------- published properties

// Tables without properties of their own still name the class, so property
// editors and component lists can match values and their ancestors by name.
QX_PUBLISHED(TPersistent, TObject) {}
QX_PUBLISHED(TStrings, TPersistent) {}
QX_PUBLISHED(TStringList, TStrings) {}
QX_PUBLISHED(TCollection, TPersistent) {}
QX_PUBLISHED(TCollectionItem, TPersistent) {}
QX_PUBLISHED(TBasicAction, TComponent) {}

// The name travels in the object header of a form file, not as a property.
QX_PUBLISHED(TComponent, TPersistent) {
    P.Int("Tag", &TComponent::GetTag, &TComponent::SetTag, 0);
}
