// The group bar: a stack of group captions of which one group is open and
// shows its items. Groups and items, their "Data" stream, geometry, painting,
// mouse interaction with the animated group switch, drag and drop, in-place
// editing, and persistence to streams, files and the registry.
#pragma once

#include "core/classes.h"
#include "core/registry.h"
#include "core/streams.h"
#include "core/threads.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "graphics/imagelist.h"
#include "stdctrls/inplaceedit.h"
#include "stdctrls/stdctrls.h"
#include "windows/controls.h"
#include "windows/dragdrop.h"
#include "windows/messages.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TQXBar;
class TQXBarGroups;
class TQXBarGroup;
class TQXBarItems;
class TQXBarItem;
class TQXBEditor;
class TQXBarAnimThread;

// ---------------------------------------------------------------- enumerations

enum TQXBGroupBackgroungStyle { gbColor, gbBitmap, gbGradient };
enum TQXBImageSize { isSmall, isLarge };
enum TQXBGroupState { gsNormal, gsOver, gsPressed };
enum TQXBAlignment { baVertical, baHorizontal };
enum TQXBAnimationStyle { asNone, asLinear, asAccelerate };

// Value names by ordinal, as form files write them.
extern const std::vector<std::string> TQXBGroupBackgroungStyleNames;
extern const std::vector<std::string> TQXBImageSizeNames;
extern const std::vector<std::string> TQXBGroupStateNames;
extern const std::vector<std::string> TQXBAlignmentNames;
extern const std::vector<std::string> TQXBAnimationStyleNames;

// The private message the in-place editor posts to close itself; WParam 1
// keeps the text, 0 discards it. LParam names the editor that posted it (its
// serial); 0 closes whichever editor is open.
inline constexpr uint32_t WM_QXBHIDEEDITOR = WM_INPLACECLOSE;

// ---------------------------------------------------------------- events

using TQXBItemEvent = std::function<void(TObject* Sender, TQXBarItem* Item)>;
using TQXBGroupEvent = std::function<void(TObject* Sender, TQXBarGroup* Group)>;
using TQXBGroupClickEvent = std::function<void(TObject* Sender, TQXBarGroup* Group, bool& Allow)>;
using TQXBGroupButtonEvent = std::function<void(TObject* Sender, TQXBarGroup* Group, int& StartItem)>;
using TQXBGroupCaptionDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, TQXBarGroup* Group,
                                                     const TRect& CaptionRect, TQXBGroupState State)>;
using TQXBGroupDrawEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TQXBarGroup* Group, const TRect& GroupRect)>;
using TQXBEditingItemEvent = std::function<void(TObject* Sender, TQXBarItem* Item, bool& CanEdit)>;
using TQXBEditedItemEvent = std::function<void(TObject* Sender, TQXBarItem* Item, std::string& NewText)>;
using TQXBEditingGroupEvent = std::function<void(TObject* Sender, TQXBarGroup* Group, bool& CanEdit)>;
using TQXBEditedGroupEvent = std::function<void(TObject* Sender, TQXBarGroup* Group, std::string& NewText)>;
using TQXBGetItemEditRectEvent = std::function<void(TObject* Sender, TQXBarItem* Item, TRect& EditRect)>;
using TQXBGetGroupEditRectEvent = std::function<void(TObject* Sender, TQXBarGroup* Group, TRect& EditRect)>;

// ---------------------------------------------------------------- items

class TQXBarItem : public TPersistent {
    QX_CLASS(TQXBarItem)
public:
    // Takes the collection's references; the collection inserts the item.
    explicit TQXBarItem(TQXBarItems* AItems = nullptr);
    ~TQXBarItem() override;
    void Assign(TPersistent* Source) override;

    void Delete();
    int GetIndex() const;
    TQXBar* GetBar() const { return FBar; }
    TQXBarGroups* GetGroups() const { return FGroups; }
    TQXBarGroup* GetGroup() const { return FGroup; }
    TQXBarItems* GetItems() const { return FItems; }

    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    int32_t GetOverImageIndex() const { return FOverImageIndex; }
    void SetOverImageIndex(int32_t Value);
    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    void* GetData() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    const std::string& GetHint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }

    // Moves the item next to Target, in Target's collection.
    void MoveTo(TQXBarItem* Target, bool Before);

    bool Edit();
    void EndEdit(bool Cancel);
    bool GetEdited() const;

    bool IsEqual(TQXBarItem* Other) const;
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

    TRect GetImageRect();
    TRect GetTextRect();
    TRect GetClientRect();
    virtual void Paint(TCanvas* Canvas);

    void LoadFromRegistry(TRegistry* Registry, const std::string& Path);
    void SaveToRegistry(TRegistry* Registry, const std::string& Path);

