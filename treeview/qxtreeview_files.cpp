// Tree files: the binary node stream ("Data" in form files, and the vehicle
// of Assign) and the indented text form with its line adapter.
#include "filer/filer.h"
#include "qxtreeview.h"

#include <algorithm>
#include <string_view>

using namespace QXTreeViewConsts;

namespace {

// Saves and loads the forest of nodes in two forms. The binary form is a root count followed by
// the records in pre-order, each with its number of children, from which the shape is rebuilt. The
// text form has one line per node, and the indent relative to the line before decides the parent.
// Both loaders clear the collection first and add nodes inside one update bracket; after an error
// the nodes added so far remain. TQXTreeStrings keeps no lines of its own but works on the nodes,
// and the control's stream methods use a temporary one.
constexpr int32_t kInfoSize = 16;

// Lowest byte first whatever the machine: 258 becomes 02 01 00 00. The unsigned cast makes the
// shifts well defined for negative values, so -1 becomes four FF bytes.
void PutInt32(uint8_t* P, int32_t V) {
    for (int i = 0; i < 4; ++i) P[i] = uint8_t(uint32_t(V) >> (8 * i));
}

int32_t GetInt32(const uint8_t* P) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(P[i]) << (8 * i);
    return int32_t(v);
}

// Brackets a load in BeginUpdate/EndUpdate: the closing refresh runs also
// when the load fails, without hiding the load's own error.
class TUpdateScope {
public:
    explicit TUpdateScope(TQXTreeNodes* Nodes) : FNodes(Nodes) { FNodes->BeginUpdate(); }
    // Does its work when End was not reached, that is while an exception is on its way. A second
    // exception leaving a destructor at that point would terminate the program, hence the empty
    // catch.
    ~TUpdateScope() {
        if (FNodes) try {
                FNodes->EndUpdate();
            } catch (...) {
            }
    }
    void End() {
        TQXTreeNodes* nodes = FNodes;
        // Cleared before the call: if EndUpdate throws, the destructor must not end the same
        // update twice. An error from this call does reach the caller.
        FNodes = nullptr;
        nodes->EndUpdate();
    }
private:
    TQXTreeNodes* FNodes;
};

// Leading TABs and SPACEs count one level each; the rest is the text.
void SplitIndent(const char* Line, size_t Length, int64_t& Level, std::string& Text) {
    size_t i = 0;
    while (i < Length && (Line[i] == '\t' || Line[i] == ' ')) ++i;
    // Two tabs and "abc" give level 2 and "abc"; a space and a tab count as 2 as well. An empty
    // line gives level 0 and an empty text.
    Level = int64_t(i);
    Text.assign(Line + i, Length - i);
}

}  // namespace

// ---------------------------------------------------------------- binary records

void TQXTreeNode::WriteData(TStream* Stream, TQXNodeInfo* Info) {
    // The subtree in pre-order, which is the order of the records.
    uint8_t head[4 + kInfoSize];
    // Steps along the links instead of recursing, so a very deep tree does not use up the call
    // stack.
    for (TQXTreeNode* n = this; n; n = n->NextInSubtree(this)) {
        Info->ImageIndex = n->FImageIndex;
        Info->Data = int32_t(uint32_t(reinterpret_cast<uintptr_t>(n->FData)));
        Info->IntData = n->FIntData;
        Info->ChildCount = n->GetCount();
        // The size covers the 16 bytes of the four numbers, neither itself nor the two strings.
        // The order of the numbers must match ReadRecord, which finds them at 0, 4, 8 and 12
        // because it has already taken the size.
        PutInt32(head, kInfoSize);
        PutInt32(head + 4, Info->ImageIndex);
        PutInt32(head + 8, Info->Data);
        PutInt32(head + 12, Info->IntData);
        PutInt32(head + 16, Info->ChildCount);
        Stream->WriteBuffer(head, sizeof head);
        Stream->WriteLString(n->FText);
        Stream->WriteLString(n->FStringData);
    }
}

