/*
 * Turns a component tree into form text and reads such text back into components, steered by
 * property tables that classes register by name. The tables and the lists derived from them sit in
 * one registry behind a lock. Writing walks from the root, leaves out values that match an
 * ancestor or a default, and formats the rest as text. Reading first parses the whole text into a
 * tree, then creates components, sets properties, resolves references by name and finishes
 * loading, in that order. Data outside the tables goes through DefineProperties, which is handed a
 * TReader or TWriter working on the same value type as the parser.
 */
#include "filer/filer.h"
#include "core/collections.h"
#include "core/resources.h"
#include "core/streams.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

// ---------------------------------------------------------------- property tables

namespace {

// Lists and Tables are caches keyed by an object's C++ type. They hold pointers into Classes, so a
// registration has to empty both. The lock is recursive, which lets a callback that runs under it,
// such as IsInstance, call back into the registry on the same thread.
struct TPropRegistry {
    std::recursive_mutex Lock;
    std::deque<TClassProps> Classes;  // a deque keeps the tables where they are
    std::map<std::string, size_t> ByName;  // upper-case class name -> index
    std::unordered_map<std::type_index, std::vector<const TPropInfo*>> Lists;
    std::unordered_map<std::type_index, const TClassProps*> Tables;  // an object's class -> its table
};

// The registry is built on the first call, so registrations that run during static initialisation
// find it ready whatever the order of the translation units.
TPropRegistry& Registry() {
    static TPropRegistry registry;
    return registry;
}

// The caller must hold the lock. Names match without regard to case because both the stored key
// and the lookup are upper-cased; an unregistered name gives null.
const TClassProps* FindLocked(TPropRegistry& r, const std::string& ClassName) {
    auto it = r.ByName.find(UpperCase(ClassName));
    return it == r.ByName.end() ? nullptr : &r.Classes[it->second];
}

// The class and its registered ancestors, most derived first.
std::vector<const TClassProps*> Chain(TPropRegistry& r, const TClassProps* Class) {
    // A null Class gives an empty chain. The size test ends the walk when parent names form a
    // loop: with two classes that name each other, it stops after three entries instead of running
    // for ever.
    std::vector<const TClassProps*> chain;
    while (Class && chain.size() <= r.Classes.size()) {
        chain.push_back(Class);
        Class = FindLocked(r, Class->ParentName);
    }
    return chain;
}

// The table of the object's own class, else of its nearest registered ancestor.
const TClassProps* MostDerived(TPropRegistry& r, TPersistent* Instance) {
    // A single object usually matches several tables, its own and those of its ancestors, so
    // matches are collected first and then thinned out against each other.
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
            // The search starts at the second entry because the first is the other table itself.
            // For a TStringList that matches TPersistent, TStrings and TStringList, the first two
            // stand in the chain of the third and drop out.
            if (std::find(chain.begin() + 1, chain.end(), c) != chain.end()) {
                isAncestor = true;
                break;
            }
        }
        if (isAncestor) continue;
        size_t depth = Chain(r, c).size();
        bool exact = SameText(c->ClassName, Instance->ClassName());
        // An exact class name beats a longer chain, and depth decides only between candidates that
        // are equally exact. On a full tie the table registered first stays, since a later one
        // must be strictly deeper.
        if (!best || (exact && !bestExact) || (exact == bestExact && depth > bestDepth)) {
            best = c;
            bestDepth = depth;
            bestExact = exact;
        }
    }
    return best;
}

// The chain is walked from the oldest ancestor down to the object's own class, so inherited
// properties come first and a later declaration can override an earlier one. An object without a
// matching table gets an empty list.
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
            // The inherited entry is already gone at this point, so a class that declares a
            // property again as Hidden takes it out of the list altogether.
            if (!p.Hidden) list.push_back(&p);
        }
    return list;
}

}  // namespace

// Registering a known class name replaces its table in place. The index in ByName and the address
// of the table stay the same, so pointers to the table itself keep their target.
void RegisterClassProps(TClassProps Props) {
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    // The key is taken before Props is moved from, because both branches below give the class name
    // away with the rest of the table.
    std::string key = UpperCase(Props.ClassName);
    auto it = r.ByName.find(key);
    if (it != r.ByName.end()) {
        r.Classes[it->second] = std::move(Props);
    } else {
        r.Classes.push_back(std::move(Props));
        r.ByName[key] = r.Classes.size() - 1;
    }
    // Cached lists point at properties of a table that may just have been replaced, and a new
    // class can change which table is the most derived for a type already seen. Both caches are
    // therefore dropped and refilled on demand.
    r.Lists.clear();
    r.Tables.clear();
}

// The pointer is used after the lock is released. That works because tables sit in a deque, which
// does not move them when it grows at the end.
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

