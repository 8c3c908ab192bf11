/*
 * Implements the base layer for objects that can own, name, notify and list one another, together
 * with string lists, a class registry and actions. An owner keeps its components in a list, and
 * insertions and removals pass through Notification, which hands the news down the tree; free
 * notifications link components outside that list, so that either end hears when the other goes.
 * Destruction first marks a component and all it owns, then tells the linked ones, then frees the
 * owned ones from the newest back. The string list base builds its larger operations from a few
 * primitives that TStringList supplies with storage, ordering and change events.
 */
#include "core/classes.h"
#include "core/streams.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

// BeforeDestruction runs while the object is still whole, so a component marks itself and all it
// owns as destroying before a destructor starts. Null does nothing.
void FreeObject(TObject* obj) {
    if (!obj) return;
    obj->BeforeDestruction();
    delete obj;
}

// ---------------------------------------------------------------- persistent

void TPersistent::Assign(TPersistent* Source) {
    // The copying is handed to the source, so a pair of classes can be assigned when either the
    // destination overrides Assign or the source overrides AssignTo. With neither, the default
    // AssignTo comes back to the destination's AssignError and throws.
    if (Source) Source->AssignTo(this);
    else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
    std::string src = Source ? Source->ClassName() : "nil";
    throw EConvertError("Cannot assign a " + src + " to a " + ClassName());
}

// Builds the path by recursion through the owners: an owner whose path is "A" gives "A.B" to an
// object of class B. An owner with an empty path adds no prefix and no dot.
std::string TPersistent::GetNamePath() {
    std::string result = ClassName();
    if (TPersistent* owner = GetOwner()) {
        std::string s = owner->GetNamePath();
        if (!s.empty()) result = s + "." + result;
    }
    return result;
}

void TPersistent::DefineProperties(TFiler*) {}
TPersistent* TPersistent::GetOwner() { return nullptr; }

// ---------------------------------------------------------------- component

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

// Links itself in at the head of the component's list, using only its own fields, so watching
// allocates nothing. A watch on null stays out of every list.
TComponentWatch::TComponentWatch(TComponent* AComponent) : FComponent(AComponent) {
    if (!FComponent) return;
    FNext = FComponent->FWatches;
    if (FNext) FNext->FPrev = this;
    FComponent->FWatches = this;
}

TComponentWatch::~TComponentWatch() {
    // Null here also means that the component went first and has already unlinked this watch, so
    // there are no neighbours to repair.
    if (!FComponent) return;
    if (FPrev) FPrev->FNext = FNext;
    else FComponent->FWatches = FNext;
    if (FNext) FNext->FPrev = FPrev;
}

TComponent::~TComponent() {
    // The list is detached as a whole and each watch is cleared before any notification goes out,
    // so code called further down already finds its watches null. The next pointer is read first
    // because the links are wiped too.
    for (TComponentWatch* w = std::exchange(FWatches, nullptr); w;) {
        TComponentWatch* next = w->FNext;
        w->FComponent = nullptr;
        w->FPrev = w->FNext = nullptr;
        w = next;
    }
    // Covers a component deleted without FreeObject; after FreeObject the flag is already set and
    // this returns at once.
    Destroying();
    // Tell everyone who asked that this component is going away.
    while (!FFreeNotifies.empty()) {
        // The entry is popped before the call, and the loop tests the list afresh each time,
        // because Notification may change it. The other side's link back is dropped first, so
        // neither list still names the other when c hears the news.
        TComponent* c = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        c->RemoveNotification(this);
        c->Notification(this, opRemove);
    }
    DestroyComponents();
    // FOwner is already null when the owner's DestroyComponents is doing the deleting, since that
    // removes the component before freeing it.
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() { Destroying(); }

void TComponent::Destroying() {
    // The flag doubles as the guard that keeps repeated calls from walking the subtree again.
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= int(FComponents.size())) TList::Error(Index);
    return FComponents[size_t(Index)];
}

// A linear search in the owner's list, giving -1 for a component without an owner.
int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& v = FOwner->FComponents;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : int(it - v.begin());
}