private:
    friend class TQXBarItems;
    friend class TQXBarGroup;
    friend class TQXBarGroups;
    friend class TQXBar;
    // Geometry for a known index, so that painting a long list stays linear.
    TRect ImageRectAt(int Index);
    TRect TextRectAt(int Index, const TRect& Image);
    void PaintAt(TCanvas* Canvas, int Index);
    void TakeReferences(TQXBarItems* AItems);
    void Repaint();
    void WriteRecord(struct TQXBarRecord& R);
    void LoadFromRegistryAt(TRegistry* Registry, const std::string& Path, int GroupIndex, int Index);
    void SaveToRegistryAt(TRegistry* Registry, const std::string& Path, int GroupIndex, int Index);

    TQXBar* FBar = nullptr;
    TQXBarGroups* FGroups = nullptr;
    TQXBarGroup* FGroup = nullptr;
    TQXBarItems* FItems = nullptr;
    int32_t FImageIndex = -1;
    int32_t FOverImageIndex = -1;
    std::string FCaption;
    void* FData = nullptr;
    int32_t FTag = 0;
    std::string FHint;
    bool FShowHint = false;
};

class TQXBarItems : public TPersistent {
    QX_CLASS(TQXBarItems)
public:
    explicit TQXBarItems(TQXBarGroup* AGroup = nullptr);
    ~TQXBarItems() override;
    void Assign(TPersistent* Source) override;

    int GetCount() const { return int(FList.size()); }
    // Raise Exception "Index out of range" outside 0..Count-1.
    TQXBarItem* GetItem(int Index) const;
    void SetItem(int Index, TQXBarItem* Item);
    TQXBarItem* operator[](int Index) const { return GetItem(Index); }
    TQXBarItem* GetFirstItem() const { return FList.empty() ? nullptr : FList.front(); }
    TQXBarItem* GetLastItem() const { return FList.empty() ? nullptr : FList.back(); }
    int IndexOf(const TQXBarItem* Item) const;

    TQXBarItem* Add(const std::string& S, int32_t ImageIndex);
    TQXBarItem* AddObject(const std::string& S, int32_t ImageIndex, void* Data);
    TQXBarItem* Insert(int Index, const std::string& S, int32_t ImageIndex);
    TQXBarItem* InsertObject(int Index, const std::string& S, int32_t ImageIndex, void* Data);
    void Delete(TQXBarItem* Item);
    void Clear();
    void Move(TQXBarItem* Item, int Index);

    bool Equals(TQXBarItems* Other) const;
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);
    virtual void Paint(TCanvas* Canvas);

    void LoadFromRegistry(TRegistry* Registry, const std::string& Path);
    void SaveToRegistry(TRegistry* Registry, const std::string& Path);

    TQXBarGroup* GetGroup() const { return FGroup; }
    TQXBarGroups* GetGroups() const { return FGroups; }
    TQXBar* GetBar() const { return FBar; }

private:
    friend class TQXBarItem;
    friend class TQXBarGroup;
    friend class TQXBarGroups;
    friend class TQXBar;
    void Remove(TQXBarItem* Item);
    void Place(TQXBarItem* Item, int Index);
    void Repaint();
    void LoadFromRegistryAt(TRegistry* Registry, const std::string& Path, int GroupIndex);
    void SaveToRegistryAt(TRegistry* Registry, const std::string& Path, int GroupIndex);
    std::deque<TQXBarItem*> FList;
    TQXBarGroup* FGroup = nullptr;
    TQXBarGroups* FGroups = nullptr;
    TQXBar* FBar = nullptr;
};

// ---------------------------------------------------------------- groups

class TQXBarGroup : public TPersistent {
    QX_CLASS(TQXBarGroup)
public:
    explicit TQXBarGroup(TQXBarGroups* AGroups = nullptr);
    ~TQXBarGroup() override;
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() override;
    std::string GetNamePath() override;

