// The planner time view: a time ruler and one column per day, timed items
// laid out side by side where they overlap, all-day items above the grid.
// Items and their stream, the days with their working hours, and the view.
#pragma once

#include "core/classes.h"
#include "core/streams.h"
#include "filer/filer.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "graphics/imagelist.h"
#include "stdctrls/inplaceedit.h"
#include "stdctrls/stdctrls.h"
#include "windows/controls.h"
#include "windows/dragdrop.h"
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
// What an item read from a calendar file remembers of its event (opaque here).
struct TQXTVICalSource;

// The most days a view can show: every item keeps one column per day position.
inline constexpr int QXTVMaxDays = 35;
// SetDateRange builds at most this many consecutive days.
inline constexpr int QXTVMaxRangeDays = 31;

// ---------------------------------------------------------------- enumerations

enum TQXTVRulerMarkMinutes { rmm5Minutes, rmm6Minutes, rmm10Minutes, rmm15Minutes, rmm30Minutes, rmm60Minutes };
enum TQXTVOption {
    tvoTimeSelection, tvoMutipleDaySelection, tvoItemsSelection, tvoShowDaysGapCover, tvoAutoTimeScaleAdjust,
    tvoSnapItemToItem, tvoSnapItemToWorkingHours, tvoItemsBelowMark, tvoItemsAboveMark
};
using TQXTVOptions = TSet<TQXTVOption>;
enum TQXTVTimeFormat { tf12Hours, tf24Hours, tfLocaleDefault };
enum TQXTVCustomDrawOption { cdoCaptions, cdoItems, cdoDays, cdoRuler, cdoTopSpace };
using TQXTVCustomDrawOptions = TSet<TQXTVCustomDrawOption>;

// Value names by ordinal, as form files write them.
extern const std::vector<std::string> TQXTVRulerMarkMinutesNames;
extern const std::vector<std::string> TQXTVOptionNames;
extern const std::vector<std::string> TQXTVTimeFormatNames;
extern const std::vector<std::string> TQXTVCustomDrawOptionNames;

// Everything but the two snapping options.
inline constexpr TQXTVOptions QXTVDefaultOptions = TQXTVOptions::FromBits(415);

enum TQXTVDragOption {
    doBeginWork, doEndWork, doItemStart, doItemStartToOtherDay, doItemEnd, doItemEndToOtherDay, doItem,
    doItemToOtherDay
};
using TQXTVDragOptions = TSet<TQXTVDragOption>;
enum TQXTVHintsOption {
    hoBeginWorkDrag, hoEndWorkDrag, hoSelection, hoAllDaySelection, hoItemStartDrag, hoItemEndDrag, hoItemDrag
};
using TQXTVHintsOptions = TSet<TQXTVHintsOption>;
// The phase a drag event reports.
enum TQXTVDragMode { dmStartDrag, dmDragging, dmEndDrag };

extern const std::vector<std::string> TQXTVDragOptionNames;
extern const std::vector<std::string> TQXTVHintsOptionNames;
inline constexpr TQXTVDragOptions QXTVAllDragOptions = TQXTVDragOptions::FromBits(0xFF);

// The private message an in-place editor posts to close itself: WParam 1
// keeps the text, 0 discards it; LParam names the editor (0: whichever is open).
inline constexpr uint32_t WM_QXTVHIDEEDITOR = WM_INPLACECLOSE;
// Cancels a whole-item drag whose item went away, once the drag manager is
// out of the handler that was running.
inline constexpr uint32_t WM_QXTVCANCELDRAG = WM_USER + 102;

// ---------------------------------------------------------------- events

using TQXTVItemNotifyEvent = std::function<void(TObject* Sender, TQXTimeViewItem* Item)>;
using TQXTVDayChangedEvent = std::function<void(TObject* Sender, TQXTimeviewDay* Day)>;
using TQXTVDrawCaptionEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect, TQXTimeviewDay* Day)>;
using TQXTVDrawItemEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TQXTimeViewItem* Item, const TRect& Rect)>;
using TQXTVDrawRulerEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect, int YOffset)>;
using TQXTVDrawDayEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TQXTimeviewDay* Day, const TRect& Rect, int YOffset)>;
using TQXTVDrawTopSpaceEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, TQXTimeviewDay* Day, const TRect& Rect)>;
using TQXTVSelectionChangedEvent = std::function<void(TObject* Sender, TDateTime StartTime, TDateTime EndTime)>;
using TQXTVSelectionHintEvent = std::function<void(TObject* Sender, TDateTime StartTime, TDateTime EndTime,
                                                   std::string& Hint, int& HintWidth)>;
using TQXTVItemChangedEvent = std::function<void(TObject* Sender, TQXTimeViewItem* Item)>;
using TQXTVCreateOnTypeEvent = std::function<void(TObject* Sender, TDateTime StartTime, TDateTime EndTime,
                                                  bool AllDayItem, bool& AllowCreation)>;
using TQXTVEditingItemEvent = std::function<void(TObject* Sender, TQXTimeViewItem* Item, bool& CanEdit)>;
using TQXTVEditedItemEvent = std::function<void(TObject* Sender, TQXTimeViewItem* Item, std::string& NewText)>;
using TQXTVGetEditRectEvent =
    std::function<void(TObject* Sender, TQXTimeviewDay* Day, TQXTimeViewItem* Item, TRect& EditRect)>;
using TQXTVItemDragEvent = std::function<void(TObject* Sender, TQXTimeViewItem* Item, TQXTVDragMode Mode)>;
using TQXTVDayDragEvent = std::function<void(TObject* Sender, TQXTimeviewDay* Day, TQXTVDragMode Mode)>;
using TQXTVWorkingHoursDragHintEvent = std::function<void(TObject* Sender, TTime StartWork, TTime EndWork,
                                                          TQXTimeviewDay* Day, std::string& Hint, int& HintWidth)>;
using TQXTVItemDragHintEvent = std::function<void(TObject* Sender, TQXTimeViewItem* Item, TDateTime StartTime,
                                                  TDateTime EndTime, std::string& Hint, int& HintWidth)>;
