/*
 * Turns short outlines such as "R(A B C)" into tree nodes and back into text, so that a test can
 * state a tree's shape in one line. Build and Outline are the two directions, and the tree makers
 * rely on Build. Around them stand an event log that writes tree events as text, a shot that keeps
 * a picture of a control for pixel checks, and round trips through the binary and text formats.
 * The log and the shot both do work in their destructors, so their lifetimes matter.
 */
#include "treeviewtest.h"

#include <cctype>

#include <gtest/gtest.h>

namespace {

// Reads one sibling list of an outline at Pos, up to ')' or the end.
void BuildList(TQXTreeNodes* Nodes, const std::string& S, size_t& Pos, TQXTreeNode* Parent) {
    while (Pos < S.size()) {
        if (S[Pos] == ' ') {
            ++Pos;
            continue;
        }
        // The closing bracket is left for the caller, which steps over it after the nested call.
        // In "R(A B) S" the inner call stops at ')', and the outer one goes on with S.
        if (S[Pos] == ')') return;
        size_t end = Pos;
        while (end < S.size() && S[end] != ' ' && S[end] != '(' && S[end] != ')') ++end;
        TQXTreeNode* n = Nodes->AddChild(Parent, S.substr(Pos, end - Pos));
        Pos = end;
        if (Pos < S.size() && S[Pos] == '(') {
            ++Pos;
            BuildList(Nodes, S, Pos, n);
            ++Pos;  // ')'
        }
    }
}

// Children are written whether or not their parent is expanded. The function calls itself once per
// level, so it suits small trees and not chains of great depth.
void OutlineOf(TQXTreeNode* First, std::string& Out) {
    for (TQXTreeNode* n = First; n; n = n->GetNextSibling()) {
        if (n != First) Out += ' ';
        Out += n->GetText();
        if (n->GetFirstChild()) {
            Out += '(';
            OutlineOf(n->GetFirstChild(), Out);
            Out += ')';
        }
    }
}

std::string Name(TQXTreeNode* Node) { return Node ? Node->GetText() : std::string("nil"); }

}  // namespace

void Build(TQXTreeNodes* Nodes, const std::string& Outline, TQXTreeNode* Parent) {
    size_t pos = 0;
    BuildList(Nodes, Outline, pos, Parent);
}

std::string Outline(TQXTreeNodes* Nodes) {
    std::string s;
    OutlineOf(Nodes->GetFirstNode(), s);
    return s;
}

// The first match in GetNext order wins, so texts should be unique; the result is null if none
// matches.
TQXTreeNode* Find(TQXTreeNodes* Nodes, const std::string& Text) {
    for (TQXTreeNode* n = Nodes->GetFirstNode(); n; n = n->GetNext())
        if (n->GetText() == Text) return n;
    return nullptr;
}

// Only errors derived from std::exception become text; others pass through to the caller.
std::string Message(const std::function<void()>& F) {
    try {
        F();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TOwned<TQXTreeView> MakeTree(const std::string& Outline) {
    TOwned<TQXTreeView> tree(new TQXTreeView(nullptr));
    Build(tree->GetItems(), Outline);
    return tree;
}

// The handlers hold a pointer to this log, so they are removed before it goes. The tree must
// therefore outlive the log.
TEventLog::~TEventLog() {
    if (!Tree) return;
    Tree->SetOnExpanding(nullptr);
    Tree->SetOnExpanded(nullptr);
    Tree->SetOnCollapsing(nullptr);
    Tree->SetOnCollapsed(nullptr);
    Tree->SetOnChanging(nullptr);
    Tree->SetOnChange(nullptr);
    Tree->SetOnDeletion(nullptr);
}

void TEventLog::Attach(TCustomQXTreeView* ATree) {
    Tree = ATree;
    TCustomQXTreeView* tree = ATree;
    auto add = [this](std::string S) { Lines.push_back(std::move(S)); };
    // The bool& arguments are left untouched, so logging does not itself allow or forbid a change.
    tree->SetOnExpanding([add](TObject*, TQXTreeNode* N, bool&) { add("expanding " + Name(N)); });
    tree->SetOnExpanded([add](TObject*, TQXTreeNode* N) { add("expanded " + Name(N)); });
    tree->SetOnCollapsing([add](TObject*, TQXTreeNode* N, bool&) { add("collapsing " + Name(N)); });
    tree->SetOnCollapsed([add](TObject*, TQXTreeNode* N) { add("collapsed " + Name(N)); });
    tree->SetOnChanging([add](TObject*, TQXTreeNode* N, bool&) { add("changing " + Name(N)); });
    // The selection is read during the event, which shows whether it had already moved by then.
    tree->SetOnChange([add, tree](TObject*, TQXTreeNode* N) {
        add("change " + Name(N) + " (selected " + Name(tree->GetSelected()) + ")");
    });
    tree->SetOnDeletion([add](TObject*, TQXTreeNode* N) { add("deletion " + Name(N)); });
}

std::string TEventLog::Text() const {
    std::string s;
    for (const std::string& l : Lines) s += (s.empty() ? "" : ", ") + l;
    return s;
}

THosted<TQXTreeView> HostTree(int ClientWidth, int ClientHeight, const std::string& Outline) {
    THosted<TQXTreeView> h = Host<TQXTreeView>(ClientWidth, ClientHeight);
    h->SetName("Tree1");
    Build(h->GetItems(), Outline);
    return h;
}

TShot::TShot(TWinControl* Control, std::string AName) : B(Grab(Control)), Name(std::move(AName)) {}

// The picture is saved if the test has failed at any point so far, even before the shot was taken.
TShot::~TShot() {
    if (testing::Test::HasFailure()) SavePng(B.get(), Name);
}

// Right and Bottom are exclusive, and only exact colour matches count.
int TShot::Count(TColor Color, const TRect& Area) const {
    int n = 0;
    for (int y = Area.Top; y < Area.Bottom; ++y)
        for (int x = Area.Left; x < Area.Right; ++x) n += At(x, y) == Color;
    return n;
}

std::vector<uint8_t> SaveBinary(TQXTreeNodes* Nodes) {
    TMemoryStream s;
    Nodes->WriteData(&s);
    return StreamBytes(s);
}

void LoadBinary(TQXTreeNodes* Nodes, const std::vector<uint8_t>& Bytes) {
    TMemoryStream s;
    FillStream(s, Bytes);
    Nodes->ReadData(&s);
}

std::string SaveText(TCustomQXTreeView* Tree) {
    TStringStream s;
    Tree->SaveToStream(&s);
    return s.DataString();
}

void LoadText(TCustomQXTreeView* Tree, const std::string& Text) {
    TStringStream s(Text);
    Tree->LoadFromStream(&s);
}

TQXTreeNode* BuildChain(TQXTreeNodes* Nodes, int Depth) {
    TQXTreeNode* n = nullptr;
    // The update bracket holds back refreshes while the nodes are added. The result is the deepest
    // node, or null for a depth of 0.
    Nodes->BeginUpdate();
    for (int i = 0; i < Depth; ++i) n = Nodes->AddChild(n, std::to_string(i));
    Nodes->EndUpdate();
    return n;
}
