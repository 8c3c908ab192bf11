// The form-file writer: property values as form text, TWriter for defined
// properties, and a component tree written with what differs from its
// defaults or from its ancestor.
#include "filer/filerimpl.h"
#include "core/collections.h"
#include "core/streams.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace FilerImpl;

namespace {

// ---------------------------------------------------------------- formatting values

std::string FormatFloat(double Value) {
    // NaN and infinity are refused because to_chars would spell them as words such as "nan" or
    // "inf", not as numbers.
    if (!std::isfinite(Value)) throw EWriteError("Invalid floating point value");
    char buf[64];
    // Without a format argument to_chars gives the shortest text that reads back as the same
    // double, whatever the locale. That is at most 24 characters, so buf has room.
    auto r = std::to_chars(buf, buf + sizeof buf, Value);
    std::string s(buf, r.ptr);
    // Keeps a whole number recognisable as a float: 3 becomes "3.0", while "0.5" and "1e+20" stay
    // as they are.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Quoted runs with #N for control characters, split into lines of about 64
// bytes joined with '+'.
std::string FormatString(const std::string& Value, int Indent) {
    // The loop below opens a quote only when it meets a character, so an empty string would come
    // out as no text at all.
    if (Value.empty()) return "''";
    std::vector<std::string> lines(1);
    bool quoted = false;
    for (size_t i = 0; i < Value.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(Value[i]);
        // The limit counts output bytes, quotes included: the opening quote and 63 plain
        // characters make 64, and the next character starts a new line. A break waits for a
        // character boundary, so a multi-byte character is not split and a line may run slightly
        // over.
        if (lines.back().size() >= 64 && !IsContinuationByte(c)) {
            if (quoted) lines.back() += '\'';
            quoted = false;
            lines.emplace_back();
        }
        std::string& line = lines.back();
        // The quoted run is closed first, since # inside quotes would be plain text. An a, a tab
        // and a b give 'a'#9'b'.
        if (c < 32 || c == 127) {
            if (quoted) line += '\'';
            quoted = false;
            line += '#' + IntToStr(c);
        } else {
            if (!quoted) line += '\'';
            quoted = true;
            // A quote inside a run is doubled, so it's becomes 'it''s'.
            if (c == '\'') line += '\'';
            line += char(c);
        }
    }
    if (quoted) lines.back() += '\'';
    std::string out = lines[0];
    for (size_t i = 1; i < lines.size(); ++i) out += " +\n" + std::string(size_t(Indent + 2), ' ') + lines[i];
    return out;
}

// Returns the text that follows "Name = ", without a final newline. Indent is the column of the
// line the value starts on; nested lines go two columns further in, and recursive calls pass that
// deeper column on.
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
        const size_t pad = size_t(Indent + 2);
        std::string s;
        // Two braces, two digits per byte, and a newline with padding per line of 32 bytes. For 40
        // bytes at Indent 2 that is 2 + 80 + 2 * 5 = 92.
        s.reserve(2 + v.Str.size() * 2 + (v.Str.size() / 32 + 1) * (pad + 1));
        s += '{';
        for (size_t i = 0; i < v.Str.size(); ++i) {
            if (i % 32 == 0) s.append(1, '\n').append(pad, ' ');
            // Made unsigned before the shift, because a negative char would give a negative index
            // into digits.
            unsigned char c = static_cast<unsigned char>(v.Str[i]);
            s += digits[c >> 4];
            s += digits[c & 15];
        }
        s += '}';
        return s;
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
        // Names and Items run in parallel, the name at i belonging to the value at i.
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

bool IsValidIdent(const std::string& s) {
    if (s.empty() || !IsIdentStart(s[0])) return false;
    return std::all_of(s.begin(), s.end(), IsIdentChar);
}
}  // namespace

// ---------------------------------------------------------------- TWriter

namespace {
// Where the lines of a form file go.
struct TFormText {
    std::string Out;
    void Property(int Indent, const std::string& Name, const TFormValue& Value) {
        Out.append(size_t(Indent), ' ').append(Name).append(" = ").append(FormatValue(Value, Indent)).append(1, '\n');
    }
};
}  // namespace

// State behind a TWriter for one object's DefineProperties call. Begin opens Top as the target,
// the Write methods add to the innermost open list, and Finish turns the single result into a line
// of text.
struct TWriter::Impl {
    TComponent* Root = nullptr;
    TFormText* Text = nullptr;
    std::string Prefix;
    int Indent = 0;
    // Values a DefineProperty writer produces, with the lists it has open.
    std::vector<TFormValue> Top;
    std::vector<std::vector<TFormValue>*> Open;

