// The form-file reader: TReader for defined properties, and form text read
// into a root component: components created by class name, properties set
// in file order, references and handlers bound, Loaded run on each.
#include "filer/filerimpl.h"
#include "core/collections.h"
#include "core/resources.h"
#include "core/streams.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

using namespace FilerImpl;

namespace {

// The parser accepts any 64-bit integer, but integer properties and ReadInteger hold 32 bits, so
// both check here before they use the value.
bool InInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
}  // namespace

// ---------------------------------------------------------------- TReader

struct TReader::Impl {
    // The component the whole form is read into; the reader copies it to its own FRoot when it is
    // built.
    TComponent* Root = nullptr;
    // The property a DefineProperties call is asked for, and its value.
    std::string Target;
    // The full name of the property, such as Button1.Font.Size, used only in error messages.
    std::string Path;
    int Line = 0;
    // Set once a DefineProperty or DefineBinaryProperty call matches Target. Later calls in the
    // same pass then do nothing, and a value still false afterwards means the property does not
    // exist.
    bool Found = false;
    // A frame walks the values of one level: the property's value, or a list.
    struct Frame {
        // Points into the parsed tree and owns nothing, so the tree must stay alive and unchanged
        // while values are read.
        const TFormValue* Items;
        size_t Count;
        size_t Index;
        int Line;
    };
    // The bottom frame is the property's own value, and each open list adds one on top. Reads take
    // from the last frame.
    std::vector<Frame> Frames;

    // Resets all state for one property, so a single Impl can serve one property after another.
    // The value is wrapped as a sequence of one, which lets a plain value and the items of a list
    // be read by the same code.
    void Start(const TFormValue& Value, const std::string& Name, const std::string& QualifiedPath, int AtLine) {
        Target = Name;
        Path = QualifiedPath;
        Line = AtLine;
        Found = false;
        Frames.assign(1, Frame{&Value, 1, 0, AtLine});
    }
    // Throws the error type that already carries a line, so the handlers further out pass it on
    // unchanged.
    [[noreturn]] void Fail(int AtLine, const std::string& Msg) const {
        TextError(AtLine, "Error reading " + Path + ": " + Msg);
    }
    // Hands out the next value of the innermost level and steps past it. Reading more values than
    // the text holds is an error at the line of that level.
    const TFormValue& Next() {
        Frame& f = Frames.back();
        if (f.Index >= f.Count) Fail(f.Line, "Invalid property value");
        return f.Items[f.Index++];
    }
    const TFormValue& Next(TFormValue::TKind Kind) {
        const TFormValue& v = Next();
        if (v.Kind != Kind) Fail(v.Line, "Invalid property value");
        return v;
    }
    // True only if the property's value was taken and each opened list was closed again. A read
    // procedure that reads nothing, or leaves out ReadListEnd, fails this test.
    bool Consumed() const { return Frames.size() == 1 && Frames[0].Index == Frames[0].Count; }
};

TReader::TReader(Impl* Owner) : FImpl(Owner) { FRoot = Owner->Root; }

// The component's DefineProperties offers its names one after another, and only the one equal to
// Target, in any case of letters, reads anything. The writer and the last argument play no part in
// reading.
void TReader::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc, bool) {
    if (FImpl->Found || !SameText(Name, FImpl->Target)) return;
    FImpl->Found = true;
    if (ReadData) ReadData(this);
    else FImpl->Frames[0].Index = FImpl->Frames[0].Count;
    // The read procedure must take exactly the one value; if it leaves part of it unread, that is
    // an error and not silently dropped data.
    if (!FImpl->Consumed()) FImpl->Fail(FImpl->Line, "Invalid property value");
}

void TReader::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc, bool) {
    if (FImpl->Found || !SameText(Name, FImpl->Target)) return;
    FImpl->Found = true;
    // Taken before the test for ReadData, so a value that is not binary is refused even when
    // nobody wants the bytes.
    const TFormValue& v = FImpl->Next(TFormValue::vBinary);
    if (!ReadData) return;
    TMemoryStream stream;
    if (!v.Str.empty()) stream.WriteBuffer(v.Str.data(), int32_t(v.Str.size()));
    // Writing leaves the position at the end, so without this the read procedure would find no
    // data.
    stream.SetPosition(0);
    ReadData(&stream);
}

// Wants an integer literal; an identifier such as a named constant is refused here, unlike in
// SetProperty.
int32_t TReader::ReadInteger() {
    const TFormValue& v = FImpl->Next(TFormValue::vInt);
    if (!InInt32(v.Int)) FImpl->Fail(v.Line, "Integer out of range");
    return int32_t(v.Int);
}