using TQXTVItemToAllDayEvent = std::function<void(TObject* Sender, TQXTimeViewItem* Item, bool& CanDrag)>;

// ---------------------------------------------------------------- items

// The day lists holding an item, with its place in each. Most items lie on
// one or two days: those are kept in place, so that an item made by a load
// costs no allocation of its own for them; more go to the heap.
class TQXTVItemSlots {
public:
    using value_type = std::pair<const TQXTimeviewDay*, uint32_t>;
    value_type* begin() { return FSpill.empty() ? FInline : FSpill.data(); }
    value_type* end() { return begin() + FSize; }
    bool empty() const { return FSize == 0; }
    value_type& back() { return begin()[FSize - 1]; }
    void emplace_back(const TQXTimeviewDay* Day, uint32_t Place) {
        if (FSpill.empty() && FSize < kInline) {
            FInline[FSize++] = {Day, Place};
            return;
        }
        if (FSpill.empty()) FSpill.assign(FInline, FInline + FSize);
        FSpill.emplace_back(Day, Place);
        ++FSize;
    }
    void pop_back() {
        if (!FSpill.empty()) FSpill.pop_back();
        --FSize;
    }
private:
    static constexpr uint32_t kInline = 2;
    value_type FInline[kInline];
    std::vector<value_type> FSpill;
    uint32_t FSize = 0;
};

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
    // Re-attaches, lays out and repaints when attached; TimesOnly when only
    // the start or the end moved.
    void Changed(bool TimesOnly = false);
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
    // The event an item was read from, its series and the properties the
    // planner does not show; written back on export, freed with the item.
    std::shared_ptr<TQXTVICalSource> ICalSource;

private:
    // The day lists holding the item, with its position in each.
    TQXTVItemSlots FSlots;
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

    // Layout and geometry, in the view's client coordinates.
    void CalcItemsDisplay();
    // The timed items' columns alone: the all-day rows stay as they are.
    void CalcColumns();
    int FindFreeIndexForItem(TQXTimeViewItem* Item) const;
    // (0, 0, 0, 0) without a window, for none, for another view's item and
    // for an all-day item on no shown day.
    TRect GetItemRect(TQXTimeViewItem* Item) const;
    TRect GetItemsRect() const;
    TQXTimeViewItem* GetItemAt(int X, int Y) const;

    // Painting, in this order.
    virtual void Paint();
    void PaintDay();
    void PaintGap();
    void PaintWorkingHours();
    void PaintTimeSelection();
    void PaintTimeLines();
    void PaintItems();
    void PaintSelectedItems();
    void PaintTopSpace();
    void PaintAllDayItems();
    void PaintCaption();
    void PaintBottomSpace() {}
    void DrawItem(TQXTimeViewItem* Item);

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
    // The two ways of the column layout of timed items (list indexes), by the
    // order they came in: in list order, or in time order when they did not.
    void CalcColumnsInTimeOrder(const uint32_t* Order, size_t Count);
    void CalcColumnsInAnyOrder(const uint32_t* Sorted, size_t Count);
    // Draws the items the filter picks, in list order; false when a
    // handler changed the lists meanwhile. Timed ones may leave out the
    // items that miss the painted area when nobody hears each drawing.
    template <class F> bool DrawItems(F Pick, bool Timed);

    // Removed items leave holes, closed before the list is read: attaching
    // and detaching never search or shift the list.
    mutable std::vector<TQXTimeViewItem*> FItems;
    mutable size_t FHoles = 0;
    // The items by the minute of the day they start at (0 for those from an
    // earlier day) and the longest of them, kept while nothing but additions
    // laid out alone came since FByStartEpoch.
    std::vector<std::vector<TQXTimeViewItem*>> FByStart;
    // No item of a minute's bucket ends later than this (a bound: removals
    // leave it as it was).
    std::vector<TDateTime> FByStartLatestEnd;
    // The all-day items of the list in its order, kept with the index (an
    // all-day change always lays out in full and so rebuilds it).
    std::vector<TQXTimeViewItem*> FAllDayIndexed;
    TDateTime FLongest = 0;
    uint64_t FByStartEpoch = ~uint64_t(0);
    size_t StartMinute(TDateTime Time) const;
    // Rebuilds the index from the list, leaving out Except.
    void IndexByStart(const TQXTimeViewItem* Except);
    uint32_t PlaceOf(const TQXTimeViewItem* Item) const;
    // The start index, brought up to the view's epoch when it fell behind.
    void KeepIndexByStart();
    // The timed items that may draw into the painted area, by their place in the list.
    void TimedItemsReaching(std::vector<uint32_t>& Places);
    // Whether some timed item lies wholly above the grid top G, or below Bottom.
    bool TimedItemAbove(int G);
    bool TimedItemBelow(int Bottom);
    // Takes a timed item about to leave out of the index and lays out again
    // the stretch of the day it overlaps, keeping the index valid at Epoch.
    void LayOutWithout(TQXTimeViewItem* Gone, uint64_t Epoch);
    // Lays out timed items (list indexes in time order) run by run.
    void LayOutRuns(const uint32_t* Sorted, size_t Count);
    TQXTimeView* FView = nullptr;
    TDateTime FDate = 0;
    bool FShowWorkingHours = false;
    TDateTime FBeginWork;
    TDateTime FEndWork;
};


// ---------------------------------------------------------------- hints and editor

// The small window showing the texts that handlers give while the user
// selects or drags.
class TQXTimeViewHintWindow : public THintWindow {
    QX_CLASS(TQXTimeViewHintWindow)
public:
    TQXTimeViewHintWindow(TComponent* AOwner, TQXTimeView* AView);
    TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData) override;
    void ActivateHint(TRect Rect, const std::string& AHint) override;
    const std::string& GetHintText() const { return FHintText; }
protected:
    void Paint() override;
    void WMNCPaint(TMessage& Message) override;
private:
    uint32_t BiDiFlags() const;
    TQXTimeView* FView;
    std::string FHintText;
};