    void Begin() {
        Top.clear();
        Open.assign(1, &Top);
    }
    void Add(TFormValue v) {
        // Open is empty except between Begin and Finish, so a Write call made directly from
        // DefineProperties, outside a WriteData callback, ends here.
        if (Open.empty()) throw EWriteError("Property value written outside a property");
        Open.back()->push_back(std::move(v));
    }
    void Finish(const std::string& Name) {
        // Open must be back to Top alone, so each list begun was ended. A callback that writes 1
        // and then 2 leaves two values in Top and fails; several values have to be wrapped in a
        // list.
        if (Open.size() != 1 || Top.size() != 1)
            throw EWriteError("Property " + Prefix + Name + " must write exactly one value");
        Text->Property(Indent, Prefix + Name, Top[0]);
        Open.clear();
    }
};

// The writer keeps a pointer to Owner, which must outlive it. WriteProperties declares the Impl
// before the writer for that reason.
TWriter::TWriter(Impl* Owner) : FImpl(Owner) { FRoot = Owner->Root; }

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
    // The callback has already filled the stream, so its bytes enter as one finished value and
    // pass through the same Begin, Add and Finish steps as other defined properties.
    FImpl->Begin();
    TFormValue v;
    v.Kind = TFormValue::vBinary;
    v.Str.assign(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.GetSize()));
    FImpl->Add(std::move(v));
    FImpl->Finish(Name);
}

void TWriter::WriteInteger(int32_t Value) {
    TFormValue v;
    // Kind is not set here: the integer form relies on the Kind a new TFormValue starts with.
    v.Int = Value;
    FImpl->Add(std::move(v));
}

void TWriter::WriteBoolean(bool Value) { FImpl->Add(IdentValue(Value ? "True" : "False")); }

void TWriter::WriteFloat(double Value) {
    // Checked here as well as in FormatFloat, so the error is raised at the offending call and not
    // later in Finish.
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
    // An identifier goes into the text without quotes or escapes, so a blank or punctuation in it
    // would change how the line reads.
    if (!IsValidIdent(Ident)) throw EWriteError("Invalid identifier '" + Ident + "'");
    FImpl->Add(IdentValue(Ident));
}

void TWriter::WriteListBegin() {
    TFormValue v;
    v.Kind = TFormValue::vList;
    FImpl->Add(std::move(v));
    // Points into the list value just added. The pointer stays valid because, until WriteListEnd,
    // values go into this inner list and the outer vector does not grow.
    FImpl->Open.push_back(&FImpl->Open.back()->back().Items);
}

void TWriter::WriteListEnd() {
    // The first entry of Open is Top, not a list, and must stay for Finish. Fewer than two entries
    // means no list is open.
    if (FImpl->Open.size() < 2) throw EWriteError("List end without a list");
    FImpl->Open.pop_back();
}

// ---------------------------------------------------------------- writing components

