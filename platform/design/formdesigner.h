// The form designer of one form: selection, dropping and deleting
// components, the mouse of a designed form (select, move, double click, verbs)
// and the modified notice.
#pragma once

#include "design/designintf.h"
#include "windows/forms.h"

#include <functional>
#include <string>
#include <vector>

class TFormDesigner : public IDesigner {
public:
    // Puts Root in design mode and becomes its designer.
    explicit TFormDesigner(TCustomForm* Root);
    ~TFormDesigner() override;
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    // IDesignerNotify. A form being read is not modified by its reading.
    void Modified() override;
    bool IsDesignMsg(TControl* Sender, TMessage& Message) override;

    // IDesigner.
    void SelectComponent(TPersistent* Instance) override;
    std::vector<TPersistent*> GetSelections() override { return FSelection; }
    TComponent* GetRoot() override { return FRoot; }
    TComponent* CreateComponent(const std::string& ClassName, TWinControl* Parent, const TRect& Bounds) override;
    void DeleteSelection() override;

    // The name a new component of the class gets: the class without its T
    // and the first number free on the form ("QXBar1").
    std::string UniqueName(const std::string& ClassName) const;
    int GetModifiedCount() const { return FModifiedCount; }
    void ResetModified() { FModifiedCount = 0; }

    // Heard by a designer window.
    std::function<void()> OnModified;
    std::function<void()> OnSelectionChanged;

private:
    // The component a message of Sender stands for: Sender or its nearest
    // parent that the form owns.
    TControl* Designed(TControl* Sender) const;
    void PopupVerbs(TComponent* Component, TPoint Screen);
    void Forget(TPersistent* Instance);

    class TWatch;
    TCustomForm* FRoot;
    std::vector<TPersistent*> FSelection;
    std::unique_ptr<TWatch> FWatch;
    int FModifiedCount = 0;
    // A press the control itself takes (its design hit test said so): the
    // moves and the release that follow go to it too.
    TControl* FPassing = nullptr;
    // A press that selected a control: moving drags it.
    TControl* FMoving = nullptr;
    TPoint FMoveFrom;
    TRect FMoveStart;
    bool FMoved = false;
};
