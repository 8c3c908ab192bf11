// Nodes and their collection: placing, navigation, expansion, selection and
// deletion with their events, copying.
#include "treeviewtest.h"

#include <gtest/gtest.h>

namespace {

// Sibling and child links agree with each other and with the levels.
void CheckLinks(TQXTreeNodes* Nodes) {
    int count = 0;
    for (TQXTreeNode* n = Nodes->GetFirstNode(); n; n = n->GetNext()) {
        ++count;
        TQXTreeNode* p = n->GetParent();
        EXPECT_EQ(n->GetLevel(), p ? p->GetLevel() + 1 : 0) << n->GetText();
        // A node with no sibling before it must be its parent's first child or, as a root, the
        // forest's first node.
        if (n->GetPrevSibling()) EXPECT_EQ(n->GetPrevSibling()->GetNextSibling(), n);
        else EXPECT_EQ(p ? p->GetFirstChild() : Nodes->GetFirstNode(), n);
        // GetLastNode means the last root, not the last node in pre-order: for R(A B) S(E) it is
        // S, not E.
        if (n->GetNextSibling()) EXPECT_EQ(n->GetNextSibling()->GetPrevSibling(), n);
        else EXPECT_EQ(p ? p->GetLastChild() : Nodes->GetLastNode(), n);
        // The check goes one way: a plain node copy can set HasChildren on a node that has no
        // children.
        if (n->GetFirstChild()) {
            EXPECT_TRUE(n->GetHasChildren()) << n->GetText();
        }
    }
    EXPECT_EQ(Nodes->GetCount(), count);
}

}  // namespace

// ---------------------------------------------------------------- placing

TEST(TreeNodesAdd, EachCallPlacesItsNodeAsTheTableSays) {
    using TOp = TQXTreeNode* (*)(TQXTreeNodes*, TQXTreeNode*);
    // One call to try on R(A B) S, with the outline and level it should lead to. Add and AddFirst
    // place N at the end or start of the anchor's siblings, the AddChild family places it below
    // the anchor, and Insert directly before it. Without an anchor N becomes a root, which Insert
    // puts last, as Add does.
    struct TCase {
        const char* Name;
        TOp Op;
        const char* Anchor;  // "" for none
        const char* After;
        int Level;
    };
    // Static, so the lambdas can take its address without a capture; with a capture they would not
    // convert to the plain function pointer TOp.
    static int marker = 0;
    const TCase cases[] = {
        {"Add none", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->Add(A, "N"); }, "", "R(A B) S N", 0},
        {"Add root", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->Add(A, "N"); }, "R", "R(A B) S N", 0},
        {"Add child", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->Add(A, "N"); }, "A", "R(A B N) S", 1},
        {"AddObject", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddObject(A, "N", &marker); }, "B",
         "R(A B N) S", 1},
        {"AddFirst none", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddFirst(A, "N"); }, "", "N R(A B) S", 0},
        {"AddFirst child", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddFirst(A, "N"); }, "B", "R(N A B) S",
         1},
        {"AddObjectFirst", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddObjectFirst(A, "N", &marker); }, "S",
         "N R(A B) S", 0},
        {"AddChild none", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddChild(A, "N"); }, "", "R(A B) S N", 0},
        {"AddChild leaf", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddChild(A, "N"); }, "S", "R(A B) S(N)", 1},
        {"AddChildObject", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddChildObject(A, "N", &marker); }, "A",
         "R(A(N) B) S", 2},
        {"AddChildFirst none", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddChildFirst(A, "N"); }, "",
         "N R(A B) S", 0},
        {"AddChildFirst parent", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddChildFirst(A, "N"); }, "R",
         "R(N A B) S", 1},
        {"AddChildFirst leaf", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddChildFirst(A, "N"); }, "S",
         "R(A B) S(N)", 1},
        {"AddChildObjectFirst",
         [](TQXTreeNodes* N, TQXTreeNode* A) { return N->AddChildObjectFirst(A, "N", &marker); }, "B",
         "R(A B(N)) S", 2},
        {"Insert none", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->Insert(A, "N"); }, "", "R(A B) S N", 0},
        {"Insert first root", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->Insert(A, "N"); }, "R", "N R(A B) S",
         0},
        {"Insert first child", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->Insert(A, "N"); }, "A", "R(N A B) S",
         1},
        {"InsertObject", [](TQXTreeNodes* N, TQXTreeNode* A) { return N->InsertObject(A, "N", &marker); }, "B",
         "R(A N B) S", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto tree = MakeTree("R(A B) S");
        TQXTreeNodes* nodes = tree->GetItems();
        TQXTreeNode* anchor = *c.Anchor ? Find(nodes, c.Anchor) : nullptr;
        TQXTreeNode* n = c.Op(nodes, anchor);
        EXPECT_EQ(Outline(nodes), c.After);
        EXPECT_EQ(n->GetLevel(), c.Level);
        EXPECT_EQ(n->GetText(), "N");
        // The name decides which data is expected: a case with "Object" in its Name must pass
        // &marker, and the others must leave the data null.
        EXPECT_EQ(n->GetData(), std::string(c.Name).find("Object") != std::string::npos ? &marker : nullptr);
        if (n->GetParent()) {
            EXPECT_TRUE(n->GetParent()->GetHasChildren());
        }
        EXPECT_FALSE(n->GetHasChildren());
        EXPECT_EQ(nodes->GetCount(), 5);
        CheckLinks(nodes);
    }
}

