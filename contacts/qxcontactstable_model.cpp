// Contact items and their collection: ownership, sorting, assignment and the
// "Data" stream.
#include "filer/filer.h"
#include "qxcontactstable.h"

#include <algorithm>
#include <vector>

namespace {

// Written in the collection's header and again at the start of each card's record.
constexpr int32_t kStreamVersion = 200;
// Records written before this version end after the lines.
constexpr int32_t kHintVersion = 100;
// Records are gathered in memory and reach the stream in blocks of about this size.
constexpr size_t kWriteBlock = 1 << 20;

[[noreturn]] void IndexError() { throw Exception("Index out of range"); }

// Low byte first whatever the machine: 200 becomes the bytes 200, 0, 0, 0. The unsigned copy keeps
// the shifts of negative numbers well defined.
void PutInt32(std::string& B, int32_t V) {
    uint32_t u = uint32_t(V);
    const char c[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
    B.append(c, 4);
}

// The length in bytes comes first and no terminator follows: "ab" becomes 2, 0, 0, 0, 'a', 'b'.
void PutString(std::string& B, const std::string& S) {
    PutInt32(B, int32_t(S.size()));
    B.append(S);
}

// Hands the gathered bytes over in one write and empties the buffer for reuse. An empty buffer
// writes nothing.
void Flush(std::string& B, TStream* Stream) {
    if (!B.empty()) Stream->WriteBuffer(B.data(), int32_t(B.size()));
    B.clear();
}

// Keeps BeginUpdate/EndUpdate paired when an exception passes.
struct TItemsUpdate {
    TQXContactsTableItems* Items;
    explicit TItemsUpdate(TQXContactsTableItems* I) : Items(I) { Items->BeginUpdate(); }
    // The closing sort of a Sorted table may run a comparer that raises; an
    // update ending under an exception must not raise a second one.
    ~TItemsUpdate() {
        try {
            Items->EndUpdate();
        } catch (...) {
        }
    }
    // A copy would end the same update twice.
    TItemsUpdate(const TItemsUpdate&) = delete;
    TItemsUpdate& operator=(const TItemsUpdate&) = delete;
};

// Runs a handler from a destructor, which must not throw: a failing handler
// cannot stop the deletion.
template <class F> void Quietly(F&& Call) {
    try {
        Call();
    } catch (...) {
    }
}

}  // namespace

// ---------------------------------------------------------------- TQXContactsTableItem

TQXContactsTableItem::TQXContactsTableItem(TQXContactsTableItems* AOwner)
    : FOwner(AOwner) {
    // A card's height follows its lines: the table learns that its places
    // may be out of date, though laying out waits for the next change.
    FSubItems.OnChange = [this](TObject*) {
        // PlaceAddedItem compares this counter with the one of the last layout and declines its
        // shortcut when a card's lines have changed since.
        if (FOwner && FOwner->FTable) ++FOwner->FTable->FCardChanges;
    };
}

// Takes the card out of the table in a fixed order: editor and hint first, then selection and
// focus, then the deletion event, and only then the list. Up to that point handlers can still find
// the card by its index, and the focus can look for a neighbour. Laying out comes last, when the
// list no longer holds the card.
TQXContactsTableItem::~TQXContactsTableItem() {
    FSubItems.OnChange = nullptr;
    // A card that was never placed, such as one whose record failed to read, goes without events:
    // the table never knew it.
    if (!FInList || !FOwner) return;
    TQXContactsTableItems* owner = FOwner;
    TQXContactsTable* table = owner->FTable;
    // Handlers below may reach the collection; they must not free this item again.
    FDying = true;
    if (table) {
        table->Forget(this);
        // When the whole list is being cleared, no selection event is raised and the focus is not
        // handed on, since the neighbours are going too.
        if (owner->FClearing) {
            if (table->FSelected == this) table->FSelected = nullptr;
            if (table->FFocused == this) table->FFocused = nullptr;
        } else {
            if (table->FSelected == this) {
                // The handlers are told, but a deleted item cannot stay selected.
                Quietly([&] { table->SetSelected(nullptr); });
                // OnChanging may have refused, or a handler may have raised. The selection is then
                // dropped by force, and OnChange still hears of it.
                if (table->FSelected == this) {
                    table->FSelected = nullptr;
                    Quietly([&] {
                        if (table->FOnChange) table->FOnChange(table, nullptr);
                    });
                }
            }
            if (table->FFocused == this) {
                // The dying card is still counted, so 1 means that nothing else is left to take
                // the focus.
                if (owner->GetCount() == 1) {
                    table->FFocused = nullptr;
                } else {
                    int i = owner->IndexOf(this);
                    // The card before takes the focus, or the one after when the first is deleted:
                    // of three cards, index 2 hands over to 1, and index 0 to 1.
                    TQXContactsTableItem* next = owner->At(i > 0 ? i - 1 : i + 1);
                    Quietly([&] { table->SetFocused(next); });
                    if (table->FFocused == this) table->FFocused = nullptr;
                }
            }
        }
        // The card is still listed here, with its text and lines intact for the handler to read.
        Quietly([&] { table->Delete(this); });
    }
    owner->Remove(this);
    // While clearing, the one layout is left to the end of Clear's own update.
    if (!owner->FClearing) owner->Changed();
}

TPersistent* TQXContactsTableItem::GetOwner() { return FOwner; }

// A card has its owner from construction but is listed only between Place and Remove. Code that
// passes a card to the table tests this first.
bool TQXContactsTableItem::Listed() const { return FInList && FOwner; }

void TQXContactsTableItem::Delete() {
    // Called by a handler from within the card's own destructor, a second free must not happen.
    if (!FDying) FreeObject(this);
}

// Unchanged text costs neither a sort nor a repaint. In a sorted table a new text may move the
// card, so the list is sorted again, and Sort ends in Changed; otherwise repainting this card is
// enough.
void TQXContactsTableItem::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    TQXContactsTable* table = GetTable();
    if (Listed() && table && table->FSorted) FOwner->Sort();
    else Invalidate();
}

