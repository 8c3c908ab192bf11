/*
 * Gives the form designer its handling of the group bar: a verb menu, a picker for the open group
 * and an entry that edits the group collection. The Edit verb and the Groups property both end in
 * the modal form run by EditQXBarGroups, while adding and deleting a group change the bar directly
 * inside ChangeDesignedBar. The menu is worked out from the bar's group count on each call, so an
 * index is valid only until that count moves between zero and more. Register ties the editors to
 * the bar's class and properties.
 */
#include "QXBarDesignTime.h"

#include "QXBarEditorFormUnit.h"
#include "registration.h"

namespace {

enum TVerb { vNone, vEdit, vSelectGroup, vAddGroup, vDeleteGroup };

// The verbs in menu order; "-" is the separator.
struct TVerbEntry {
    const char* Text;
    TVerb Verb;
};
// GetVerbCount holds the lengths of these two tables as plain numbers, so a verb added here needs
// its count raised there. One index can mean two verbs: 2 is Add Group on an empty bar and Select
// Group otherwise.
constexpr TVerbEntry kVerbsWithoutGroups[] = {{"Edit groups...", vEdit}, {"-", vNone}, {"Add Group", vAddGroup}};
constexpr TVerbEntry kVerbsWithGroups[] = {{"Edit groups...", vEdit},
                                           {"-", vNone},
                                           {"Select Group", vSelectGroup},
                                           {"Add Group", vAddGroup},
                                           {"Delete Group", vDeleteGroup}};

TQXBar* BarOf(TPersistent* Component) { return dynamic_cast<TQXBar*>(Component); }

}  // namespace

// ---------------------------------------------------------------- component editor

TQXBar* TQXBarComponentEditor::Bar() const { return static_cast<TQXBar*>(GetComponent()); }

void TQXBarComponentEditor::Edit() { EditQXBarGroups(Bar(), GetDesigner(), &FForm); }

int TQXBarComponentEditor::GetVerbCount() { return Bar()->GetGroups()->GetCount() == 0 ? 3 : 5; }

std::string TQXBarComponentEditor::GetVerb(int Index) {
    if (Index < 0 || Index >= GetVerbCount()) return "";
    return Bar()->GetGroups()->GetCount() == 0 ? kVerbsWithoutGroups[Index].Text : kVerbsWithGroups[Index].Text;
}

void TQXBarComponentEditor::ExecuteVerb(int Index) {
    if (Index < 0 || Index >= GetVerbCount()) return;
    TQXBar* bar = Bar();
    const TVerb verb =
        bar->GetGroups()->GetCount() == 0 ? kVerbsWithoutGroups[Index].Verb : kVerbsWithGroups[Index].Verb;
    TQXBarGroup* open = bar->GetVisibleGroupObject();
    // A bar can have groups with none open; selecting and deleting then do nothing, like the
    // separator.
    if (verb == vNone || ((verb == vSelectGroup || verb == vDeleteGroup) && !open)) return;
    // Editing stays outside ChangeDesignedBar because the form makes its own call to it for each
    // copy back.
    if (verb == vEdit) {
        Edit();
        if (GetDesigner()) GetDesigner()->Modified();
        return;
    }
    ChangeDesignedBar(bar, GetDesigner(), [&] {
        switch (verb) {
        case vAddGroup: bar->GetGroups()->Add("New Group"); break;
        case vSelectGroup:
            if (GetDesigner()) GetDesigner()->SelectComponent(open);
            break;
        case vDeleteGroup:
            // This walks the owners of the selected objects, so it has to run while the group and
            // its items still exist.
            ReleaseSelectedGroups(bar, GetDesigner());
            FreeObject(open);
            break;
        default: break;
        }
    });
}

// ---------------------------------------------------------------- VisibleGroupObject

TPropertyAttributes TQXBarVisibleGroupPropEditor::GetAttributes() { return {paValueList, paReadOnly, paRevertable}; }

std::string TQXBarVisibleGroupPropEditor::GetValue() {
    TQXBar* bar = BarOf(GetComponent(0));
    TQXBarGroup* open = bar ? bar->GetVisibleGroupObject() : nullptr;
    return open ? open->GetCaption() : "None";
}

void TQXBarVisibleGroupPropEditor::GetValues(const std::function<void(const std::string&)>& Proc) {
    // The list comes from the first selected bar alone, though SetValue applies the pick to each
    // selected bar.
    TQXBar* bar = BarOf(GetComponent(0));
    if (!bar) return;
    TQXBarGroups* groups = bar->GetGroups();
    for (int i = 0; i < groups->GetCount(); ++i) Proc(groups->GetGroup(i)->GetCaption());
}

// The bar tells the designer itself once the group is open.
void TQXBarVisibleGroupPropEditor::SetValue(const std::string& Value) {
    for (int c = 0; c < PropCount(); ++c) {
        TQXBar* bar = BarOf(GetComponent(c));
        if (!bar) continue;
        TQXBarGroups* groups = bar->GetGroups();
        for (int i = 0; i < groups->GetCount(); ++i) {
            // The first group with the caption opens and the search ends there; a bar without such
            // a group keeps its open one.
            if (groups->GetGroup(i)->GetCaption() != Value) continue;
            groups->GetGroup(i)->SetVisible(true);
            break;
        }
    }
}

// ---------------------------------------------------------------- Groups

TPropertyAttributes TQXBarGroupsPropEditor::GetAttributes() { return {paDialog, paReadOnly}; }

std::string TQXBarGroupsPropEditor::GetValue() { return "TQXBarGroups"; }

void TQXBarGroupsPropEditor::Edit() {
    if (TQXBar* bar = BarOf(GetComponent(0))) EditQXBarGroups(bar, GetDesigner(), &FForm);
}

// ---------------------------------------------------------------- registration

namespace QXBarDesignTime {

void Register() {
    RegisterComponents<TQXBar>("Pellmora");
    RegisterComponentEditor<TQXBar>(ComponentEditor<TQXBarComponentEditor>());
    RegisterPropertyEditor(TQXBarGroup::StaticClassName(), TQXBar::StaticClassName(), "VisibleGroupObject",
                           PropertyEditor<TQXBarVisibleGroupPropEditor>());
    RegisterPropertyEditor(TQXBarGroups::StaticClassName(), TQXBar::StaticClassName(), "Groups",
                           PropertyEditor<TQXBarGroupsPropEditor>());
}

}  // namespace QXBarDesignTime