TEST(TreeNodesAdd, TheFirstNodeOfAnEmptyForestIsFirstAndLast) {
    auto tree = MakeTree();
    TQXTreeNodes* nodes = tree->GetItems();
    TQXTreeNode* r = nodes->Insert(nullptr, "R");
    EXPECT_EQ(nodes->GetFirstNode(), r);
    EXPECT_EQ(nodes->GetLastNode(), r);
    TQXTreeNode* c = nodes->AddChildFirst(r, "C");
    EXPECT_EQ(r->GetFirstChild(), c);
    EXPECT_EQ(r->GetLastChild(), c);
    EXPECT_TRUE(r->GetHasChildren());
    EXPECT_FALSE(r->GetExpanded());
    CheckLinks(nodes);
}

// ---------------------------------------------------------------- navigation

TEST(TreeNodesNavigation, PreOrderSiblingsIndexesAndAncestors) {
    auto tree = MakeTree("R(A(C D) B) S(E)");
    TQXTreeNodes* nodes = tree->GetItems();
    auto at = [&](const char* T) { return Find(nodes, T); };
    std::string forward, backward;
    for (TQXTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNext()) forward += n->GetText();
    // The walk back starts at E because GetLastNode would give S, the last root, and miss E.
    for (TQXTreeNode* n = at("E"); n; n = n->GetPrev()) backward += n->GetText();
    EXPECT_EQ(forward, "RACDBSE");
    EXPECT_EQ(backward, "ESBDCAR");
    for (int i = 0; i < nodes->GetCount(); ++i) {
        EXPECT_EQ(nodes->GetItem(i)->GetText(), std::string(1, forward[size_t(i)]));
        EXPECT_EQ(nodes->GetItem(i)->GetAbsoluteIndex(), i);
    }
    EXPECT_EQ(Message([&] { nodes->GetItem(nodes->GetCount()); }), "Invalid Index");
    EXPECT_EQ(Message([&] { nodes->GetItem(-1); }), "Invalid Index");
    EXPECT_EQ(Message([&] { MakeTree()->GetItems()->GetItem(0); }), "Invalid Index");

    TQXTreeNode* r = at("R");
    // On a node with children, index -1 gives the first child; on a leaf it raises, like an index
    // past the end. IndexOf does not look below the direct children, so the grandchild C gives -1.
    EXPECT_EQ(r->GetItem(-1), at("A"));
    EXPECT_EQ(r->GetItem(1), at("B"));
    EXPECT_EQ(Message([&] { r->GetItem(2); }), "List index out of bounds");
    EXPECT_EQ(Message([&] { at("B")->GetItem(-1); }), "List index out of bounds");
    EXPECT_EQ(r->GetCount(), 2);
    EXPECT_EQ(r->IndexOf(at("B")), 1);
    EXPECT_EQ(r->IndexOf(at("C")), -1);
    EXPECT_EQ(at("D")->GetIndex(), 1);
    EXPECT_EQ(r->GetNextChild(at("A")), at("B"));
    EXPECT_EQ(r->GetPrevChild(at("A")), nullptr);
    EXPECT_EQ(r->GetNextChild(nullptr), nullptr);
    EXPECT_EQ(at("S")->GetPrevSibling(), r);

    EXPECT_TRUE(at("C")->HasAsParent(r));
    // Null counts as an ancestor, even for a node two levels down, while a node is not its own
    // ancestor.
    EXPECT_TRUE(at("C")->HasAsParent(nullptr));
    EXPECT_FALSE(at("C")->HasAsParent(at("B")));
    EXPECT_FALSE(r->HasAsParent(r));
    EXPECT_EQ(at("C")->GetTreeView(), tree.get());
    EXPECT_EQ(at("C")->GetHandle(), nullptr);  // no window yet
}