bool TQXContactsTableItem::GetSelected() const {
    TQXContactsTable* table = GetTable();
    return table && table->FSelected == this;
}

void TQXContactsTableItem::SetSelected(bool Value) {
    TQXContactsTable* table = GetTable();
    if (!table || !Listed()) return;
    if (Value) table->SetSelected(this);
    else if (table->FSelected == this) table->SetSelected(nullptr);
}

bool TQXContactsTableItem::GetFocused() const {
    TQXContactsTable* table = GetTable();
    return table && table->FFocused == this;
}

void TQXContactsTableItem::SetFocused(bool Value) {
    TQXContactsTable* table = GetTable();
    if (!table || !Listed()) return;
    if (Value) table->SetFocused(this);
    else if (table->FFocused == this) table->SetFocused(nullptr);
}

// An unlisted card answers -1 without searching the list.
int TQXContactsTableItem::GetIndex() const { return Listed() ? FOwner->IndexOf(this) : -1; }

TQXContactsTable* TQXContactsTableItem::GetTable() const { return FOwner ? FOwner->FTable : nullptr; }

TRect TQXContactsTableItem::GetClientRect() const {
    TQXContactsTable* table = GetTable();
    if (!Listed() || !table) return TRect();
    return table->GetItemClientRect(const_cast<TQXContactsTableItem*>(this));
}

int TQXContactsTableItem::GetDefaultHeight() const {
    TQXContactsTable* table = GetTable();
    if (!table) return 16;
    // Three lines of 15 under a caption of 20 make 65. The product is taken in 64 bits and capped
    // at the int range. ItemHeight starts from this value and may let a handler replace it.
    return SaturateInt32(int64_t(FSubItems.GetCount()) * table->FItemLineHeight + table->FCaptionHeight);
}

// For changes that can alter the card's height: all cards are laid out again. Invalidate only
// repaints this one where it stands.
void TQXContactsTableItem::Update() {
    if (Listed()) FOwner->Changed();
}

void TQXContactsTableItem::Invalidate() {
    TQXContactsTable* table = GetTable();
    // Inside an update nothing is repainted card by card; the outermost EndUpdate brings the whole
    // table up to date.
    if (!FOwner || FOwner->FUpdateCount > 0 || !table || !table->HandleAllocated() || !Listed()) return;
    TRect r = GetClientRect();
    InflateRect(r, 3, 3);
    table->InvalidateRect(&r, false);
}

void TQXContactsTableItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TQXContactsTableItem*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning a card to itself must not copy its lines onto themselves.
    if (s == this) return;
    FText = s->FText;
    FData = s->FData;
    // Both cards now share one source object through the pointer.
    VCardSource = s->VCardSource;
    FSubItems.Assign(&s->FSubItems);
    // The card shows the copy; a sorted table stays sorted.
    TQXContactsTable* table = GetTable();
    if (Listed() && table && table->FSorted) FOwner->Sort();
    else Update();
}

// Hints take no part in this comparison. StoredData compares whole records instead, which include
// them.
bool TQXContactsTableItem::IsEqual(const TQXContactsTableItem* Other) const {
    return Other && FText == Other->FText && FData == Other->FData && FSubItems.Equals(const_cast<TStringList*>(&Other->FSubItems));
}

// For "Phone=123" the first 5 characters are compared with the whole of Name, so "Phone" matches
// and "Pho" does not. A line without a name before '=' must match entire. Case counts, the first
// match wins, and -1 means none.
int TQXContactsTableItem::GetSubItemIndex(const std::string& Name) const {
    for (int i = 0; i < FSubItems.GetCount(); ++i) {
        std::string line = FSubItems.Get(i);
        size_t p = line.find('=');
        if (p != std::string::npos && p > 0) {
            if (line.compare(0, p, Name) == 0) return i;
        } else if (line == Name) {
            return i;
        }
    }
    return -1;
}

bool TQXContactsTableItem::IsSubItemNameAndValue(int Index) const {
    if (Index < 0 || Index >= FSubItems.GetCount()) IndexError();
    size_t p = FSubItems.Get(Index).find('=');
    // "a=" is a pair with an empty value, while "=x" is a plain line. StoreEdit splits lines by
    // the same test, so the two must stay alike.
    return p != std::string::npos && p > 0;
}

// A bad index raises even without a table. False means that the edit could not be opened, for
// instance because a handler refused it.
bool TQXContactsTableItem::EditSubItem(int Index) {
    if (Index < 0 || Index >= FSubItems.GetCount()) IndexError();
    TQXContactsTable* table = GetTable();
    return table && Listed() ? table->EditSubItem(this, Index) : false;
}

bool TQXContactsTableItem::EditSubItemByName(const std::string& Name) {
    int i = GetSubItemIndex(Name);
    if (i < 0) throw Exception("SubItem not found");
    return EditSubItem(i);
}

void TQXContactsTableItem::EndEdit(bool Cancel) {
    TQXContactsTable* table = GetTable();
    // FEdited is set only on the card whose line is open, so ending the edit of another card does
    // not close it. The table takes "accept", the opposite of Cancel.
    if (FEdited && table) table->HideItemEditor(!Cancel);
}

// Only the sides come from Card; the height comes from FTop. With a top of 10, a caption of 20 and
// lines of 15, index 2 spans 60 to 75. The index is not checked here.
TRect TQXContactsTableItem::LineRect(int Index, const TRect& Card) const {
    TQXContactsTable* table = GetTable();
    int64_t line = table ? table->FItemLineHeight : 0;
    int64_t top = int64_t(FTop) + (table ? table->FCaptionHeight : 0) + int64_t(Index) * line;
    return TRect(Card.Left, SaturateInt32(top), Card.Right, SaturateInt32(top + line));
}

// For a line from 100 to 300 and a text width of 80, the name gets 100 to 180 and the value 180 to
// 300. Right to left, the name gets 220 to 300 and the value 100 to 220. A plain line has no
// split: Name is the whole line and Edit runs from 103 to 297.
void TQXContactsTableItem::LineParts(const TRect& Line, bool Pair, TRect& Name, TRect& Edit) const {
    Name = Line;
    Edit = Line;
    TQXContactsTable* table = GetTable();
    if (!Pair || !table) {
        InflateRect(Edit, -3, 0);
        return;
    }
    // The name takes ItemTextWidth at the reading start, the value the rest.
    int w = std::min(table->FItemTextWidth, table->FColumnWidth);
    if (table->UseRightToLeftAlignment()) {
        Name.Left = SaturateInt32(int64_t(Line.Right) - w);
        Edit.Right = Name.Left;
    } else {
        Name.Right = SaturateInt32(int64_t(Line.Left) + w);
        Edit.Left = Name.Right;
    }
}

