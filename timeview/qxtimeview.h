// The planner time view: a time ruler and one column per day, timed items
// laid out side by side where they overlap, all-day items above the grid.
// Items and their stream, the days with their working hours, and the view.
#pragma once

#include "core/classes.h"
#include "core/streams.h"
#include "filer/filer.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "windows/controls.h"
#include "windows/messages.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TQXTimeView;
class TQXTimeViewItems;
class TQXTimeViewItem;
class TQXTimeviewDay;

// The most days a view can show: every item keeps one column per day position.
inline constexpr int QXTVMaxDays = 35;
// SetDateRange builds at most this many consecutive days.
inline constexpr int QXTVMaxRangeDays = 31;

// ---------------------------------------------------------------- events

using TQXTVItemNotifyEvent = std::function<void(TObject* Sender, TQXTimeViewItem* Item)>;
using TQXTVDayChangedEvent = std::function<void(TObject* Sender, TQXTimeviewDay* Day)>;

// ---------------------------------------------------------------- items

class TQXTimeViewItem : public TPersistent {
    QX_CLASS(TQXTimeViewItem)
public:
    // An item belongs to its collection only once the collection has made it
    // (Add, AddObject); one made here by hand is a free-standing value.
    explicit TQXTimeViewItem(TQXTimeViewItems* AOwner = nullptr);
    ~TQXTimeViewItem() override;
    void Assign(TPersistent* Source) override;

    TDateTime GetStartTime() const { return FStartTime; }
    void SetStartTime(TDateTime Value);
    TDateTime GetEndTime() const { return FEndTime; }
    void SetEndTime(TDateTime Value);
    void SetStartEnd(TDateTime StartTime, TDateTime EndTime);
    TDateTime GetDuration() const { return FEndTime - FStartTime; }
    void SetDuration(TDateTime Value);
    void MoveTo(TDateTime NewStart);
    const std::string& GetCaption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    void* GetData() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    bool GetAllDay() const { return FAllDay; }
    void SetAllDay(bool Value);
    TColor GetAllDayColor() const { return FAllDayColor; }
    void SetAllDayColor(TColor Value);
    bool GetPrivateItem() const { return FPrivateItem; }
    void SetPrivateItem(bool Value);
    bool GetShowReminder() const { return FShowReminder; }
    void SetShowReminder(bool Value);

    // Date is the midnight of a day; both bounds are strict.
    bool AppearsOnDay(TDateTime Date) const;
    TQXTimeviewDay* GetFirstAppearingDay() const;
    TQXTimeviewDay* GetLastAppearingDay() const;
    bool GetPrivateImageExists() const;
    bool GetReminderImageExists() const;
    bool GetEdited() const;
    bool GetSelected() const;
    TQXTimeView* GetTimeView() const;
    TQXTimeViewItems* GetItems() const { return FOwner; }
    bool GetAttached() const { return FAttached; }

    bool IsEqual(TQXTimeViewItem* Other) const;
    void Delete();
    bool Edit(TQXTimeviewDay* Day);
    void EndEdit(bool Accept);
    void ReattachToDays();
    void DeleteFromDays();

    // The item's record of the collection stream.
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);
    static std::string ReadString(TStream* Stream);
    static void WriteString(const std::string& Value, TStream* Stream);

private:
    friend class TQXTimeViewItems;
    friend class TQXTimeviewDay;
    friend class TQXTimeView;
    // Re-attaches, lays out and repaints when attached.
    void Changed();
    void Repaint();
    void WriteRecord(std::string& Record) const;
    // Where the item stands in a day's list.
    uint32_t* SlotIn(const TQXTimeviewDay* Day);
    void DropSlot(const TQXTimeviewDay* Day);

    bool FAttached = false;
    TQXTimeViewItems* FOwner = nullptr;
    TColor FColor = clWindow;
    std::string FCaption;
    TDateTime FStartTime;
    TDateTime FEndTime;

public:
    // Application values: stored, copied (UserValue only through the stream)
    // and streamed, never interpreted.
    int32_t UserIndex = -1;

private:
    void* FData = nullptr;

public:
    // Shared with the view: carried by a drag over its own view (laid out
    // over the whole day, skipped by the column layout).
    bool Dragging = false;
    // Column of the item in each day position, written by the layout.
    int32_t DayColumns[QXTVMaxDays] = {};
    // Row in the all-day area; -1 until the layout gives it one.
    int32_t AllDayRow = 0;

private:
    bool FAllDay = false;
    TColor FAllDayColor = clBtnFace;
    bool FShowReminder = false;
    bool FPrivateItem = false;

public:
    // Made by type-to-create; its editing has not been accepted yet.
    bool CreatedOnType = false;
    std::string UserText;
    bool UserFlag = false;
    int32_t UserValue = 0;

private:
    // The day lists holding the item, with its position in each.
    std::vector<std::pair<const TQXTimeviewDay*, uint32_t>> FSlots;
    bool FDestroying = false;
};