TEST(TreeNodesNavigation, VisibilityFollowsExpandedParents) {
    auto tree = MakeTree("R(A(C D) B) S(E)");
    TQXTreeNodes* nodes = tree->GetItems();
    auto at = [&](const char* T) { return Find(nodes, T); };
    auto visible = [&] {
        std::string s;
        for (TQXTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNextVisible()) s += n->GetText();
        return s;
    };
    EXPECT_EQ(visible(), "RS");
    EXPECT_FALSE(at("A")->GetIsVisible());
    at("R")->Expand(false);
    EXPECT_EQ(visible(), "RABS");
    EXPECT_EQ(at("C")->GetNextVisible(), at("B"));  // from a hidden node: the next one that shows
    at("A")->Expand(false);
    at("R")->Collapse(false);
    EXPECT_FALSE(at("C")->GetIsVisible());  // its parent is expanded, its grandparent is not
    EXPECT_EQ(visible(), "RS");
    EXPECT_EQ(at("S")->GetPrevVisible(), at("R"));
}

// ---------------------------------------------------------------- expansion

TEST(TreeExpansion, EventsComeBeforeTheStateAndRepeat) {
    auto tree = MakeTree("R(A)");
    TEventLog log;
    log.Attach(tree.get());
    TQXTreeNode* r = Find(tree->GetItems(), "R");
    bool expandedInHandler = true;
    // Set after Attach because it takes the place of the log's own OnExpanded handler; it writes
    // the same line, so the log reads as before.
    tree->SetOnExpanded([&](TObject*, TQXTreeNode* N) {
        log.Lines.push_back("expanded " + N->GetText());
        expandedInHandler = N->GetExpanded();
    });
    // Both events fire while GetExpanded still gives false, so a handler cannot read the new state
    // from the node.
    r->Expand(false);
    EXPECT_FALSE(expandedInHandler);
    r->Expand(false);  // the state is not consulted
    EXPECT_EQ(log.Text(), "expanding R, expanded R, expanding R, expanded R");
    EXPECT_TRUE(r->GetExpanded());
    log.Clear();
    r->SetExpanded(true);  // guarded
    Find(tree->GetItems(), "A")->SetExpanded(true);  // no children: nothing
    EXPECT_EQ(log.Text(), "");
    r->SetExpanded(false);
    EXPECT_EQ(log.Text(), "collapsing R, collapsed R");
    EXPECT_FALSE(r->GetExpanded());
}

TEST(TreeExpansion, RefusalsKeepTheState) {
    auto tree = MakeTree("R(A)");
    TQXTreeNode* r = Find(tree->GetItems(), "R");
    tree->SetOnExpanding([](TObject*, TQXTreeNode*, bool& Allow) { Allow = false; });
    r->Expand(false);
    EXPECT_FALSE(r->GetExpanded());
    // The refusing handler has to go first, or R would stay closed and there would be no open node
    // for OnCollapsing to keep open.
    tree->SetOnExpanding(nullptr);
    r->Expand(false);
    tree->SetOnCollapsing([](TObject*, TQXTreeNode*, bool& Allow) { Allow = false; });
    r->Collapse(true);
    EXPECT_TRUE(r->GetExpanded());
}

TEST(TreeExpansion, RecursionCoversHiddenDescendantsAndFullExpand) {
    auto tree = MakeTree("R(A(B(C)) D(E)) S(T)");
    TEventLog log;
    log.Attach(tree.get());
    // Parents come before their children, and a branch is finished before the next begins. C and E
    // have no children and raise no events. The tree starts collapsed, so the walk passes through
    // nodes that do not show yet.
    Find(tree->GetItems(), "R")->Expand(true);
    EXPECT_EQ(log.Text(), "expanding R, expanded R, expanding A, expanded A, expanding B, expanded B, expanding D, "
                          "expanded D");
    EXPECT_FALSE(Find(tree->GetItems(), "S")->GetExpanded());
    tree->FullExpand();
    EXPECT_TRUE(Find(tree->GetItems(), "S")->GetExpanded());
    tree->FullCollapse();
    for (TQXTreeNode* n = tree->GetItems()->GetFirstNode(); n; n = n->GetNext()) EXPECT_FALSE(n->GetExpanded());
}

TEST(TreeExpansion, AHandlerFillingChildrenOnDemandIsFollowed) {
    auto tree = MakeTree("R(A)");
    TQXTreeNodes* nodes = tree->GetItems();
    // Changes the tree in the middle of the recursive Expand: R passes untouched, then A, which
    // holds X, gains Lazy behind it. The event comes once for A, so one Lazy is added.
    tree->SetOnExpanding([&](TObject*, TQXTreeNode* N, bool&) {
        if (N->GetText() == "A") nodes->AddChild(N, "Lazy");
    });
    // A gets its first child only while it expands: HasChildren must be set
    // for the events, so give it one to start with.
    nodes->AddChild(Find(nodes, "A"), "X");
    Find(nodes, "R")->Expand(true);
    EXPECT_EQ(Outline(nodes), "R(A(X Lazy))");
    EXPECT_TRUE(Find(nodes, "A")->GetExpanded());
}