    void Delete();
    int GetIndex() const;
    TQXBar* GetBar() const { return FBar; }
    TQXBarGroups* GetGroups() const { return FGroups; }
    TQXBarItems* GetItems() const { return FItems.get(); }
    void SetItems(TQXBarItems* Value);

    bool GetVisible() const;
    void SetVisible(bool Value);

    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    void* GetData() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    TColor GetEndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TColor GetStartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    TBitmap* GetBitmap() const { return FBitmap.get(); }
    void SetBitmap(TBitmap* Value);
    TQXBGroupBackgroungStyle GetStyle() const { return FStyle; }
    void SetStyle(TQXBGroupBackgroungStyle Value);
    TColor GetCaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(TColor Value);
    bool GetFixedBitmap() const { return FFixedBitmap; }
    void SetFixedBitmap(bool Value) { FFixedBitmap = Value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    const std::string& GetHint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    TQXBImageSize GetImageSize() const { return FImageSize; }
    void SetImageSize(TQXBImageSize Value);
    int32_t GetStartItem() const { return FStartItem; }
    void SetStartItem(int32_t Value);

    // Set only while a switch captures the group into an off-screen picture.
    bool PaintAtOrigin = false;
    // Displacement along the bar's axis during a switch animation.
    int32_t AnimOffset = 0;

    TCustomImageList* GetImages() const;
    int32_t GetImagesWidth() const;
    int32_t GetImagesHeight() const;

    bool Edit();
    void EndEdit(bool Cancel);
    bool GetEdited() const;

    bool IsEqual(TQXBarGroup* Other) const;
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

    // Geometry, in the bar's client coordinates; all empty without a bar.
    TRect GetBoundsRect();
    TRect GetCaptionRect();
    TRect GetClientRect();
    int32_t GetItemHeight();
    int32_t GetItemWidth();
    int32_t GetVisibleItems();
    bool GetPrevButtonVisible();
    bool GetNextButtonVisible();
    TRect GetPrevButtonRect();
    TRect GetNextButtonRect();
    int GetOnItem(int X, int Y);
    TQXBGroupState GetState();

    void ClickPrevButton();
    void ClickNextButton();

    virtual void Paint(TCanvas* Canvas);
    void PaintCaption(TCanvas* Canvas);
    void PaintClientRect(TCanvas* Canvas);
    void PaintItems(TCanvas* Canvas);
    void PaintButtons(TCanvas* Canvas);
    void PaintInsertMark(TCanvas* Canvas);

    void LoadFromRegistry(TRegistry* Registry, const std::string& Path);
    void SaveToRegistry(TRegistry* Registry, const std::string& Path);

private:
    friend class TQXBarGroups;
    friend class TQXBarItem;
    friend class TQXBarItems;
    friend class TQXBar;
    TRect BoundsAt(int Index);
    TRect ClientAt(int Index);
    TRect CaptionAt(int Index);
    // Whether item Index's image or (widened) text holds P.
    bool ItemHolds(int Index, TPoint P);
    // Items lie at Origin + (index - StartItem) x Pitch along the bar's axis,
    // each one's hit area within [Lo, Hi) of that place; false when they do
    // not follow each other that way.
    bool ItemPitch(int64_t& Origin, int64_t& Pitch, int64_t& Lo, int64_t& Hi);
    void PaintGradient(TCanvas* Canvas, const TRect& C);
    void PaintTiles(TCanvas* Canvas, const TRect& C);
    void Repaint();
    void RepaintIfVisible();
    void LoadFromRegistryAt(TRegistry* Registry, const std::string& Path, int Index);
    void SaveToRegistryAt(TRegistry* Registry, const std::string& Path, int Index);

    std::unique_ptr<TQXBarItems> FItems;
    TQXBarGroups* FGroups = nullptr;
    TQXBar* FBar = nullptr;
    std::string FCaption;
    void* FData = nullptr;
    TColor FEndColor = clBtnShadow;
    TColor FColor = clBtnShadow;
    TColor FStartColor = clBtnShadow;
    std::unique_ptr<TBitmap> FBitmap;
    TQXBGroupBackgroungStyle FStyle = gbColor;
    TColor FCaptionColor = clBtnFace;
    bool FFixedBitmap = true;
    int32_t FTag = 0;
    std::string FHint;
    bool FShowHint = false;
    TQXBImageSize FImageSize = isLarge;
    int32_t FStartItem = 0;
};

class TQXBarGroups : public TPersistent {
    QX_CLASS(TQXBarGroups)
public:
    explicit TQXBarGroups(TQXBar* ABar = nullptr);
    ~TQXBarGroups() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    TPersistent* GetOwner() override;