// The flat wrapping edit opened over an item to edit its caption.
class TQXTVEditor : public TInplaceEdit {
    QX_CLASS(TQXTVEditor)
public:
    explicit TQXTVEditor(TComponent* AOwner);
protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void WMGetDlgCode(TMessage& Message) override;
private:
    friend class TQXTimeView;
    TQXTimeView* View() const;
};

// Carries an item to a time view while it is dragged whole. The item is
// forgotten (and the drag cancelled) when it is destroyed meanwhile.
class TQXTimeViewItemDragObject : public TDragObject {
    QX_CLASS(TQXTimeViewItemDragObject)
public:
    explicit TQXTimeViewItemDragObject(TQXTimeViewItem* AItem = nullptr);
    ~TQXTimeViewItemDragObject() override;
    TQXTimeViewItem* GetItem() const { return FItem; }
    void SetItem(TQXTimeViewItem* Value) { FItem = Value; }
    // An item going away: every drag object carrying it lets it go.
    static void ItemGone(TQXTimeViewItem* Item);
private:
    TQXTimeViewItem* FItem;
};

// ---------------------------------------------------------------- the view

class TQXTimeView : public TCustomControl {
    QX_CLASS(TQXTimeView)
public:
    bool DescribeAccessible(TAccessNode& Root) override;
    explicit TQXTimeView(TComponent* AOwner);
    ~TQXTimeView() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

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

    // iCalendar files: adds an item per occurrence lying at least partly in
    // [From, To) and returns how many; a file that is not a calendar raises
    // EReadError and adds nothing. The save writes every item.
    int LoadFromICalendar(const std::string& FileName, TDateTime From, TDateTime To);
    int LoadFromICalendarStream(TStream* Stream, TDateTime From, TDateTime To);
    void SaveToICalendar(const std::string& FileName);
    void SaveToICalendarStream(TStream* Stream);
    // What the last iCalendar load added, skipped (with why) and ignored.
    struct TICalReport {
        int Added = 0;
        int Skipped = 0;
        int Ignored = 0;
        std::vector<std::string> Reasons;
    };
    const TICalReport& GetICalendarReport() const { return FICalReport; }

