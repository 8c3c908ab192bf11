// Shared helpers of the tree chart tests: forests written as outlines, an
// event log, byte streams.
#pragma once

#include "streambytes.h"
#include "controltest.h"
#include "qxtreeview.h"

#include <functional>
#include <string>
#include <vector>

// A forest as an outline: siblings separated by spaces, children in
// parentheses, e.g. "R(A B(C)) D". Build appends it under Parent.
void Build(TQXTreeNodes* Nodes, const std::string& Outline, TQXTreeNode* Parent = nullptr);
std::string Outline(TQXTreeNodes* Nodes);
// The first node in pre-order with this text.
TQXTreeNode* Find(TQXTreeNodes* Nodes, const std::string& Text);

// The message of what F raises, or "no error".
std::string Message(const std::function<void()>& F);

// An unparented chart (no window): the model alone.
TOwned<TQXTreeView> MakeTree(const std::string& Outline = {});

// Every event of a chart, as "expanding R", "change B (selected A)", ...
// Declared after its chart, it lets go of the chart's events first.
struct TEventLog {
    std::vector<std::string> Lines;
    TCustomQXTreeView* Tree = nullptr;
    ~TEventLog();
    void Attach(TCustomQXTreeView* ATree);
    std::string Text() const;
    void Clear() { Lines.clear(); }
};

// A chart on a form with the given client size, holding Outline.
THosted<TQXTreeView> HostTree(int ClientWidth, int ClientHeight, const std::string& Outline = {});

// The client area painted now; saved as a PNG when the test has failed.
struct TShot {
    std::unique_ptr<TBitmap> B;
    std::string Name;
    TShot(TWinControl* Control, std::string AName);
    ~TShot();
    TColor At(int X, int Y) const { return B->GetPixel(X, Y); }
    // How many pixels of Area have this colour.
    int Count(TColor Color, const TRect& Area) const;
};

std::vector<uint8_t> SaveBinary(TQXTreeNodes* Nodes);
void LoadBinary(TQXTreeNodes* Nodes, const std::vector<uint8_t>& Bytes);
std::string SaveText(TCustomQXTreeView* Tree);
void LoadText(TCustomQXTreeView* Tree, const std::string& Text);
// A chain of Depth nodes "0", "1", ..., each the only child of the one before.
TQXTreeNode* BuildChain(TQXTreeNodes* Nodes, int Depth);