namespace {

// Writes one component tree in one run. WriteComponent recurses through the children and
// WriteProperties through sub-objects, all appending to FText, so text order is call order. FRoot
// and FAncestor stay fixed as the two scopes in which names are looked up.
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
        // WriteProperties can only append to FText, so the text so far is set aside and the buffer
        // is reused for the items. It must be put back on every way out, exceptions included.
        std::string saved = std::move(FText.Out);
        std::string savedBase = FBindingBase;
        std::string pad(size_t(Indent + 2), ' ');
        std::string s = "<";
        try {
            for (int i = 0; i < Coll->Count(); ++i) {
                FText.Out.clear();
                // Event bindings are keyed by full path. For item 2 of Columns the base is
                // "Columns[2].", so its OnClick is looked up as "Columns[2].OnClick"; a nested
                // collection extends the base further.
                FBindingBase = savedBase + Path + "[" + IntToStr(int64_t(i)) + "].";
                // Items get no ancestor, so they are written against their declared defaults. The
                // prefix is empty because names inside an item are relative to it.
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
        std::string header = Anc ? "inherited " : "object ";
        if (!C->GetName().empty()) header += C->GetName() + ": ";
        // Only the root can appear under its design class name; its children are written with
        // their actual class.
        const bool renamed = C == FRoot && !C->GetDesignClassName().empty();
        FText.Out += pad + header + (renamed ? C->GetDesignClassName() : std::string(C->ClassName())) + "\n";
        WriteProperties(C, Anc, C, Anc, "", Indent + 2);
        // Children are written inside the component that holds them: the
        // root's own components, a parent's controls.
        C->GetChildren(
            [&](TComponent* child) {
                // A child with another owner is skipped together with everything it holds.
                if (child->Owner() != FRoot) return;
                TComponent* counterpart = nullptr;
                if (FAncestor && !child->GetName().empty()) {
                    // Looked up by name from the ancestor's root, not within the matching parent,
                    // so a control moved to another parent still finds its counterpart.
                    counterpart = FAncestor->FindComponent(child->GetName());
                    // The same name with another class counts as a new component: it is written as
                    // "object" and compared with defaults.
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
        if (!Target) return "nil";
        if (Target == Root) return Root->GetName();
        if (Target->Owner() == Root) return Target->GetName();
        return {};
    }
    // The same, with the root itself made comparable between a form and its ancestor.
    static std::string RefKey(TComponent* Target, TComponent* Root) {
        // The two roots may have different names, so a reference to the form itself gets a key
        // that no component name would produce. Form2 pointing at itself then equals Form1
        // pointing at itself.
        if (Target && Target == Root) return "\x01";
        return UpperCase(RefName(Target, Root));
    }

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
            // With three names the valid values are 0 to 2; a 3 stops the writing, as there is no
            // identifier for it.
            if (v < 0 || v >= int64_t(Info->EnumNames.size()))
                throw EWriteError("Property " + Path + " holds an unnamed value " + IntToStr(v));
            return IdentValue(Info->EnumNames[size_t(v)]);
        case pkSet: {
            TFormValue s;
            s.Kind = TFormValue::vSet;
            uint64_t bits = uint64_t(v);
            // Bit i stands for the name at i, so 5 gives the first and third names. Handled bits
            // are cleared, which ends the loop once none are left.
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
            // A property that reports itself as not stored is left out even when it differs from
            // the ancestor.
            if (info->Stored && !info->Stored(Inst)) continue;
            const TPropInfo* ancInfo = nullptr;
            if (Anc) {
                ancInfo = GetPropInfo(Anc, info->Name);
                // From here a non-null ancInfo means Anc exists and has a property of the same
                // name and kind. Otherwise the declared default is the measure.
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
                // The ancestor takes precedence over the default. With default 0, ancestor 5 and
                // value 0 the line is written, or the 5 would be inherited. With neither ancestor
                // nor default the value is written whatever it is.
                if (ancInfo ? v == ancInfo->GetOrd(Anc) : info->HasDefault && v == info->DefaultOrd) break;
                FText.Property(Indent, path, OrdValue(info, v, path));
                break;
            }
            case pkFloat: {
                if (!info->GetFloat) break;
                double v = info->GetFloat(Inst);
                // The comparison is exact. A NaN equals nothing, so it gets past this test and
                // makes FormatFloat throw.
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
                // Sub-objects are flattened into dotted names at the same indent, such as
                // "Font.Size = 8". Without an ancestor counterpart their properties are compared
                // with defaults.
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
                    // Compared by name, since the form and its ancestor hold different objects and
                    // the pointers would not match.
                    if (RefKey(target, FRoot) == RefKey(ancTarget, FAncestor)) break;
                } else if (!target) {
                    // Without an ancestor, nil needs no line. With one, nil is written when the
                    // ancestor's reference is set, so that it gets cleared.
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
                    // The ancestor's collection is rendered with the same path and indent, so
                    // equal text means equal content. One differing item causes the whole
                    // collection to be written.
                    if (ancColl && text == CollectionText(AncOwner, ancColl, path, Indent)) break;
                } else if (coll->Count() == 0) {
                    // An empty collection is dropped only when there is no ancestor property;
                    // against a filled one it is written as "<>".
                    break;
                }
                FText.Out += std::string(size_t(Indent), ' ') + path + " = " + text + "\n";
                break;
            }
            case pkEvent: {
                std::string name = EventName(Owner, Inst, info, FBindingBase + path);
                std::string ancName = ancInfo ? EventName(AncOwner, Anc, ancInfo, FBindingBase + path) : std::string();
                if (SameText(name, ancName)) break;
                // The names differ, so an empty one here means the ancestor has a handler and this
                // object does not; nil records that.
                FText.Property(Indent, path, IdentValue(name.empty() ? "nil" : name));
                break;
            }
            }
        }
        // Built afresh for each object, as Prefix and Indent belong to it. Defined properties of a
        // sub-object thus get the same dotted prefix as its published ones.
        TWriter::Impl impl;
        impl.Root = FRoot;
        impl.Text = &FText;
        impl.Prefix = Prefix;
        impl.Indent = Indent;
        TWriter writer(&impl);
        // Lets DefineProperties compare with the ancestor's object when it decides whether it has
        // data; null when there is no counterpart.
        writer.SetAncestor(Anc);
        Inst->DefineProperties(&writer);
    }
};
}  // namespace

// ---------------------------------------------------------------- entry points

std::string WriteComponentText(TComponent* Root, TComponent* Ancestor) {
    // A null Root gives empty text. A null Ancestor is valid: components are then written as
    // "object" and measured against defaults.
    if (!Root) return {};
    TFormWriter writer(Root, Ancestor);
    return writer.Run();
}
