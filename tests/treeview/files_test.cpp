// Tree files: the binary node stream byte for byte, "Data" in form files,
// the indented text form and its line adapter, bad streams and deep trees.
#include "testsupport.h"
#include "treeviewtest.h"

#include "filer/filer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Record head: RecordSize 16 and the info.
TBytes& Head(TBytes& B, int32_t Image, int32_t Data, int32_t Int, int32_t Children) {
    // The size counts the four 4-byte fields after it, not itself and not the two strings that
    // follow the head. Returning the buffer lets a case chain the strings, and further records,
    // onto the call.
    return B.I32(16).I32(Image).I32(Data).I32(Int).I32(Children);
}

// Structure with every stored field: text|image|data|string|int per node.
std::string Fields(TQXTreeNodes* Nodes) {
    // The outline comes first because the list of fields alone cannot tell "R(A)" from "R A". A
    // single node R with image 5, data 6, string "s" and int 7 reads "R; R|5|6|s|7".
    std::string s = Outline(Nodes) + ";";
    for (TQXTreeNode* n = Nodes->GetFirstNode(); n; n = n->GetNext())
        s += " " + n->GetText() + "|" + std::to_string(n->GetImageIndex()) + "|" +
             std::to_string(reinterpret_cast<intptr_t>(n->GetData())) + "|" + n->GetStringData() + "|" +
             std::to_string(n->GetIntData());
    return s;
}

}  // namespace

// ---------------------------------------------------------------- binary stream

TEST(TreeBinaryStream, WritesRecordsInPreOrderByteForByte) {
    {
        auto tree = MakeTree();
        // An empty tree still writes its root count, four zero bytes; a stream of no bytes at all
        // is a read error.
        EXPECT_EQ(SaveBinary(tree->GetItems()), TBytes().I32(0).V);
    }
    {
        auto tree = MakeTree();
        tree->GetItems()->Add(nullptr, "");
        TBytes expected;
        // A fresh node has image index -1 and zeros elsewhere, and an empty string still takes its
        // place in the record.
        Head(expected.I32(1), -1, 0, 0, 0).Str("").Str("");
        EXPECT_EQ(SaveBinary(tree->GetItems()), expected.V);
    }
    auto tree = MakeTree("R(A B) S");
    TQXTreeNodes* nodes = tree->GetItems();
    TQXTreeNode *a = Find(nodes, "A"), *b = Find(nodes, "B");
    a->SetStringData("first");
    // Data goes into the stream as 32 bits. A negative value and the largest positive one check
    // that the sign survives the way back into a pointer.
    a->SetData(reinterpret_cast<void*>(intptr_t(-2)));
    a->SetIntData(42);
    a->SetImageIndex(3);
    b->SetStringData("second");
    b->SetData(reinterpret_cast<void*>(intptr_t(0x7FFFFFFF)));
    b->SetIntData(-1);
    TBytes expected;
    expected.I32(2);
    // The leading count covers root nodes only. The children of R are announced by the 2 in its
    // head and follow it directly, before the next root S.
    Head(expected, -1, 0, 0, 2).Str("R").Str("");
    Head(expected, 3, -2, 42, 0).Str("A").Str("first");
    Head(expected, -1, 0x7FFFFFFF, -1, 0).Str("B").Str("second");
    Head(expected, -1, 0, 0, 0).Str("S").Str("");
    EXPECT_EQ(SaveBinary(nodes), expected.V);

    // The copy starts with other nodes to show that loading replaces the tree instead of adding to
    // it.
    auto copy = MakeTree("Old(X)");
    LoadBinary(copy->GetItems(), expected.V);
    EXPECT_EQ(Fields(copy->GetItems()), Fields(nodes));
}

TEST(TreeBinaryStream, RecordSizesOtherThanSixteen) {
    TBytes longer;
    // Size 20 announces four bytes more than the known fields. The reader has to skip the
    // 0x11111111, or it would take it for the length of the text.
    longer.I32(1).I32(20).I32(5).I32(6).I32(7).I32(0).I32(0x11111111).Str("R").Str("s");
    auto tree = MakeTree();
    LoadBinary(tree->GetItems(), longer.V);
    EXPECT_EQ(Fields(tree->GetItems()), "R; R|5|6|s|7");

    TBytes shorter;
    // Size 12 leaves no room for the child count, so the record is refused.
    shorter.I32(1).I32(12).I32(5).I32(6).I32(7).Str("R").Str("s");
    EXPECT_THROW(LoadBinary(tree->GetItems(), shorter.V), EReadError);
}