bool TReader::ReadBoolean() {
    const TFormValue& v = FImpl->Next(TFormValue::vIdent);
    if (SameText(v.Str, "True")) return true;
    if (SameText(v.Str, "False")) return false;
    FImpl->Fail(v.Line, "Invalid property value");
}

// Whole numbers are accepted too, since the text may say 3 where 3.0 is meant.
double TReader::ReadFloat() {
    const TFormValue& v = FImpl->Next();
    if (v.Kind == TFormValue::vFloat) return v.Float;
    if (v.Kind == TFormValue::vInt) return double(v.Int);
    FImpl->Fail(v.Line, "Invalid property value");
}

std::string TReader::ReadString() { return FImpl->Next(TFormValue::vString).Str; }

std::string TReader::ReadIdent() { return FImpl->Next(TFormValue::vIdent).Str; }

// Takes the list as one value of the current level, then makes its items the new level. After "(1
// 2)" is opened, the next two reads give 1 and 2, and ReadListEnd returns to the outer level.
void TReader::ReadListBegin() {
    const TFormValue& v = FImpl->Next(TFormValue::vList);
    FImpl->Frames.push_back(Impl::Frame{v.Items.data(), v.Items.size(), 0, v.Line});
}

void TReader::ReadListEnd() {
    // Fewer than two frames means that no list is open. Items left unread also fail, so a read
    // procedure cannot skip the tail of a list by accident.
    if (FImpl->Frames.size() < 2 || !EndOfList()) FImpl->Fail(FImpl->Frames.back().Line, "Invalid property value");
    FImpl->Frames.pop_back();
}

// Looks at the innermost level alone, so a loop over a nested list ends with that list. It is true
// at once for an empty list.
bool TReader::EndOfList() {
    const Impl::Frame& f = FImpl->Frames.back();
    return f.Index >= f.Count;
}
namespace {

// ---------------------------------------------------------------- reading components

class TFormReader {
public:
    explicit TFormReader(TComponent* Root) : FRoot(Root) { FImpl.Root = Root; }