    int GetCount() const { return int(FList.size()); }
    // Raise Exception "Index out of range" outside 0..Count-1.
    TQXBarGroup* GetGroup(int Index) const;
    void SetGroup(int Index, TQXBarGroup* Group);
    TQXBarGroup* operator[](int Index) const { return GetGroup(Index); }
    TQXBarGroup* GetFirstGroup() const { return FList.empty() ? nullptr : FList.front(); }
    TQXBarGroup* GetLastGroup() const { return FList.empty() ? nullptr : FList.back(); }
    int IndexOf(const TQXBarGroup* Group) const;
    TQXBar* GetBar() const { return FBar; }

    TQXBarGroup* Add(const std::string& S);
    TQXBarGroup* AddObject(const std::string& S, void* Data);
    TQXBarGroup* Insert(int Index, const std::string& S);
    TQXBarGroup* InsertObject(int Index, const std::string& S, void* Data);
    void Delete(TQXBarGroup* Group);
    void Clear();

    virtual void Paint(TCanvas* Canvas);
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

    void LoadFromRegistry(TRegistry* Registry, const std::string& Path);
    void SaveToRegistry(TRegistry* Registry, const std::string& Path);

private:
    friend class TQXBarGroup;
    // Every change of the list ends a running switch first.
    void Changing();
    bool StoredData(TFiler* Filer);
    std::deque<TQXBarGroup*> FList;
    TQXBar* FBar = nullptr;
};

// ---------------------------------------------------------------- drag object

// Carries an item, of any bar or of none, to a bar. The item is not the drag
// object's: Item is cleared when the item is destroyed during the drag, and a
// free item (one of no collection) that no target took goes with the drag
// object. A target that accepts the drop takes a free item over; a bar takes
// it by inserting it, or leaves it to the drag object.
class TQXBarDragItem : public TDragObject {
    QX_CLASS(TQXBarDragItem)
public:
    TQXBarDragItem();
    ~TQXBarDragItem() override;
    TQXBarItem* Item = nullptr;
private:
    friend class TQXBar;
    friend class TQXBarItem;
    // Every drag object alive, so that an item going away can let go of them.
    static std::vector<TQXBarDragItem*>& Alive();
    bool FDeclined = false;  // dropped on a bar that did not insert the item
};

// ---------------------------------------------------------------- in-place editor

class TQXBEditor : public TInplaceEdit {
    QX_CLASS(TQXBEditor)
public:
    explicit TQXBEditor(TComponent* AOwner);
protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Change() override;
private:
    friend class TQXBar;
    TQXBar* Bar() const;
};

// ---------------------------------------------------------------- animation

// One animated group switch. Computes frame positions and sleeps; every access
// to the bar runs synchronised with the user-interface thread and first checks
// whether the bar has let the switch go. Frees itself when done.
class TQXBarAnimThread : public TThread {
    QX_CLASS(TQXBarAnimThread)
public:
    // Shared with the bar: set by the user-interface thread when the switch is
    // over (finished or cancelled); the worker then never touches the bar again.
    struct TLink {
        std::atomic<bool> Released{false};
        std::atomic<bool> Finished{false};
    };
    explicit TQXBarAnimThread(TQXBar* ABar);
    std::shared_ptr<TLink> GetLink() const { return FLink; }
protected:
    void Execute() override;
private:
    // Runs Step on the user-interface thread unless the switch was let go;
    // false once it has been.
    bool Step(const std::function<void()>& Proc);
    TQXBar* FBar;
    std::shared_ptr<TLink> FLink;
    int32_t FOffset = 0;
    float FStep = 0;
    float FPosition = 0;
    float FStart = 0;
    float FLimit = 0;
};

// ---------------------------------------------------------------- the bar

class TQXBar : public TCustomControl {
    QX_CLASS(TQXBar)
public:
    explicit TQXBar(TComponent* AOwner);
    ~TQXBar() override;
    bool DescribeAccessible(TAccessNode& Root) override;