void TQXTreeNode::ReadRecord(TStream* Stream, TQXNodeInfo* Info) {
    const int32_t size = Stream->ReadInt32();
    // Only the 16 bytes of the info are taken; a longer record skips the
    // rest, a shorter one or one running past the end is refused.
    if (size < kInfoSize || int64_t(size) > Stream->Remaining()) throw EReadError(SysConsts::SReadError);
    uint8_t info[kInfoSize];
    Stream->ReadBuffer(info, kInfoSize);
    if (size > kInfoSize) Stream->Seek(size - kInfoSize, soCurrent);
    Info->ImageIndex = GetInt32(info);
    Info->Data = GetInt32(info + 4);
    Info->IntData = GetInt32(info + 8);
    Info->ChildCount = GetInt32(info + 12);
    FText = Stream->ReadLString();
    FStringData = Stream->ReadLString();
    // Plain stores: nothing is drawn while a stream is read.
    FImageIndex = Info->ImageIndex;
    FData = reinterpret_cast<void*>(intptr_t(Info->Data));
    FIntData = Info->IntData;
}

void TQXTreeNode::ReadData(TStream* Stream, TQXNodeInfo* Info) {
    struct TFrame {
        TQXTreeNode* Node;
        int32_t Left;
    };
    // A node whose record runs out is removed, the nodes read before it stay;
    // one read whole but naming a negative child count stays as read.
    auto read = [&](TQXTreeNode* Node) {
        try {
            Node->ReadRecord(Stream, Info);
        } catch (...) {
            Node->Delete();
            throw;
        }
        if (Info->ChildCount < 0) throw EReadError(SysConsts::SReadError);
    };
    read(this);
    std::vector<TFrame> stack{{this, Info->ChildCount}};
    while (!stack.empty()) {
        if (stack.back().Left == 0) {
            stack.pop_back();
            continue;
        }
        --stack.back().Left;
        TQXTreeNode* child = FOwner->AddChild(stack.back().Node, std::string());
        read(child);
        stack.push_back({child, Info->ChildCount});
    }
}

// ---------------------------------------------------------------- binary stream

void TQXTreeNodes::WriteData(TStream* Stream) {
    int32_t roots = 0;
    for (TQXTreeNode* r = FFirstNode; r; r = r->FNextSibling) ++roots;
    Stream->WriteInt32(roots);
    TQXNodeInfo info;
    for (TQXTreeNode* r = FFirstNode; r; r = r->FNextSibling) r->WriteData(Stream, &info);
}

void TQXTreeNodes::ReadData(TStream* Stream) {
    // The old nodes are gone from here on, even if the stream turns out to be bad.
    Clear();
    // One refresh at the end, also when the stream is bad; a refresh per
    // root would make reading quadratic.
    TUpdateScope update(this);
    const int32_t roots = Stream->ReadInt32();
    // Zero is valid and gives an empty forest.
    if (roots < 0) throw EReadError(SysConsts::SReadError);
    TQXNodeInfo info;
    for (int32_t i = 0; i < roots; ++i) Add(nullptr, std::string())->ReadData(Stream, &info);
    update.End();
}

bool TQXTreeNodes::HasData(TFiler* Filer) {
    auto* ancestor = dynamic_cast<TQXTreeNodes*>(Filer->GetAncestor());
    if (!ancestor) return FCount > 0;
    // Any difference the stream carries (images, data, the shape of the tree,
    // nodes removed) must reach the descendant form.
    TMemoryStream own, inherited;
    WriteData(&own);
    ancestor->WriteData(&inherited);
    return own.GetSize() != inherited.GetSize() ||
           !std::equal(own.Memory(), own.Memory() + own.GetSize(), inherited.Memory());
}

void TQXTreeNodes::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, HasData(Filer));
}

// ---------------------------------------------------------------- text lines

TQXTreeStrings::TQXTreeStrings(TQXTreeNodes* AOwner) : FOwner(AOwner) {}

int TQXTreeStrings::GetCount() const { return FOwner->GetCount(); }