    // Runs in fixed stages: name the root, set its properties, create and fill the children,
    // resolve references, then call Loaded. A failure before the Loaded stage undoes the created
    // components; properties already set on the root stay set.
    void Run(const TFormObject& Tree) {
        try {
            Begin(FRoot);
            if (FRoot->IsDesigning()) {
                if (Tree.Inherited) TextError(Tree.Line, "Inherited forms are not supported");
                // While designing, the root may be of another class than the text names, so the
                // name from the text is kept with it.
                if (!SameText(Tree.ClassName, FRoot->ClassName())) FRoot->SetDesignClassName(Tree.ClassName);
            }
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
        // An exception in one Loaded does not keep the others from running. The first is
        // remembered and thrown at the end, and the components stay in place.
        for (TComponent* c : FLoading) {
            try {
                c->Loaded();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        // Cleared only after the last Loaded has run, so the loading state holds for all
        // components throughout that stage.
        for (TComponent* c : FLoading) c->SetLoadingState(false);
        if (failure) std::rethrow_exception(failure);
    }

private:
    // A component property whose target is still only a name. Owner is the component being read,
    // while Instance is the object that holds the property, which may be a sub-object or a
    // collection item.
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
    // Only components created by this read. Inherited ones and the root are missing here, so
    // Abandon never frees them.
    std::vector<TComponent*> FCreated;
    std::vector<std::string> FBoundFields;
    std::vector<TReference> FReferences;

    // Puts a component into the loading state once. An inherited component may appear in the text
    // more than once, and the set keeps its Loaded from being called twice.
    void Begin(TComponent* C) {
        if (!FLoadingSet.insert(C).second) return;
        C->SetLoadingState(true);
        FLoading.push_back(C);
    }

    // A failed read takes back the components it created (nothing half-built
    // stays behind) and lets the rest leave the loading state.
    void Abandon() noexcept {
        // Fields are emptied first, so none of them points to a component that the next loop
        // frees.
        for (const std::string& field : FBoundFields) FRoot->BindComponentField(field, nullptr);
        // Newest first, so components created inside another one go before it. Each is also
        // removed from FLoading before it is freed, as the last loop still calls every component
        // listed there.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
            FLoading.erase(std::remove(FLoading.begin(), FLoading.end(), *it), FLoading.end());
            FreeObject(*it);
        }
        for (TComponent* c : FLoading) c->SetLoadingState(false);
    }

    // Gives Button1.Caption, or TButton.Caption while the component has no name.
    static std::string Qualified(TComponent* C, const std::string& Path) {
        const std::string& name = C->GetName();
        const std::string_view owner = name.empty() ? std::string_view(C->ClassName()) : std::string_view(name);
        std::string q;
        q.reserve(owner.size() + 1 + Path.size());
        q.append(owner).append(1, '.').append(Path);
        return q;
    }

    // A root that already has a name keeps it, whatever the text says.
    void NameRoot(const TFormObject& Tree) {
        if (!FRoot->GetName().empty() || Tree.Name.empty()) return;
        // A second instance of a form gets a name of its own.
        TComponent* owner = FRoot->Owner();
        std::string name = Tree.Name;
        // If the owner already has a Form1, Form1_1 is tried next, then Form1_2. Without an owner
        // the name is used as it stands.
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
            c = Obj.Name.empty() ? nullptr : FRoot->FindComponent(Obj.Name);
            if (!c) TextError(Obj.Line, "Inherited component " + Obj.Name + " not found");
            // An inherited component already exists, so it is only put into the loading state and
            // is not entered in FCreated.
            Begin(c);
        } else {
            TComponentFactory factory = FindComponentClass(Obj.ClassName);
            if (!factory) TextError(Obj.Line, "Class " + Obj.ClassName + " not found");
            try {
                // The root is passed to the factory at every depth; the enclosing component is
                // used only as the parent, further down.
                c = factory(FRoot);
            } catch (const EFormTextError&) {
                throw;
            } catch (const Exception& e) {
                TextError(Obj.Line, "Error creating " + Obj.ClassName + ": " + e.Message());
            }
            if (!c) TextError(Obj.Line, "Class " + Obj.ClassName + " created nothing");
            // Entered before anything else can fail, so that an error in the name, the field or a
            // property still leads Abandon to this component.
            FCreated.push_back(c);
            Begin(c);
            if (!Obj.Name.empty()) {
                try {
                    c->SetName(Obj.Name);
                } catch (const Exception& e) {
                    TextError(Obj.Line, e.Message());
                }
                // A root without a field of this name is fine and the component is simply not
                // bound. If the field exists but refuses the component, the read fails.
                if (FRoot->HasField(Obj.Name)) {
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
        ReadProperties(c, Obj);
        // Children come after all properties of their parent, whatever the order in the text.
        for (const TFormObject& child : Obj.Children) ReadChild(child, c);
    }

    void ReadProperties(TComponent* C, const TFormObject& Obj) {
        for (const TFormProp& prop : Obj.Props) {
            std::string qualified = Qualified(C, prop.Name);
            try {
                ReadProperty(C, prop, qualified);
            } catch (const EFormTextError&) {
                // This error already names its line. Wrapping it like the others would put a
                // second line number and path into the message.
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
        // For "Font.Size" one turn steps into the Font object and leaves "Size" as the name. Each
        // part before the last must be an object property that currently holds an object.
        for (size_t dot; (dot = name.find('.')) != std::string::npos; name = name.substr(dot + 1)) {
            std::string part = name.substr(0, dot);
            const TPropInfo* info = GetPropInfo(inst, part);
            if (!info || info->Kind != pkObject || !info->GetObject) fail("Property " + part + " does not exist");
            inst = info->GetObject(inst);
            if (!inst) fail("Property " + part + " holds no object");
            // Built from the declared name, so "font.name" and "Font.Name" lead to the same key in
            // the event bindings.
            path += info->Name + ".";
        }
        // Declared properties come first. Only a name not found among them is offered to
        // DefineProperties, so a declared property hides a defined one of the same name.
        if (const TPropInfo* info = GetPropInfo(inst, name)) {
            SetProperty(C, inst, info, Value, BindingBase + path + info->Name, Qualified);
            return;
        }
        FImpl.Start(Value, name, Qualified, Line);
        TReader reader(&FImpl);
        inst->DefineProperties(&reader);
        if (!FImpl.Found) fail("Property " + name + " does not exist");
    }

    // Converts the parsed value to the property's kind and calls its setter. Values are checked
    // before the setter runs, and a property without a setter is an error, not ignored. Path is
    // the key for event bindings, Qualified the name used in messages.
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
                // An integer literal is used directly; an identifier goes through the property's
                // own IdentToInt, if it has one. Both then pass the same range check.
                n = v.Int;
            } else if (v.Kind != TFormValue::vIdent || !Info->IdentToInt || !Info->IdentToInt(v.Str, n)) {
                invalid();
            }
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
            // The ordinal is the position in EnumNames, so the order of that list decides what is
            // stored.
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
                // Bits are counted from the position in EnumNames, so for the names a, b, c the
                // set [a, c] gives 1 | 4 = 5. Positions from 64 up are refused, since the shift
                // would be undefined; a repeated element sets the same bit again.
                if (it == Info->EnumNames.end() || it - Info->EnumNames.begin() >= 64)
                    fail("Invalid set element " + element);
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
            // An object property cannot be assigned as a whole; the text reaches its parts through
            // dotted names.
            invalid();
            break;
        case pkCollection: {
            auto* coll = dynamic_cast<TCollection*>(Info->GetObject ? Info->GetObject(Inst) : nullptr);
            if (!coll) fail("Property holds no collection");
            // Checked before the collection is cleared, so a value of the wrong kind leaves the
            // existing items alone.
            if (v.Kind != TFormValue::vCollection) invalid();
            TCollectionUpdate update(coll);
            // References still waiting for items that go now would dangle.
            for (int i = 0; i < coll->Count(); ++i) {
                TCollectionItem* old = coll->GetItem(i);
                std::erase_if(FReferences, [&](const TReference& r) { return r.Instance == old; });
            }
            // The items in the text replace the old ones and are not merged with them; an empty "<
            // >" leaves the collection empty.
            coll->Clear();
            for (size_t i = 0; i < v.Items.size(); ++i) {
                const TFormValue& item = v.Items[i];
                TCollectionItem* target = coll->Add();
                std::string at = "[" + IntToStr(int64_t(i)) + "].";
                for (size_t k = 0; k < item.Names.size() && k < item.Items.size(); ++k) {
                    std::string q = Qualified + at + item.Names[k];
                    int line = item.Items[k].Line;
                    try {
                        // Items are read through the same path as components, so they may hold
                        // dotted names, defined properties and further collections. The index goes
                        // into the key, for example Columns[1].OnClick, which keeps the handlers
                        // of different items apart.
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
            // nil can be set at once. Any other name waits for ResolveReferences, because its
            // component may not exist yet.
            if (isIdent("nil")) Info->SetObject(Inst, nullptr);
            else FReferences.push_back({C, Inst, Info, v.Str, Qualified, v.Line});
            break;
        case pkEvent: {
            if (!Info->SetMethod) fail("Property is read-only");
            if (v.Kind != TFormValue::vIdent) invalid();
            if (isIdent("nil")) {
                Info->SetMethod(Inst, std::any());
                // Removes the stored name together with the handler, so the two do not disagree.
                C->EventBindings().erase(Path);
                break;
            }
            if (FRoot->IsDesigning()) {  // the designer keeps the name; there is no code to bind
                C->EventBindings()[Path] = v.Str;
                break;
            }
            std::any method = FRoot->FindMethod(v.Str);
            if (!method.has_value()) fail("Method " + v.Str + " not found");
            if (!Info->SetMethod(Inst, method)) fail("Method " + v.Str + " does not fit event " + Info->Name);
            // Recorded only after the event has accepted the method, so a refused handler leaves
            // no name behind.
            C->EventBindings()[Path] = v.Str;
            break;
        }
        }
    }

    // References may name components declared further down, so they are
    // resolved once every component exists.
    void ResolveReferences() {
        // All names are looked up before the first property is set, so a missing component is
        // reported while no reference has been assigned. targets has the same order as
        // FReferences.
        std::vector<TComponent*> targets;
        for (const TReference& r : FReferences) {
            TComponent* target = FRoot->FindComponent(r.Name);
            // The form may refer to itself by name, but a component found under that name comes
            // first.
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

void ReadComponentText(TComponent* Root, const std::string& Text) {
    if (!Root) throw EReadError("No component to read into");
    // Parsed completely before the root is touched, so malformed text leaves the root as it was.
    // The tree must outlive the reader's run, which keeps pointers into it.
    TFormObject tree = ParseFormText(Text);
    TPixelBudget pictures;  // every picture of the form together
    TFormReader reader(Root);
    reader.Run(tree);
}

void ReadComponentResource(TComponent* Root, const std::string& ResourceName) {
    // The resource must hold form text, which then takes the same path as text passed in directly.
    ReadComponentText(Root, LoadResourceData(ResourceName));
}