TEST(TreeExpansion, CollapseMovesTheSelectionUp) {
    auto tree = MakeTree("R(A(B))");
    tree->FullExpand();
    TQXTreeNodes* nodes = tree->GetItems();
    tree->SetSelected(Find(nodes, "B"));
    // Attached after B is selected, so the log holds just what the collapse causes. The collapse
    // events come first; B is then hidden, so the selection and the focus mark move up to R, with
    // OnChanging for B and OnChange for R.
    TEventLog log;
    log.Attach(tree.get());
    Find(nodes, "R")->Collapse(false);
    EXPECT_EQ(log.Text(), "collapsing R, collapsed R, changing B, change R (selected B)");
    EXPECT_EQ(tree->GetSelected(), Find(nodes, "R"));
    EXPECT_EQ(tree->GetFocusedNode(), Find(nodes, "R"));
    EXPECT_FALSE(Find(nodes, "B")->GetSelected());
}

TEST(TreeExpansion, MakeVisibleOpensTheAncestorsWithoutEvents) {
    auto tree = MakeTree("R(A(B)) S");
    TEventLog log;
    log.Attach(tree.get());
    TQXTreeNode* b = Find(tree->GetItems(), "B");
    // Opening R and A this way skips OnExpanding, so a handler can neither refuse it nor fill in
    // children here.
    b->MakeVisible();
    EXPECT_EQ(log.Text(), "");
    EXPECT_TRUE(b->GetIsVisible());
    EXPECT_TRUE(Find(tree->GetItems(), "R")->GetExpanded());
    EXPECT_TRUE(Find(tree->GetItems(), "A")->GetExpanded());
}

// ---------------------------------------------------------------- selection

TEST(TreeSelection, OnChangeSeesTheOldSelectionAndOnChangingTheNodeLeft) {
    auto tree = MakeTree("A B");
    TQXTreeNodes* nodes = tree->GetItems();
    TEventLog log;
    log.Attach(tree.get());
    // Nothing was selected before, so there is no node to leave and OnChanging stays silent. On
    // the move to B the log reads the selection from inside OnChange and still finds A: the new
    // node is stored after the event.
    tree->SetSelected(Find(nodes, "A"));
    Find(nodes, "B")->SetSelected(true);
    Find(nodes, "A")->SetSelected(false);  // not selected: nothing
    EXPECT_EQ(log.Text(), "change A (selected nil), changing A, change B (selected A)");
    EXPECT_TRUE(Find(nodes, "B")->GetSelected());
    EXPECT_FALSE(Find(nodes, "A")->GetSelected());
    log.Clear();
    // Replaces the logging handler. The refused move to A leaves B selected and adds nothing to
    // the log, since OnChange does not follow a refusal.
    tree->SetOnChanging([&](TObject*, TQXTreeNode*, bool& Allow) { Allow = false; });
    tree->SetSelected(Find(nodes, "A"));
    EXPECT_EQ(tree->GetSelected(), Find(nodes, "B"));
    tree->SetOnChanging(nullptr);
    log.Attach(tree.get());
    Find(nodes, "B")->SetSelected(false);
    EXPECT_EQ(log.Text(), "changing B");  // no OnChange when the selection is cleared
    EXPECT_EQ(tree->GetSelected(), nullptr);
}

TEST(TreeSelection, HandlersDeletingOrReselectingLeaveOneSelection) {
    {
        auto tree = MakeTree("A B");
        // OnChange fires before the new selection is stored, so this handler removes A while the
        // setter is still working with it. The setter has to notice and leave the selection null
        // instead of keeping a deleted node.
        tree->SetOnChange([](TObject*, TQXTreeNode* N) { N->Delete(); });
        tree->SetSelected(Find(tree->GetItems(), "A"));
        EXPECT_EQ(tree->GetSelected(), nullptr);
        EXPECT_EQ(Outline(tree->GetItems()), "B");
    }
    {
        auto tree = MakeTree("A B");
        TQXTreeNode* b = Find(tree->GetItems(), "B");
        // The nested SetSelected(b) finishes inside the outer call for A. The inner call must win,
        // so the outer one may not store A afterwards. The check on N stops the handler from
        // selecting b again when the event for b arrives.
        tree->SetOnChange([&](TObject* Sender, TQXTreeNode* N) {
            if (N != b) static_cast<TQXTreeView*>(Sender)->SetSelected(b);
        });
        tree->SetSelected(Find(tree->GetItems(), "A"));
        EXPECT_EQ(tree->GetSelected(), b);
        EXPECT_FALSE(Find(tree->GetItems(), "A")->GetSelected());
        EXPECT_TRUE(b->GetSelected());
    }
}