TRect TQXContactsTableItem::GetSubItemRect(int Index) const { return LineRect(Index, GetClientRect()); }

TRect TQXContactsTableItem::GetSubItemNameRect(int Index) const {
    TRect name, edit;
    // IsSubItemNameAndValue raises on a bad index, so callers such as PlaceEditor check the range
    // before asking.
    LineParts(GetSubItemRect(Index), IsSubItemNameAndValue(Index), name, edit);
    return name;
}

TRect TQXContactsTableItem::GetSubItemEditRect(int Index) const {
    TRect name, edit;
    LineParts(GetSubItemRect(Index), IsSubItemNameAndValue(Index), name, edit);
    return edit;
}

// Records are written through PutString, so this must read that same form of length and bytes.
std::string TQXContactsTableItem::ReadString(TStream* Stream) const { return Stream->ReadLString(); }

void TQXContactsTableItem::WriteString(const std::string& S, TStream* Stream) const { Stream->WriteLString(S); }

void TQXContactsTableItem::ReadData(TStream* Stream) {
    std::string scratch;
    ReadRecord(Stream, scratch);
}

// Everything is read into locals, and the fields are set only once the record is complete: a read
// that fails part way leaves the card as it was. Scratch lends its buffer from one record to the
// next.
void TQXContactsTableItem::ReadRecord(TStream* Stream, std::string& Scratch) {
    int32_t version = Stream->ReadInt32();
    std::string text = ReadString(Stream);
    // Data keeps 32 bits in the stream and comes back sign-extended.
    void* data = reinterpret_cast<void*>(intptr_t(Stream->ReadInt32()));
    int32_t length = Stream->ReadInt32();
    // Checked before the buffer grows, so a damaged length raises a read error instead of asking
    // for up to 2 GB.
    if (length < 0 || length > Stream->Remaining()) throw EReadError(SysConsts::SReadError);
    Scratch.resize(size_t(length));
    Stream->ReadBuffer(Scratch.data(), length);
    bool showHint = true;
    std::string hint;
    // A record of version 100 stops here and gets an empty hint that may be shown; one of version
    // 200 reads on.
    if (version > kHintVersion) {
        showHint = Stream->ReadBool();
        hint = ReadString(Stream);
    }
    FText = std::move(text);
    FData = data;
    FSubItems.SetText(Scratch);
    FShowHint = showHint;
    FHint = std::move(hint);
}

// The order of fields must match ReadRecord exactly. A new field belongs at the end, with a higher
// version and a test for it when reading, or older records would be read past their end.
void TQXContactsTableItem::AppendRecord(std::string& B) const {
    PutInt32(B, kStreamVersion);
    PutString(B, FText);
    // Of a 64-bit pointer only the low half is kept.
    PutInt32(B, int32_t(reinterpret_cast<intptr_t>(FData)));
    PutString(B, FSubItems.GetText());
    B.push_back(char(FShowHint ? 1 : 0));
    PutString(B, FHint);
}

void TQXContactsTableItem::WriteData(TStream* Stream) const {
    std::string b;
    AppendRecord(b);
    Flush(b, Stream);
}

// ---------------------------------------------------------------- TQXContactsTableItems

TQXContactsTableItems::TQXContactsTableItems(TQXContactsTable* ATable) : FTable(ATable) {}

// The collection owns its cards and frees them with itself.
TQXContactsTableItems::~TQXContactsTableItems() { Clear(); }

TPersistent* TQXContactsTableItems::GetOwner() { return FTable; }

TQXContactsTableItem* TQXContactsTableItems::GetItemFromIndex(int Index) const { return At(Index); }

// Copies Value's contents into the card already there; Value stays with its owner.
void TQXContactsTableItems::SetItem(int Index, TQXContactsTableItem* Value) { At(Index)->Assign(Value); }

TQXContactsTableItem* TQXContactsTableItems::GetFirstItem() const { return GetCount() ? At(0) : nullptr; }

TQXContactsTableItem* TQXContactsTableItems::GetLastItem() const {
    return GetCount() ? At(GetCount() - 1) : nullptr;
}

int TQXContactsTableItems::IndexOf(const TQXContactsTableItem* Item) const {
    return FList.IndexOf(const_cast<TQXContactsTableItem*>(Item));
}

HWND TQXContactsTableItems::GetHandle() const { return FTable ? FTable->GetHandle() : nullptr; }

