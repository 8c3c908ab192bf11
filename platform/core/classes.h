// The platform's ground floor (core/): basic types, exceptions, dates and
// formatting, objects and components, streams, collections, the registry,
// resources and threads. It includes nothing above itself.
//
// This header: objects, persistent objects, components, lists, string lists,
// actions and the class registry.
#pragma once

#include "core/sysutils.h"
#include "core/types.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TFiler;
class TStream;
class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Every class names itself; form files and error messages use the name.
#define QX_CLASS(Name) \
public: \
    static constexpr const char* StaticClassName() { return #Name; } \
    const char* ClassName() const override { return #Name; } \
private:

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
    static constexpr const char* StaticClassName() { return "TObject"; }
    virtual const char* ClassName() const { return "TObject"; }
    // Runs while the object is still whole, before the destructor chain.
    virtual void BeforeDestruction() {}
    template <class T> bool Is() const { return dynamic_cast<const T*>(this) != nullptr; }
    template <class T> T* As() { return dynamic_cast<T*>(this); }
};

// Destroys an object the way the platform does: BeforeDestruction, then the
// destructor. Does nothing for none.
void FreeObject(TObject* obj);
template <class T> void FreeAndNil(T*& obj) {
    T* tmp = obj;
    obj = nullptr;
    FreeObject(tmp);
}

// ---------------------------------------------------------------- persistent

class TPersistent : public TObject {
    QX_CLASS(TPersistent)
public:
    // Copies Source into this object; falls back to Source->AssignTo(this).
    virtual void Assign(TPersistent* Source);
    // The dotted name the form designer uses for this object.
    virtual std::string GetNamePath();
    // Declares extra (unpublished) properties for form files.
    virtual void DefineProperties(TFiler* Filer);
    virtual TPersistent* GetOwner();
protected:
    // Default: raises EConvertError "Cannot assign a <source> to a <dest>".
    virtual void AssignTo(TPersistent* Dest);
    void AssignError(TPersistent* Source);
};

// ---------------------------------------------------------------- component

enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
    csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TComponent;

// Tells whether a component is still there once a handler has run: a handler
// may free the very component whose event it handles, and the code that
// called it then touches nothing of that component.
class TComponentWatch {
public:
    explicit TComponentWatch(TComponent* AComponent);
    ~TComponentWatch();
    TComponentWatch(const TComponentWatch&) = delete;
    TComponentWatch& operator=(const TComponentWatch&) = delete;
    explicit operator bool() const { return FComponent != nullptr; }
private:
    friend class TComponent;
    TComponent* FComponent;
    TComponentWatch* FPrev = nullptr;
    TComponentWatch* FNext = nullptr;
};

class TComponent : public TPersistent {
    QX_CLASS(TComponent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    void BeforeDestruction() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& GetName() const { return FName; }
    virtual void SetName(const std::string& NewName);
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int Index) const;
    int ComponentIndex() const;
    TComponent* FindComponent(const std::string& AName) const;

    TComponentState ComponentState() const { return FComponentState; }
    bool IsLoading() const { return FComponentState.Contains(csLoading); }
    bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
    bool IsDestroying() const { return FComponentState.Contains(csDestroying); }
    // Marks this component and the ones it owns as being in the form designer.
    void SetDesigning(bool Value, bool SetChildren = true);
    // The form reader brackets reading with these.
    void SetLoadingState(bool Loading);

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Ask AComponent to notify this one when it goes away (and the reverse).
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    // Destroys every owned component, last created first.
    void DestroyComponents();
    void Destroying();

    // Form files nest child controls inside their parent's block: the writer
    // asks a component for the children it writes inside itself (a root: the
    // components it owns that have no parent), and the reader hands each
    // nested component the enclosing one.
    virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}

    // Called on this component when another one is inserted or removed.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // After a form file has been read into this component.
    virtual void Loaded();

    std::string GetNamePath() override { return FName; }
    TPersistent* GetOwner() override { return FOwner; }

    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }

    // Handler names bound to event properties by the form reader, kept so that
    // a form written back names the same handlers.
    std::map<std::string, std::string>& EventBindings() { return FEventBindings; }
    // The class a form file names for a root opened in the form designer,
    // when the designer edits it as one of its base classes; the writer
    // writes that name back.
    const std::string& GetDesignClassName() const { return FDesignClassName; }
    void SetDesignClassName(const std::string& Value) { FDesignClassName = Value; }

    // Form-file binding: a component read from a form file whose name matches
    // a bound field lands in that field, and event properties bind to the
    // root component's methods by name.
    template <class T> void BindField(const std::string& Name, T*& Field) {
        FFieldBinders[UpperCase(Name)] = [&Field](TComponent* C) -> bool {
            if (!C) {  // the component went away with a failed read
                Field = nullptr;
                return true;
            }
            T* t = dynamic_cast<T*>(C);
            if (!t) return false;
            Field = t;
            return true;
        };
    }
    template <class C, class... A> void BindMethod(const std::string& Name, void (C::*M)(A...)) {
        C* self = static_cast<C*>(this);
        FMethods[UpperCase(Name)] = std::function<void(A...)>([self, M](A... args) { (self->*M)(args...); });
    }
    // The bound method (a std::function of the handler's signature), or empty.
    std::any FindMethod(const std::string& Name) const;
    // False when a field of that name exists but holds another class.
    bool BindComponentField(const std::string& Name, TComponent* Component);
    bool HasField(const std::string& Name) const;