TEST(TreeSelection, FocusMarkMovesWithoutEvents) {
    auto tree = MakeTree("A B");
    TEventLog log;
    log.Attach(tree.get());
    TQXTreeNode *a = Find(tree->GetItems(), "A"), *b = Find(tree->GetItems(), "B");
    a->SetFocused(true);
    b->SetFocused(true);
    EXPECT_FALSE(a->GetFocused());
    EXPECT_TRUE(b->GetFocused());
    a->SetFocused(false);  // not the holder: nothing
    EXPECT_EQ(tree->GetFocusedNode(), b);
    b->SetFocused(false);
    EXPECT_EQ(tree->GetFocusedNode(), nullptr);
    EXPECT_EQ(log.Text(), "");
}

TEST(TreeSelection, ForeignAndDeletingAnchorsRaiseBeforeAnyChange) {
    // Declared before the trees, so it is destroyed after them: a tree's destruction fires
    // OnDeletion too, and the handler below writes here.
    std::vector<std::string> seen;
    auto tree = MakeTree("A");
    auto other = MakeTree("X");
    TQXTreeNodes* nodes = tree->GetItems();
    TQXTreeNode* x = Find(other->GetItems(), "X");
    // Each of these calls is given X, a node of the other tree. The outlines compared afterwards
    // show that neither tree's structure is touched before the error is raised.
    const std::vector<std::function<void()>> calls = {
        [&] { nodes->Add(x, "N"); },        [&] { nodes->AddChild(x, "N"); }, [&] { nodes->AddFirst(x, "N"); },
        [&] { nodes->Insert(x, "N"); },     [&] { nodes->Delete(x); },        [&] { tree->SetSelected(x); },
        [&] { tree->FocusNode(x); },
    };
    for (const auto& call : calls) EXPECT_EQ(Message(call), "Node belongs to another tree");
    EXPECT_EQ(Outline(nodes), "A");
    EXPECT_EQ(Outline(other->GetItems()), "X");

    tree->SetOnDeletion([&](TObject*, TQXTreeNode* N) {
        // Message catches the error inside the handler, so the deletion of A goes on. A is the one
        // node deleted, which makes three messages, one for each way tried of placing a node
        // beside or under it.
        seen.push_back(Message([&] { nodes->AddChild(N, "N"); }));
        seen.push_back(Message([&] { nodes->Add(N, "N"); }));
        seen.push_back(Message([&] { nodes->Insert(N, "N"); }));
    });
    Find(nodes, "A")->Delete();
    EXPECT_EQ(seen, std::vector<std::string>(3, "Node is being deleted"));
    EXPECT_EQ(nodes->GetCount(), 0);
}

// ---------------------------------------------------------------- deletion

TEST(TreeDeletion, ASubtreeHearsEachEventOnceInPreOrder) {
    auto tree = MakeTree("R(A(B C(D)) E) S");
    tree->FullExpand();
    TEventLog log;
    log.Attach(tree.get());
    // R hears its deletion first. Then the nodes with children, R, A and C, are collapsed from the
    // top down, and after that the rest of the subtree hears its deletion in pre-order: A, B, C,
    // D, E. R is not announced a second time.
    Find(tree->GetItems(), "R")->Delete();
    EXPECT_EQ(log.Text(), "deletion R, collapsing R, collapsed R, collapsing A, collapsed A, collapsing C, collapsed "
                          "C, deletion A, deletion B, deletion C, deletion D, deletion E");
    EXPECT_EQ(Outline(tree->GetItems()), "S");
    CheckLinks(tree->GetItems());
}

TEST(TreeDeletion, DeleteChildrenCollapsesOnceAndEmptiesTheNode) {
    auto tree = MakeTree("R(A(B) C)");
    tree->FullExpand();
    TEventLog log;
    log.Attach(tree.get());
    TQXTreeNode* r = Find(tree->GetItems(), "R");
    // R stays, so it gets no deletion event, but it is collapsed first, followed by A. The
    // children then go in pre-order, and R loses both its HasChildren flag and its expanded state.
    r->DeleteChildren();
    EXPECT_EQ(log.Text(), "collapsing R, collapsed R, collapsing A, collapsed A, deletion A, deletion B, deletion C");
    EXPECT_FALSE(r->GetHasChildren());
    EXPECT_FALSE(r->GetExpanded());
    EXPECT_EQ(Outline(tree->GetItems()), "R");
}