class TQXTimeViewItems : public TPersistent {
    QX_CLASS(TQXTimeViewItems)
public:
    explicit TQXTimeViewItems(TQXTimeView* AView = nullptr);
    ~TQXTimeViewItems() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    TPersistent* GetOwner() override;

    // Raise "Invalid time range" for a negative or non-finite time.
    TQXTimeViewItem* AddObject(const std::string& Caption, TDateTime StartTime, TDateTime EndTime, bool AllDay,
                               void* Data);
    TQXTimeViewItem* Add(const std::string& Caption, TDateTime StartTime, TDateTime EndTime, bool AllDay);
    // None does nothing; an item of another collection raises "Index out of range".
    void Delete(TQXTimeViewItem* Item);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int GetUpdateCount() const { return FUpdateCount; }

    int GetCount() const { return int(FList.size()); }
    // An index outside the list raises the list's index error.
    TQXTimeViewItem* GetItem(int Index) const;
    void SetItem(int Index, TQXTimeViewItem* Item);
    TQXTimeViewItem* operator[](int Index) const { return GetItem(Index); }
    TQXTimeViewItem* GetFirstItem() const { return FList.empty() ? nullptr : FList.front(); }
    TQXTimeViewItem* GetLastItem() const { return FList.empty() ? nullptr : FList.back(); }
    HWND GetHandle() const;
    TQXTimeView* GetView() const { return FView; }

    // BeginUpdate now, EndUpdate when the scope closes (also on an exception).
    class TUpdateScope {
    public:
        explicit TUpdateScope(TQXTimeViewItems* Items) : FItems(Items) { FItems->BeginUpdate(); }
        ~TUpdateScope() { FItems->EndUpdate(); }
        TUpdateScope(const TUpdateScope&) = delete;
        TUpdateScope& operator=(const TUpdateScope&) = delete;
    private:
        TQXTimeViewItems* FItems;
    };

    void ReattachToDays();
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);

private:
    friend class TQXTimeViewItem;
    friend class TQXTimeView;
    void Remove(TQXTimeViewItem* Item);
    bool StoredData(TFiler* Filer);
    // Reads the stream into the items, without attaching them.
    void ReadRecords(TStream* Stream);

    std::deque<TQXTimeViewItem*> FList;
    TQXTimeView* FView = nullptr;
    int FUpdateCount = 0;
};

// ---------------------------------------------------------------- days

class TQXTimeviewDay : public TObject {
    QX_CLASS(TQXTimeviewDay)
public:
    explicit TQXTimeviewDay(TQXTimeView* AView);
    // Frees the list only: the items belong to the collection.
    ~TQXTimeviewDay() override;

    TQXTimeView* GetView() const { return FView; }
    TDateTime GetDate() const { return FDate; }
    // The whole date; a shown day takes its items anew. Raises "Invalid date"
    // for a negative or non-finite date.
    void SetDate(TDateTime Value);
    bool GetShowWorkingHours() const { return FShowWorkingHours; }
    void SetShowWorkingHours(bool Value);
    TDateTime GetBeginWork() const { return FBeginWork; }
    void SetBeginWork(TDateTime Value);
    TDateTime GetEndWork() const { return FEndWork; }
    void SetEndWork(TDateTime Value);
    void Invalidate();

    TRect GetClientRect() const;
    int GetIndex() const;
    int GetCount() const;
    // Raise "Index out of range" outside 0..Count-1.
    TQXTimeViewItem* GetItem(int Index) const;
    void SetItem(int Index, TQXTimeViewItem* Item);
    // The day's items in attach order.
    const std::vector<TQXTimeViewItem*>& Items() const;
    // Earliest start and latest end of the items, clipped to the day; -1
    // for both without items.
    TDateTime GetItemsStart() const;
    TDateTime GetItemsEnd() const;

    // Set by the layout.
    int32_t Left = 0;
    int32_t Width = 0;
    int32_t ColumnsCount = 0;
    int32_t AllDayCount = 0;

private:
    friend class TQXTimeViewItem;
    friend class TQXTimeView;
    bool Contains(TQXTimeViewItem* Item) const;
    void Append(TQXTimeViewItem* Item);
    void Remove(TQXTimeViewItem* Item);
    // Lets go of every item (the day leaves its view or goes away).
    void Empty();
    void Compact() const;

    // Removed items leave holes, closed before the list is read: attaching
    // and detaching never search or shift the list.
    mutable std::vector<TQXTimeViewItem*> FItems;
    mutable size_t FHoles = 0;
    TQXTimeView* FView = nullptr;
    TDateTime FDate = 0;
    bool FShowWorkingHours = false;
    TDateTime FBeginWork;
    TDateTime FEndWork;
};

// ---------------------------------------------------------------- the view

