// The design-time floor (design/), the top of the platform, built as its own
// library (qxdesignintf) so that programs link no design-time code: the
// component palette, property editors, component editors, the form designer
// they report to, and component packages loaded into it.
#pragma once

#include "filer/filer.h"
#include "windows/controls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TCustomForm;
class IDesigner;

QX_DECLARE_EXCEPTION(EPackageError, Exception)

// ---------------------------------------------------------------- the palette

struct TPaletteEntry {
    std::string Page;
    std::string ClassName;
};

// Puts component classes (by their registered names) on a palette page:
// pages keep the order they were first named in, components are appended,
// and a class already on the palette stays where it is.
void RegisterComponents(const std::string& Page, const std::vector<std::string>& ClassNames);
template <class... T> void RegisterComponents(const std::string& Page) {
    RegisterComponents(Page, {T::StaticClassName()...});
}
std::vector<TPaletteEntry> PaletteEntries();
std::vector<std::string> PalettePages();
// The palette picture of a class: the bitmap resource named after the class
// in upper case ("TQXBAR"), or a placeholder when there is none.
void GetPalettePicture(const std::string& ClassName, TBitmap* Picture);

// ---------------------------------------------------------------- property editors

enum TPropertyAttribute { paValueList, paSubProperties, paDialog, paMultiSelect, paReadOnly, paRevertable };
using TPropertyAttributes = TSet<TPropertyAttribute>;

// Shows and changes one property of the selected components in the object
// inspector. The default editor of each kind comes from the property table;
// registered editors replace it for their type, component class and name.
class TPropertyEditor {
public:
    virtual ~TPropertyEditor() = default;
    void Initialize(IDesigner* Designer, std::vector<TPersistent*> Components, const TPropInfo* Prop);

    virtual TPropertyAttributes GetAttributes();
    // The text the inspector shows.
    virtual std::string GetValue();
    // The choices of a value list, in order.
    virtual void GetValues(const std::function<void(const std::string&)>& Proc);
    // Text typed into the inspector; raises EConvertError for text that is
    // not a value of the property, which then keeps its value.
    virtual void SetValue(const std::string& Value);
    // The "..." button of a dialog property.
    virtual void Edit();
    // The properties shown under this one (an object's own properties).
    virtual std::vector<std::unique_ptr<TPropertyEditor>> GetProperties();

    const std::string& GetName() const;
    const TPropInfo* GetPropInfo() const { return FProp; }
    int PropCount() const { return int(Selected().size()); }
    TPersistent* GetComponent(int Index) const;
    IDesigner* GetDesigner() const { return FDesigner; }
    // Tells the designer that the form changed.
    void Modified();

protected:
    int64_t GetOrdValue() const;
    void SetOrdValue(int64_t Value);
    double GetFloatValue() const;
    void SetFloatValue(double Value);
    std::string GetStrValue() const;
    void SetStrValue(const std::string& Value);
    TPersistent* GetObjectValue() const;
    void SetObjectValue(TPersistent* Value);

private:
    // The inspector makes an editor for every property of the component it
    // shows: one component is held in place, not in a list of its own.
    friend std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(IDesigner*, TPersistent*);
    void InitializeOne(IDesigner* Designer, TPersistent* Component, const TPropInfo* Prop);
    std::span<TPersistent* const> Selected() const {
        return FSingle ? std::span<TPersistent* const>(&FSingle, 1) : std::span<TPersistent* const>(FComponents);
    }
    TPersistent* First() const;

    IDesigner* FDesigner = nullptr;
    TPersistent* FSingle = nullptr;
    std::vector<TPersistent*> FComponents;
    const TPropInfo* FProp = nullptr;
};

using TPropertyEditorFactory = std::function<std::unique_ptr<TPropertyEditor>()>;
template <class E> TPropertyEditorFactory PropertyEditor() {
    return [] { return std::unique_ptr<TPropertyEditor>(new E()); };
}