// Names match ignoring ASCII case, as SameText does.
struct TComponent::TNameIndex {
    // Keyed by the upper-cased name. FindComponent fills it, then Insert, Remove and SetName must
    // keep it in step with the list. Components without a name are not entered.
    std::unordered_map<std::string, TComponent*> Names;
    static std::string Key(const std::string& Name) {
        std::string key = Name;
        // Only a to z change, each by 32, so 'b' (98) becomes 'B' (66); the bytes of multi-byte
        // characters pass through unaltered.
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = char(c - ('a' - 'A'));
        return key;
    }
    void Add(TComponent* C) {
        if (!C->FName.empty()) Names[Key(C->FName)] = C;
    }
    void Forget(TComponent* C) {
        if (C->FName.empty()) return;
        auto it = Names.find(Key(C->FName));
        // The entry goes only if it is C's own, so forgetting one component cannot drop another
        // filed under the same key.
        if (it != Names.end() && it->second == C) Names.erase(it);
    }
};

TComponent* TComponent::FindComponent(const std::string& AName) const {
    // Several components may be unnamed, so an empty name finds none of them.
    if (AName.empty()) return nullptr;
    // A short list is searched faster than an index is built.
    constexpr size_t kIndexFrom = 32;
    // 31 components are scanned, while the first lookup with 32 builds the index. Once built it
    // stays in use, even if the list shrinks below 32 again.
    if (!FNameIndex && FComponents.size() < kIndexFrom) {
        for (TComponent* c : FComponents)
            if (SameText(c->FName, AName)) return c;
        return nullptr;
    }
    // Built inside a const lookup, so a mere search can change the object's state.
    if (!FNameIndex) {
        FNameIndex = std::make_unique<TNameIndex>();
        FNameIndex->Names.reserve(FComponents.size() * 2);
        for (TComponent* c : FComponents) FNameIndex->Add(c);
    }
    auto it = FNameIndex->Names.find(TNameIndex::Key(AName));
    return it == FNameIndex->Names.end() ? nullptr : it->second;
}

void TComponent::SetName(const std::string& NewName) {
    if (NewName == FName) return;
    if (!NewName.empty() && FOwner) {
        TComponent* other = FOwner->FindComponent(NewName);
        // Finding itself is allowed, which lets a component change only the case of its name, as
        // from "edit1" to "Edit1".
        if (other && other != this)
            throw EInvalidOperation("A component named " + NewName + " already exists");
    }
    TNameIndex* index = FOwner ? FOwner->FNameIndex.get() : nullptr;
    // The index key is computed from FName, so the old entry must be forgotten before the
    // assignment and the new one added after it.
    if (index) index->Forget(this);
    FName = NewName;
    if (index) index->Add(this);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value) FComponentState.Include(csDesigning);
    else FComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::SetLoadingState(bool Loading) {
    if (Loading) FComponentState.Include(csLoading).Include(csReading);
    else FComponentState.Exclude(csLoading).Exclude(csReading);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    // Leaving the old owner first keeps a component in at most one list. It also means that
    // inserting it again into the same owner does not clash with its own name.
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
        throw EInvalidOperation("A component named " + AComponent->FName + " already exists");
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    // Sent after Insert, so those who hear it find the owner already set and the component in the
    // list.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    // Sent before Remove, the reverse of insertion, so listeners can still reach the owner and the
    // component's index.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    if (FNameIndex) FNameIndex->Add(AComponent);
}

void TComponent::Remove(TComponent* AComponent) {
    // Mostly the newest goes first (a form torn down, a drop undone).
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
    // The base of a reverse iterator lies one past its element, hence the step before converting.
    // For the newest of three, rbegin().base() is end(), and one step further gives index 2.
    if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
    if (FNameIndex) FNameIndex->Forget(AComponent);
    AComponent->FOwner = nullptr;
}

namespace {
// The owner tearing down its components: it still hears of each removal
// itself, but does not pass every removal on to every sibling (the square of
// the count for a large form); those that hold references asked for free
// notification and hear it when the component goes.
thread_local TComponent* gTearingDown = nullptr;
}  // namespace

void TComponent::DestroyComponents() {
    // Freeing a component may run its own DestroyComponents, so the previous value is kept and put
    // back on leaving, also when an exception passes through.
    TComponent* outer = gTearingDown;
    gTearingDown = this;
    struct TRestore {
        TComponent* Outer;
        ~TRestore() { gTearingDown = Outer; }
    } restore{outer};
    // Takes the last one until none is left instead of iterating, because freeing one component
    // may remove others from the list.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        // Must come before FreeObject: it clears FOwner, so the component's destructor does not
        // come back to remove itself again.
        RemoveComponent(c);
        FreeObject(c);
    }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // A removal also ends the free notification links between the two, on both sides. This comes
    // before the early return below, so an owner being torn down drops its links as well.
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    if (this == gTearingDown && Operation == opRemove) return;
    // While an owner is read from a form file its components arrive one after
    // another; none needs to hear of the later ones before Loaded.
    if (Operation == opInsert && IsLoading()) return;
    // From the end, re-checking the count: a notified component may remove
    // itself or others.
    for (size_t i = FComponents.size(); i-- > 0;)
        if (i < FComponents.size()) FComponents[i]->Notification(AComponent, Operation);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    // The link is made in both directions, so whichever of the two goes first tells the other.
    // Each entry is stored once however often this is called, which gives one notice per removal.
    if (!AComponent || AComponent == this) return;
    // Siblings too: while their owner is torn down, only the lists carry the news.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