// Held back while an update is open; EndUpdate makes up for it.
void TQXContactsTableItems::Changed() {
    if (FUpdateCount == 0 && FTable) FTable->ItemsChanged();
}

// Lists the card without laying it out, so that many can be placed at the cost of one layout.
// Callers follow with Sort, PlaceAddedItem or Changed, or have an update open.
void TQXContactsTableItems::Place(TQXContactsTableItem* Item, int Index) {
    FList.Insert(Index, Item);
    Item->FInList = true;
    // PlaceAddedItem takes its shortcut only when exactly one such change has come since the last
    // layout.
    if (FTable) ++FTable->FListChanges;
    // The first card takes the focus, without an event.
    if (GetCount() == 1 && FTable) FTable->FFocused = Item;
}

void TQXContactsTableItems::Remove(TQXContactsTableItem* Item) {
    // Searched from the end: clearing frees the last item first.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (FList.Get(i) == Item) {
            FList.Delete(i);
            break;
        }
    // The card leaves the list but is not freed here.
    Item->FInList = false;
    if (FTable) ++FTable->FListChanges;
}

TQXContactsTableItem* TQXContactsTableItems::Add(const std::string& Text) { return AddObject(Text, nullptr); }

TQXContactsTableItem* TQXContactsTableItems::AddObject(const std::string& Text, void* Data) {
    return InsertObject(GetCount(), Text, Data);
}

TQXContactsTableItem* TQXContactsTableItems::Insert(int Index, const std::string& Text) {
    return InsertObject(Index, Text, nullptr);
}

TQXContactsTableItem* TQXContactsTableItems::InsertObject(int Index, const std::string& Text, void* Data) {
    // An index equal to the count is allowed and appends.
    if (Index < 0 || Index > GetCount()) TList::Error(Index);
    auto* item = new TQXContactsTableItem(this);
    // Set directly and not through SetText: the card is not listed yet, and the sort or layout
    // follows below.
    item->FText = Text;
    item->FData = Data;
    Place(item, Index);
    if (FUpdateCount == 0) {
        // In a sorted table the text decides the place, so Index has no lasting effect.
        if (FTable && FTable->FSorted) Sort();
        else if (!FTable || !FTable->PlaceAddedItem(item)) Changed();
    }
    return item;
}

void TQXContactsTableItems::Delete(TQXContactsTableItem* Item) {
    if (!Item) return;
    // A card of another collection, or one not listed, raises before anything is freed.
    if (Item->FOwner != this || !Item->FInList) IndexError();
    Item->Delete();
}

void TQXContactsTableItems::Clear() {
    // Declared first, so its EndUpdate runs last: by then the list is empty, FClearing is off and
    // the selection and focus are null, and the table is laid out once.
    TItemsUpdate update(this);
    FClearing = true;
    // Taken from the end, where removing a card shifts no others and Remove finds it at its first
    // step.
    while (GetCount() > 0) {
        TQXContactsTableItem* item = At(GetCount() - 1);
        // One already being freed (a handler cleared the list under it)
        // only leaves the list.
        if (item->FDying) Remove(item);
        else FreeObject(item);
    }
    FClearing = false;
    if (FTable) {
        FTable->FSelected = nullptr;
        FTable->FFocused = nullptr;
    }
}

void TQXContactsTableItems::BeginUpdate() { ++FUpdateCount; }

void TQXContactsTableItems::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored, so the count never goes negative.
    if (FUpdateCount <= 0) return;
    // Updates nest, and only the outermost one sorts or lays out.
    if (--FUpdateCount > 0) return;
    // Cards added or renamed inside the update were not placed by the sort.
    if (FTable && FTable->FSorted) Sort();
    else Changed();
}