class TQXTimeView : public TCustomControl {
    QX_CLASS(TQXTimeView)
public:
    explicit TQXTimeView(TComponent* AOwner);
    ~TQXTimeView() override;
    void Loaded() override;

    TQXTimeViewItems* GetItems() const { return FItems.get(); }
    // Copies Value into the view's own collection.
    void SetItems(TQXTimeViewItems* Value);
    TQXTimeViewItem* GetSelectedItem() const { return FSelectedItem; }
    void SetSelectedItem(TQXTimeViewItem* Value);

    // Days.
    TDate GetDate() const { return FDate; }
    void SetDate(TDate Value);
    int GetDaysCount() const { return int(FDays.size()); }
    void SetDaysCount(int Value);
    void SetDateRange(TDateTime ADate, int ADaysCount);
    TQXTimeviewDay* AddDate(TDateTime ADate);
    void DeleteDate(TDateTime ADate);
    bool DayExists(TDateTime ADate) const;
    void AddDatesRange(TDateTime StartDate, TDateTime EndDate);
    void DeleteDatesRange(TDateTime StartDate, TDateTime EndDate);
    TQXTimeviewDay* GetDayFromDate(TDateTime ADate) const;
    TQXTimeviewDay* GetDay(int Index) const;
    void SetDay(int Index, TQXTimeviewDay* Day);
    bool ItemExistOnDay(TDateTime ADate) const;
    bool AllDayItemExistOnDay(TDateTime ADate) const;
    int GetMinWorkingHours() const { return FMinWorkingHours; }
    void SetMinWorkingHours(int Value);

    // Persistence.
    void SaveToStream(TStream* Stream);
    void LoadFromStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

    // Repaint requests are dropped while the collection is inside BeginUpdate.
    void Invalidate() override;
    virtual void CalcDisplay();
    virtual void UpdateVScrollBar();
    virtual bool EditItem(TQXTimeViewItem* Item, TQXTimeviewDay* Day);
    virtual void HideItemEditor(bool Accept);
    TQXTimeViewItem* GetEditedItem() const { return FEditedItem; }
    int GetPrivateImageIndex() const { return FPrivateImageIndex; }
    int GetReminderImageIndex() const { return FReminderImageIndex; }

    // Events.
    TQXTVItemNotifyEvent GetOnDeletion() const { return FOnDeletion; }
    void SetOnDeletion(TQXTVItemNotifyEvent Value) { FOnDeletion = std::move(Value); }
    TQXTVDayChangedEvent GetOnNewDay() const { return FOnNewDay; }
    void SetOnNewDay(TQXTVDayChangedEvent Value) { FOnNewDay = std::move(Value); }
    TQXTVDayChangedEvent GetOnChangeBeginWork() const { return FOnChangeBeginWork; }
    void SetOnChangeBeginWork(TQXTVDayChangedEvent Value) { FOnChangeBeginWork = std::move(Value); }
    TQXTVDayChangedEvent GetOnChangeEndWork() const { return FOnChangeEndWork; }
    void SetOnChangeEndWork(TQXTVDayChangedEvent Value) { FOnChangeEndWork = std::move(Value); }

protected:
    // Fires OnDeletion; the item is still whole.
    virtual void Delete(TQXTimeViewItem* Item);

private:
    friend class TQXTimeViewItem;
    friend class TQXTimeViewItems;
    friend class TQXTimeviewDay;

    // Every reference the view keeps to an item or a day goes with it.
    void ForgetItem(TQXTimeViewItem* Item);
    void ForgetDay(TQXTimeviewDay* Day);
    void FreeDays();
    // The day list changed: items re-attach, the view lays out and repaints.
    void DaysChanged();
    // The item list changed (painting loops watch for it).
    void ItemsChanged() { ++FItemsGeneration; }
    // An item's colour changed; an open editor of it follows.
    void ItemColorChanged(TQXTimeViewItem* Item);
    bool HasImage(int Index) const;
    // Not being destroyed: layout and repaints make sense.
    bool Live() const { return !IsDestroying(); }
    bool Owns(const TQXTimeViewItem* Item) const;

    std::unique_ptr<TQXTimeViewItems> FItems;
    std::vector<TQXTimeviewDay*> FDays;
    TDate FDate = 0;
    // The days are exactly FDate, FDate + 1, ... as SetDateRange built them.
    bool FDaysAsRange = false;
    // Counts rebuilds of the day list, so a handler's rebuild is noticed.
    uint32_t FDaysGeneration = 0;
    uint32_t FItemsGeneration = 0;
    int FMinWorkingHours = 30;
    TQXTimeViewItem* FSelectedItem = nullptr;
    TQXTimeViewItem* FEditedItem = nullptr;
    int FPrivateImageIndex = -1;
    int FReminderImageIndex = -1;

    TQXTVItemNotifyEvent FOnDeletion;
    TQXTVDayChangedEvent FOnNewDay, FOnChangeBeginWork, FOnChangeEndWork;
};