// Drops one direction only. The destructor relies on this, having already popped its own side,
// while RemoveFreeNotification calls it for both.
void TComponent::RemoveNotification(TComponent* AComponent) {
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

// Clears csLoading only; csReading stays until SetLoadingState(false).
void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
    // A root writes the components it owns that sit inside no other one.
    if (Root != this) return;
    for (TComponent* c : FComponents)
        if (!c->GetParentComponent()) Proc(c);
}

std::any TComponent::FindMethod(const std::string& Name) const {
    // The lookup is by upper-cased name, so FMethods has to be keyed that way. An unknown name
    // gives an empty std::any, which the caller must test for.
    auto it = FMethods.find(UpperCase(Name));
    return it == FMethods.end() ? std::any() : it->second;
}

bool TComponent::BindComponentField(const std::string& Name, TComponent* Component) {
    auto it = FFieldBinders.find(UpperCase(Name));
    // A name without a binder counts as success, so false comes only from a binder that refuses
    // the component. HasField tells the two cases of true apart.
    return it == FFieldBinders.end() || it->second(Component);
}

bool TComponent::HasField(const std::string& Name) const { return FFieldBinders.count(UpperCase(Name)) > 0; }

// ---------------------------------------------------------------- TList

void TList::Error(int Index) { throw EListError(Format(SysConsts::SListIndexError, {int64_t(Index)})); }

void* TList::Get(int Index) const {
    if (Index < 0 || Index >= Count()) Error(Index);
    return FItems[size_t(Index)];
}

void TList::Put(int Index, void* Item) {
    if (Index < 0 || Index >= Count()) Error(Index);
    FItems[size_t(Index)] = Item;
}

int TList::Add(void* Item) {
    FItems.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
    // Index may equal Count here, which appends; the other accessors stop at Count - 1.
    if (Index < 0 || Index > Count()) Error(Index);
    FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index) {
    if (Index < 0 || Index >= Count()) Error(Index);
    FItems.erase(FItems.begin() + Index);
}

// Removes the first match only and returns the index it had, or -1 if the item was not there.
int TList::Remove(void* Item) {
    int i = IndexOf(Item);
    if (i >= 0) Delete(i);
    return i;
}