int TQXContactsTableItems::Compare(TQXContactsTableItem* A, TQXContactsTableItem* B) const {
    // The handler is used only while custom sorting is switched on. One that sets no result makes
    // the two cards equal.
    if (FTable && FTable->FCustomSort && FTable->FOnSortItems) {
        int result = 0;
        FTable->FOnSortItems(FTable, A, B, result);
        return result;
    }
    // Byte order, as std::string compares: capitals before small letters.
    int c = A->FText.compare(B->FText);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void TQXContactsTableItems::Sort() {
    // Counted before the first comparison: loops such as CalcItemsPos and GetItemAt watch this
    // number and start over when a handler has sorted the list under them.
    if (FTable) ++FTable->FListChanges;
    try {
        if (GetCount() > 1)
            FList.Sort([this](void* a, void* b) {
                return Compare(static_cast<TQXContactsTableItem*>(a), static_cast<TQXContactsTableItem*>(b));
            });
    } catch (...) {
        // The comparer gave up part way: the cards are laid out as they now stand.
        Changed();
        throw;
    }
    Changed();
}

void TQXContactsTableItems::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TQXContactsTableItems*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // The stream keeps 32 bits of Data and none of a card's vCard; the
    // copies get both whole (a vCard source never changes once read).
    std::vector<void*> data;
    std::vector<std::shared_ptr<TQXCTVCardSource>> cards;
    data.reserve(size_t(source->GetCount()));
    for (int i = 0; i < source->GetCount(); ++i) {
        data.push_back(source->At(i)->FData);
        cards.push_back(source->At(i)->VCardSource);
    }
    TMemoryStream stream;
    // ReadData opens an update of its own inside this one, so nothing is laid out until Data and
    // the vCard sources are back in place.
    TItemsUpdate update(this);
    // The source is written out before ReadData clears this list, so assigning a collection to
    // itself keeps its cards.
    source->WriteData(&stream);
    stream.SetPosition(0);
    ReadData(&stream);
    for (int i = 0; i < GetCount() && size_t(i) < data.size(); ++i) {
        At(i)->FData = data[size_t(i)];
        At(i)->VCardSource = cards[size_t(i)];
    }
    Sort();
}

bool TQXContactsTableItems::StoredData(TFiler* Filer) const {
    auto* ancestor = dynamic_cast<TQXContactsTableItems*>(Filer->GetAncestor());
    if (!ancestor) return GetCount() > 0;
    // Different counts settle it without comparing records. After that cards are compared by
    // position, so the same cards in another order count as a difference.
    if (ancestor->GetCount() != GetCount()) return true;
    // Compared as stored, hints included, so no difference the form can hold is lost.
    std::string own, inherited;
    for (int i = 0; i < GetCount(); ++i) {
        own.clear();
        inherited.clear();
        At(i)->AppendRecord(own);
        ancestor->At(i)->AppendRecord(inherited);
        if (own != inherited) return true;
    }
    return false;
}

void TQXContactsTableItems::DefineProperties(TFiler* Filer) {
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, StoredData(Filer));
}

void TQXContactsTableItems::ReadData(TStream* Stream) {
    // One layout at the end, also when the data runs out.
    TItemsUpdate update(this);
    // The old cards go before reading starts, so a failed read does not bring them back.
    Clear();
    // Read only to move past it; each record is read by its own version.
    Stream->ReadInt32();  // version
    int32_t count = Stream->ReadInt32();
    if (count < 0) throw EReadError(SysConsts::SReadError);
    // Records are taken one by one, so a count larger than the data ends at
    // the stream's end with the read error, keeping the whole records read.
    std::string scratch;
    for (int32_t i = 0; i < count; ++i) {
        // Held here until its record is complete. If reading raises, the card is freed unlisted,
        // without events, and the cards placed before it stay.
        std::unique_ptr<TQXContactsTableItem> item(new TQXContactsTableItem(this));
        item->ReadRecord(Stream, scratch);
        Place(item.release(), GetCount());
    }
}

void TQXContactsTableItems::WriteData(TStream* Stream) const {
    std::string b;
    // Room for the two header numbers and a guess of 64 bytes a card: 100 cards reserve 6408
    // bytes, and the reserve stops at 1048576.
    b.reserve(std::min<size_t>(kWriteBlock, 8 + size_t(GetCount()) * 64));
    PutInt32(b, kStreamVersion);
    PutInt32(b, GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        At(i)->AppendRecord(b);
        // Tested after a whole record, so a block may run over by up to one card, and memory use
        // stays near one block for long lists.
        if (b.size() >= kWriteBlock) Flush(b, Stream);
    }
    // Writes what is left; for an empty list that is just the 8 bytes of version and count.
    Flush(b, Stream);
}

// ---------------------------------------------------------------- published

QX_PUBLISHED(TQXContactsTableItems, TPersistent) {}