// A node "abc" at level 2 gives two tabs and "abc", the form that Add takes apart again.
std::string TQXTreeStrings::Get(int Index) const {
    TQXTreeNode* n = FOwner->GetNodeFromIndex(Index);
    return std::string(size_t(n->GetLevel()), '\t') + n->GetText();
}

TObject* TQXTreeStrings::GetObject(int Index) const {
    // The cast is unchecked: Data must hold a TObject pointer, as PutObject stores, or null.
    return static_cast<TObject*>(FOwner->GetNodeFromIndex(Index)->GetData());
}

void TQXTreeStrings::PutObject(int Index, TObject* AObject) { FOwner->GetNodeFromIndex(Index)->SetData(AObject); }

void TQXTreeStrings::Clear() { FOwner->Clear(); }

void TQXTreeStrings::Delete(int Index) { FOwner->GetNodeFromIndex(Index)->Delete(); }

// S is handed on whole; unlike in Add, leading tabs are not taken as a level here.
void TQXTreeStrings::Insert(int Index, const std::string& S) { FOwner->Insert(FOwner->GetNodeFromIndex(Index), S); }

int TQXTreeStrings::Add(const std::string& S) {
    // Taken before the node is added. The new node comes last in pre-order, so the old count is
    // its index.
    const int result = FOwner->GetCount();
    // A lone Ctrl-Z, the old end-of-file mark of text files, adds no node.
    if (S.size() == 1 && S[0] == '\x1A') return result;
    int64_t level;
    std::string text;
    SplitIndent(S.data(), S.size(), level, text);
    // The last node in pre-order: the deepest last descendant of the last root.
    TQXTreeNode* last = FOwner->GetLastNode();
    while (last && last->GetLastChild()) last = last->GetLastChild();
    // An empty tree counts as level 0 with no last node. A first line indented by 0 or 1 therefore
    // becomes a root, and one indented by 2 is refused.
    const int64_t lastLevel = last ? last->GetLevel() : 0;
    TQXTreeNode* parent = nullptr;
    if (last && level <= lastLevel) {
        TQXTreeNode* n = last;
        // Climbs from the last node to the new parent. With the last node at level 3 and a line at
        // level 1, three steps lead to the ancestor at level 0. For an equal level one step gives
        // the shared parent, and for level 0 the climb ends at null, which makes a root.
        for (int64_t steps = lastLevel - level + 1; steps > 0; --steps) {
            if (!n) throw EQXTreeViewError(SInvalidLevel);
            n = n->GetParent();
        }
        parent = n;
    } else if (level > lastLevel + 1) {
        // A line may go just one level deeper than the one before; a jump from 1 to 3 has no
        // parent to hang on.
        throw EQXTreeViewError(SInvalidLevel);
    } else if (level == lastLevel + 1) {
        parent = last;
    }
    FOwner->AddChild(parent, text);
    return result;
}

void TQXTreeStrings::SetUpdateState(bool Updating) {
    if (!Updating) FOwner->RefreshControl();
}

// Goes past Add, which walks to the last node for every line; the loader remembers the previous
// node instead.
void TQXTreeStrings::LoadFromStream(TStream* Stream) { LoadTreeFromStream(Stream); }

void TQXTreeStrings::SaveToStream(TStream* Stream) const { SaveTreeToStream(Stream); }

void TQXTreeStrings::SaveTreeToStream(TStream* Stream) const {
    // An empty tree writes no bytes at all.
    if (FOwner->GetCount() <= 0) return;
    // Written in blocks, stepping through the forest once.
    std::string block;
    constexpr size_t kBlock = 64 * 1024;
    block.reserve(kBlock);
    auto flush = [&] {
        if (!block.empty()) Stream->WriteBuffer(block.data(), int32_t(block.size()));
        block.clear();
    };
    for (TQXTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext()) {
        for (size_t tabs = size_t(n->GetLevel()); tabs > 0;) {
            // Tabs go out in portions of at most one block: level 70000 becomes 65536 tabs and
            // then 4464.
            const size_t k = std::min(tabs, kBlock);
            if (block.size() + k > kBlock) flush();
            block.append(k, '\t');
            tabs -= k;
        }
        // The 2 is for the CR LF that follows the text.
        if (block.size() + n->GetText().size() + 2 > kBlock) flush();
        if (n->GetText().size() >= kBlock) {
            // A text of a block or more is written directly. What is buffered, such as its own
            // tabs, must go out first to keep the order.
            flush();
            Stream->WriteBuffer(n->GetText().data(), int32_t(n->GetText().size()));
        } else {
            block += n->GetText();
        }
        block += "\r\n";
    }
    flush();
}