TEST(TreeDeletion, TheLastChildTakesTheParentsExpansion) {
    auto tree = MakeTree("R(A B)");
    TQXTreeNodes* nodes = tree->GetItems();
    TQXTreeNode* r = Find(nodes, "R");
    r->Expand(false);
    // While B remains, R stays open. Deleting B clears both flags, and the child added later does
    // not bring the expansion back.
    nodes->Delete(Find(nodes, "A"));
    EXPECT_TRUE(r->GetExpanded());
    nodes->Delete(Find(nodes, "B"));
    EXPECT_FALSE(r->GetHasChildren());
    EXPECT_FALSE(r->GetExpanded());
    nodes->AddChild(r, "C");
    EXPECT_TRUE(r->GetHasChildren());
    EXPECT_FALSE(r->GetExpanded());
    nodes->Delete(nullptr);  // nothing
    EXPECT_EQ(nodes->GetCount(), 2);
}

TEST(TreeDeletion, ASelectionInsideIsAskedForButCannotStay) {
    auto tree = MakeTree("R(A(B)) S");
    tree->FullExpand();
    TQXTreeNodes* nodes = tree->GetItems();
    tree->SetSelected(Find(nodes, "B"));
    TEventLog log;
    log.Attach(tree.get());
    // Takes the place of the log's OnChanging handler, so it must be set after Attach and has to
    // write the line itself.
    tree->SetOnChanging([&](TObject*, TQXTreeNode* N, bool& Allow) {
        log.Lines.push_back("changing " + N->GetText());
        Allow = false;
    });
    Find(nodes, "A")->Delete();
    // The collapse tries to bring the selection up to A and is refused; B
    // then goes, and its selection with it, with no OnChange.
    EXPECT_EQ(log.Text(), "deletion A, collapsing A, collapsed A, changing B, deletion B, changing B");
    EXPECT_EQ(tree->GetSelected(), nullptr);
    EXPECT_EQ(tree->GetFocusedNode(), nullptr);
    EXPECT_EQ(Outline(nodes), "R S");
}

TEST(TreeDeletion, HandlersChangingTheTreeMidDeletionLeaveItWhole) {
    // One interference to run while R is being deleted from P(R(A B)) S, at the moment A hears its
    // event, with the outline that must be left. R is already on its way out, so a second Delete
    // of R or A changes nothing more. Deleting P takes away more than was first asked, and
    // deleting B removes a node the outer deletion has yet to reach.
    struct TCase {
        const char* Name;
        std::function<void(TQXTreeNodes*, TQXTreeNode*)> OnDeletionOfA;
        const char* After;
    };
    const TCase cases[] = {
        {"deletes the parent being deleted", [](TQXTreeNodes*, TQXTreeNode* A) { A->GetParent()->Delete(); }, "P S"},
        {"deletes an ancestor further up", [](TQXTreeNodes* N, TQXTreeNode*) { Find(N, "P")->Delete(); }, "S"},
        {"deletes a later sibling", [](TQXTreeNodes* N, TQXTreeNode*) { Find(N, "B")->Delete(); }, "P S"},
        {"clears the tree", [](TQXTreeNodes* N, TQXTreeNode*) { N->Clear(); }, ""},
        {"deletes itself", [](TQXTreeNodes*, TQXTreeNode* A) { A->Delete(); }, "P S"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto tree = MakeTree("P(R(A B)) S");
        TQXTreeNodes* nodes = tree->GetItems();
        tree->SetOnDeletion([&](TObject*, TQXTreeNode* N) {
            // Acts for A alone: nested deletions raise events for other nodes, and answering those
            // as well could start the interference over again.
            if (N->GetText() == "A") c.OnDeletionOfA(nodes, N);
        });
        Find(nodes, "R")->Delete();
        EXPECT_EQ(Outline(nodes), c.After);
        CheckLinks(nodes);
    }
}

TEST(TreeDeletion, AHandlerErrorStillDeletesTheWholeSubtree) {
    int deletions = 0;
    auto tree = MakeTree("R(A B) S");
    tree->SetOnDeletion([&](TObject*, TQXTreeNode* N) {
        ++deletions;
        // Thrown while A hears its event, after R and before B. The deletion has to hold the error
        // back, finish with B and then let it out to the caller, so the count still reaches 3.
        if (N->GetText() == "A") throw EQXTreeViewError("handler");
    });
    EXPECT_EQ(Message([&] { Find(tree->GetItems(), "R")->Delete(); }), "handler");
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(Outline(tree->GetItems()), "S");
    tree->SetOnDeletion(nullptr);
    CheckLinks(tree->GetItems());
}

TEST(TreeDeletion, ClearAndDestructionFireOnDeletionForEveryNode) {
    // Lives outside the block because the tree adds to it when it is destroyed. Clear accounts for
    // R, A and S; X and Y are built afterwards and are reported at the closing brace, when the
    // tree goes.
    std::vector<std::string> deleted;
    {
        auto tree = MakeTree("R(A) S");
        tree->SetOnDeletion([&](TObject*, TQXTreeNode* N) { deleted.push_back(N->GetText()); });
        tree->GetItems()->Clear();
        EXPECT_EQ(tree->GetItems()->GetCount(), 0);
        EXPECT_EQ(tree->GetItems()->GetFirstNode(), nullptr);
        Build(tree->GetItems(), "X(Y)");
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"R", "A", "S", "X", "Y"}));
}

