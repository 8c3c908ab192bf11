// The group bar's design-time unit: the component editor (double click and
// verbs), the property editors of VisibleGroupObject and Groups, and the
// bar's registration.
#pragma once

#include "design/designintf.h"
#include "qxbar.h"

#include <string>

class TQXBarEditorForm;

class TQXBarComponentEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;
    int GetVerbCount() override;
    std::string GetVerb(int Index) override;
    void ExecuteVerb(int Index) override;
private:
    TQXBar* Bar() const;
    // The editor form while Edit shows it.
    TQXBarEditorForm* FForm = nullptr;
};

// VisibleGroupObject: the open group, picked by caption.
class TQXBarVisibleGroupPropEditor : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const std::function<void(const std::string&)>& Proc) override;
    void SetValue(const std::string& Value) override;
};

// Groups: opens the editor form.
class TQXBarGroupsPropEditor : public TPropertyEditor {
public:
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void Edit() override;
private:
    TQXBarEditorForm* FForm = nullptr;
};