void TQXTreeStrings::LoadTreeFromStream(TStream* Stream) {
    TUpdateScope update(FOwner);
    try {
        FOwner->Clear();
        // The text from the position to the end; a memory stream's own
        // bytes are read in place.
        std::string copy;
        std::string_view bytes;
        // A position past the end would give a negative rest; it is read as an empty text.
        const int64_t remaining = std::max<int64_t>(0, Stream->Remaining());
        if (auto* memory = dynamic_cast<TCustomMemoryStream*>(Stream)) {
            bytes = std::string_view(reinterpret_cast<const char*>(memory->Memory()) + memory->GetPosition(),
                                     size_t(remaining));
            // Leaves the stream at its end, as reading the bytes would have done. The view stays
            // valid because the memory is not changed.
            memory->Seek(0, soEnd);
        } else {
            copy.resize(size_t(remaining));
            if (!copy.empty()) Stream->ReadBuffer(copy.data(), int32_t(copy.size()));
            bytes = copy;
        }
        // A NUL ends the text.
        if (size_t nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
        TQXTreeNode* prev = nullptr;
        int64_t level;
        std::string text;
        const size_t n = bytes.size();
        size_t pos = 0;
        while (pos < n) {
            size_t end = pos;
            while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
            // A blank line gives level 0 and an empty text, so it becomes a root without text. The
            // line end after the last line adds nothing, since pos then equals n.
            SplitIndent(bytes.data() + pos, end - pos, level, text);
            if (!prev) {
                // The first line becomes a root whatever its indent. Later lines are compared with
                // the level the node really has, so after a first line with two tabs, a line with
                // one tab is its child.
                prev = FOwner->AddChild(nullptr, text);
            } else if (level == prev->GetLevel()) {
                prev = FOwner->AddChild(prev->GetParent(), text);
            } else if (level == int64_t(prev->GetLevel()) + 1) {
                prev = FOwner->AddChild(prev, text);
            } else if (level < prev->GetLevel()) {
                // With prev at level 3 and a line at level 1, a climbs from level 2 to level 1,
                // and the new node goes under that node's parent. The level is at least 0 and
                // below prev's, so prev has a parent here.
                TQXTreeNode* a = prev->GetParent();
                while (a->GetLevel() > level) a = a->GetParent();
                prev = FOwner->AddChild(a->GetParent(), text);
            } else {
                throw EQXTreeViewError(Format(SInvalidLevelStr, {level, text}));
            }
            // CR LF, a lone CR or a lone LF ends a line.
            if (end < n) end += (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ? 2 : 1;
            pos = end;
        }
    } catch (...) {
        // The lines read before the bad one stay in the tree, so the view is repainted. The
        // collection may have no control.
        if (TCustomQXTreeView* tv = FOwner->GetTreeView()) tv->Invalidate();
        throw;
    }
    update.End();
}

// ---------------------------------------------------------------- the control's files

void TCustomQXTreeView::SaveToStream(TStream* Stream) {
    TQXTreeStrings lines(FTreeNodes.get());
    lines.SaveTreeToStream(Stream);
}

void TCustomQXTreeView::LoadFromStream(TStream* Stream) {
    TQXTreeStrings lines(FTreeNodes.get());
    lines.LoadTreeFromStream(Stream);
}

void TCustomQXTreeView::SaveToFile(const std::string& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TCustomQXTreeView::LoadFromFile(const std::string& FileName) {
    // Opened before the loader clears the tree, so a file that cannot be opened leaves the nodes
    // as they were.
    TFileStream stream(FileName, fmOpenRead);
    LoadFromStream(&stream);
}