TEST(TreeDeletion, ADeepChainDeletesWithoutRecursion) {
    int deletions = 0;
    auto tree = MakeTree();
    TQXTreeNodes* nodes = tree->GetItems();
    // A method that called itself for each level would need about 100000 nested calls here and
    // could exhaust the stack. That concerns MakeVisible, Delete with the collapse inside it, and
    // Clear alike.
    TQXTreeNode* leaf = BuildChain(nodes, 100000);
    leaf->MakeVisible();
    tree->SetSelected(leaf);
    tree->SetOnDeletion([&](TObject*, TQXTreeNode*) { ++deletions; });
    nodes->GetFirstNode()->GetFirstChild()->Delete();
    EXPECT_EQ(deletions, 99999);
    EXPECT_EQ(nodes->GetCount(), 1);
    // The collapse brought the selection up to the deleted node, and it went.
    EXPECT_EQ(tree->GetSelected(), nullptr);
    BuildChain(nodes, 100000);
    nodes->Clear();
    EXPECT_EQ(nodes->GetCount(), 0);
}

// A forest large enough to fill the collection's biggest blocks of node
// memory: nodes deleted here and there and made again reuse their slots, and
// every node keeps its own values throughout.
TEST(TreeDeletion, ALargeForestReusesNodeMemoryWithoutMixingNodes) {
    auto tree = MakeTree();
    TQXTreeNodes* nodes = tree->GetItems();
    const int roots = 600, children = 99;
    // The dot keeps root and child apart, and std::stoi stops at it, so a label gives back its
    // root number: "12.5" gives 12, and so does the root's own "12.-1".
    auto label = [](int Root, int Child) { return std::to_string(Root) + "." + std::to_string(Child); };
    nodes->BeginUpdate();
    for (int r = 0; r < roots; ++r) {
        TQXTreeNode* root = nodes->AddChild(nullptr, label(r, -1));
        // The number is unique per node while a root has fewer than 1000 children: child 5 of root
        // 12 holds 12005.
        for (int c = 0; c < children; ++c) nodes->AddChild(root, label(r, c))->SetIntData(r * 1000 + c);
    }
    // Every third root goes with its children; as many new roots take the slots.
    std::vector<TQXTreeNode*> gone;
    for (TQXTreeNode* r = nodes->GetFirstNode(); r; r = r->GetNextSibling())
        if (std::stoi(r->GetText()) % 3 == 0) gone.push_back(r);
    // Deleted from a list gathered beforehand, as a walk by GetNextSibling could not go on from a
    // node just deleted.
    for (TQXTreeNode* r : gone) r->Delete();
    // Roots 0, 3 and so on up to 597 went, 200 of them with 100 nodes each, 20000 of the 60000.
    // The new ones are numbered 600 to 799, so an old label cannot be mistaken for a new one.
    for (int r = roots; r < roots + int(gone.size()); ++r) {
        TQXTreeNode* root = nodes->AddChild(nullptr, label(r, -1));
        for (int c = 0; c < children; ++c) nodes->AddChild(root, label(r, c))->SetIntData(r * 1000 + c);
    }
    nodes->EndUpdate();
    CheckLinks(nodes);
    int seen = 0;
    for (TQXTreeNode* r = nodes->GetFirstNode(); r; r = r->GetNextSibling()) {
        const int root = std::stoi(r->GetText());
        EXPECT_TRUE(root % 3 != 0 || root >= roots) << root;
        int c = 0;
        // Checks text, number and position together: a slot shared by two nodes, or one keeping
        // values from its former node, would break one of them.
        for (TQXTreeNode* n = r->GetFirstChild(); n; n = n->GetNextSibling(), ++c) {
            EXPECT_EQ(n->GetText(), label(root, c));
            EXPECT_EQ(n->GetIntData(), root * 1000 + c);
        }
        EXPECT_EQ(c, children);
        ++seen;
    }
    EXPECT_EQ(seen, roots);
    nodes->Clear();
    EXPECT_EQ(nodes->GetCount(), 0);
}

