// The contacts table's design-time unit: the items editor opened from the
// object inspector and from the table's context menu.
#pragma once

#include "design/designintf.h"

#include <string>

class TQXContactsTableItems;

// Any property of type TQXContactsTableItems: a "..." button that opens the
// items editor.
class TQXContactsTableItemsPropertyEditor : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void Edit() override;
};

// The table's double click and its one verb, "&Items Editor".
class TQXContactsTableItemsComponentEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;
    void ExecuteVerb(int Index) override;
    std::string GetVerb(int Index) override;
    int GetVerbCount() override;
};