TEST(TreeBinaryStream, RandomForestsRoundTrip) {
    // The fixed seed gives the same forest on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    auto tree = MakeTree();
    TQXTreeNodes* nodes = tree->GetItems();
    // The null entry stands for "no parent". The first node can only pick it and becomes a root;
    // later nodes pick it now and then, which makes a forest.
    std::vector<TQXTreeNode*> made{nullptr};
    for (int i = 0; i < 1000; ++i) {
        TQXTreeNode* parent = made[random() % made.size()];
        TQXTreeNode* n = nodes->AddChild(parent, "N" + std::to_string(i) + std::string(random() % 4, 'x'));
        n->SetImageIndex(int32_t(random() % 7) - 1);
        // The number is narrowed to 32 bits before it becomes a pointer, because the stream keeps
        // no more than that and a wider value would not come back equal.
        n->SetData(reinterpret_cast<void*>(intptr_t(int32_t(random()))));
        n->SetIntData(int32_t(random()));
        if (random() % 2) n->SetStringData("s" + std::to_string(random() % 100));
        // Opening the way to some nodes gives the source a mixed expansion state. The stream does
        // not carry that state, so the last check finds the copy fully collapsed.
        if (random() % 3 == 0) n->MakeVisible();
        made.push_back(n);
    }
    auto copy = MakeTree();
    LoadBinary(copy->GetItems(), SaveBinary(nodes));
    EXPECT_EQ(Fields(copy->GetItems()), Fields(nodes));
    for (TQXTreeNode* n = copy->GetItems()->GetFirstNode(); n; n = n->GetNext()) ASSERT_FALSE(n->GetExpanded());
}

TEST(TreeBinaryStream, BadStreamsRaiseAndKeepWhatWasRead) {
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Kept;
    };
    // A count is not checked against the stream's length beforehand: with a huge one the records
    // are read until the bytes run out, and the complete ones stay. A record cut in its head or
    // strings leaves no node. A negative child count raises after its own node has been read, so R
    // is kept.
    const TCase cases[] = {
        {"negative root count", TBytes().I32(-1).V, ""},
        {"negative child count", Head(TBytes().I32(1), -1, 0, 0, -3).Str("R").Str("").V, "R"},
        {"text longer than the stream", Head(TBytes().I32(1), -1, 0, 0, 0).I32(0x7FFFFFF0).V, ""},
        {"record size past the end", TBytes().I32(1).I32(0x7FFFFFFF).I32(0).V, ""},
        {"huge root count", Head(TBytes().I32(0x7FFFFFFF), -1, 0, 0, 0).Str("R").Str("").V, "R"},
        {"huge child count", Head(TBytes().I32(1), -1, 0, 0, 0x7FFFFFFF).Str("R").Str("").V, "R"},
        {"root cut inside its record",
         Head(Head(Head(TBytes().I32(0x7FFFFFFF), -1, 0, 0, 0).Str("r0").Str(""), -1, 0, 0, 0).Str("r1").Str(""),
              -1, 0, 0, 0)
             .Str("r2")
             .Str("")
             .I32(20)
             .I32(-1)
             .V,
         "r0 r1 r2"},
        {"child cut inside its record",
         Head(Head(TBytes().I32(1), -1, 0, 0, 2).Str("R").Str(""), -1, 0, 0, 0).Str("A").Str("").I32(20).V, "R(A)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old node shows that a load drops the previous contents even when it then fails: in
        // the cases that keep nothing the outline is empty, not "Old".
        auto tree = MakeTree("Old");
        EXPECT_THROW(LoadBinary(tree->GetItems(), c.Bytes), EReadError);
        EXPECT_EQ(Outline(tree->GetItems()), c.Kept);
    }
}

TEST(TreeBinaryStream, EveryTruncationRaisesAReadError) {
    auto tree = MakeTree("R(A(B) C) S");
    Find(tree->GetItems(), "A")->SetStringData("data");
    const std::vector<uint8_t> full = SaveBinary(tree->GetItems());
    // The cuts run from no bytes to one byte short of the full stream, so they fall inside counts,
    // heads and strings as well as between records.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        auto copy = MakeTree();
        std::vector<uint8_t> part(full.begin(), full.begin() + long(cut));
        EXPECT_THROW(LoadBinary(copy->GetItems(), part), EReadError) << cut;
        EXPECT_LE(copy->GetItems()->GetCount(), 5);
        // Only whole records: the nodes left are the first ones of the tree.
        const std::string kept = Fields(copy->GetItems());
        // Each node of the source has a caption, so an empty one here would mean that a half-read
        // record had been left in the tree.
        for (TQXTreeNode* n = copy->GetItems()->GetFirstNode(); n; n = n->GetNext())
            EXPECT_FALSE(n->GetText().empty()) << cut << ": " << kept;
    }
}