// ---------------------------------------------------------------- copying

TEST(TreeCopy, CollectionsCopyStructureAndDataButNotLooksOrState) {
    auto source = MakeTree("R(A(B)) S");
    TQXTreeNodes* src = source->GetItems();
    // A value wider than 32 bits still comes across whole.
    void* wide = reinterpret_cast<void*>(uintptr_t(0x123456789ABCull));
    TQXTreeNode* a = Find(src, "A");
    a->SetData(wide);
    a->SetStringData("sa");
    a->SetIntData(-7);
    a->SetImageIndex(4);
    a->SetColor(clRed);
    // Expansion and selection are set in the source so that their absence from the copy proves
    // something.
    source->FullExpand();
    source->SetSelected(a);

    auto target = MakeTree("Old");
    target->SetItems(src);
    TQXTreeNodes* dst = target->GetItems();
    EXPECT_EQ(Outline(dst), "R(A(B)) S");
    TQXTreeNode* ca = Find(dst, "A");
    EXPECT_EQ(ca->GetData(), wide);
    EXPECT_EQ(ca->GetStringData(), "sa");
    EXPECT_EQ(ca->GetIntData(), -7);
    // The image index is copied along with the data, but the colour is not: the copy follows its
    // tree's colour, here clYellow.
    EXPECT_EQ(ca->GetImageIndex(), 4);
    EXPECT_TRUE(ca->GetUseTreeColor());
    EXPECT_EQ(ca->GetColor(), clYellow);
    EXPECT_EQ(target->GetSelected(), nullptr);
    for (TQXTreeNode* n = dst->GetFirstNode(); n; n = n->GetNext()) EXPECT_TRUE(n->GetState().Empty());
    CheckLinks(dst);

    // Copying replaces the present nodes, so a collection that did not leave itself alone here
    // could empty itself before reading its own nodes.
    dst->Assign(dst);  // itself: nothing
    EXPECT_EQ(Outline(dst), "R(A(B)) S");
    TStringList other;
    // A string list is no source for nodes, and the error has to come before the old nodes are
    // given up, as the outline shows.
    EXPECT_THROW(dst->Assign(&other), EConvertError);
    EXPECT_EQ(Outline(dst), "R(A(B)) S");
}

TEST(TreeCopy, NodeAssignAndIsEqual) {
    auto tree = MakeTree("A B(C)");
    TQXTreeNodes* nodes = tree->GetItems();
    TQXTreeNode *a = Find(nodes, "A"), *b = Find(nodes, "B");
    b->SetImageIndex(3);
    b->SetColor(clGreen);
    b->SetStringData("s");
    b->SetIntData(9);
    b->SetFocused(true);
    // Unlike the copy of a whole collection, this one brings the colour and the focus mark across.
    a->Assign(b);
    EXPECT_EQ(a->GetText(), "B");
    EXPECT_EQ(a->GetImageIndex(), 3);
    EXPECT_EQ(a->GetColor(), clGreen);
    EXPECT_FALSE(a->GetUseTreeColor());
    EXPECT_TRUE(a->GetHasChildren());  // a plain copy: A has no children
    EXPECT_EQ(a->GetFirstChild(), nullptr);
    EXPECT_TRUE(a->GetFocused());
    EXPECT_TRUE(a->IsEqual(b));
    a->SetImageIndex(0);
    a->SetUseTreeColor(true);
    EXPECT_TRUE(a->IsEqual(b));  // image, colours and structure do not count
    a->SetIntData(1);
    EXPECT_FALSE(a->IsEqual(b));
    nodes->SetItem(0, Find(nodes, "C"));
    EXPECT_EQ(nodes->GetItem(0)->GetText(), "C");
    EXPECT_THROW(nodes->SetItem(9, b), EQXTreeViewError);
}

TEST(TreeControl, LoadedInTheDesignerExpandsEverything) {
    auto tree = MakeTree("R(A(B)) S(T)");
    tree->Loaded();
    EXPECT_FALSE(Find(tree->GetItems(), "R")->GetExpanded());
    // Loaded opens the nodes in design mode; the first call, without it, leaves R closed. Leaves
    // stay unexpanded, which is why the state is compared with HasChildren and not with true.
    tree->SetDesigning(true);
    tree->Loaded();
    for (TQXTreeNode* n = tree->GetItems()->GetFirstNode(); n; n = n->GetNext())
        EXPECT_EQ(n->GetExpanded(), n->GetHasChildren()) << n->GetText();
}