// Gives the registered class names from the most derived to the oldest ancestor. The choice of
// table is cached per C++ type, so two objects of the same type share one answer.
std::vector<std::string> ClassAncestry(TPersistent* Instance) {
    if (!Instance) return {};
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    std::type_index key(typeid(*Instance));
    auto it = r.Tables.find(key);
    // A null result is cached as well, which spares the search next time; Chain turns it into an
    // empty list of names.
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

// False for a null object, an unregistered class name and a table without an IsInstance test, so
// callers need no checks of their own.
bool IsInstanceOf(TPersistent* Instance, const std::string& ClassName) {
    const TClassProps* c = FindClassProps(ClassName);
    return Instance && c && c->IsInstance && c->IsInstance(Instance);
}

// The list is returned by value while the lock is held. A caller can loop over its copy even if a
// registration on the way clears the cache.
std::vector<const TPropInfo*> GetPropList(TPersistent* Instance) {
    if (!Instance) return {};
    TPropRegistry& r = Registry();
    std::lock_guard<std::recursive_mutex> lock(r.Lock);
    std::type_index key(typeid(*Instance));
    auto it = r.Lists.find(key);
    if (it == r.Lists.end()) it = r.Lists.emplace(key, BuildPropList(r, Instance)).first;
    return it->second;
}

// BuildPropList leaves one entry for a name, so the first match is the only one. A null Instance
// has an empty list and therefore gives null.
const TPropInfo* GetPropInfo(TPersistent* Instance, const std::string& Name) {
    for (const TPropInfo* p : GetPropList(Instance))
        if (SameText(p->Name, Name)) return p;
    return nullptr;
}

namespace {
// Collections name themselves after the property that publishes them.
std::string CollectionPropName(TPersistent* Owner, TCollection* Collection) {
    // The collection is found by identity: the getter of each collection property is called on the
    // owner and its result compared with the pointer. A collection that no property publishes gets
    // an empty name.
    for (const TPropInfo* p : GetPropList(Owner))
        if (p->Kind == pkCollection && p->GetObject && p->GetObject(Owner) == Collection) return p->Name;
    return {};
}
// The comma expression installs the hook as a side effect of initialising the flag, so it happens
// at program start without an explicit call. Nothing reads the flag itself.
[[maybe_unused]] const bool CollectionNamesHooked = (GCollectionPropName = CollectionPropName, true);
}  // namespace

// ---------------------------------------------------------------- cursor names

namespace {
struct TCursorName {
    int64_t Value;
    const char* Name;
};
// The numbers have gaps: -5 and -17 have no row, so CursorToIdent returns false for them and the
// caller has to fall back on the plain number.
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

// Ignores case, and leaves Cursor untouched when the name is unknown, so the result is meaningful
// only after true.
bool IdentToCursor(const std::string& Ident, int64_t& Cursor) {
    for (const TCursorName& c : CursorNames)
        if (SameText(Ident, c.Name)) {
            Cursor = c.Value;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- parsed form text

struct TFormValue {
    // A collection holds vItem values; an item's property names are in Names,
    // its values in Items.
    enum TKind { vInt, vFloat, vString, vIdent, vSet, vBinary, vList, vCollection, vItem };
    // Kind decides which of the fields below carry the value. It starts as vInt, and code that
    // builds an integer value relies on that and fills in Int alone.
    TKind Kind = vInt;
    // The line where the value starts, except for the properties of a collection item, which carry
    // the line of their name.
    int Line = 0;
    int64_t Int = 0;
    double Float = 0;
    std::string Str;                 // string bytes, identifier, binary bytes
    std::vector<std::string> Names;  // set elements, item property names
    // For an item, Items[i] belongs to Names[i], so the two lists must grow together.
    std::vector<TFormValue> Items;   // list items, collection items, item property values
};

namespace {

// Line is where the property name stands. The value keeps a line of its own, since it may start
// further down.
struct TFormProp {
    std::string Name;
    TFormValue Value;
    int Line = 0;
};

// Name stays empty when the header gives only a class. Properties and children go into separate
// lists, so their order relative to each other in the text is not kept.
struct TFormObject {
    bool Inherited = false;
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TFormProp> Props;
    std::vector<TFormObject> Children;
};

// A read error that already names its line; other errors get the line of
// the property being read added on their way out.
class EFormTextError : public EReadError {
public:
    EFormTextError(int Line, const std::string& Msg) : EReadError("Line " + IntToStr(Line) + ": " + Msg) {}
};

[[noreturn]] void TextError(int Line, const std::string& Msg) { throw EFormTextError(Line, Msg); }

// Deep enough for any real form; stops hostile text from exhausting the stack.
constexpr int MaxNesting = 64;

// The ranges are spelled out instead of using the C character functions, so the result does not
// depend on the locale and bytes above 127 are not letters.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Returns -1 for a non-digit. That includes the zero character Peek gives at the end of the text,
// so digit loops stop there without a separate end test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Packs a code point into one to four bytes, the lead byte showing the length. For example, 0xE9
// falls in the second range and gives C3 A9. ParseStringPart has already refused surrogates and
// values above 0x10FFFF.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

// A recursive descent parser with one position P and one line counter. Line breaks have to be
// passed through SkipLineBreak, or later messages name the wrong line. It holds a reference to the
// text, which must outlive the parser, while the tree it returns owns its strings.
class TFormParser {
public:
    explicit TFormParser(const std::string& Text) : S(Text) {}

    // The text must hold exactly one root object; anything but white space after its closing word
    // is an error.
    TFormObject Parse() {
        TFormObject root = ParseObject(0);
        SkipSpace();
        if (!AtEnd()) TextError(Line, "End of file expected but " + Found() + " found");
        return root;
    }

private:
    const std::string& S;
    size_t P = 0;
    int Line = 1;

    bool AtEnd() const { return P >= S.size(); }
    // The end of the text and a zero byte look alike here, so places that must tell them apart ask
    // AtEnd as well.
    char Peek() const { return AtEnd() ? '\0' : S[P]; }

    // Moves past a line break at P (LF, CR or CR LF) and counts it.
    bool SkipLineBreak() {
        if (AtEnd()) return false;
        if (S[P] == '\n') {
            ++P;
        } else if (S[P] == '\r') {
            ++P;
            if (!AtEnd() && S[P] == '\n') ++P;
        } else {
            return false;
        }
        ++Line;
        return true;
    }

    void SkipSpace() {
        while (!AtEnd()) {
            if (SkipLineBreak()) continue;
            char c = S[P];
            if (c == ' ' || c == '\t' || c == '\f' || c == '\v') ++P;
            else break;
        }
    }

    // Describes what stands at P for an error message without moving. Whole words are quoted, and
    // control or non-ASCII bytes appear by number so the message stays readable.
    std::string Found() const {
        if (AtEnd()) return "end of file";
        if (IsIdentStart(S[P])) {
            size_t e = P;
            while (e < S.size() && IsIdentChar(S[e])) ++e;
            return "'" + S.substr(P, e - P) + "'";
        }
        unsigned char c = static_cast<unsigned char>(S[P]);
        if (c < 32 || c >= 127) return "character #" + IntToStr(c);
        return std::string("'") + S[P] + "'";
    }

    [[noreturn]] void Expected(const std::string& What) { TextError(Line, What + " expected but " + Found() + " found"); }

    // The words that structure the text never stand for a value.
    bool AtKeyword() const {
        // Looks ahead without moving P. A property with nothing after its equals sign is thus
        // reported at once, as \"Value expected but 'end' found\", instead of taking the closing
        // word as its value.
        if (!IsIdentStart(Peek())) return false;
        size_t e = P;
        while (e < S.size() && IsIdentChar(S[e])) ++e;
        std::string word = S.substr(P, e - P);
        return SameText(word, "end") || SameText(word, "object") || SameText(word, "inherited");
    }

    // An identifier; dotted names (Font.Name) only where Dotted is set.
    std::string ReadIdent(bool Dotted) {
        // The loop would accept a leading digit, so callers test the first character with
        // IsIdentStart before they call. A dot is taken only when an identifier follows it:
        // Font.Name is read whole, while a trailing dot stays in the text.
        size_t start = P;
        while (!AtEnd() && IsIdentChar(S[P])) {
            ++P;
            if (Dotted && Peek() == '.' && P + 1 < S.size() && IsIdentStart(S[P + 1])) ++P;
        }
        return S.substr(start, P - start);
    }

    TFormObject ParseObject(int Depth) {
        // The root has depth 0, so 65 levels pass (0 to 64) and the next one throws.
        if (Depth > MaxNesting) TextError(Line, "Components nested too deeply");
        SkipSpace();
        TFormObject obj;
        obj.Line = Line;
        if (!IsIdentStart(Peek())) Expected("'object'");
        size_t at = P;
        std::string word = ReadIdent(false);
        if (SameText(word, "object")) {
            obj.Inherited = false;
        } else if (SameText(word, "inherited")) {
            obj.Inherited = true;
        } else {
            // Going back to the start of the word lets the message quote what was really found.
            // Line needs no reset, since an identifier contains no line break.
            P = at;
            Expected("'object'");
        }
        SkipSpace();
        if (!IsIdentStart(Peek())) Expected("Component name");
        // The first word may be the component's name or its class; only the colon tells. \"object
        // Edit1: TEdit\" fills both, \"object TEdit\" leaves the name empty.
        std::string first = ReadIdent(false);
        SkipSpace();
        if (Peek() == ':') {
            ++P;
            SkipSpace();
            if (!IsIdentStart(Peek())) Expected("Class name");
            obj.Name = first;
            obj.ClassName = ReadIdent(false);
        } else {
            obj.ClassName = first;
        }
        for (;;) {
            SkipSpace();
            if (!IsIdentStart(Peek())) Expected("'end'");
            int line = Line;
            size_t start = P;
            std::string name = ReadIdent(true);
            if (SameText(name, "end")) break;
            if (SameText(name, "object") || SameText(name, "inherited")) {
                // The keyword is handed back because the nested ParseObject reads it itself to
                // tell object from inherited.
                P = start;
                obj.Children.push_back(ParseObject(Depth + 1));
                continue;
            }
            SkipSpace();
            if (Peek() != '=') Expected("'='");
            ++P;
            SkipSpace();
            TFormProp prop;
            prop.Name = name;
            prop.Line = line;
            // Values start counting from the depth of their component, so nested components and
            // nested values share one limit.
            prop.Value = ParseValue(Depth);
            obj.Props.push_back(std::move(prop));
        }
        return obj;
    }

    // The first character selects the kind of value. Callers have already skipped white space, so
    // P stands on that character.
    TFormValue ParseValue(int Depth) {
        if (Depth > MaxNesting) TextError(Line, "Values nested too deeply");
        TFormValue v;
        v.Line = Line;
        char c = Peek();
        if (AtEnd() || AtKeyword()) Expected("Value");
        if (c == '-' || IsDigit(c)) {
            ParseNumber(v);
        } else if (c == '$') {
            ParseHex(v);
        } else if (c == '\'' || c == '#') {
            v.Kind = TFormValue::vString;
            for (;;) {
                ParseStringPart(v.Str);
                // A '+' may stand on a later line, so the search for it can cross line breaks.
                // When there is none, P and Line go back together; resetting P alone would count
                // those breaks twice.
                size_t at = P;
                int line = Line;
                SkipSpace();
                if (Peek() != '+') {
                    P = at;
                    Line = line;
                    break;
                }
                ++P;
                SkipSpace();
                if (Peek() != '\'' && Peek() != '#') Expected("String");
            }
        } else if (c == '[') {
            ++P;
            v.Kind = TFormValue::vSet;
            SkipSpace();
            if (Peek() == ']') {
                ++P;
            } else {
                // A comma leads back to the element test, so a set that ends in a comma is
                // refused. The empty set is handled above.
                for (;;) {
                    SkipSpace();
                    if (!IsIdentStart(Peek())) Expected("Set element");
                    v.Names.push_back(ReadIdent(false));
                    SkipSpace();
                    if (Peek() == ',') {
                        ++P;
                        continue;
                    }
                    if (Peek() == ']') {
                        ++P;
                        break;
                    }
                    Expected("',' or ']'");
                }
            }
        } else if (c == '{') {
            ++P;
            v.Kind = TFormValue::vBinary;
            // Holds the first digit of a byte until the second arrives, or -1 when a byte is
            // complete. Blanks and line breaks may fall between the two digits: 4 then 1 gives 4
            // << 4 | 1, the byte 0x41.
            int high = -1;
            for (;;) {
                if (AtEnd()) Expected("'}'");
                if (SkipLineBreak()) continue;
                char h = S[P];
                if (h == '}') {
                    if (high >= 0) TextError(Line, "Binary value has an odd number of digits");
                    ++P;
                    break;
                }
                if (h == ' ' || h == '\t') {
                    ++P;
                    continue;
                }
                int d = HexDigit(h);
                if (d < 0) {
                    unsigned char u = static_cast<unsigned char>(h);
                    std::string shown = u < 32 || u >= 127 ? "#" + IntToStr(u) : std::string("'") + h + "'";
                    TextError(Line, "Invalid binary value: " + shown + " is not a hexadecimal digit");
                }
                ++P;
                if (high < 0) {
                    high = d;
                } else {
                    v.Str += char(high << 4 | d);
                    high = -1;
                }
            }
        } else if (c == '<') {
            ++P;
            v.Kind = TFormValue::vCollection;
            ParseCollection(v, Depth);
        } else if (c == '(') {
            ++P;
            v.Kind = TFormValue::vList;
            // List items are separated by white space alone. Each goes one level deeper, so lists
            // within lists run into the nesting limit.
            for (;;) {
                SkipSpace();
                if (Peek() == ')') {
                    ++P;
                    break;
                }
                // Tested before ParseValue so that an unclosed list is reported as a missing
                // bracket, not as a missing value.
                if (AtEnd() || AtKeyword()) Expected("')'");
                v.Items.push_back(ParseValue(Depth + 1));
            }
        } else if (IsIdentStart(c)) {
            v.Kind = TFormValue::vIdent;
            v.Str = ReadIdent(true);
        } else {
            Expected("Value");
        }
        return v;
    }

    // < item Name = Value ... end item ... end >
    void ParseCollection(TFormValue& v, int Depth) {
        // The opening '<' has already been read. The loop takes items until '>', and nothing
        // between the two leaves an empty collection.
        for (;;) {
            SkipSpace();
            if (Peek() == '>') {
                ++P;
                return;
            }
            if (!IsIdentStart(Peek())) Expected("'item' or '>'");
            size_t at = P;
            if (!SameText(ReadIdent(false), "item")) {
                P = at;
                Expected("'item' or '>'");
            }
            TFormValue item;
            item.Kind = TFormValue::vItem;
            item.Line = Line;
            for (;;) {
                SkipSpace();
                if (!IsIdentStart(Peek())) Expected("'end'");
                int line = Line;
                std::string name = ReadIdent(true);
                if (SameText(name, "end")) break;
                SkipSpace();
                if (Peek() != '=') Expected("'='");
                ++P;
                SkipSpace();
                TFormValue value = ParseValue(Depth + 1);
                // Replaces the line ParseValue stored, so that an error in an item's property
                // points at its name even if the value starts on a later line.
                value.Line = line;
                item.Names.push_back(std::move(name));
                item.Items.push_back(std::move(value));
            }
            v.Items.push_back(std::move(item));
        }
    }

    void ParseNumber(TFormValue& v) {
        size_t start = P;
        if (Peek() == '-') ++P;
        if (!IsDigit(Peek())) Expected("Number");
        while (IsDigit(Peek())) ++P;
        bool isFloat = false;
        // The dot belongs to the number only when a digit follows. \"1.\" stops before the dot and
        // is then refused by the check for leftover characters below.
        if (Peek() == '.' && P + 1 < S.size() && IsDigit(S[P + 1])) {
            isFloat = true;
            ++P;
            while (IsDigit(Peek())) ++P;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            // Looks past the optional sign before committing. Without a digit there, P stays on
            // the 'e' and the number is refused further down.
            size_t e = P + 1;
            if (e < S.size() && (S[e] == '+' || S[e] == '-')) ++e;
            if (e < S.size() && IsDigit(S[e])) {
                isFloat = true;
                P = e;
                while (IsDigit(Peek())) ++P;
            }
        }
        // Refuses \"12abc\" as a whole instead of reading 12 and leaving the rest behind. The
        // message shows the digits and the first wrong character, here \"12a\".
        if (IsIdentChar(Peek()) || Peek() == '.') TextError(Line, "Invalid number " + S.substr(start, P - start + 1));
        const char* first = S.data() + start;
        const char* last = S.data() + P;
        if (isFloat) {
            v.Kind = TFormValue::vFloat;
            // from_chars ignores the locale, so the decimal point stays a point on systems that
            // write a comma. Values too large for a double are reported instead of becoming
            // infinity.
            auto r = std::from_chars(first, last, v.Float);
            if (r.ec != std::errc() || !std::isfinite(v.Float))
                TextError(Line, "Invalid floating point number " + std::string(first, last));
        } else {
            v.Kind = TFormValue::vInt;
            auto r = std::from_chars(first, last, v.Int);
            if (r.ec != std::errc()) TextError(Line, "Integer out of range: " + std::string(first, last));
        }
    }

    void ParseHex(TFormValue& v) {
        ++P;
        size_t start = P;
        uint64_t value = 0;
        while (HexDigit(Peek()) >= 0) {
            value = value << 4 | uint64_t(HexDigit(Peek()));
            ++P;
            // The ninth digit stops the loop with an error, so the value never holds more than 32
            // bits when it is converted below.
            if (P - start > 8) TextError(Line, "Integer out of range");
        }
        if (P == start || IsIdentChar(Peek())) TextError(Line, "Invalid hexadecimal number");
        // Eight digits are a 32-bit value: $80000010 is a system colour.
        v.Kind = TFormValue::vInt;
        // The two casts reinterpret the upper bit as a sign: $80000010 becomes -2147483632, which
        // passes the 32-bit range tests of the reader, while $FF stays 255.
        v.Int = int64_t(int32_t(uint32_t(value)));
    }

    // One run of quoted text and #N character codes.
    void ParseStringPart(std::string& Out) {
        // Quoted pieces and codes follow each other without a '+', so 'a'#13#10'b' is one run. The
        // loop ends at the first character that starts neither.
        for (;;) {
            char c = Peek();
            if (c == '\'') {
                int line = Line;
                ++P;
                for (;;) {
                    // A string may not run over a line break. Text that needs one writes it as a
                    // character code, and strings spread over lines are joined with '+' in
                    // ParseValue.
                    if (AtEnd() || S[P] == '\n' || S[P] == '\r') TextError(line, "Unterminated string");
                    if (S[P] == '\'') {
                        // Two quotes in a row stand for one, so 'it''s' reads as it's. A single
                        // quote closes the piece.
                        if (P + 1 < S.size() && S[P + 1] == '\'') {
                            Out += '\'';
                            P += 2;
                            continue;
                        }
                        ++P;
                        break;
                    }
                    Out += S[P++];
                }
            } else if (c == '#') {
                ++P;
                // At most eight digits are read into 64 bits, so the sum cannot overflow before
                // the range test. A '$' after the '#' switches to hexadecimal: #$41 and #65 are
                // the same character.
                uint64_t code = 0;
                size_t start = P;
                if (Peek() == '$') {
                    ++P;
                    start = P;
                    while (HexDigit(Peek()) >= 0 && P - start < 8) code = code << 4 | uint64_t(HexDigit(S[P++]));
                } else {
                    while (IsDigit(Peek()) && P - start < 8) code = code * 10 + uint64_t(S[P++] - '0');
                }
                // Surrogates and numbers past the end of Unicode have no valid UTF-8 form, so they
                // are refused before AppendUtf8 would encode them.
                if (P == start || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    TextError(Line, "Invalid character code");
                AppendUtf8(Out, uint32_t(code));
            } else {
                return;
            }
        }
    }
};

// ---------------------------------------------------------------- formatting values

std::string FormatFloat(double Value) {
    if (!std::isfinite(Value)) throw EWriteError("Invalid floating point value");
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back to the same double,
    // so writing and reading a value does not change it.
    auto r = std::to_chars(buf, buf + sizeof buf, Value);
    std::string s(buf, r.ptr);
    // A whole number gets a fraction so that the parser sees a float again: 3 is written as 3.0. A
    // form such as 1e+20 already shows what it is.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Quoted runs with #N for control characters, split into lines of about 64
// bytes joined with '+'.
std::string FormatString(const std::string& Value, int Indent) {
    // An empty string still needs its quotes, since the parser demands a value after the equals
    // sign.
    if (Value.empty()) return "''";
    std::vector<std::string> lines(1);
    bool quoted = false;
    for (size_t i = 0; i < Value.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(Value[i]);
        // A new line starts only before a byte that begins a character, so a UTF-8 sequence is
        // never split. A line can therefore run somewhat past 64 bytes.
        if (lines.back().size() >= 64 && !IsContinuationByte(c)) {
            if (quoted) lines.back() += '\'';
            quoted = false;
            lines.emplace_back();
        }
        std::string& line = lines.back();
        // Control characters leave the quotes, because a raw line break inside them would end the
        // string with an error. A line feed between a and b gives 'a'#10'b'. A digit that follows
        // is quoted, so it cannot become part of the code.
        if (c < 32 || c == 127) {
            if (quoted) line += '\'';
            quoted = false;
            line += '#' + IntToStr(c);
        } else {
            if (!quoted) line += '\'';
            quoted = true;
            if (c == '\'') line += '\'';
            line += char(c);
        }
    }
    if (quoted) lines.back() += '\'';
    std::string out = lines[0];
    for (size_t i = 1; i < lines.size(); ++i) out += " +\n" + std::string(size_t(Indent + 2), ' ') + lines[i];
    return out;
}

// Indent is the column of the line that holds the property. Further lines of the value go two
// columns deeper, and the first line gets no padding because it follows \"Name = \".
std::string FormatValue(const TFormValue& v, int Indent) {
    switch (v.Kind) {
    case TFormValue::vInt:
        return IntToStr(v.Int);
    case TFormValue::vFloat:
        return FormatFloat(v.Float);
    case TFormValue::vIdent:
        return v.Str;
    case TFormValue::vString:
        return FormatString(v.Str, Indent);
    case TFormValue::vSet: {
        std::string s = "[";
        for (size_t i = 0; i < v.Names.size(); ++i) s += (i ? ", " : "") + v.Names[i];
        return s + "]";
    }
    case TFormValue::vBinary: {
        static const char digits[] = "0123456789ABCDEF";
        std::string s = "{";
        std::string pad(size_t(Indent + 2), ' ');
        for (size_t i = 0; i < v.Str.size(); ++i) {
            // Each line takes 32 bytes, which is 64 digits. An empty value writes no line and
            // comes out as {}.
            if (i % 32 == 0) s += "\n" + pad;
            unsigned char c = static_cast<unsigned char>(v.Str[i]);
            s += digits[c >> 4];
            s += digits[c & 15];
        }
        return s + "}";
    }
    case TFormValue::vList: {
        std::string s = "(";
        std::string pad(size_t(Indent + 2), ' ');
        for (const TFormValue& item : v.Items) s += "\n" + pad + FormatValue(item, Indent + 2);
        return s + ")";
    }
    case TFormValue::vCollection: {
        std::string s = "<";
        std::string pad(size_t(Indent + 2), ' ');
        for (const TFormValue& item : v.Items) s += "\n" + pad + FormatValue(item, Indent + 2);
        return s + ">";
    }
    case TFormValue::vItem: {
        std::string s = "item";
        std::string pad(size_t(Indent + 2), ' ');
        for (size_t i = 0; i < v.Items.size() && i < v.Names.size(); ++i)
            s += "\n" + pad + v.Names[i] + " = " + FormatValue(v.Items[i], Indent + 2);
        return s + "\n" + std::string(size_t(Indent), ' ') + "end";
    }
    }
    return {};
}

TFormValue IdentValue(const std::string& Ident) {
    TFormValue v;
    v.Kind = TFormValue::vIdent;
    v.Str = Ident;
    return v;
}

// Takes a plain name only; a dotted one such as Font.Name fails here although the parser would
// read it as an identifier value.
bool IsValidIdent(const std::string& s) {
    if (s.empty() || !IsIdentStart(s[0])) return false;
    return std::all_of(s.begin(), s.end(), IsIdentChar);
}

bool InInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Keeps BeginUpdate/EndUpdate paired when reading a list throws.
class TStringsUpdate {
public:
    explicit TStringsUpdate(TStrings* Strings) : FStrings(Strings) { FStrings->BeginUpdate(); }
    ~TStringsUpdate() { FStrings->EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate, so copying is ruled out.
    TStringsUpdate(const TStringsUpdate&) = delete;
    TStringsUpdate& operator=(const TStringsUpdate&) = delete;
private:
    TStrings* FStrings;
};

}  // namespace

// ---------------------------------------------------------------- TReader

struct TReader::Impl {
    TComponent* Root = nullptr;
    // The property a DefineProperties call is asked for, and its value.
    std::string Target;
    std::string Path;
    int Line = 0;
    // Set when a property that DefineProperties offers matches Target. It also makes further
    // offers of the same name do nothing.
    bool Found = false;
    // A frame walks the values of one level: the property's value, or a list.
    struct Frame {
        // Points into the parsed tree and does not own it, so the tree has to stay alive and
        // unchanged while values are read.
        const TFormValue* Items;
        size_t Count;
        size_t Index;
        int Line;
    };
    // The first frame holds just the property's value. Each open list adds one on top, and reading
    // continues in the last.
    std::vector<Frame> Frames;

    // Must run before each DefineProperties call. It sets the name to look for and drops frames
    // left from the property before.
    void Start(const TFormValue& Value, const std::string& Name, const std::string& QualifiedPath, int AtLine) {
        Target = Name;
        Path = QualifiedPath;
        Line = AtLine;
        Found = false;
        Frames.assign(1, Frame{&Value, 1, 0, AtLine});
    }
    [[noreturn]] void Fail(int AtLine, const std::string& Msg) const {
        TextError(AtLine, "Error reading " + Path + ": " + Msg);
    }
    const TFormValue& Next() {
        Frame& f = Frames.back();
        // Running off the end means the object asked for more values than the text holds. The
        // error takes the line of the frame, since there is no value to point at.
        if (f.Index >= f.Count) Fail(f.Line, "Invalid property value");
        return f.Items[f.Index++];
    }
    const TFormValue& Next(TFormValue::TKind Kind) {
        const TFormValue& v = Next();
        if (v.Kind != Kind) Fail(v.Line, "Invalid property value");
        return v;
    }
    // True once the single value has been taken and the lists opened inside it are closed again.
    bool Consumed() const { return Frames.size() == 1 && Frames[0].Index == Frames[0].Count; }
};

TReader::TReader(Impl* Owner) : FImpl(Owner) { FRoot = Owner->Root; }

// DefineProperties offers the names an object can read, one call each; calls for other names
// return at once, and the matching one reads the value.
void TReader::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc, bool) {
    if (FImpl->Found || !SameText(Name, FImpl->Target)) return;
    FImpl->Found = true;
    if (ReadData) ReadData(this);
    else FImpl->Frames[0].Index = FImpl->Frames[0].Count;
    // A callback that reads too little, or leaves a list open, is caught here, so a value half
    // understood does not pass unnoticed.
    if (!FImpl->Consumed()) FImpl->Fail(FImpl->Line, "Invalid property value");
}

void TReader::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc, bool) {
    if (FImpl->Found || !SameText(Name, FImpl->Target)) return;
    FImpl->Found = true;
    // Taking the value first also counts as reading it, so a property without a ReadData callback
    // is simply skipped.
    const TFormValue& v = FImpl->Next(TFormValue::vBinary);
    if (!ReadData) return;
    TMemoryStream stream;
    if (!v.Str.empty()) stream.WriteBuffer(v.Str.data(), int32_t(v.Str.size()));
    // Writing left the position at the end; the callback has to start at the first byte.
    stream.SetPosition(0);
    ReadData(&stream);
}

int32_t TReader::ReadInteger() {
    const TFormValue& v = FImpl->Next(TFormValue::vInt);
    // The parser keeps 64 bits, so the narrowing has to be checked here. 3000000000 parses but is
    // refused.
    if (!InInt32(v.Int)) FImpl->Fail(v.Line, "Integer out of range");
    return int32_t(v.Int);
}

bool TReader::ReadBoolean() {
    const TFormValue& v = FImpl->Next(TFormValue::vIdent);
    if (SameText(v.Str, "True")) return true;
    if (SameText(v.Str, "False")) return false;
    FImpl->Fail(v.Line, "Invalid property value");
}

// Whole numbers are accepted too, so a hand-written 3 reads as 3.0.
double TReader::ReadFloat() {
    const TFormValue& v = FImpl->Next();
    if (v.Kind == TFormValue::vFloat) return v.Float;
    if (v.Kind == TFormValue::vInt) return double(v.Int);
    FImpl->Fail(v.Line, "Invalid property value");
}

std::string TReader::ReadString() { return FImpl->Next(TFormValue::vString).Str; }

std::string TReader::ReadIdent() { return FImpl->Next(TFormValue::vIdent).Str; }

void TReader::ReadListBegin() {
    // The list counts as one value of the enclosing frame and is taken there before its own frame
    // opens. After ReadListEnd, reading goes on behind the list.
    const TFormValue& v = FImpl->Next(TFormValue::vList);
    FImpl->Frames.push_back(Impl::Frame{v.Items.data(), v.Items.size(), 0, v.Line});
}

void TReader::ReadListEnd() {
    // Two frames are the minimum with a list open, as the first is the property's own. Items left
    // unread are an error rather than being dropped.
    if (FImpl->Frames.size() < 2 || !EndOfList()) FImpl->Fail(FImpl->Frames.back().Line, "Invalid property value");
    FImpl->Frames.pop_back();
}

bool TReader::EndOfList() {
    const Impl::Frame& f = FImpl->Frames.back();
    return f.Index >= f.Count;
}

// ---------------------------------------------------------------- TWriter

namespace {
// Where the lines of a form file go.
struct TFormText {
    std::string Out;
    void Property(int Indent, const std::string& Name, const TFormValue& Value) {
        Out += std::string(size_t(Indent), ' ') + Name + " = " + FormatValue(Value, Indent) + "\n";
    }
};
}  // namespace

// Collects what a writer callback produces before anything reaches the text, so a callback that
// throws leaves no half-written property behind.
struct TWriter::Impl {
    TComponent* Root = nullptr;
    TFormText* Text = nullptr;
    std::string Prefix;
    int Indent = 0;
    // Values a DefineProperty writer produces, with the lists it has open.
    std::vector<TFormValue> Top;
    // The first entry is Top and the last is the innermost open list, which receives the next
    // value. It is empty outside a property, and Add relies on that to refuse stray values.
    std::vector<std::vector<TFormValue>*> Open;

    void Begin() {
        Top.clear();
        Open.assign(1, &Top);
    }
    void Add(TFormValue v) {
        if (Open.empty()) throw EWriteError("Property value written outside a property");
        Open.back()->push_back(std::move(v));
    }
    void Finish(const std::string& Name) {
        // Open lists or a count other than one would give text that the parser cannot read back as
        // a single value.
        if (Open.size() != 1 || Top.size() != 1)
            throw EWriteError("Property " + Prefix + Name + " must write exactly one value");
        Text->Property(Indent, Prefix + Name, Top[0]);
        Open.clear();
    }
};

TWriter::TWriter(Impl* Owner) : FImpl(Owner) { FRoot = Owner->Root; }

// Without data no line is written at all. Begin must precede the callback, whose Write calls would
// otherwise find no open property.
void TWriter::DefineProperty(const std::string& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    FImpl->Begin();
    WriteData(this);
    FImpl->Finish(Name);
}

void TWriter::DefineBinaryProperty(const std::string& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    TMemoryStream stream;
    WriteData(&stream);
    FImpl->Begin();
    TFormValue v;
    v.Kind = TFormValue::vBinary;
    // The bytes are copied into the value because the stream ends with this call.
    v.Str.assign(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.GetSize()));
    FImpl->Add(std::move(v));
    FImpl->Finish(Name);
}

void TWriter::WriteInteger(int32_t Value) {
    TFormValue v;
    v.Int = Value;
    FImpl->Add(std::move(v));
}

void TWriter::WriteBoolean(bool Value) { FImpl->Add(IdentValue(Value ? "True" : "False")); }

void TWriter::WriteFloat(double Value) {
    if (!std::isfinite(Value)) throw EWriteError("Invalid floating point value");
    TFormValue v;
    v.Kind = TFormValue::vFloat;
    v.Float = Value;
    FImpl->Add(std::move(v));
}

void TWriter::WriteString(const std::string& Value) {
    TFormValue v;
    v.Kind = TFormValue::vString;
    v.Str = Value;
    FImpl->Add(std::move(v));
}

void TWriter::WriteIdent(const std::string& Ident) {
    if (!IsValidIdent(Ident)) throw EWriteError("Invalid identifier '" + Ident + "'");
    FImpl->Add(IdentValue(Ident));
}

// The list is first added to the enclosing one as an ordinary value and then opened, so that lists
// can nest.
void TWriter::WriteListBegin() {
    TFormValue v;
    v.Kind = TFormValue::vList;
    FImpl->Add(std::move(v));
    // The pointer leads into the last element of the enclosing list. It stays valid because values
    // go to the innermost list only, so the enclosing one does not grow until this one is closed.
    FImpl->Open.push_back(&FImpl->Open.back()->back().Items);
}

void TWriter::WriteListEnd() {
    if (FImpl->Open.size() < 2) throw EWriteError("List end without a list");
    FImpl->Open.pop_back();
}

// ---------------------------------------------------------------- writing components

namespace {

// Walks the components depth first and appends to FText. With an ancestor it writes differences
// only: each object is compared with its counterpart there, and values that agree are left out.
class TFormWriter {
public:
    TFormWriter(TComponent* Root, TComponent* Ancestor) : FRoot(Root), FAncestor(Ancestor) {}

    std::string Run() {
        WriteComponent(FRoot, FAncestor, 0);
        return FText.Out;
    }

private:
    TComponent* FRoot;
    TComponent* FAncestor;
    TFormText FText;
    // Where the handlers of the collection item being written are bound.
    std::string FBindingBase;

    // The items of a collection, each with its published properties, as
    // the text after "Name = ".
    std::string CollectionText(TComponent* Owner, TCollection* Coll, const std::string& Path, int Indent) {
        // WriteProperties appends to FText.Out, so the text so far is set aside and the buffer
        // reused for one item at a time. It has to be put back on the way out, also when an item
        // throws.
        std::string saved = std::move(FText.Out);
        std::string savedBase = FBindingBase;
        std::string pad(size_t(Indent + 2), ' ');
        std::string s = "<";
        try {
            for (int i = 0; i < Coll->Count(); ++i) {
                FText.Out.clear();
                // Handlers inside an item are recorded under a path such as Columns[0].OnClick.
                // The saved base comes first, so a collection within an item extends the outer
                // path.
                FBindingBase = savedBase + Path + "[" + IntToStr(int64_t(i)) + "].";
                // Items have no counterpart in the ancestor, so their values are measured against
                // defaults. The caller then compares the finished text as a whole.
                WriteProperties(Owner, nullptr, Coll->GetItem(i), nullptr, "", Indent + 4);
                s += "\n" + pad + "item\n" + FText.Out + pad + "end";
            }
        } catch (...) {
            FText.Out = std::move(saved);
            FBindingBase = savedBase;
            throw;
        }
        FText.Out = std::move(saved);
        FBindingBase = savedBase;
        return s + ">";
    }

    void WriteComponent(TComponent* C, TComponent* Anc, int Indent) {
        std::string pad(size_t(Indent), ' ');
        // A counterpart in the ancestor makes the block \"inherited\": the reader then looks the
        // component up by name instead of creating it.
        std::string header = Anc ? "inherited " : "object ";
        if (!C->GetName().empty()) header += C->GetName() + ": ";
        // A root in the designer may stand for a class that does not exist yet; the class name the
        // reader stored for it is written back here.
        const bool renamed = C == FRoot && !C->GetDesignClassName().empty();
        FText.Out += pad + header + (renamed ? C->GetDesignClassName() : std::string(C->ClassName())) + "\n";
        WriteProperties(C, Anc, C, Anc, "", Indent + 2);
        // Children are written inside the component that holds them: the
        // root's own components, a parent's controls.
        C->GetChildren(
            [&](TComponent* child) {
                // A child with another owner is left out together with the components it holds,
                // because references and lookups work on what the root owns.
                if (child->Owner() != FRoot) return;
                TComponent* counterpart = nullptr;
                if (FAncestor && !child->GetName().empty()) {
                    counterpart = FAncestor->FindComponent(child->GetName());
                    // The same name with another class counts as a different component, so it is
                    // written in full as a new object.
                    if (counterpart && !SameText(counterpart->ClassName(), child->ClassName())) counterpart = nullptr;
                }
                WriteComponent(child, counterpart, Indent + 2);
            },
            FRoot);
        FText.Out += pad + "end\n";
    }

    // The name a reference is written with: the root, or a component the
    // root owns. Empty when the text cannot name it.
    static std::string RefName(TComponent* Target, TComponent* Root) {
        // A missing target still has a spelling, nil, which is different from the empty result for
        // a target that cannot be named.
        if (!Target) return "nil";
        if (Target == Root) return Root->GetName();
        if (Target->Owner() == Root) return Target->GetName();
        return {};
    }
    // The same, with the root itself made comparable between a form and its ancestor.
    static std::string RefKey(TComponent* Target, TComponent* Root) {
        // No identifier can contain this character, so the root gets a key of its own. A form and
        // its ancestor that both refer to themselves then compare equal even if their names
        // differ.
        if (Target && Target == Root) return "\x01";
        return UpperCase(RefName(Target, Root));
    }

    // Looks up the handler name recorded under the property's path. Outside the designer HasMethod
    // must also confirm a handler, so a recorded name whose handler has gone is not written.
    static std::string EventName(TComponent* Owner, TPersistent* Inst, const TPropInfo* Info, const std::string& Path) {
        // In the form designer handlers are names only, bound to nothing.
        if (!Owner || (!Owner->IsDesigning() && !(Info->HasMethod && Info->HasMethod(Inst)))) return {};
        auto& bindings = Owner->EventBindings();
        auto it = bindings.find(Path);
        return it == bindings.end() ? std::string() : it->second;
    }

    TFormValue OrdValue(const TPropInfo* Info, int64_t v, const std::string& Path) {
        switch (Info->Kind) {
        case pkBoolean:
            return IdentValue(v ? "True" : "False");
        case pkEnumeration:
            // A value without a name throws, because the reader accepts only names for an
            // enumeration and could not read a number back.
            if (v < 0 || v >= int64_t(Info->EnumNames.size()))
                throw EWriteError("Property " + Path + " holds an unnamed value " + IntToStr(v));
            return IdentValue(Info->EnumNames[size_t(v)]);
        case pkSet: {
            TFormValue s;
            s.Kind = TFormValue::vSet;
            uint64_t bits = uint64_t(v);
            // Each named bit is cleared, so the loop ends as soon as none are left. The value 5
            // gives the elements with index 0 and 2.
            for (size_t i = 0; i < 64 && bits; ++i) {
                if (!(bits & (uint64_t(1) << i))) continue;
                if (i >= Info->EnumNames.size())
                    throw EWriteError("Property " + Path + " holds an unnamed element " + IntToStr(int64_t(i)));
                s.Names.push_back(Info->EnumNames[i]);
                bits &= ~(uint64_t(1) << i);
            }
            return s;
        }
        default: {
            std::string ident;
            // A property can supply names for certain integers; values it does not know are
            // written as plain numbers.
            if (Info->IntToIdent && Info->IntToIdent(v, ident)) return IdentValue(ident);
            TFormValue n;
            n.Int = v;
            return n;
        }
        }
    }

    // Published properties of Inst (and, recursively, of its persistent
    // sub-objects), then what its DefineProperties adds. Anc is the
    // ancestor's corresponding object; Owner and AncOwner the components
    // they belong to.
    void WriteProperties(TComponent* Owner, TComponent* AncOwner, TPersistent* Inst, TPersistent* Anc,
                         const std::string& Prefix, int Indent) {
        for (const TPropInfo* info : GetPropList(Inst)) {
            if (info->Stored && !info->Stored(Inst)) continue;
            const TPropInfo* ancInfo = nullptr;
            if (Anc) {
                // The ancestor's object may be of another class, so the property is looked up
                // there by name. If it is absent or of another kind, the value is treated as
                // having no ancestor.
                ancInfo = GetPropInfo(Anc, info->Name);
                if (ancInfo && ancInfo->Kind != info->Kind) ancInfo = nullptr;
            }
            std::string path = Prefix + info->Name;
            switch (info->Kind) {
            case pkInteger:
            case pkBoolean:
            case pkEnumeration:
            case pkSet: {
                if (!info->GetOrd) break;
                int64_t v = info->GetOrd(Inst);
                // With an ancestor the default plays no part. If the default is 0, the ancestor
                // holds 5 and this object 0, then 0 must be written, or reading would leave the
                // inherited 5. Floats and strings follow the same rule.
                if (ancInfo ? v == ancInfo->GetOrd(Anc) : info->HasDefault && v == info->DefaultOrd) break;
                FText.Property(Indent, path, OrdValue(info, v, path));
                break;
            }
            case pkFloat: {
                if (!info->GetFloat) break;
                double v = info->GetFloat(Inst);
                if (ancInfo ? v == ancInfo->GetFloat(Anc) : info->HasDefault && v == info->DefaultFloat) break;
                TFormValue f;
                f.Kind = TFormValue::vFloat;
                f.Float = v;
                FText.Property(Indent, path, f);
                break;
            }
            case pkString: {
                if (!info->GetStr) break;
                std::string v = info->GetStr(Inst);
                if (ancInfo ? v == ancInfo->GetStr(Anc) : info->HasDefault && v == info->DefaultStr) break;
                TFormValue s;
                s.Kind = TFormValue::vString;
                s.Str = v;
                FText.Property(Indent, path, s);
                break;
            }
            case pkObject: {
                TPersistent* sub = info->GetObject ? info->GetObject(Inst) : nullptr;
                // A property that returns its own object would otherwise recurse without end.
                if (!sub || sub == Inst) break;
                TPersistent* ancSub = ancInfo && ancInfo->GetObject ? ancInfo->GetObject(Anc) : nullptr;
                // The sub-object's properties become dotted lines such as Font.Name at the same
                // indentation, not a block of their own.
                WriteProperties(Owner, AncOwner, sub, ancSub, path + ".", Indent);
                break;
            }
            case pkComponent: {
                if (!info->GetObject) break;
                auto* target = dynamic_cast<TComponent*>(info->GetObject(Inst));
                std::string name = RefName(target, FRoot);
                if (name.empty()) break;  // not one of this form's components
                if (ancInfo) {
                    auto* ancTarget = dynamic_cast<TComponent*>(ancInfo->GetObject(Anc));
                    // Each target is named relative to its own root, so two references agree when
                    // they lead to the corresponding component, not to the same pointer.
                    if (RefKey(target, FRoot) == RefKey(ancTarget, FAncestor)) break;
                } else if (!target) {
                    // Without an ancestor nil goes unwritten. With one, nil is written when the
                    // ancestor has a target, so that the reader clears it.
                    break;
                }
                FText.Property(Indent, path, IdentValue(name));
                break;
            }
            case pkCollection: {
                auto* coll = dynamic_cast<TCollection*>(info->GetObject ? info->GetObject(Inst) : nullptr);
                if (!coll) break;
                std::string text = CollectionText(Owner, coll, path, Indent);
                if (ancInfo) {
                    auto* ancColl = dynamic_cast<TCollection*>(ancInfo->GetObject ? ancInfo->GetObject(Anc) : nullptr);
                    // Both collections are rendered with the same path and indentation, so equal
                    // text means equal published content. A single difference writes the whole
                    // collection, which suits the reader, as it clears the collection before
                    // filling it.
                    if (ancColl && text == CollectionText(AncOwner, ancColl, path, Indent)) break;
                } else if (coll->Count() == 0) {
                    break;
                }
                FText.Out += std::string(size_t(Indent), ' ') + path + " = " + text + "\n";
                break;
            }
            case pkEvent: {
                std::string name = EventName(Owner, Inst, info, FBindingBase + path);
                std::string ancName = ancInfo ? EventName(AncOwner, Anc, ancInfo, FBindingBase + path) : std::string();
                // Two empty names compare equal and write nothing. A handler that the ancestor has
                // and this object lacks is written as nil, which removes it on reading.
                if (SameText(name, ancName)) break;
                FText.Property(Indent, path, IdentValue(name.empty() ? "nil" : name));
                break;
            }
            }
        }
        // Each object gets a fresh writer state with its own prefix, so what a sub-object defines
        // as Strings appears as Items.Strings when its property is called Items.
        TWriter::Impl impl;
        impl.Root = FRoot;
        impl.Text = &FText;
        impl.Prefix = Prefix;
        impl.Indent = Indent;
        TWriter writer(&impl);
        // Lets DefineProperties compare with the ancestor's object, as TStrings does to decide
        // whether its lines need writing.
        writer.SetAncestor(Anc);
        Inst->DefineProperties(&writer);
    }
};

// ---------------------------------------------------------------- reading components

class TFormReader {
public:
    explicit TFormReader(TComponent* Root) : FRoot(Root) { FImpl.Root = Root; }

    // References wait until the components exist, and Loaded waits until the references are set.
    // An error before that point undoes the creation work and is passed on.
    void Run(const TFormObject& Tree) {
        try {
            Begin(FRoot);
            if (FRoot->IsDesigning()) {
                if (Tree.Inherited) TextError(Tree.Line, "Inherited forms are not supported");
                if (!SameText(Tree.ClassName, FRoot->ClassName())) FRoot->SetDesignClassName(Tree.ClassName);
            }
            // The root is named before its properties and children are read, so error messages and
            // references by name can use it.
            NameRoot(Tree);
            ReadProperties(FRoot, Tree);
            for (const TFormObject& child : Tree.Children) ReadChild(child, FRoot);
            ResolveReferences();
        } catch (...) {
            Abandon();
            throw;
        }
        // Everything is in place: each component finishes its own loading.
        std::exception_ptr failure;
        // One failing Loaded does not keep the rest from finishing. The first exception is kept
        // and thrown once the components have left the loading state; at this stage nothing
        // created is taken back.
        for (TComponent* c : FLoading) {
            try {
                c->Loaded();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        for (TComponent* c : FLoading) c->SetLoadingState(false);
        if (failure) std::rethrow_exception(failure);
    }

private:
    // An assignment that waits for its target. Path and Line are kept because the property is long
    // past when a missing name is discovered.
    struct TReference {
        TComponent* Owner;
        TPersistent* Instance;
        const TPropInfo* Info;
        std::string Name;
        std::string Path;
        int Line;
    };

    TComponent* FRoot;
    TReader::Impl FImpl;
    std::vector<TComponent*> FLoading;  // root first, then in reading order
    std::unordered_set<TComponent*> FLoadingSet;  // the same, to look up
    // In order of creation, for Abandon. Components that were there before the read are not
    // listed, so a failed read leaves them in place.
    std::vector<TComponent*> FCreated;
    std::vector<std::string> FBoundFields;
    std::vector<TReference> FReferences;

    void Begin(TComponent* C) {
        // A component can come up twice, for example when two blocks name the same inherited one;
        // it must be loaded only once.
        if (!FLoadingSet.insert(C).second) return;
        C->SetLoadingState(true);
        FLoading.push_back(C);
    }

    // A failed read takes back the components it created (nothing half-built
    // stays behind) and lets the rest leave the loading state.
    void Abandon() noexcept {
        // The fields are emptied before the components are freed, so the root is not left with
        // pointers to freed objects.
        for (const std::string& field : FBoundFields) FRoot->BindComponentField(field, nullptr);
        // The newest go first, so a component goes before the one whose block it was created in.
        // Each is taken off FLoading before it is freed, because the loop below still uses that
        // list.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
            FLoading.erase(std::remove(FLoading.begin(), FLoading.end(), *it), FLoading.end());
            FreeObject(*it);
        }
        for (TComponent* c : FLoading) c->SetLoadingState(false);
    }

    static std::string Qualified(TComponent* C, const std::string& Path) {
        return (C->GetName().empty() ? std::string(C->ClassName()) : C->GetName()) + "." + Path;
    }

    void NameRoot(const TFormObject& Tree) {
        // A root that already has a name keeps it, whatever the text says.
        if (!FRoot->GetName().empty() || Tree.Name.empty()) return;
        // A second instance of a form gets a name of its own.
        TComponent* owner = FRoot->Owner();
        std::string name = Tree.Name;
        // Tries Form1, then Form1_1, Form1_2 and so on until the owner has no component of that
        // name. Without an owner the name is taken as it is.
        for (int i = 1; owner && owner->FindComponent(name) && i < 10000; ++i) name = Tree.Name + "_" + IntToStr(i);
        try {
            FRoot->SetName(name);
        } catch (const Exception& e) {
            TextError(Tree.Line, e.Message());
        }
    }

    // Enclosing is the component whose block holds this one; a control takes
    // it as its parent before its own properties are read.
    void ReadChild(const TFormObject& Obj, TComponent* Enclosing) {
        TComponent* c = nullptr;
        if (Obj.Inherited) {
            // An inherited block changes a component that the root must already own under that
            // name; none is created.
            c = Obj.Name.empty() ? nullptr : FRoot->FindComponent(Obj.Name);
            if (!c) TextError(Obj.Line, "Inherited component " + Obj.Name + " not found");
            Begin(c);
        } else {
            TComponentFactory factory = FindComponentClass(Obj.ClassName);
            if (!factory) TextError(Obj.Line, "Class " + Obj.ClassName + " not found");
            try {
                c = factory(FRoot);
            } catch (const EFormTextError&) {
                // Creating a component may itself read form text. Such an error already has a
                // line, so it passes through without a second one.
                throw;
            } catch (const Exception& e) {
                TextError(Obj.Line, "Error creating " + Obj.ClassName + ": " + e.Message());
            }
            if (!c) TextError(Obj.Line, "Class " + Obj.ClassName + " created nothing");
            // Recorded before anything else can fail, so that Abandon also frees a component whose
            // name or field is refused.
            FCreated.push_back(c);
            Begin(c);
            if (!Obj.Name.empty()) {
                try {
                    c->SetName(Obj.Name);
                } catch (const Exception& e) {
                    TextError(Obj.Line, e.Message());
                }
                if (FRoot->HasField(Obj.Name)) {
                    // A refused binding means the declared field is of another type. Only fields
                    // that were really bound are remembered for undoing.
                    if (!FRoot->BindComponentField(Obj.Name, c))
                        TextError(Obj.Line, "Field " + Obj.Name + " cannot hold a " + Obj.ClassName);
                    FBoundFields.push_back(Obj.Name);
                }
            }
        }
        if (c->HasParent()) {
            try {
                c->SetParentComponent(Enclosing);
            } catch (const Exception& e) {
                TextError(Obj.Line, e.Message());
            }
        }
        // The component's own properties come before its children, even where the text mixes the
        // two.
        ReadProperties(c, Obj);
        for (const TFormObject& child : Obj.Children) ReadChild(child, c);
    }

    void ReadProperties(TComponent* C, const TFormObject& Obj) {
        for (const TFormProp& prop : Obj.Props) {
            std::string qualified = Qualified(C, prop.Name);
            try {
                ReadProperty(C, prop, qualified);
            } catch (const EFormTextError&) {
                // Passed through unchanged because it already names a line, often a more exact one
                // inside the value. Other errors gain the property's line and path below.
                throw;
            } catch (const Exception& e) {
                TextError(prop.Line, "Error reading " + qualified + ": " + e.Message());
            }
        }
    }

    void ReadProperty(TComponent* C, const TFormProp& Prop, const std::string& Qualified) {
        ReadPropertyOn(C, C, Prop.Name, Prop.Value, Prop.Line, "", Qualified);
    }

    // Reads Name = Value into Inst, a part of component C (itself, or an item
    // of one of its collections, whose handlers bind under BindingBase).
    void ReadPropertyOn(TComponent* C, TPersistent* Inst, const std::string& Name, const TFormValue& Value,
                        int Line, const std::string& BindingBase, const std::string& Qualified) {
        auto fail = [&](const std::string& Msg) { TextError(Line, "Error reading " + Qualified + ": " + Msg); };
        // Font.Name: walk the persistent sub-objects to the last name.
        TPersistent* inst = Inst;
        std::string name = Name;
        std::string path;  // as declared, whatever the case in the text
        // Each round takes one part off the front. Font.Name looks up Font, moves inst to that
        // object and leaves Name for the steps after the loop.
        for (size_t dot; (dot = name.find('.')) != std::string::npos; name = name.substr(dot + 1)) {
            std::string part = name.substr(0, dot);
            const TPropInfo* info = GetPropInfo(inst, part);
            if (!info || info->Kind != pkObject || !info->GetObject) fail("Property " + part + " does not exist");
            inst = info->GetObject(inst);
            if (!inst) fail("Property " + part + " holds no object");
            // The declared spelling goes into the path because handler names are stored under it.
            // EventName builds its key from declared names too, so the two agree even if the text
            // uses another case.
            path += info->Name + ".";
        }
        if (const TPropInfo* info = GetPropInfo(inst, name)) {
            SetProperty(C, inst, info, Value, BindingBase + path + info->Name, Qualified);
            return;
        }
        // A name outside the tables is offered to the object reached by the dots. For
        // Items.Strings, with Items published and Strings not, the Items object is asked for
        // Strings.
        FImpl.Start(Value, name, Qualified, Line);
        TReader reader(&FImpl);
        inst->DefineProperties(&reader);
        if (!FImpl.Found) fail("Property " + name + " does not exist");
    }

    // Checks the kind of value, converts it and calls the setter. Both lambdas end in a throw, so
    // the code after a failed check does not run.
    void SetProperty(TComponent* C, TPersistent* Inst, const TPropInfo* Info, const TFormValue& v,
                     const std::string& Path, const std::string& Qualified) {
        auto fail = [&](const std::string& Msg) { TextError(v.Line, "Error reading " + Qualified + ": " + Msg); };
        auto invalid = [&]() {
            std::string shown = v.Kind == TFormValue::vIdent ? " " + v.Str : std::string();
            fail("Invalid property value" + shown);
        };
        auto isIdent = [&](const char* s) { return v.Kind == TFormValue::vIdent && SameText(v.Str, s); };
        switch (Info->Kind) {
        case pkInteger: {
            if (!Info->SetOrd) fail("Property is read-only");
            int64_t n = 0;
            if (v.Kind == TFormValue::vInt) {
                if (!InInt32(v.Int)) fail("Integer out of range");
                n = v.Int;
            } else if (v.Kind != TFormValue::vIdent || !Info->IdentToInt || !Info->IdentToInt(v.Str, n)) {
                invalid();
            }
            // Tested after names have been translated, so a named value has to respect the range
            // as well.
            if (Info->HasRange && (n < Info->MinOrd || n > Info->MaxOrd))
                fail(IntToStr(n) + " is out of range (" + IntToStr(Info->MinOrd) + ".." + IntToStr(Info->MaxOrd) + ")");
            Info->SetOrd(Inst, n);
            break;
        }
        case pkBoolean:
            if (!Info->SetOrd) fail("Property is read-only");
            if (isIdent("True")) Info->SetOrd(Inst, 1);
            else if (isIdent("False")) Info->SetOrd(Inst, 0);
            else invalid();
            break;
        case pkEnumeration: {
            if (!Info->SetOrd) fail("Property is read-only");
            if (v.Kind != TFormValue::vIdent) invalid();
            auto it = std::find_if(Info->EnumNames.begin(), Info->EnumNames.end(),
                                   [&](const std::string& n) { return SameText(n, v.Str); });
            if (it == Info->EnumNames.end()) invalid();
            // The position in EnumNames is the ordinal value, the reverse of what OrdValue does on
            // writing.
            Info->SetOrd(Inst, int64_t(it - Info->EnumNames.begin()));
            break;
        }
        case pkSet: {
            if (!Info->SetOrd) fail("Property is read-only");
            if (v.Kind != TFormValue::vSet) invalid();
            uint64_t bits = 0;
            for (const std::string& element : v.Names) {
                auto it = std::find_if(Info->EnumNames.begin(), Info->EnumNames.end(),
                                       [&](const std::string& n) { return SameText(n, element); });
                // A set travels in 64 bits, so a name at position 64 or beyond has no bit to stand
                // for it and is refused.
                if (it == Info->EnumNames.end() || it - Info->EnumNames.begin() >= 64)
                    fail("Invalid set element " + element);
                // Combines the elements by position: those with index 0 and 2 give 5. Naming an
                // element twice changes nothing.
                bits |= uint64_t(1) << (it - Info->EnumNames.begin());
            }
            Info->SetOrd(Inst, int64_t(bits));
            break;
        }
        case pkFloat:
            if (!Info->SetFloat) fail("Property is read-only");
            if (v.Kind == TFormValue::vFloat) Info->SetFloat(Inst, v.Float);
            else if (v.Kind == TFormValue::vInt) Info->SetFloat(Inst, double(v.Int));
            else invalid();
            break;
        case pkString:
            if (!Info->SetStr) fail("Property is read-only");
            if (v.Kind != TFormValue::vString) invalid();
            Info->SetStr(Inst, v.Str);
            break;
        case pkObject:
            // An object property is set through its parts, as in Font.Name, and cannot be given a
            // value as a whole.
            invalid();
            break;
        case pkCollection: {
            auto* coll = dynamic_cast<TCollection*>(Info->GetObject ? Info->GetObject(Inst) : nullptr);
            if (!coll) fail("Property holds no collection");
            if (v.Kind != TFormValue::vCollection) invalid();
            TCollectionUpdate update(coll);
            // References still waiting for items that go now would dangle.
            for (int i = 0; i < coll->Count(); ++i) {
                TCollectionItem* old = coll->GetItem(i);
                std::erase_if(FReferences, [&](const TReference& r) { return r.Instance == old; });
            }
            // The text describes the complete collection, so existing items are replaced rather
            // than added to.
            coll->Clear();
            for (size_t i = 0; i < v.Items.size(); ++i) {
                const TFormValue& item = v.Items[i];
                TCollectionItem* target = coll->Add();
                std::string at = "[" + IntToStr(int64_t(i)) + "].";
                for (size_t k = 0; k < item.Names.size() && k < item.Items.size(); ++k) {
                    std::string q = Qualified + at + item.Names[k];
                    int line = item.Items[k].Line;
                    try {
                        // Path and the index form the key for handlers inside the item, such as
                        // Columns[0].OnClick, matching what CollectionText uses on writing.
                        ReadPropertyOn(C, target, item.Names[k], item.Items[k], line, Path + at, q);
                    } catch (const EFormTextError&) {
                        throw;
                    } catch (const Exception& e) {
                        TextError(line, "Error reading " + q + ": " + e.Message());
                    }
                }
            }
            break;
        }
        case pkComponent:
            if (!Info->SetObject) fail("Property is read-only");
            if (v.Kind != TFormValue::vIdent) invalid();
            // The last assignment in the file wins, also over a pending reference.
            std::erase_if(FReferences, [&](const TReference& r) { return r.Instance == Inst && r.Info == Info; });
            // nil needs no lookup and is set at once, while a name waits for ResolveReferences.
            if (isIdent("nil")) Info->SetObject(Inst, nullptr);
            else FReferences.push_back({C, Inst, Info, v.Str, Qualified, v.Line});
            break;
        case pkEvent: {
            if (!Info->SetMethod) fail("Property is read-only");
            if (v.Kind != TFormValue::vIdent) invalid();
            if (isIdent("nil")) {
                // An empty std::any clears the handler. Its recorded name goes with it, or the
                // writer could still find it.
                Info->SetMethod(Inst, std::any());
                C->EventBindings().erase(Path);
                break;
            }
            if (FRoot->IsDesigning()) {  // the designer keeps the name; there is no code to bind
                C->EventBindings()[Path] = v.Str;
                break;
            }
            // The method is looked up on the root, even for events of components and collection
            // items further in.
            std::any method = FRoot->FindMethod(v.Str);
            if (!method.has_value()) fail("Method " + v.Str + " not found");
            if (!Info->SetMethod(Inst, method)) fail("Method " + v.Str + " does not fit event " + Info->Name);
            // The name is recorded because the writer gets it from here; it is stored only after
            // the handler has been accepted.
            C->EventBindings()[Path] = v.Str;
            break;
        }
        }
    }

    // References may name components declared further down, so they are
    // resolved once every component exists.
    void ResolveReferences() {
        // Names are looked up first and assigned in a second loop. A missing component is thus
        // reported before the first setter runs.
        std::vector<TComponent*> targets;
        for (const TReference& r : FReferences) {
            TComponent* target = FRoot->FindComponent(r.Name);
            // An owned component of that name takes precedence; the root is tried only when none
            // is found.
            if (!target && SameText(r.Name, FRoot->GetName())) target = FRoot;
            if (!target) TextError(r.Line, "Error reading " + r.Path + ": Component " + r.Name + " not found");
            targets.push_back(target);
        }
        for (size_t i = 0; i < FReferences.size(); ++i) {
            const TReference& r = FReferences[i];
            try {
                r.Info->SetObject(r.Instance, targets[i]);
            } catch (const Exception& e) {
                TextError(r.Line, "Error reading " + r.Path + ": " + e.Message());
            }
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- entry points

std::string WriteComponentText(TComponent* Root, TComponent* Ancestor) {
    if (!Root) return {};
    TFormWriter writer(Root, Ancestor);
    return writer.Run();
}

void ReadComponentText(TComponent* Root, const std::string& Text) {
    if (!Root) throw EReadError("No component to read into");
    // The whole text is parsed before the root is touched, so a syntax error leaves it unchanged.
    // The tree has to outlive the reader, which keeps pointers into it while values are read.
    TFormObject tree = TFormParser(Text).Parse();
    TPixelBudget pictures;  // every picture of the form together
    TFormReader reader(Root);
    reader.Run(tree);
}

void ReadComponentResource(TComponent* Root, const std::string& ResourceName) {
    ReadComponentText(Root, LoadResourceData(ResourceName));
}

// ---------------------------------------------------------------- string lists

void TStrings::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    // Against an ancestor the lines are written when they differ, even if this list is empty, so
    // that reading clears the inherited ones. Without an ancestor an empty list writes nothing.
    bool hasData;
    if (auto* ancestor = dynamic_cast<TStrings*>(Filer->GetAncestor())) hasData = !Equals(ancestor);
    else hasData = GetCount() > 0;
    Filer->DefineProperty(
        "Strings",
        [this](TReader* Reader) {
            TStringsUpdate update(this);
            // Lines from the constructor or an ancestor go first, so the list ends up with exactly
            // the lines in the text.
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
    // The last argument is the default, so a Tag of 0 is left out unless an ancestor holds another
    // number.
    P.Int("Tag", &TComponent::GetTag, &TComponent::SetTag, 0);
}