    // Published properties.
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TFont* GetGroupsFont() const { return FGroupsFont.get(); }
    void SetGroupsFont(TFont* Value);
    TQXBarGroups* GetGroups() const { return FGroups.get(); }
    void SetGroups(TQXBarGroups* Value);
    TQXBAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TQXBAlignment Value);
    TCustomImageList* GetSmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value);
    TCustomImageList* GetLargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value);
    TCustomImageList* GetGroupImages() const { return FGroupImages; }
    void SetGroupImages(TCustomImageList* Value);
    int GetVisibleGroup() const { return FVisibleGroup; }
    void SetVisibleGroup(int Index);
    TQXBarGroup* GetVisibleGroupObject() const;
    void SetVisibleGroupObject(TQXBarGroup* Group);
    int GetGroupCaptionHeight() const { return FGroupCaptionHeight; }
    void SetGroupCaptionHeight(int Value);
    TQXBAnimationStyle GetAnimationStyle() const { return FAnimationStyle; }
    void SetAnimationStyle(TQXBAnimationStyle Value) { FAnimationStyle = Value; }
    int GetAnimationSpeed() const { return FAnimationSpeed; }
    void SetAnimationSpeed(int Value);
    int GetItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(int Value);
    TColor GetFrameHighlightColor() const { return FFrameHighlightColor; }
    void SetFrameHighlightColor(TColor Value);
    TColor GetFrameShadowColor() const { return FFrameShadowColor; }
    void SetFrameShadowColor(TColor Value);
    // The resting cursor; the control shows the hand over captions.
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    bool GetCustomDrawGroupCaption() const { return FCustomDrawGroupCaption; }
    void SetCustomDrawGroupCaption(bool Value);
    bool GetCustomDrawGroup() const { return FCustomDrawGroup; }
    void SetCustomDrawGroup(bool Value);
    int GetButtonClickDelay() const { return FButtonClickDelay; }
    void SetButtonClickDelay(int Value);
    bool GetAllowDragging() const { return FAllowDragging; }
    void SetAllowDragging(bool Value) { FAllowDragging = Value; }
    bool GetFlatBorder() const { return FFlatBorder; }
    void SetFlatBorder(bool Value);
    TColor GetInsertMarkColor() const { return FInsertMarkColor; }
    void SetInsertMarkColor(TColor Value);
    bool GetCustomItemEditing() const { return FCustomItemEditing; }
    void SetCustomItemEditing(bool Value) { FCustomItemEditing = Value; }
    bool GetCustomGroupEditing() const { return FCustomGroupEditing; }
    void SetCustomGroupEditing(bool Value) { FCustomGroupEditing = Value; }

    // The rotated caption font of a horizontal bar.
    TFont* GetRotatedGroupsFont() const { return FRotatedFont.get(); }

    // Hit tests.
    int GetOnGroup(int X, int Y);
    TQXBarItem* GetItemUnderCurosr();
    TQXBarGroup* GetGroupUnderCurosr();

    // Switch state.
    bool GetSwitching() const { return FSwitching; }
    bool GetAnimating() const { return FAnimating; }
    int GetTargetGroup() const { return FTargetGroup; }
    TBitmap* GetVisibleGroupImage() const { return FVisibleGroupImage.get(); }
    TBitmap* GetTargetGroupImage() const { return FTargetGroupImage.get(); }
    int GetHotGroup() const { return FHotGroup; }
    int GetHotItem() const { return FHotItem; }
    int GetInsertIndex() const { return FInsertIndex; }

    // Persistence.
    void SaveToStream(TStream* Stream);
    void LoadFromStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);
    void SaveToRegistry(HKEY RootKey, const std::string& Path);
    void LoadFromRegistry(HKEY RootKey, const std::string& Path);

    // In-place editing.
    bool EditItem(TQXBarItem* Item);
    bool EditGroup(TQXBarGroup* Group);
    TQXBarGroup* EditNewGroup(const std::string& S);
    void HideEditor(bool Accept);
    bool CanEditItem(TQXBarItem* Item);
    bool CanEditGroup(TQXBarGroup* Group);
    TQXBEditor* GetEditor() const { return FEditor; }
    bool GetEditorShown() const { return FEditorShown; }
    TQXBarItem* GetEditedItem() const { return FEditedItem; }
    TQXBarGroup* GetEditedGroup() const { return FEditedGroup; }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoStartDrag(TDragObject*& DragObject) override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;

    // Events.
    TQXBItemEvent GetOnItemDeletion() const { return FOnItemDeletion; }
    void SetOnItemDeletion(TQXBItemEvent Value) { FOnItemDeletion = std::move(Value); }
    TQXBItemEvent GetOnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TQXBItemEvent Value) { FOnItemClick = std::move(Value); }
    TQXBGroupEvent GetOnGroupDeletion() const { return FOnGroupDeletion; }
    void SetOnGroupDeletion(TQXBGroupEvent Value) { FOnGroupDeletion = std::move(Value); }
    TQXBGroupEvent GetOnGroupClick() const { return FOnGroupClick; }
    void SetOnGroupClick(TQXBGroupEvent Value) { FOnGroupClick = std::move(Value); }
    TQXBGroupClickEvent GetOnGroupCanClick() const { return FOnGroupCanClick; }
    void SetOnGroupCanClick(TQXBGroupClickEvent Value) { FOnGroupCanClick = std::move(Value); }
    TQXBGroupButtonEvent GetOnPrevButtonClick() const { return FOnPrevButtonClick; }
    void SetOnPrevButtonClick(TQXBGroupButtonEvent Value) { FOnPrevButtonClick = std::move(Value); }
    TQXBGroupButtonEvent GetOnNextButtonClick() const { return FOnNextButtonClick; }
    void SetOnNextButtonClick(TQXBGroupButtonEvent Value) { FOnNextButtonClick = std::move(Value); }
    TQXBGroupCaptionDrawEvent GetOnDrawGroupCaption() const { return FOnDrawGroupCaption; }
    void SetOnDrawGroupCaption(TQXBGroupCaptionDrawEvent Value) { FOnDrawGroupCaption = std::move(Value); }
    TQXBGroupDrawEvent GetOnDrawGroup() const { return FOnDrawGroup; }
    void SetOnDrawGroup(TQXBGroupDrawEvent Value) { FOnDrawGroup = std::move(Value); }
    TQXBEditingItemEvent GetOnEditingItem() const { return FOnEditingItem; }
    void SetOnEditingItem(TQXBEditingItemEvent Value) { FOnEditingItem = std::move(Value); }
    TQXBEditedItemEvent GetOnEditedItem() const { return FOnEditedItem; }
    void SetOnEditedItem(TQXBEditedItemEvent Value) { FOnEditedItem = std::move(Value); }
    TQXBEditingGroupEvent GetOnEditingGroup() const { return FOnEditingGroup; }
    void SetOnEditingGroup(TQXBEditingGroupEvent Value) { FOnEditingGroup = std::move(Value); }
    TQXBEditedGroupEvent GetOnEditedGroup() const { return FOnEditedGroup; }
    void SetOnEditedGroup(TQXBEditedGroupEvent Value) { FOnEditedGroup = std::move(Value); }
    TQXBGetGroupEditRectEvent GetOnGetGroupEditRect() const { return FOnGetGroupEditRect; }
    void SetOnGetGroupEditRect(TQXBGetGroupEditRectEvent Value) { FOnGetGroupEditRect = std::move(Value); }
    TQXBGetItemEditRectEvent GetOnGetItemEditRect() const { return FOnGetItemEditRect; }
    void SetOnGetItemEditRect(TQXBGetItemEditRectEvent Value) { FOnGetItemEditRect = std::move(Value); }