int TList::IndexOf(void* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (NewIndex < 0 || NewIndex >= Count()) Error(NewIndex);
    void* item = Get(CurIndex);
    // NewIndex is the position after the item has been taken out: moving index 0 to 2 in A, B, C,
    // D leaves B, C, D and then gives B, C, A, D. Get has checked CurIndex before anything
    // changes.
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Exchange(int Index1, int Index2) {
    if (Index1 < 0 || Index1 >= Count()) Error(Index1);
    if (Index2 < 0 || Index2 >= Count()) Error(Index2);
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

// Quicksort on the pointers themselves. The scans stay inside their partition
// and only swaps move items, so a comparer that is no order at all still ends
// with every item present (in some order), and one that raises leaves every
// item in the list. The smaller side recurses, which bounds the depth.
void TList::Sort(const std::function<int(void*, void*)>& Compare) {
    std::vector<void*>& v = FItems;
    std::function<void(int, int)> sort = [&](int L, int R) {
        while (L < R) {
            void* pivot = v[size_t(L + (R - L) / 2)];
            int I = L, J = R;
            do {
                while (I < R && Compare(v[size_t(I)], pivot) < 0) ++I;
                while (J > L && Compare(v[size_t(J)], pivot) > 0) --J;
                if (I <= J) {
                    std::swap(v[size_t(I)], v[size_t(J)]);
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (J - L < R - I) {
                sort(L, J);
                L = I;
            } else {
                sort(I, R);
                R = J;
            }
        }
    };
    sort(0, Count() - 1);
}

// ---------------------------------------------------------------- TStrings

void TStrings::Error(int Index) { TList::Error(Index); }

void TStrings::Put(int Index, const std::string& S) {
    // Replacing is done by deleting and inserting, so the object has to be fetched before Delete
    // drops it.
    TObject* obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
}

// The base keeps no objects: reads give null and writes are ignored unless a descendant overrides
// both.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const std::string& S) {
    int i = GetCount();
    Insert(i, S);
    return i;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
    int i = Add(S);
    // Uses the index that Add returned, since a sorted list may not have put the string at the
    // end.
    PutObject(i, AObject);
    return i;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::AddStrings(TStrings* Strings) {
    // The bracket joins the additions into one update. The catch block closes it again on an
    // exception, as an unbalanced count would leave the list silent from then on.
    BeginUpdate();
    try {
        for (int i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TStrings::IndexOf(const std::string& S) const {
    for (int i = 0; i < GetCount(); ++i)
        if (SameText(Get(i), S)) return i;
    return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
    for (int i = 0; i < GetCount(); ++i) {
        std::string s = Get(i);
        // The name ends at the first '=', so "a=b=c" is named "a"; lines without one never match.
        // Case is ignored.
        size_t p = s.find('=');
        if (p != std::string::npos && SameText(s.substr(0, p), Name)) return i;
    }
    return -1;
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    try {
        std::string s = Get(CurIndex);
        TObject* obj = GetObject(CurIndex);
        Delete(CurIndex);
        // NewIndex counts positions after the deletion, as in TList::Move.
        InsertObject(NewIndex, s, obj);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    try {
        std::string s = Get(Index1);
        TObject* o = GetObject(Index1);
        // The first string and object are saved beforehand because this overwrites them. Objects
        // are set separately, as Put leaves the object at its index in place.
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, s);
        PutObject(Index2, o);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
    if (auto src = dynamic_cast<TStrings*>(Source)) {
        BeginUpdate();
        try {
            Clear();
            AddStrings(src);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    // A source that is not a string list still gets its chance through its own AssignTo.
    TPersistent::Assign(Source);
}

bool TStrings::Equals(TStrings* Strings) const {
    if (GetCount() != Strings->GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

std::string TStrings::GetText() const {
    std::string r;
    // Every line gets a break, the last one too, so a trailing empty line survives a round trip
    // through SetText.
    for (int i = 0; i < GetCount(); ++i) r += Get(i) + "\r\n";
    return r;
}

void TStrings::SetText(const std::string& Text) {
    BeginUpdate();
    try {
        Clear();
        size_t i = 0, n = Text.size();
        // One block for all the lines: a CR LF pair ends one line, as does a
        // lone CR or LF, and a last line needs no break.
        int lines = 0;
        // Counts breaks as the loop below will consume them: in "a\r\nb" the CR is passed over,
        // the LF counts one, and the unfinished "b" adds the second line.
        for (size_t j = 0; j < n; ++j)
            if (Text[j] == '\n' || (Text[j] == '\r' && (j + 1 == n || Text[j + 1] != '\n'))) ++lines;
        if (n && Text[n - 1] != '\r' && Text[n - 1] != '\n') ++lines;
        SetCapacity(lines);
        while (i < n) {
            size_t start = i;
            while (i < n && Text[i] != '\r' && Text[i] != '\n') ++i;
            Add(Text.substr(start, i - start));
            // Taking an optional CR and then an optional LF makes CR LF one break, while LF CR
            // makes two with an empty line between.
            if (i < n && Text[i] == '\r') ++i;
            if (i < n && Text[i] == '\n') ++i;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TStrings::GetCommaText() const {
    std::string r;
    for (int i = 0; i < GetCount(); ++i) {
        if (i) r += ',';
        std::string s = Get(i);
        // Empty strings are quoted so that they remain visible between the commas. Inner quotes
        // are doubled: the lines a, b c and d"e give a,"b c","d""e".
        bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos;
        if (quote) {
            r += '"';
            for (char c : s) {
                if (c == '"') r += '"';
                r += c;
            }
            r += '"';
        } else r += s;
    }
    return r;
}

std::string TStrings::GetName(int Index) const {
    std::string s = Get(Index);
    size_t p = s.find('=');
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::GetValue(const std::string& Name) const {
    int i = IndexOfName(Name);
    if (i < 0) return {};
    std::string s = Get(i);
    // IndexOfName matched, so an '=' is present; the value is all that follows the first one,
    // "a=b" for "k=a=b". A missing name and an empty value both return an empty string.
    return s.substr(s.find('=') + 1);
}

void TStrings::SetValue(const std::string& Name, const std::string& Value) {
    int i = IndexOfName(Name);
    // An empty value means removal: the line is deleted if it exists, and nothing is added if it
    // does not.
    if (!Value.empty()) {
        if (i < 0) Add(Name + "=" + Value);
        else Put(i, Name + "=" + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

void TStrings::BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    // The count has reached zero before SetUpdateState(false) runs, which lets TStringList raise
    // its OnChange for the whole batch. A surplus call is ignored and cannot drive the count
    // negative.
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::LoadFromStream(TStream* Stream) {
    // Reads from the current position to the end, not the whole stream; at or past the end the
    // list simply becomes empty.
    int64_t size = Stream->GetSize() - Stream->GetPosition();
    std::string text(size_t(std::max<int64_t>(0, size)), '\0');
    if (size > 0) Stream->ReadBuffer(text.data(), int32_t(size));
    SetText(text);
}

void TStrings::SaveToStream(TStream* Stream) const {
    std::string text = GetText();
    if (!text.empty()) Stream->WriteBuffer(text.data(), int32_t(text.size()));
}

void TStrings::LoadFromFile(const std::string& FileName) {
    TFileStream fs(FileName, fmOpenRead);
    LoadFromStream(&fs);
}

void TStrings::SaveToFile(const std::string& FileName) const {
    TFileStream fs(FileName, fmCreate);
    SaveToStream(&fs);
}

// ---------------------------------------------------------------- TStringList

TStringList::~TStringList() {
    // The handlers go first, so none can be reached if destroying an owned object touches the
    // list.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (OwnsObjects)
        for (auto& it : FList) delete it.Obj;
}

std::string TStringList::Get(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error(Index);
    return FList[size_t(Index)].S;
}

void TStringList::Put(int Index, const std::string& S) {
    // New text at a fixed place could break the order that the binary search in Find depends on.
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    if (Index < 0 || Index >= GetCount()) Error(Index);
    Changing();
    FList[size_t(Index)].S = S;
    Changed();
}

TObject* TStringList::GetObject(int Index) const {
    if (Index < 0 || Index >= GetCount()) Error(Index);
    return FList[size_t(Index)].Obj;
}

void TStringList::PutObject(int Index, TObject* AObject) {
    if (Index < 0 || Index >= GetCount()) Error(Index);
    Changing();
    // Allowed on a sorted list, as objects play no part in the order. The object held before is
    // not deleted, even with OwnsObjects.
    FList[size_t(Index)].Obj = AObject;
    Changed();
}

int TStringList::Add(const std::string& S) {
    if (!FSorted) {
        InsertItem(GetCount(), S, nullptr);
        return GetCount() - 1;
    }
    int index;
    // Find sets index even when it fails, to the place where S belongs. A duplicate is then
    // skipped with the index of the existing one, refused, or inserted in front of its equals,
    // depending on FDuplicates.
    if (Find(S, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EListError("String list does not allow duplicates");
    }
    InsertItem(index, S, nullptr);
    return index;
}

void TStringList::Insert(int Index, const std::string& S) {
    if (FSorted) throw EListError("Operation not allowed on sorted list");
    if (Index < 0 || Index > GetCount()) Error(Index);
    InsertItem(Index, S, nullptr);
}

void TStringList::SetCapacity(int Value) {
    // Only ever reserves more room; a smaller value neither shrinks nor truncates the list.
    if (Value > GetCount()) FList.reserve(size_t(Value));
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) Error(Index);
    Changing();
    TObject* obj = FList[size_t(Index)].Obj;
    FList.erase(FList.begin() + Index);
    // Deleted after the erase, so the list no longer holds the pointer while the object's
    // destructor runs.
    if (OwnsObjects) delete obj;
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list raises no events.
    if (FList.empty()) return;
    Changing();
    if (OwnsObjects)
        for (auto& it : FList) delete it.Obj;
    FList.clear();
    Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
    if (Index1 < 0 || Index1 >= GetCount()) Error(Index1);
    if (Index2 < 0 || Index2 >= GetCount()) Error(Index2);
    Changing();
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
    Changed();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
    return FCaseSensitive ? a.compare(b) : CompareText(a, b);
}

int TStringList::IndexOf(const std::string& S) const {
    if (!FSorted) {
        for (int i = 0; i < GetCount(); ++i)
            if (CompareStrings(FList[size_t(i)].S, S) == 0) return i;
        return -1;
    }
    int index;
    return Find(S, index) ? index : -1;
}

// Binary search, valid only while the list is in CompareStrings order. For "d" in a, c, e it tries
// c, then e, and ends with Index 2, the insertion point.
bool TStringList::Find(const std::string& S, int& Index) const {
    int L = 0, H = GetCount() - 1;
    bool found = false;
    while (L <= H) {
        int I = (L + H) / 2;
        int C = CompareStrings(FList[size_t(I)].S, S);
        if (C < 0) L = I + 1;
        else {
            H = I - 1;
            if (C == 0) {
                found = true;
                // Without accepted duplicates one match is enough, and this ends the loop on it.
                // With dupAccept the search goes on to the left, so Index becomes the first of the
                // equals: 1 for "b" in a, b, b, c.
                if (FDuplicates != dupAccept) L = I;
            }
        }
    }
    Index = L;
    return found;
}

// Sorts the left part by recursion and the right part by looping. Compare must be a consistent
// order, since the scans have no bounds check and stop only when it says so.
void TStringList::QuickSort(int L, int R, const TStringListSortCompare& Compare) {
    int I;
    do {
        I = L;
        int J = R;
        int P = (L + R) / 2;
        do {
            while (Compare(this, I, P) < 0) ++I;
            while (Compare(this, J, P) > 0) --J;
            if (I <= J) {
                std::swap(FList[size_t(I)], FList[size_t(J)]);
                // Compare works on positions, so P must follow the pivot when a swap moves it.
                // With c, a, b and P at 1, swapping 0 and 1 puts a first and P becomes 0;
                // otherwise the scans would go on against c.
                if (P == I) P = J;
                else if (P == J) P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J) QuickSort(L, J, Compare);
        L = I;
    } while (I < R);
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    // A sorted list keeps its own order, since any other would defeat Find.
    if (FSorted || GetCount() <= 1) return;
    Changing();
    QuickSort(0, GetCount() - 1, Compare);
    Changed();
}

void TStringList::Sort() {
    bool sorted = FSorted;
    // CustomSort does nothing on a sorted list, so the flag is lowered for the call and restored
    // afterwards.
    FSorted = false;
    CustomSort([](TStrings* list, int a, int b) {
        auto* sl = static_cast<TStringList*>(list);
        return sl->CompareStrings(sl->FList[size_t(a)].S, sl->FList[size_t(b)].S);
    });
    FSorted = sorted;
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sorted before the flag goes up, so Find is never used on an unordered list.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    // The old order may not hold under the new comparison, and Find would then miss strings that
    // are present.
    if (FSorted) Sort();
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating) Changing();
    else Changed();
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

// ---------------------------------------------------------------- class registry

namespace {
std::map<std::string, TComponentFactory>& ClassRegistry() {
    // Created on first use, so classes can register from static initialisers in other files
    // whatever order those run in.
    static std::map<std::string, TComponentFactory> registry;
    return registry;
}
}  // namespace

void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory) {
    // Registering the same name again, in any case, replaces the earlier factory.
    ClassRegistry()[UpperCase(ClassName)] = std::move(Factory);
}

TComponentFactory FindComponentClass(const std::string& ClassName) {
    auto& r = ClassRegistry();
    auto it = r.find(UpperCase(ClassName));
    // An unknown class gives an empty factory, which must be tested before it is called.
    return it == r.end() ? TComponentFactory() : it->second;
}

// ---------------------------------------------------------------- TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
    Destroying();  // clients that hear of the removal later must not call back
    FClients.clear();
}

bool TBasicAction::Execute() {
    // False tells the caller that no handler was set, not that the action failed.
    if (!FOnExecute) return false;
    FOnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!FOnUpdate) return false;
    FOnUpdate(this);
    return true;
}

void TBasicAction::SetOnExecute(TNotifyEvent Value) {
    FOnExecute = std::move(Value);
    Change();
}

// The key identifies the client: registering it again replaces its callback, and the same key must
// be used to unregister.
void TBasicAction::RegisterClient(void* Key, std::function<void()> Changed) { FClients[Key] = std::move(Changed); }

void TBasicAction::UnregisterClient(void* Key) { FClients.erase(Key); }

void TBasicAction::Change() {
    // Copy: a client may unregister while it hears the change.
    auto clients = FClients;
    // Each key is checked against the live map before its callback runs, so a client unregistered
    // by an earlier callback in this round is skipped. One registered during the round is not
    // called until the next change.
    for (auto& [key, changed] : clients)
        if (FClients.count(key)) changed();
}