private:
    friend class TComponentWatch;
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);

    TComponentWatch* FWatches = nullptr;

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;
    // The named components by upper-case name, built by the first search
    // among many of them and kept from then on: a form of thousands checks
    // each new name without a pass over all the others.
    struct TNameIndex;
    mutable std::unique_ptr<TNameIndex> FNameIndex;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
    int32_t FTag = 0;
    std::map<std::string, std::string> FEventBindings;
    std::string FDesignClassName;
    std::map<std::string, std::function<bool(TComponent*)>> FFieldBinders;
    std::map<std::string, std::any> FMethods;
};

// ---------------------------------------------------------------- lists

// An ordered list of untyped pointers; bad indexes raise EListError.
class TList : public TObject {
    QX_CLASS(TList)
public:
    int Count() const { return int(FItems.size()); }
    void* Get(int Index) const;
    void Put(int Index, void* Item);
    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    int Remove(void* Item);
    int IndexOf(void* Item) const;
    void Move(int CurIndex, int NewIndex);
    void Exchange(int Index1, int Index2);
    void Clear() { FItems.clear(); }
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }
    void Sort(const std::function<int(void*, void*)>& Compare);
    static void Error(int Index);
private:
    std::vector<void*> FItems;
};

class TStrings;
using TStringListSortCompare = std::function<int(TStrings* List, int Index1, int Index2)>;

// A list of strings, each with an optional object.
class TStrings : public TPersistent {
    QX_CLASS(TStrings)
public:
    virtual int GetCount() const = 0;
    virtual std::string Get(int Index) const = 0;
    virtual void Put(int Index, const std::string& S);
    virtual TObject* GetObject(int Index) const;
    virtual void PutObject(int Index, TObject* AObject);
    virtual void Insert(int Index, const std::string& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const std::string& S);
    virtual int AddObject(const std::string& S, TObject* AObject);
    void InsertObject(int Index, const std::string& S, TObject* AObject);
    void AddStrings(TStrings* Strings);
    virtual int IndexOf(const std::string& S) const;
    int IndexOfObject(TObject* AObject) const;
    int IndexOfName(const std::string& Name) const;
    void Move(int CurIndex, int NewIndex);
    virtual void Exchange(int Index1, int Index2);
    void Assign(TPersistent* Source) override;
    bool Equals(TStrings* Strings) const;
    // Declares "Strings", the lines as a list of strings in form files.
    void DefineProperties(TFiler* Filer) override;

    int Count() const { return GetCount(); }
    std::string operator[](int Index) const { return Get(Index); }
    std::string Strings(int Index) const { return Get(Index); }

    // Lines joined with CR LF, each line ending in one. Setting splits at
    // CR LF, a lone CR or a lone LF; a final break adds no empty line.
    std::string GetText() const;
    virtual void SetText(const std::string& Text);
    std::string GetCommaText() const;

    // name=value lines; the name is looked up case-insensitively, first match.
    std::string GetName(int Index) const;
    std::string GetValue(const std::string& Name) const;
    // An empty value removes the line.
    void SetValue(const std::string& Name, const std::string& Value);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // Room for lines without growing: a hint that lists holding their lines
    // in one block take; a value below the count is ignored.
    virtual int GetCapacity() const { return GetCount(); }
    virtual void SetCapacity(int) {}

    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;
protected:
    // Heard by descendants when the outermost update starts and ends.
    virtual void SetUpdateState(bool Updating);
    static void Error(int Index);
private:
    int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
    QX_CLASS(TStringList)
public:
    TStringList() = default;
    ~TStringList() override;
    int GetCount() const override { return int(FList.size()); }
    std::string Get(int Index) const override;
    void Put(int Index, const std::string& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void Insert(int Index, const std::string& S) override;
    int Add(const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const std::string& S) const override;
    int GetCapacity() const override { return int(FList.capacity()); }
    void SetCapacity(int Value) override;
    // Quicksort: equal strings may change their order.
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);
    bool Find(const std::string& S, int& Index) const;
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates GetDuplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool GetCaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    // When set, the list frees its objects when lines are deleted or cleared.
    bool OwnsObjects = false;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;
protected:
    void SetUpdateState(bool Updating) override;
    virtual void Changed();
    virtual void Changing();
    int CompareStrings(const std::string& a, const std::string& b) const;
private:
    void QuickSort(int L, int R, const TStringListSortCompare& Compare);
    void InsertItem(int Index, const std::string& S, TObject* AObject);
    struct Item {
        std::string S;
        TObject* Obj = nullptr;
    };
    std::vector<Item> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

// ---------------------------------------------------------------- actions

// A command that controls and menu items can be linked to; the standard
// controls layer gives it a caption, image, shortcut and state.
class TBasicAction : public TComponent {
    QX_CLASS(TBasicAction)
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;
    // Runs OnExecute (or the list's handler); false when nothing ran.
    virtual bool Execute();
    // Runs OnUpdate (or the list's handler); false when nothing ran.
    virtual bool Update();
    TNotifyEvent GetOnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent Value);
    TNotifyEvent GetOnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TNotifyEvent Value) { FOnUpdate = std::move(Value); }

    // Clients (menu items, controls) hear every change of the action.
    void RegisterClient(void* Key, std::function<void()> Changed);
    void UnregisterClient(void* Key);
protected:
    void Change();
    TNotifyEvent FOnExecute, FOnUpdate;
private:
    std::map<void*, std::function<void()>> FClients;
};

// ---------------------------------------------------------------- class registry

using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;

// Component classes that form files may create by name.
void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory);
template <class T> void RegisterClass() {
    RegisterComponentClass(T::StaticClassName(), [](TComponent* Owner) -> TComponent* { return new T(Owner); });
}
// Returns an empty factory when the class is unknown.
TComponentFactory FindComponentClass(const std::string& ClassName);