// A registration matches a property whose type is TypeName or a descendant,
// on a component of ComponentClass or a descendant (empty: any), with the
// name PropertyName ignoring case (empty: any). The most specific wins:
// named, then with a class, then the nearer type, then the nearer class,
// then the later registration.
void RegisterPropertyEditor(const std::string& TypeName, const std::string& ComponentClass,
                            const std::string& PropertyName, TPropertyEditorFactory Factory);
// The editor for a property of Components (the default of its kind when no
// registration matches), initialised.
std::unique_ptr<TPropertyEditor> CreatePropertyEditor(IDesigner* Designer, std::vector<TPersistent*> Components,
                                                      const TPropInfo* Prop);
// The editors of every published property of a component, in table order.
std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(IDesigner* Designer, TPersistent* Component);

// ---------------------------------------------------------------- component editors

// The double click and the context menu of a component in the designer.
class TComponentEditor {
public:
    TComponentEditor(TComponent* Component, IDesigner* Designer) : FComponent(Component), FDesigner(Designer) {}
    virtual ~TComponentEditor() = default;
    virtual void Edit();
    virtual int GetVerbCount();
    // "" and nothing for an index outside 0 .. GetVerbCount() - 1.
    virtual std::string GetVerb(int Index);
    virtual void ExecuteVerb(int Index);
    TComponent* GetComponent() const { return FComponent; }
    IDesigner* GetDesigner() const { return FDesigner; }

private:
    TComponent* FComponent;
    IDesigner* FDesigner;
};

using TComponentEditorFactory = std::function<std::unique_ptr<TComponentEditor>(TComponent*, IDesigner*)>;
template <class E> TComponentEditorFactory ComponentEditor() {
    return [](TComponent* C, IDesigner* D) { return std::unique_ptr<TComponentEditor>(new E(C, D)); };
}

// The nearest registered ancestor's editor serves a component; of two on
// one class, the later.
void RegisterComponentEditor(const std::string& ComponentClass, TComponentEditorFactory Factory);
template <class T> void RegisterComponentEditor(TComponentEditorFactory Factory) {
    RegisterComponentEditor(T::StaticClassName(), std::move(Factory));
}
std::unique_ptr<TComponentEditor> CreateComponentEditor(TComponent* Component, IDesigner* Designer);

// ---------------------------------------------------------------- the designer

class IDesigner : public IDesignerNotify {
public:
    // Any persistent: a component, a group of a bar, an item of a collection.
    virtual void SelectComponent(TPersistent* Instance) = 0;
    virtual std::vector<TPersistent*> GetSelections() = 0;
    // The form being designed.
    virtual TComponent* GetRoot() = 0;
    // Drops a component of a registered class, owned by the root, named after
    // its class without the T and the first free number ("QXBar1").
    virtual TComponent* CreateComponent(const std::string& ClassName, TWinControl* Parent, const TRect& Bounds) = 0;
    virtual void DeleteSelection() = 0;
};

// ---------------------------------------------------------------- packages

// What a package library tells the designer about itself (its exported
// QXPackageInfo).
struct TQXPackageInfo {
    const char* Name;
    const char* Description;
    const char* FileVersion;
    int32_t DesignInterfaceVersion;
};
inline constexpr int32_t QXDesignInterfaceVersion = 1;

struct TLoadedPackage {
    std::string FileName;
    std::string Name;
    std::string Description;
    std::string FileVersion;
    std::vector<std::string> Components;  // what its registration put on the palette
};

// Loads a package library and runs its registration (QXPackageRegister)
// once per process; a loaded package is returned as it is. Raises
// EPackageError naming the file and the reason (missing, not a library,
// without the two exports, built for another design interface); a package
// whose registration raises is rolled back whole.
const TLoadedPackage& LoadPackage(const std::string& FileName);
std::vector<TLoadedPackage> LoadedPackages();
