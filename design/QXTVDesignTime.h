// The tree chart's design-time editors: the nodes of any collection property
// of nodes, and the "&Items Editor" of every chart, both through the tree
// nodes editor form.
#pragma once

#include "design/designintf.h"

#include <string>

class TQXTreeNodesPropertyEditor : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void Edit() override;
};

class TQXTreeNodesComponentEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;
    int GetVerbCount() override;
    std::string GetVerb(int Index) override;
    void ExecuteVerb(int Index) override;
};