TEST(TreeBinaryStream, ADeepChainSavesLoadsAndCopies) {
    auto tree = MakeTree();
    // At this depth, code that calls itself once per level is likely to exhaust the stack. Saving,
    // loading, copying through SetItems and clearing each have to get through the chain.
    BuildChain(tree->GetItems(), 100000);
    const std::vector<uint8_t> bytes = SaveBinary(tree->GetItems());
    auto copy = MakeTree();
    LoadBinary(copy->GetItems(), bytes);
    EXPECT_EQ(copy->GetItems()->GetCount(), 100000);
    auto other = MakeTree();
    other->SetItems(copy->GetItems());
    EXPECT_EQ(other->GetItems()->GetCount(), 100000);
    TQXTreeNode* n = other->GetItems()->GetFirstNode();
    while (n->GetFirstChild()) n = n->GetFirstChild();
    // Levels count from 0 and the chain's captions are their levels, so the last of 100000 nodes
    // is at level 99999 with that text.
    EXPECT_EQ(n->GetLevel(), 99999);
    EXPECT_EQ(n->GetText(), "99999");
    other->GetItems()->Clear();
    EXPECT_EQ(other->GetItems()->GetCount(), 0);
}

// ---------------------------------------------------------------- form files

TEST(TreeFormFile, ItemsDataIsStoredByTheHasDataRule) {
    auto tree = MakeTree();
    tree->SetName("Tree1");
    EXPECT_EQ(WriteComponentText(tree.get()).find("Items.Data"), std::string::npos);
    Build(tree->GetItems(), "R(A) S");
    Find(tree->GetItems(), "A")->SetIntData(5);
    const std::string text = WriteComponentText(tree.get());
    EXPECT_NE(text.find("Items.Data"), std::string::npos);

    auto read = MakeTree();
    ReadComponentText(read.get(), text);
    EXPECT_EQ(Fields(read->GetItems()), Fields(tree->GetItems()));

    // Against an ancestor, whatever the stream carries differently is stored.
    struct TCase {
        const char* Name;
        const char* Ancestor;
        std::function<void(TQXTreeNodes*)> Change;
        bool Stored;
    };
    // Each case gives the ancestor's outline, an optional change to it, and whether the descendant
    // has to write its own data. The descendant stays "R(A) S" throughout, with the int 5 on A.
    const TCase cases[] = {
        {"equal to the ancestor", "R(A) S", nullptr, false},
        {"same count, one text differs", "R(A) T", nullptr, true},
        {"same nodes, another structure", "R A S", nullptr, true},
        {"one image index differs", "R(A) S", [](TQXTreeNodes* N) { Find(N, "S")->SetImageIndex(2); }, true},
        {"one string data differs", "R(A) S", [](TQXTreeNodes* N) { Find(N, "R")->SetStringData("x"); }, true},
        {"different count", "R(A)", nullptr, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto ancestor = MakeTree(c.Ancestor);
        ancestor->SetName("Tree1");
        // The descendant's A carries the same number, so the first case is truly equal and the
        // others differ only by what they name. Each ancestor outline therefore has to contain an
        // A.
        Find(ancestor->GetItems(), "A")->SetIntData(5);
        if (c.Change) c.Change(ancestor->GetItems());
        const std::string inherited = WriteComponentText(tree.get(), ancestor.get());
        EXPECT_EQ(inherited.find("Items.Data") != std::string::npos, c.Stored);
        // What was written reads back as the descendant's own tree.
        auto read = MakeTree(c.Ancestor);
        ReadComponentText(read.get(), inherited);
        // When nothing was stored, the freshly built tree keeps its plain outline without the int
        // 5 on A, so comparing all fields makes sense only after data was written.
        if (c.Stored) {
            EXPECT_EQ(Fields(read->GetItems()), Fields(tree->GetItems()));
        }
    }
    auto empty = MakeTree();
    empty->SetName("Tree1");
    auto emptyAncestor = MakeTree();
    emptyAncestor->SetName("Tree1");
    // Two empty trees are equal, so nothing is stored; an empty tree is written only when its
    // ancestor has nodes.
    EXPECT_EQ(WriteComponentText(empty.get(), emptyAncestor.get()).find("Items.Data"), std::string::npos);
    // Every node of the ancestor removed: the empty tree is stored.
    EXPECT_NE(WriteComponentText(empty.get(), tree.get()).find("Items.Data"), std::string::npos);
}

// ---------------------------------------------------------------- indented text

TEST(TreeTextFile, SavesOneIndentedLinePerNode) {
    auto tree = MakeTree("R(A(B)) S");
    EXPECT_EQ(SaveText(tree.get()), "R\r\n\tA\r\n\t\tB\r\nS\r\n");  // collapsed subtrees included
    EXPECT_EQ(SaveText(MakeTree().get()), "");
}

TEST(TreeTextFile, LoaderTable) {
    struct TCase {
        const char* Name;
        std::string Text;
        const char* Outline;
        const char* Error;
    };
    // A line's level is its number of leading tabs and spaces, and it may be at most one deeper
    // than the line before. The first line becomes a root whatever its indentation. A line that is
    // too deep stops the load: the nodes before it stay, and D after X is not read. The NUL case
    // gives its length, because a string built from the bare literal would end at the NUL and
    // never test it.
    const TCase cases[] = {
        {"tabs", "A\r\n\tB\r\n\t\tC\r\nD\r\n", "A(B(C)) D", nullptr},
        {"spaces count like tabs", "A\r\n B\r\n\t C\r\n   D\r\n", "A(B(C(D)))", nullptr},
        {"first line indented", "\t\t\tA\r\n\tB\r\n", "A(B)", nullptr},
        {"climbing to an ancestor", "A\n\tB\n\t\tC\n\tD\nE", "A(B(C) D) E", nullptr},
        {"LF only", "A\n\tB\nC\n", "A(B) C", nullptr},
        {"lone CR", "A\r\tB\r", "A(B)", nullptr},
        {"last line without end", "A\r\n\tB", "A(B)", nullptr},
        {"LF CR gives an empty line", "A\n\rB", "A  B", nullptr},
        {"NUL ends the text", std::string("A\r\n\tB\r\n\0C\r\n", 10), "A(B)", nullptr},
        {"empty", "", "", nullptr},
        {"too deep", "A\r\n\tB\r\n\t\t\tX\r\nD\r\n", "A(B)", "Invalid level 3 with string X"},
        {"right after a root", "A\n\t\tX", "A", "Invalid level 2 with string X"},
        {"text is no format", "A\n\t\t%s%d", "A", "Invalid level 2 with string %s%d"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each load starts from a filled tree, so even the empty text has to remove the old nodes.
        auto tree = MakeTree("Old(X)");
        std::string error = Message([&] { LoadText(tree.get(), c.Text); });
        // The line's text goes into the message as it is: "%s%d" has to come out unchanged and not
        // be read as a format.
        EXPECT_EQ(error, c.Error ? c.Error : "no error");
        EXPECT_EQ(Outline(tree->GetItems()), c.Outline);
        // The count has to be back at zero after an error too; an update bracket left open would
        // keep the tree from refreshing.
        EXPECT_EQ(tree->GetItems()->GetUpdateCount(), 0);
    }
}

TEST(TreeTextFile, TextThatLooksIndentedDoesNotRoundTrip) {
    auto tree = MakeTree("R");
    TQXTreeNode* r = tree->GetItems()->GetFirstNode();
    tree->GetItems()->AddChild(r, "\tdeep");  // saved as two TABs: one level too deep
    tree->GetItems()->Add(r, "two\r\nlines");
    const std::string text = SaveText(tree.get());
    // The line break inside the caption splits one node into two lines, and nothing in the text
    // tells them from two separate roots.
    EXPECT_EQ(text, "R\r\n\t\tdeep\r\ntwo\r\nlines\r\n");
    auto copy = MakeTree();
    // R is at level 0, so the next line may reach level 1 at most; the two tabs before "deep" make
    // it level 2 and raise.
    EXPECT_THROW(LoadText(copy.get(), text), EQXTreeViewError);
}

TEST(TreeTextFile, FilesRoundTripAndReportTheirErrors) {
    TempDir dir;
    auto tree = MakeTree("R(A) S");
    tree->SaveToFile(dir.File("tree.txt"));
    auto copy = MakeTree();
    copy->LoadFromFile(dir.File("tree.txt"));
    EXPECT_EQ(Outline(copy->GetItems()), "R(A) S");
    EXPECT_THROW(copy->LoadFromFile(dir.File("missing.txt")), EFOpenError);
    // A file that cannot be opened leaves the tree as it was, unlike a text that turns out bad
    // halfway, which has already replaced the old nodes.
    EXPECT_EQ(Outline(copy->GetItems()), "R(A) S");
    EXPECT_THROW(copy->SaveToFile(dir.File("no/such/folder/tree.txt")), EFCreateError);
    MakeTree()->SaveToFile(dir.File("empty.txt"));
    copy->LoadFromFile(dir.File("empty.txt"));
    EXPECT_EQ(copy->GetItems()->GetCount(), 0);
}

TEST(TreeTextFile, ADeepChainSavesAndLoads) {
    // Each line carries its level in TABs, so a chain's text grows with the
    // square of its depth; this one is deep enough for any recursion to show.
    constexpr int kDepth = 4000;
    auto tree = MakeTree();
    BuildChain(tree->GetItems(), kDepth);
    const std::string text = SaveText(tree.get());
    size_t size = 0;
    for (int i = 0; i < kDepth; ++i) size += size_t(i) + std::to_string(i).size() + 2;
    EXPECT_EQ(text.size(), size);
    auto copy = MakeTree();
    LoadText(copy.get(), text);
    EXPECT_EQ(copy->GetItems()->GetCount(), kDepth);
    EXPECT_EQ(SaveText(copy.get()), text);
}

// ---------------------------------------------------------------- the line adapter

TEST(TreeStrings, LinesAreNodesInPreOrder) {
    auto tree = MakeTree("R(A(B)) S");
    TQXTreeStrings lines(tree->GetItems());
    EXPECT_EQ(lines.GetCount(), 4);
    EXPECT_EQ(lines.Get(2), "\t\tB");
    // Only the address of this variable matters; it is cast to an object pointer and compared,
    // never used as an object.
    int marker = 0;
    lines.PutObject(3, reinterpret_cast<TObject*>(&marker));
    EXPECT_EQ(Find(tree->GetItems(), "S")->GetData(), &marker);
    EXPECT_EQ(lines.GetObject(3), reinterpret_cast<TObject*>(&marker));
    lines.Insert(1, "\tX");  // taken whole: before A, among its siblings
    EXPECT_EQ(Outline(tree->GetItems()), "R(\tX A(B)) S");
    // Insert places a line before an existing one, so an index equal to the count is refused;
    // appending is left to Add.
    EXPECT_EQ(Message([&] { lines.Insert(lines.GetCount(), "Y"); }), "Invalid Index");
    // After the insertion the lines are R, X, A, B and S, so index 2 is A. Its child B goes with
    // it, and one call removes two lines.
    lines.Delete(2);
    EXPECT_EQ(Outline(tree->GetItems()), "R(\tX) S");
    EXPECT_EQ(Message([&] { lines.Get(9); }), "Invalid Index");
    lines.Clear();
    EXPECT_EQ(tree->GetItems()->GetCount(), 0);
}

TEST(TreeStrings, AddPlacesALineByItsIndentation) {
    struct TCase {
        const char* Name;
        const char* Before;
        std::string Line;
        const char* After;
        const char* Error;
    };
    // The line may be at most one level below the last node in pre-order: after "R(A)" two tabs
    // make a child of A, while three raise and leave the tree alone. In an empty tree a single
    // indentation is still accepted and gives a root. The end-of-file mark adds no node and raises
    // nothing.
    const TCase cases[] = {
        {"root in an empty tree", "", "A", "A", nullptr},
        {"level one in an empty tree is a root", "", "\tA", "A", nullptr},
        {"level two in an empty tree", "", "\t\tA", "", "Invalid Level"},
        {"end-of-file mark", "R", "\x1A", "R", nullptr},
        {"child of the last node", "R(A)", "\t\tC", "R(A(C))", nullptr},
        {"sibling of the last node", "R(A)", "\tC", "R(A C)", nullptr},
        {"new root after a child", "R(A(B))", "C", "R(A(B)) C", nullptr},
        {"up one level", "R(A(B))", " C", "R(A(B) C)", nullptr},
        {"too deep", "R(A)", "\t\t\tC", "R(A)", "Invalid Level"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto tree = MakeTree(c.Before);
        TQXTreeStrings lines(tree->GetItems());
        // Taken before the call, because a line added at the end gets the old count as its index.
        // The end-of-file mark returns the same number although the count does not grow.
        const int count = tree->GetItems()->GetCount();
        int index = -1;
        std::string error = Message([&] { index = lines.Add(c.Line); });
        EXPECT_EQ(error, c.Error ? c.Error : "no error");
        // After an error Add has returned nothing and index still holds -1, so it is compared only
        // when the line was accepted.
        if (!c.Error) {
            EXPECT_EQ(index, count);
        }
        EXPECT_EQ(Outline(tree->GetItems()), c.After);
    }
}