protected:
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    void WMNCPaint(TMessage& Message) override;
    void WMTimer(TMessage& Message) override;
    // The wheel over the open group's items steps through them as the scroll
    // buttons do, one item a notch.
    void WMMouseWheel(TMessage& Message) override;
    void CMCtl3DChanged(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void CMDesignHitTest(TMessage& Message) override;
    virtual void ImagesChanged(TObject* Sender);
    virtual void GroupsFontChanged(TObject* Sender);
    void CreateRotatedFont();
    void InternalSetVisibleGroup(int Index);

private:
    friend class TQXBarItem;
    friend class TQXBarItems;
    friend class TQXBarGroup;
    friend class TQXBarGroups;
    friend class TQXBarAnimThread;
    friend class TQXBEditor;

    void SetImageList(TCustomImageList*& Field, TChangeLink* Link, TCustomImageList* Value);
    void RepaintBar();
    void RepaintRect(const TRect& R);
    void UpdateHotCursor();
    void StopTimer(uintptr_t Id, bool& Running);
    void ClearDragState();
    void ForgetInsertIndex();
    TQXBEditor* NewEditor();
    // Ends a running switch at once. OpenTarget: the target group becomes
    // the open one; otherwise the current one stays open.
    void FinishSwitch(bool OpenTarget);
    void ReleaseSwitchImages();
    // The editor's own references go away with the item or group.
    void Forget(TQXBarItem* Item);
    void Forget(TQXBarGroup* Group);

    std::unique_ptr<TQXBarGroups> FGroups;
    std::unique_ptr<TFont> FGroupsFont;
    std::unique_ptr<TFont> FRotatedFont;
    std::unique_ptr<TChangeLink> FSmallChangeLink, FLargeChangeLink, FGroupChangeLink;
    TCustomImageList* FSmallImages = nullptr;
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FGroupImages = nullptr;

    TBorderStyle FBorderStyle = bsSingle;
    TQXBAlignment FAlignment = baVertical;
    int FVisibleGroup = -1;
    int FGroupCaptionHeight = 20;
    TQXBAnimationStyle FAnimationStyle = asAccelerate;
    int FAnimationSpeed = 30;
    int FItemSpacing = 12;
    TColor FFrameHighlightColor = clBtnFace;
    TColor FFrameShadowColor = cl3DDkShadow;
    TCursor FCursor = crDefault;
    bool FCustomDrawGroupCaption = false;
    bool FCustomDrawGroup = false;
    int FButtonClickDelay = 150;
    bool FAllowDragging = true;
    bool FFlatBorder = false;
    TColor FInsertMarkColor = clBlack;
    bool FCustomItemEditing = false;
    bool FCustomGroupEditing = false;

    // Interaction.
    int FHotGroup = -1;
    int FHotItem = -1;
    bool FCaptionPressed = false;
    int FPressedGroup = -1;
    bool FPointerOnPressedCaption = false;
    bool FItemPressed = false;
    bool FPointerOnPressedItem = false;
    TQXBarItem* FPressedItem = nullptr;
    TPoint FMouseDownPos;
    bool FPrevButtonPressed = false;
    bool FNextButtonPressed = false;
    bool FPointerOnPrevButton = false;
    bool FPointerOnNextButton = false;
    bool FButtonTimer = false;
    bool FHoverTimer = false;
    int FInsertIndex = -1;
    int FWheelDelta = 0;  // a notch is 120; finer wheels add up

    // Switch animation.
    bool FSwitching = false;
    bool FAnimating = false;
    int FTargetGroup = -1;
    std::unique_ptr<TBitmap> FVisibleGroupImage;
    std::unique_ptr<TBitmap> FTargetGroupImage;
    TQXBarAnimThread* FAnimThread = nullptr;
    std::shared_ptr<TQXBarAnimThread::TLink> FAnimLink;
    int FSyncDepth = 0;  // inside one of the switch's synchronised steps
    // Groups being painted, innermost last. A handler that frees one of them
    // clears its entry, and its painting stops there.
    std::vector<TQXBarGroup*> FPaintingGroups;

    // Editing.
    TQXBEditor* FEditor = nullptr;
    TQXBarItem* FEditedItem = nullptr;
    TQXBarGroup* FEditedGroup = nullptr;
    // What an accepted edit stores its text in, forgotten when it goes while
    // the edited event runs.
    TQXBarItem* FStoringItem = nullptr;
    TQXBarGroup* FStoringGroup = nullptr;
    bool FEditingGroup = false;
    bool FEditorShown = false;
    std::unique_ptr<TCanvas> FMeasure;  // text measurements outside painting

    TQXBItemEvent FOnItemDeletion, FOnItemClick;
    TQXBGroupEvent FOnGroupDeletion, FOnGroupClick;
    TQXBGroupClickEvent FOnGroupCanClick;
    TQXBGroupButtonEvent FOnPrevButtonClick, FOnNextButtonClick;
    TQXBGroupCaptionDrawEvent FOnDrawGroupCaption;
    TQXBGroupDrawEvent FOnDrawGroup;
    TQXBEditingItemEvent FOnEditingItem;
    TQXBEditedItemEvent FOnEditedItem;
    TQXBEditingGroupEvent FOnEditingGroup;
    TQXBEditedGroupEvent FOnEditedGroup;
    TQXBGetGroupEditRectEvent FOnGetGroupEditRect;
    TQXBGetItemEditRectEvent FOnGetItemEditRect;
};