    // Time scale.
    TQXTVRulerMarkMinutes GetRulerMarkMinutes() const { return FRulerMarkMinutes; }
    void SetRulerMarkMinutes(TQXTVRulerMarkMinutes Value);
    int GetMarksMinutes() const;
    // Pixel height of 24 hours.
    int GetDayHeight() const { return FDayHeight; }
    // Kept within 1 .. 1000.
    int GetRulerMarkHeight() const { return FRulerMarkHeight; }
    void SetRulerMarkHeight(int Value);
    int GetCaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int Value);
    bool GetShowTopSpace() const { return FShowTopSpace; }
    void SetShowTopSpace(bool Value);
    bool GetShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool Value);
    int GetRulerWidth() const { return FRulerWidth; }
    void SetRulerWidth(int Value);
    int GetDaysGapWidth() const { return FDaysGapWidth; }
    void SetDaysGapWidth(int Value);
    // Height of the all-day area; 0 while it is not shown.
    int GetTopSpace() const { return FShowTopSpace ? FTopSpace : 0; }
    void SetTopSpace(int Value);
    int GetBottomSpace() const { return FBottomSpace; }
    void SetBottomSpace(int Value);
    TColor GetBottomSpaceColor() const { return FBottomSpaceColor; }
    void SetBottomSpaceColor(TColor Value) { FBottomSpaceColor = Value; }
    bool GetSmoothScroll() const { return FSmoothScroll; }
    void SetSmoothScroll(bool Value) { FSmoothScroll = Value; }
    TQXTVOptions GetOptions() const { return FOptions; }
    void SetOptions(TQXTVOptions Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    int GetAllDayRowsCount() const { return FAllDayRowsCount; }
    // The bytes the column layout keeps between layouts.
    size_t GetLayoutScratchBytes() const;
    // Top of the time grid: the caption row and the all-day area above it.
    int GetGridTop() const { return FCaptionHeight + GetTopSpace(); }

    // Resolutions in minutes that the time scale adjusts with itself.
    int GetSelectResolution() const { return FSelectResolution; }

    // Times of day and pixels of the grid (Resolution in minutes, below 1 as 1).
    int TimeToPos(TDateTime Time, int Resolution) const;
    TDateTime PosToTime(int Y, int Resolution, bool RoundToNearest) const;
    // Never none while the view shows a day.
    TQXTimeviewDay* GetOverDay(int X, int Y) const;

    // Scrolling.
    int GetVScrollOffset() const { return FVScrollOffset; }
    int GetVScrollPosition() const;
    void SetVScrollPosition(int Value);
    void ShowTime(TDateTime Time);
    void ScrollInView(TQXTimeViewItem* Item, TQXTimeviewDay* Day);
    void HandleAutoScrolling(int X, int Y);
    void KillAutoScrolling();
    bool GetAutoScrolling() const { return FAutoScrolling; }

    // Appearance.
    TFont* GetRulerFont() const { return FRulerFont.get(); }
    void SetRulerFont(TFont* Value) { FRulerFont->Assign(Value); }
    TColor GetRulerColor() const { return FRulerColor; }
    void SetRulerColor(TColor Value);
    TColor GetRulerMarksColor() const { return FRulerMarksColor; }
    void SetRulerMarksColor(TColor Value);
    TQXTVTimeFormat GetRulerTimeFormat() const { return FRulerTimeFormat; }
    void SetRulerTimeFormat(TQXTVTimeFormat Value);
    TColor GetTimeLinesColor() const { return FTimeLinesColor; }
    void SetTimeLinesColor(TColor Value);
    bool GetShowTimeLines() const { return FShowTimeLines; }
    void SetShowTimeLines(bool Value);
    TColor GetDaysGapColor() const { return FDaysGapColor; }
    void SetDaysGapColor(TColor Value);
    TColor GetDaysGapCoverColor() const { return FDaysGapCoverColor; }
    void SetDaysGapCoverColor(TColor Value);
    TColor GetWorkingHoursColor() const { return FWorkingHoursColor; }
    void SetWorkingHoursColor(TColor Value);
    TColor GetTimeSelectionColor() const { return FTimeSelectionColor; }
    void SetTimeSelectionColor(TColor Value);
    TColor GetItemSelectionColor() const { return FItemSelectionColor; }
    void SetItemSelectionColor(TColor Value);
    TColor GetAllDaySelectionColor() const { return FAllDaySelectionColor; }
    void SetAllDaySelectionColor(TColor Value);
    TColor GetAllDayItemSelectionColor() const { return FAllDayItemSelectionColor; }
    void SetAllDayItemSelectionColor(TColor Value);
    TColor GetTopSpaceColor() const { return FTopSpaceColor; }
    void SetTopSpaceColor(TColor Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int GetPrivateImageIndex() const { return FPrivateImageIndex; }
    void SetPrivateImageIndex(int Value);
    int GetReminderImageIndex() const { return FReminderImageIndex; }
    void SetReminderImageIndex(int Value);
    TBitmap* GetItemsAboveMark() const { return FItemsAboveMark.get(); }
    void SetItemsAboveMark(TBitmap* Value);
    TBitmap* GetItemsBelowMark() const { return FItemsBelowMark.get(); }
    void SetItemsBelowMark(TBitmap* Value);
    const std::string& GetLongCaptionFormat() const { return FLongCaptionFormat; }
    void SetLongCaptionFormat(const std::string& Value);
    const std::string& GetMediumCaptionFormat() const { return FMediumCaptionFormat; }
    void SetMediumCaptionFormat(const std::string& Value);
    const std::string& GetShortCaptionFormat() const { return FShortCaptionFormat; }
    void SetShortCaptionFormat(const std::string& Value);
    TQXTVCustomDrawOptions GetCustomDrawOptions() const { return FCustomDrawOptions; }
    void SetCustomDrawOptions(TQXTVCustomDrawOptions Value);

    // Selection state (-1 for none).
    TDateTime GetSelectedTimeStart() const { return FSelectedTimeStart; }
    TDateTime GetSelectedTimeEnd() const { return FSelectedTimeEnd; }
    TDateTime GetAllDaySelectedStart() const { return FAllDaySelectedStart; }
    TDateTime GetAllDaySelectedEnd() const { return FAllDaySelectedEnd; }

    // Repaint requests are dropped while the collection is inside BeginUpdate.
    void Invalidate() override;
    virtual void CalcDisplay();
    virtual void UpdateVScrollBar();
    virtual bool EditItem(TQXTimeViewItem* Item, TQXTimeviewDay* Day);
    virtual void HideItemEditor(bool Accept);
    TQXTimeViewItem* GetEditedItem() const { return FEditedItem; }
    TQXTVEditor* GetEditor() const { return FEditor; }
    bool GetEditing() const { return FEditing; }
    virtual bool CanEdit(TQXTimeViewItem* Item);
    void KillEditTimer();
    bool GetCustomEditing() const { return FCustomEditing; }
    void SetCustomEditing(bool Value) { FCustomEditing = Value; }

    // Selection.
    void SetSelectedTimeStart(TDateTime Value);
    void SetSelectedTimeEnd(TDateTime Value);
    void SetAllDaySelectedStart(TDateTime Value);
    void SetAllDaySelectedEnd(TDateTime Value);
    // A negative (or non-finite) bound clears the selection.
    void SelectTime(TDateTime StartTime, TDateTime EndTime);
    void SelectAllDay(TDateTime StartTime, TDateTime EndTime);
    // 1 for values of 0 or less.
    void SetSelectResolution(int Value) { FSelectResolution = Value <= 0 ? 1 : Value; }
    bool GetClickToEdit() const { return FClickToEdit; }
    void SetClickToEdit(bool Value) { FClickToEdit = Value; }
    bool GetItemClickOnDrag() const { return FItemClickOnDrag; }
    void SetItemClickOnDrag(bool Value) { FItemClickOnDrag = Value; }
    bool GetCreateOnType() const { return FCreateOnType; }
    void SetCreateOnType(bool Value) { FCreateOnType = Value; }
    // Blocks what the user starts to change (type-to-create, click-to-edit,
    // drags); selection, clicks, scrolling and calls from code go on.
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TQXTVDragOptions GetDragOptions() const { return FDragOptions; }
    void SetDragOptions(TQXTVDragOptions Value) { FDragOptions = Value; }
    TQXTVHintsOptions GetHintsOptions() const { return FHintsOptions; }
    void SetHintsOptions(TQXTVHintsOptions Value) { FHintsOptions = Value; }
    // The resting cursor; zones show the resize cursors over it.
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    // What the pointer is over and what it is doing.
    TQXTimeviewDay* GetOverDayNow() const { return FOverDay; }
    TQXTimeViewItem* GetHotItem() const { return FHotItem; }
    TQXTimeviewDay* GetEditDay() const { return FEditDay; }
    TPoint GetMouseDownPos() const { return FMouseDownPos; }
    TDateTime GetSelectionAnchor() const { return FSelectionAnchor; }
    TDateTime GetAllDaySelectionAnchor() const { return FAllDaySelectionAnchor; }
    bool GetEditPending() const { return FEditPending; }
    bool GetDraggingItemBody() const { return FDraggingItemBody; }
    bool GetOverBeginWork() const { return FOverBeginWork; }
    bool GetOverEndWork() const { return FOverEndWork; }
    bool GetDraggingBeginWork() const { return FDraggingBeginWork; }
    bool GetDraggingEndWork() const { return FDraggingEndWork; }
    bool GetOverItemEnd() const { return FOverItemEnd; }
    bool GetOverItemBody() const { return FOverItemBody; }
    bool GetOverItemStart() const { return FOverItemStart; }
    bool GetOverTimeArea() const { return FOverTimeArea; }
    bool GetOverAllDayArea() const { return FOverAllDayArea; }
    bool GetTimeSelecting() const { return FTimeSelecting; }
    bool GetAllDaySelecting() const { return FAllDaySelecting; }
    bool GetDraggingItemStart() const { return FDraggingItemStart; }
    bool GetDraggingItemEnd() const { return FDraggingItemEnd; }
    bool GetItemPressed() const { return FItemPressed; }
    uintptr_t GetEditTimer() const { return FEditTimer; }

    // Dragging.
    int GetItemDragResolution() const { return FItemDragResolution; }
    // Kept within 1 .. 60.
    void SetItemDragResolution(int Value);
    int GetItemsSnap() const { return FItemsSnap; }
    // 1 for values of 0 or less.
    void SetItemsSnap(int Value);
    int GetMinItemLength() const { return FMinItemLength; }
    // At least 5 minutes.
    void SetMinItemLength(int Value);
    TQXTimeviewDay* GetDragDay() const { return FDragDay; }
    TDateTime GetDragTimeOffset() const { return FDragTimeOffset; }
    TDateTime GetDragStartTime() const { return FDragStartTime; }
    bool GetFirstDragOver() const { return FFirstDragOver; }
    void HandleDraggingBeginWork(int X, int Y);
    void HandleDraggingEndWork(int X, int Y);
    void HandleDraggingItemStart(int X, int Y);
    void HandleDraggingItemEnd(int X, int Y);
    void HandleDraggingItemBody(int X, int Y);
    void DoStartDrag(TDragObject*& DragObject) override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    void DoEndDrag(TObject* Target, int X, int Y) override;

    void HandleSelecting(int X, int Y);
    void HandleAllDaySelecting(int X, int Y);
    // Shows Hint wrapped at HintWidth, centred 8 pixels right of the client
    // point (X, Y) and 16 below it; an empty hint hides the window.
    void ActivateHint(int X, int Y, int HintWidth, const std::string& Hint);
    void HideHintWindow();
    TQXTimeViewHintWindow* GetHintWindow() const { return FHintWindow.get(); }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void KeyPress(char& Key) override;
    void KeyPressText(std::string& Text) override;
    void WndProc(TMessage& Message) override;

    // Draws a clock face showing Time inside Rect.
    void DrawClock(TCanvas* Canvas, const TRect& Rect, TDateTime Time);
    void PaintRuler();
    void PaintItemsMark();

    // Events.
    TQXTVItemNotifyEvent GetOnDeletion() const { return FOnDeletion; }
    void SetOnDeletion(TQXTVItemNotifyEvent Value) { FOnDeletion = std::move(Value); }
    TQXTVDayChangedEvent GetOnNewDay() const { return FOnNewDay; }
    void SetOnNewDay(TQXTVDayChangedEvent Value) { FOnNewDay = std::move(Value); }
    TQXTVDayChangedEvent GetOnChangeBeginWork() const { return FOnChangeBeginWork; }
    void SetOnChangeBeginWork(TQXTVDayChangedEvent Value) { FOnChangeBeginWork = std::move(Value); }
    TQXTVDayChangedEvent GetOnChangeEndWork() const { return FOnChangeEndWork; }
    void SetOnChangeEndWork(TQXTVDayChangedEvent Value) { FOnChangeEndWork = std::move(Value); }
    TNotifyEvent GetOnTimeScaleChanged() const { return FOnTimeScaleChanged; }
    void SetOnTimeScaleChanged(TNotifyEvent Value) { FOnTimeScaleChanged = std::move(Value); }
    TQXTVDrawCaptionEvent GetOnDrawCaption() const { return FOnDrawCaption; }
    void SetOnDrawCaption(TQXTVDrawCaptionEvent Value) { FOnDrawCaption = std::move(Value); }
    TQXTVDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(TQXTVDrawItemEvent Value) { FOnDrawItem = std::move(Value); }
    TQXTVDrawRulerEvent GetOnDrawRuler() const { return FOnDrawRuler; }
    void SetOnDrawRuler(TQXTVDrawRulerEvent Value) { FOnDrawRuler = std::move(Value); }
    TQXTVDrawDayEvent GetOnDrawDay() const { return FOnDrawDay; }
    void SetOnDrawDay(TQXTVDrawDayEvent Value) { FOnDrawDay = std::move(Value); }
    TQXTVDrawTopSpaceEvent GetOnDrawTopSpace() const { return FOnDrawTopSpace; }
    void SetOnDrawTopSpace(TQXTVDrawTopSpaceEvent Value) { FOnDrawTopSpace = std::move(Value); }
    TQXTVSelectionChangedEvent GetOnSelectionChanged() const { return FOnSelectionChanged; }
    void SetOnSelectionChanged(TQXTVSelectionChangedEvent Value) { FOnSelectionChanged = std::move(Value); }
    TQXTVSelectionChangedEvent GetOnAllDaySelectionChanged() const { return FOnAllDaySelectionChanged; }
    void SetOnAllDaySelectionChanged(TQXTVSelectionChangedEvent Value) { FOnAllDaySelectionChanged = std::move(Value); }
    TQXTVSelectionHintEvent GetOnSelectionHint() const { return FOnSelectionHint; }
    void SetOnSelectionHint(TQXTVSelectionHintEvent Value) { FOnSelectionHint = std::move(Value); }
    TQXTVSelectionHintEvent GetOnAllDaySelectionHint() const { return FOnAllDaySelectionHint; }
    void SetOnAllDaySelectionHint(TQXTVSelectionHintEvent Value) { FOnAllDaySelectionHint = std::move(Value); }
    TQXTVItemChangedEvent GetOnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TQXTVItemChangedEvent Value) { FOnItemClick = std::move(Value); }
    TQXTVItemChangedEvent GetOnItemDblClick() const { return FOnItemDblClick; }
    void SetOnItemDblClick(TQXTVItemChangedEvent Value) { FOnItemDblClick = std::move(Value); }
    TQXTVCreateOnTypeEvent GetOnCreateOnType() const { return FOnCreateOnType; }
    void SetOnCreateOnType(TQXTVCreateOnTypeEvent Value) { FOnCreateOnType = std::move(Value); }
    TQXTVItemNotifyEvent GetOnCreatedOnType() const { return FOnCreatedOnType; }
    void SetOnCreatedOnType(TQXTVItemNotifyEvent Value) { FOnCreatedOnType = std::move(Value); }
    TQXTVEditingItemEvent GetOnEditingItem() const { return FOnEditingItem; }
    void SetOnEditingItem(TQXTVEditingItemEvent Value) { FOnEditingItem = std::move(Value); }
    TQXTVEditedItemEvent GetOnEditedItem() const { return FOnEditedItem; }
    void SetOnEditedItem(TQXTVEditedItemEvent Value) { FOnEditedItem = std::move(Value); }
    TQXTVGetEditRectEvent GetOnGetEditRect() const { return FOnGetEditRect; }
    void SetOnGetEditRect(TQXTVGetEditRectEvent Value) { FOnGetEditRect = std::move(Value); }
    TQXTVItemDragEvent GetOnDragItem() const { return FOnDragItem; }
    void SetOnDragItem(TQXTVItemDragEvent Value) { FOnDragItem = std::move(Value); }
    TQXTVDayDragEvent GetOnDragBeginWork() const { return FOnDragBeginWork; }
    void SetOnDragBeginWork(TQXTVDayDragEvent Value) { FOnDragBeginWork = std::move(Value); }
    TQXTVDayDragEvent GetOnDragEndWork() const { return FOnDragEndWork; }
    void SetOnDragEndWork(TQXTVDayDragEvent Value) { FOnDragEndWork = std::move(Value); }
    TQXTVItemDragEvent GetOnDragItemStart() const { return FOnDragItemStart; }
    void SetOnDragItemStart(TQXTVItemDragEvent Value) { FOnDragItemStart = std::move(Value); }
    TQXTVItemDragEvent GetOnDragItemEnd() const { return FOnDragItemEnd; }
    void SetOnDragItemEnd(TQXTVItemDragEvent Value) { FOnDragItemEnd = std::move(Value); }
    TQXTVWorkingHoursDragHintEvent GetOnBeginWorkDragHint() const { return FOnBeginWorkDragHint; }
    void SetOnBeginWorkDragHint(TQXTVWorkingHoursDragHintEvent Value) { FOnBeginWorkDragHint = std::move(Value); }
    TQXTVWorkingHoursDragHintEvent GetOnEndWorkDragHint() const { return FOnEndWorkDragHint; }
    void SetOnEndWorkDragHint(TQXTVWorkingHoursDragHintEvent Value) { FOnEndWorkDragHint = std::move(Value); }
    TQXTVItemDragHintEvent GetOnItemStartDragHint() const { return FOnItemStartDragHint; }
    void SetOnItemStartDragHint(TQXTVItemDragHintEvent Value) { FOnItemStartDragHint = std::move(Value); }
    TQXTVItemDragHintEvent GetOnItemEndDragHint() const { return FOnItemEndDragHint; }
    void SetOnItemEndDragHint(TQXTVItemDragHintEvent Value) { FOnItemEndDragHint = std::move(Value); }
    TQXTVItemDragHintEvent GetOnItemDragHint() const { return FOnItemDragHint; }
    void SetOnItemDragHint(TQXTVItemDragHintEvent Value) { FOnItemDragHint = std::move(Value); }
    TQXTVItemToAllDayEvent GetOnDragItemToAllDay() const { return FOnDragItemToAllDay; }
    void SetOnDragItemToAllDay(TQXTVItemToAllDayEvent Value) { FOnDragItemToAllDay = std::move(Value); }
    TQXTVItemToAllDayEvent GetOnDragItemFromAllDay() const { return FOnDragItemFromAllDay; }
    void SetOnDragItemFromAllDay(TQXTVItemToAllDayEvent Value) { FOnDragItemFromAllDay = std::move(Value); }

protected:
    void Paint() override;
    void CreateParams(TCreateParams& Params) override;
    void WMSize(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    // Unless an OnMouseWheel handler took it: the wheel scrolls the grid,
    // with Ctrl it changes the time scale.
    void WMMouseWheel(TMessage& Message) override;
    void WMTimer(TMessage& Message) override;
    void CMCtl3DChanged(TMessage& Message) override;
    void WMCaptureChanged(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
    // Fires OnDeletion; the item is still whole.
    virtual void Delete(TQXTimeViewItem* Item);
    // An auto-scroll tick moved the grid: the operation in progress takes the
    // pointer's client position. False when none is in progress.
    virtual bool AutoScrollStep(int X, int Y);

private:
    friend class TQXTimeViewItem;
    friend class TQXTimeViewItems;
    friend class TQXTimeviewDay;
    friend class TQXTVEditor;
    TICalReport FICalReport;

    // Keeps what a handler may delete while a call runs: the view clears a
    // watched item or day when it goes.
    struct TWatch {
        TWatch(TQXTimeView* View, TQXTimeViewItem* Item, TQXTimeviewDay* Day);
        ~TWatch();
        TWatch(const TWatch&) = delete;
        TWatch& operator=(const TWatch&) = delete;
        // False once a handler has freed the view itself.
        bool ViewAlive() const { return bool(FViewWatch); }
        TQXTimeView* FView;
        TComponentWatch FViewWatch;
        TQXTimeViewItem* Item;
        TQXTimeviewDay* Day;
    };

    // Pointer zones and presses.
    void UpdateHover(int X, int Y);
    // Hands the point to the drag in progress; false when there is none.
    bool HandleOperation(int X, int Y);
    void EditTimerTick();
    // Click-to-edit: opens the editor with the caret where the press was.
    void EditAtPress(TQXTimeViewItem* Item, TQXTimeviewDay* Day);
    // The editor's rectangle over its item: clipped to the visible grid and
    // at least one text line high.
    TRect EditorRect(TQXTimeViewItem* Item, TQXTimeviewDay* Day);
    // The layout moved the edited item: the editor goes with it.
    void FollowEditor();
    // The time scale changed from a day of OldDayHeight pixels.
    void KeepTopTime(int OldDayHeight);
    bool OperationInProgress() const;
    TQXTimeviewDay* DayToEdit(TDateTime StartTime, TDateTime EndTime) const;
    void ForgetDraggedItem(TQXTimeViewItem* Item);
    void ForgetDraggedDay(TQXTimeviewDay* Day);
    // Drags from the zones.
    void DragWorkLine(bool EndLine, int X, int Y);
    void DragEdge(bool EndEdge, int X, int Y);
    void EndWorkDrag(bool Events);
    void EndEdgeDrag(bool Events);
    // The end of a whole-item drag, here or from here.
    void EndItemDrag();
    void EnterItemDrag(TQXTimeViewItem* Carried, bool Own, int X, int Y);
    void LeaveItemDrag(TQXTimeViewItemDragObject* Object, bool Own);
    TQXTimeViewItem* AddDragCopy(TQXTimeViewItem* Source, TDateTime Start);
    void ShowCursor(TCursor Cursor);
    void EndOperations(bool Released);
    void TypeToCreate(const std::string& Text);
    void CloseEditor();
    void FireSelectionHint(bool AllDay, int X, int Y);
    // The drags that start from the zones.
    void BeginWorkDrag(bool EndLine);
    void BeginEdgeDrag(bool EndEdge);
    void BeginItemDrag();
    void EndEdgeAndWorkDrags();

    // Every reference the view keeps to an item or a day goes with it.
    void ForgetItem(TQXTimeViewItem* Item);
    void ForgetDay(TQXTimeviewDay* Day);
    void FreeDays();
    // The day list changed: items re-attach, the view lays out and repaints.
    void DaysChanged();
    bool DaysRunFromDate() const;
    // The item lists changed (painting loops watch for it).
    void ItemsChanged() {
        ++FListChanges;
        ++FLayoutEpoch;
    }
    // Lays out an item just added without the rest; false when only a full
    // layout will do.
    // Epoch is FLayoutEpoch before the item was attached.
    bool LayOutAddedItem(TQXTimeViewItem* Item, uint64_t Epoch);
    // Lays out again only the given days after a timed item changed on them,
    // and repaints only those; false when only a full layout will do.
    bool LayOutChangedDays(const std::vector<TQXTimeviewDay*>& Days);
    // A timed item about to leave its days (Days) in a laid-out view: lays
    // them out without it before it goes; FinishLeaving, once it has gone,
    // counts their columns and repaints them. False when only a full layout
    // will do.
    bool LayOutLeavingItem(TQXTimeViewItem* Item, const std::vector<TQXTimeviewDay*>& Days);
    void FinishLeaving(const std::vector<TQXTimeviewDay*>& Days);
    // Repaints the given days and the ruler, whose marks tell of items out
    // of sight: what a timed item's change can alter.
    void InvalidateDays(const std::vector<TQXTimeviewDay*>& Days);
    // An item's colour changed; an open editor of it follows.
    void ItemColorChanged(TQXTimeViewItem* Item);
    bool HasImage(int Index) const;
    // Not being destroyed: layout and repaints make sense.
    bool Live() const { return !IsDestroying(); }
    bool Owns(const TQXTimeViewItem* Item) const;
    void CalcDayHeight();
    // The largest scroll position: the day less the visible grid.
    int MaxScrollPosition();
    void ScrollBy(int Delta);
    void ImagesChanged(TObject* Sender);
    void SetColorProp(TColor& Field, TColor Value);
    void FillRect(TCanvas* Canvas, const TRect& R, TColor Color);
    void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, TColor Color);
    // Changes to the lists since painting began: a handler's change ends it.
    uint64_t Changes() const { return FListChanges + FDaysGeneration; }

    std::unique_ptr<TQXTimeViewItems> FItems;
    std::vector<TQXTimeviewDay*> FDays;
    TDate FDate = 0;
    // Counts rebuilds of the day list, so a handler's rebuild is noticed.
    uint32_t FDaysGeneration = 0;
    uint32_t FListChanges = 0;
    int FMinWorkingHours = 30;
    TQXTimeViewItem* FSelectedItem = nullptr;
    TQXTimeViewItem* FEditedItem = nullptr;

    // Time scale and layout.
    TQXTVRulerMarkMinutes FRulerMarkMinutes = rmm30Minutes;
    int FRulerMarkHeight = 20;
    int FCaptionHeight = 22;
    bool FShowRuler = true;
    int FRulerWidth = 50;
    bool FShowTopSpace = true;
    int FDaysGapWidth = 6;
    bool FSmoothScroll = true;
    TQXTVOptions FOptions = QXTVDefaultOptions;
    TBorderStyle FBorderStyle = bsSingle;
    int FDayHeight = 960;
    int FVScrollOffset = 0;
    // The scroll position while there is no window to hold it.
    int FScrollPosition = 0;
    int FTopSpace = 0;
    int FAllDayRowsCount = 1;
    int FBottomSpace = 0;
    TColor FBottomSpaceColor = clBtnShadow;
    int FSelectResolution = 30;
    int FItemDragResolution = 30;
    int FMinItemLength = 30;
    bool FAutoScrolling = false;
    int FAutoScrollDirection = 0;

    // Appearance.
    std::unique_ptr<TFont> FRulerFont;
    TColor FRulerColor = clBtnFace;
    TColor FRulerMarksColor = clBtnShadow;
    TQXTVTimeFormat FRulerTimeFormat = tfLocaleDefault;
    TColor FTimeLinesColor = clBtnShadow;
    bool FShowTimeLines = true;
    TColor FDaysGapColor = 0xFFFFFF;
    TColor FDaysGapCoverColor = 0xFF0000;
    TColor FWorkingHoursColor = clWindow;
    TColor FTimeSelectionColor = clHighlight;
    TColor FItemSelectionColor = 0xFF0000;
    TColor FAllDaySelectionColor = clWindow;
    TColor FAllDayItemSelectionColor = clWindow;
    TColor FTopSpaceColor = clBtnShadow;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImagesLink;
    int FPrivateImageIndex = -1;
    int FReminderImageIndex = -1;
    std::unique_ptr<TBitmap> FItemsAboveMark;
    std::unique_ptr<TBitmap> FItemsBelowMark;
    std::string FLongCaptionFormat = "dddd d mmmm yyyy";
    std::string FMediumCaptionFormat = "ddd d mmm yy";
    std::string FShortCaptionFormat = "dd/mm/yy";
    TQXTVCustomDrawOptions FCustomDrawOptions;
    // The ruler's hour labels: a copy of RulerFont at twice its height, so
    // painting never changes (and so never repaints) the published font.
    std::unique_ptr<TFont> FHourFont;
    // Scratch of the column layout, kept between layouts.
    // The last full layout still holds: nothing was held back since.
    bool FLaidOut = false;
    // Moves on with every change to the items' lists or times and with every
    // full layout: the days' start indexes older than it are rebuilt.
    uint64_t FLayoutEpoch = 0;
    // Columns held around an item added alone, by the mark of its addition.
    std::vector<uint32_t> FAddedStamp;
    uint32_t FColumnMark = 0;
    uint32_t NextColumnMark(size_t Columns);
    uint64_t FLeavingEpoch = 0;
    std::vector<uint32_t> FTimed;
    std::vector<uint32_t> FColumnStamp;
    std::vector<uint32_t> FRunning;
    std::vector<uint32_t> FColumnHolders;
    std::vector<uint32_t> FFreeColumns;
    std::vector<TDateTime> FMaxEnds;
    std::vector<uint32_t> FSorted;
    std::vector<std::pair<TDateTime, uint32_t>> FKeyed;
    // The paint under way may leave out the items whose drawing misses the
    // painted area (nobody hears each drawing).
    bool FPaintSkips = false;
    std::vector<uint32_t> FPaintPlaces;
    bool ItemDrawingUnobserved() const;

    // Selection.
    TDateTime FSelectedTimeStart = -1;
    TDateTime FSelectedTimeEnd = -1;
    TDateTime FAllDaySelectedStart = -1;
    TDateTime FAllDaySelectedEnd = -1;
    bool FClickToEdit = true;
    bool FItemClickOnDrag = false;
    bool FCreateOnType = true;
    bool FReadOnly = false;
    TQXTVDragOptions FDragOptions = QXTVAllDragOptions;
    TQXTVHintsOptions FHintsOptions;
    bool FCustomEditing = false;
    TCursor FCursor = crDefault;

    // Pointer state.
    TQXTimeviewDay* FOverDay = nullptr;
    TQXTimeViewItem* FHotItem = nullptr;
    bool FEditPending = false;
    bool FDraggingItemBody = false;
    TPoint FMouseDownPos;
    TQXTimeviewDay* FEditDay = nullptr;
    TDateTime FSelectionAnchor = -1;
    TDateTime FAllDaySelectionAnchor = -1;
    bool FOverBeginWork = false;
    bool FOverEndWork = false;
    bool FDraggingBeginWork = false;
    bool FDraggingEndWork = false;
    bool FOverItemEnd = false;
    bool FOverItemBody = false;
    bool FOverItemStart = false;
    bool FOverTimeArea = false;
    bool FOverAllDayArea = false;
    bool FTimeSelecting = false;
    bool FAllDaySelecting = false;
    bool FDraggingItemStart = false;
    bool FDraggingItemEnd = false;
    bool FItemPressed = false;
    uintptr_t FEditTimer = 0;
    // Inside a left-button release: the capture it lets go is no loss.
    bool FReleasing = false;

    // Editing and hints.
    TQXTVEditor* FEditor = nullptr;
    bool FEditing = false;
    // The day the open editor was placed on, and a placement in progress.
    TQXTimeviewDay* FEditorDay = nullptr;
    bool FPlacingEditor = false;
    // Wheel turns not yet a pixel, or not yet a notch of the time scale.
    int FWheelRest = 0;
    int FZoomRest = 0;
    // Where the press that may edit was, relative to its item's rectangle.
    TPoint FPressInItem;
    std::unique_ptr<TQXTimeViewHintWindow> FHintWindow;
    std::vector<TWatch*> FWatches;

    // Dragging.
    int FItemsSnap = 15;
    TQXTimeviewDay* FDragDay = nullptr;
    TDateTime FDragTimeOffset = 0;
    TDateTime FDragStartTime = 0;
    bool FFirstDragOver = true;
    // The item whose edge is dragged, and the date of the day its drag began on.
    TQXTimeViewItem* FEdgeItem = nullptr;
    TDateTime FEdgeDate = 0;
    // The date a whole item keeps without moving to other days.
    TDateTime FItemDragDate = 0;
    // The copy of another view's item carried over this one.
    TQXTimeViewItem* FDragCopy = nullptr;
    // The object of a whole-item drag begun here, until that drag ends.
    TQXTimeViewItemDragObject* FItemDragObject = nullptr;

    TQXTVItemNotifyEvent FOnDeletion;
    TQXTVDayChangedEvent FOnNewDay, FOnChangeBeginWork, FOnChangeEndWork;
    TNotifyEvent FOnTimeScaleChanged;
    TQXTVDrawCaptionEvent FOnDrawCaption;
    TQXTVDrawItemEvent FOnDrawItem;
    TQXTVDrawRulerEvent FOnDrawRuler;
    TQXTVDrawDayEvent FOnDrawDay;
    TQXTVDrawTopSpaceEvent FOnDrawTopSpace;
    TQXTVSelectionChangedEvent FOnSelectionChanged, FOnAllDaySelectionChanged;
    TQXTVSelectionHintEvent FOnSelectionHint, FOnAllDaySelectionHint;
    TQXTVItemChangedEvent FOnItemClick, FOnItemDblClick;
    TQXTVCreateOnTypeEvent FOnCreateOnType;
    TQXTVItemNotifyEvent FOnCreatedOnType;
    TQXTVEditingItemEvent FOnEditingItem;
    TQXTVEditedItemEvent FOnEditedItem;
    TQXTVGetEditRectEvent FOnGetEditRect;
    TQXTVItemDragEvent FOnDragItem, FOnDragItemStart, FOnDragItemEnd;
    TQXTVDayDragEvent FOnDragBeginWork, FOnDragEndWork;
    TQXTVWorkingHoursDragHintEvent FOnBeginWorkDragHint, FOnEndWorkDragHint;
    TQXTVItemDragHintEvent FOnItemStartDragHint, FOnItemEndDragHint, FOnItemDragHint;
    TQXTVItemToAllDayEvent FOnDragItemToAllDay, FOnDragItemFromAllDay;
};
