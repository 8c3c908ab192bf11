// The month calendar: a grid of month pages with day, week, progressive and
// free selection, marked days, week numbers, month buttons and a popup list of
// months on the page captions.
#pragma once

#include "core/classes.h"
#include "core/sysutils.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "stdctrls/stdctrls.h"
#include "windows/controls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TQXCalendar;

enum TQXCFirstWeekDay { fwdSunday, fwdMonday, fwdTuesday, fwdWednesday, fwdThursday, fwdFriday, fwdSaturday };
enum TQXCSelectionKind { skNone, skSingleDay, skWeek, skProgressive, skFree };

// Value names for form files, by ordinal.
extern const std::vector<std::string> TQXCFirstWeekDayNames;
extern const std::vector<std::string> TQXCSelectionKindNames;

using TQXCMarkEvent = std::function<void(TObject* Sender, TDate Day, bool& Mark)>;
using TQXCDatesChangedEvent = std::function<void(TObject* Sender, TDate NewStartDay, TDate NewEndDay)>;
using TQXCCanSelectEvent = std::function<void(TObject* Sender, TDate Day, bool& CanSelect)>;
using TQXCCellDrawEvent = std::function<void(TObject* Sender, TDate Day, bool Selected, bool Marked, bool InMonth,
                                             TCanvas* Canvas, TRect Rect)>;
using TQXCCaptionDrawEvent = std::function<void(TObject* Sender, int Month, int Year, TCanvas* Canvas, TRect Rect)>;
using TQXCTitleDrawEvent =
    std::function<void(TObject* Sender, int Month, int Year, int Day, TCanvas* Canvas, TRect Rect)>;

// Flags of a day cell.
inline constexpr uint16_t dcShown = 1;
inline constexpr uint16_t dcToday = 2;
inline constexpr uint16_t dcMarked = 4;
inline constexpr uint16_t dcPrevMonth = 8;
inline constexpr uint16_t dcNextMonth = 16;

struct TQXCDayCell {
    char Text[4] = {' ', ' ', 0, 0};  // the day number; two spaces in a hidden cell
    int32_t TextLength = 0;
    uint16_t Flags = 0;
    TDateTime Date = 0;
};

// One month page: 6 rows of 7 day cells, column 0 being the first week day.
struct TQXMonthData {
    int32_t Month = 1;
    int32_t Year = 1;
    TDateTime FirstDate = 0;
    TDateTime LastDate = 0;
    int32_t FirstDayOfWeek = 1;  // 1 = Sunday .. 7 = Saturday
    int32_t LastDayOfWeek = 1;
    int32_t DayCount = 0;
    int32_t PrevMonthDayCount = 0;
    int32_t PrevMonth = 12, PrevMonthYear = 0;
    int32_t NextMonth = 2, NextMonthYear = 1;
    TQXCDayCell Days[7][6];       // [column, row]
    TDateTime WeekStarts[6] = {};  // the date in column 0 of each row, shown or not
    std::string WeekNumbers[6];    // empty for a row that shows no day
};

// Pages by column and row (0..9 each), stored up to the last one used: a
// calendar of one page keeps one page, not a hundred. A page never computed
// reads as a fresh one.
class TQXMonthGrid {
public:
    TQXMonthData& At(int ACol, int ARow) {
        const size_t i = size_t(ARow) * 10 + size_t(ACol);
        if (i >= FPages.size()) FPages.resize(i + 1);
        return FPages[i];
    }
    const TQXMonthData& At(int ACol, int ARow) const {
        static const TQXMonthData blank{};
        const size_t i = size_t(ARow) * 10 + size_t(ACol);
        return i < FPages.size() ? FPages[i] : blank;
    }
private:
    std::vector<TQXMonthData> FPages;
};

// One selected day of the multi-selection list.
class TQXCSelection : public TObject {
public:
    explicit TQXCSelection(TDateTime ADate = 0) : Date(ADate) {}
    TDateTime Date;
};

// The drop-down list of months shown over a page caption while the button is
// held; it follows the held button and scrolls when the pointer leaves it.
class TQXCPopupListBox : public TCustomListBox {
    QX_CLASS(TQXCPopupListBox)
public:
    TQXCPopupListBox(TComponent* AOwner, TQXCalendar* ACalendar);
    ~TQXCPopupListBox() override;

    TTimer* GetScrollTimer() const { return ScrollTimer; }
    TDateTime GetCenterDate() const { return CenterDate; }
    void SetCenterDate(TDateTime Value) { CenterDate = Value; }
    bool GetScrollUp() const { return FScrollUp; }
    bool GetScrollDown() const { return FScrollDown; }
    // Writes the month texts around CenterDate, replacing existing items in
    // place. Items that would name a month outside years 1..9999 stay empty.
    void FillItems();
    // Whether item Index names a month that exists.
    bool ItemExists(int Index) const;

    void MouseMove(TShiftState Shift, int X, int Y) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CNDrawItem(TDrawItemStruct& Item) override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void WMNCPaint(TMessage& Message) override;

private:
    void ScrollTimerTick(TObject* Sender);

    TQXCalendar* FCalendar;
    TTimer* ScrollTimer;
    bool FScrollUp = false;
    bool FScrollDown = false;
    TDateTime CenterDate = 0;
    std::unique_ptr<TBitmap> FItemBitmap;
};

class TQXCalendar : public TCustomControl {
    QX_CLASS(TQXCalendar)
    friend class TQXCPopupListBox;
public:
    bool DescribeAccessible(TAccessNode& Root) override;
    explicit TQXCalendar(TComponent* AOwner);
    ~TQXCalendar() override;
    void Loaded() override;

    // ------------------------------------------------------------ pages and dates
    TQXCFirstWeekDay GetFirstWeekDay() const { return FFirstWeekDay; }
    void SetFirstWeekDay(TQXCFirstWeekDay Value);
    int GetYear() const { return FYear; }
    void SetYear(int Value);
    int GetMonth() const { return FMonth; }
    void SetMonth(int Value);
    int GetMonthsInWidth() const { return FMonthsInWidth; }
    void SetMonthsInWidth(int Value);
    int GetMonthsInHeight() const { return FMonthsInHeight; }
    void SetMonthsInHeight(int Value);
    bool GetShowPrevMonth() const { return FShowPrevMonth; }
    void SetShowPrevMonth(bool Value);
    bool GetShowNextMonth() const { return FShowNextMonth; }
    void SetShowNextMonth(bool Value);
    bool GetShowWeekNumbers() const { return FShowWeekNumbers; }
    void SetShowWeekNumbers(bool Value);
    TQXCMarkEvent GetOnMark() const { return FOnMark; }
    void SetOnMark(TQXCMarkEvent Value);
    TQXCDatesChangedEvent GetOnDatesChanged() const { return FOnDatesChanged; }
    void SetOnDatesChanged(TQXCDatesChangedEvent Value) { FOnDatesChanged = std::move(Value); }

    TDateTime GetFirstVisibleDate() const { return FFirstVisibleDate; }
    TDateTime GetLastVisibleDate() const { return FLastVisibleDate; }

    bool IsLeapYear(int AYear) const;
    int DaysInMonth(int AMonth, int AYear) const;
    // Computes page (ACol, ARow) from its Month and Year fields.
    void CalcMonthData(int ACol, int ARow);
    // Assigns months to the pages in use and computes them. A page that needs
    // a date outside years 1..9999 raises EConvertError and leaves every page
    // as it was.
    void CalcMonthsData(bool NotifyDatesChanged);
    void UpdateChanges();
    void IndexesFromDate(int AMonth, int AYear, int& ACol, int& ARow) const;
    TPoint GetPointFromDate(int ADay, int ACol, int ARow) const;
    // The page in column ACol, row ARow (0..9 each).
    const TQXMonthData& MonthData(int ACol, int ARow) const { return std::as_const(*FMonthData).At(ACol, ARow); }
    // Where day cell (I, J) of the month page at (ACol, ARow) lies: painted
    // there, and described there to assistive technology.
    TRect DayCellRect(int ACol, int ARow, int I, int J) const {
        const int left = ACol * FMonthWidth + FBorderWidth + I * FDayWidth;
        const int top = ARow * FMonthHeight + FCaptionHeight + FTitlesHeight + 1 + J * FDayHeight;
        return TRect(left, top, left + FDayWidth, top + FDayHeight);
    }
    // The first week day the current pages were computed with.
    TQXCFirstWeekDay GetFirstWeekDayInEffect() const { return FWeekDayInEffect; }

    // ------------------------------------------------------------ selection
    TQXCSelectionKind GetSelectionKind() const { return FSelectionKind; }
    void SetSelectionKind(TQXCSelectionKind Value) { FSelectionKind = Value; }
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value) { FMultiSelect = Value; }
    int GetMaxSelections() const { return FMaxSelections; }
    void SetMaxSelections(int Value);
    bool GetCanSelectAnother() const { return FCanSelectAnother; }
    void SetCanSelectAnother(bool Value) { FCanSelectAnother = Value; }
    bool GetSideWeekSelect() const { return FSideWeekSelect; }
    void SetSideWeekSelect(bool Value) { FSideWeekSelect = Value; }
    TNotifyEvent GetOnSelectionChange() const { return FOnSelectionChange; }
    void SetOnSelectionChange(TNotifyEvent Value) { FOnSelectionChange = std::move(Value); }
    TQXCCanSelectEvent GetOnCanSelect() const { return FOnCanSelect; }
    void SetOnCanSelect(TQXCCanSelectEvent Value) { FOnCanSelect = std::move(Value); }

    TDateTime GetSelectionFromDate() const { return FSelectionFromDate; }
    void SetSelectionFromDate(TDateTime Value);
    TDateTime GetSelectionToDate() const { return FSelectionToDate; }
    void SetSelectionToDate(TDateTime Value);
    int GetDaysSelected() const;

    void SelectDates(TDateTime D1, TDateTime D2);
    void AddSelection(TDateTime D1, TDateTime D2);
    void RemoveSelection(TDateTime D1, TDateTime D2);
    void SetSelection(TDateTime D1, TDateTime D2);
    void ClearSelections();
    bool DoesSelectionExist(TDateTime Day) const;
    bool IsDaySelected(TDateTime Day) const;
    virtual bool CanSelect(TDateTime Day);
    bool InMonthOf(TDateTime D1, TDateTime D2) const;
    bool GetFirstSelected(TDateTime& Day) const;
    bool GetNextSelected(TDateTime& Day) const;

    // ------------------------------------------------------------ layout and painting
    bool GetFixedSize() const { return FFixedSize; }
    void SetFixedSize(bool Value);
    int GetDayWidth() const { return FDayWidth; }
    void SetDayWidth(int Value);
    int GetDayHeight() const { return FDayHeight; }
    void SetDayHeight(int Value);
    int GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    int GetCaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int Value);
    int GetTitlesHeight() const { return FTitlesHeight; }
    void SetTitlesHeight(int Value);
    bool GetFlatLook() const { return FFlatLook; }
    void SetFlatLook(bool Value);
    bool GetFlatBorder() const { return FFlatBorder; }
    void SetFlatBorder(bool Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool GetShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    TColor GetLinesColor() const { return FLinesColor; }
    void SetLinesColor(TColor Value);
    bool GetShowDividers() const { return FShowDividers; }
    void SetShowDividers(bool Value);
    TColor GetDividersColor() const { return FDividersColor; }
    void SetDividersColor(TColor Value);
    bool GetShowToday() const { return FShowToday; }
    void SetShowToday(bool Value);
    TColor GetTodayColor() const { return FTodayColor; }
    void SetTodayColor(TColor Value);
    TAlignment GetDayAlignment() const { return FDayAlignment; }
    void SetDayAlignment(TAlignment Value);
    TColor GetPrevMonthColor() const { return FPrevMonthColor; }
    void SetPrevMonthColor(TColor Value);
    TColor GetNextMonthColor() const { return FNextMonthColor; }
    void SetNextMonthColor(TColor Value);
    TColor GetCaptionsColor() const { return FCaptionsColor; }
    void SetCaptionsColor(TColor Value);
    TColor GetTitlesColor() const { return FTitlesColor; }
    void SetTitlesColor(TColor Value);
    TColor GetSelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor Value);
    TColor GetSelectionTextColor() const { return FSelectionTextColor; }
    void SetSelectionTextColor(TColor Value);
    TFont* GetWeekNumbersFont() const { return FWeekNumbersFont.get(); }
    void SetWeekNumbersFont(TFont* Value);
    bool GetCustomCellsDraw() const { return FCustomCellsDraw; }
    void SetCustomCellsDraw(bool Value);
    bool GetCustomCaptionsDraw() const { return FCustomCaptionsDraw; }
    void SetCustomCaptionsDraw(bool Value);
    bool GetCustomTitlesDraw() const { return FCustomTitlesDraw; }
    void SetCustomTitlesDraw(bool Value);
    TQXCCellDrawEvent GetOnCellDraw() const { return FOnCellDraw; }
    void SetOnCellDraw(TQXCCellDrawEvent Value) { FOnCellDraw = std::move(Value); }
    TQXCCaptionDrawEvent GetOnCaptionDraw() const { return FOnCaptionDraw; }
    void SetOnCaptionDraw(TQXCCaptionDrawEvent Value) { FOnCaptionDraw = std::move(Value); }
    TQXCTitleDrawEvent GetOnTitleDraw() const { return FOnTitleDraw; }
    void SetOnTitleDraw(TQXCTitleDrawEvent Value) { FOnTitleDraw = std::move(Value); }
    bool GetPrevMonthButton() const { return FPrevMonthButton; }
    void SetPrevMonthButton(bool Value);
    bool GetNextMonthButton() const { return FNextMonthButton; }
    void SetNextMonthButton(bool Value);

    int GetMonthWidth() const { return FMonthWidth; }
    int GetMonthHeight() const { return FMonthHeight; }
    void CalcDimensions();

    // ------------------------------------------------------------ interaction
    bool GetEnableCaptionPopup() const { return FEnableCaptionPopup; }
    void SetEnableCaptionPopup(bool Value) { FEnableCaptionPopup = Value; }
    int GetPopupListDays() const { return FPopupListDays; }
    void SetPopupListDays(int Value);
    // The resting cursor; the left border of a page shows the week cursor.
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    void GotoNextMonth();
    void GotoPrevMonth();
    void GotoToday();
    void GotoDate(TDateTime ADate);
    bool GetDate(int X, int Y, TDateTime& ADate);

    TQXCPopupListBox* GetPopupList() const { return FNavigList; }
    int GetPopupPage() const { return PopupPage; }
    bool GetSelecting() const { return Selecting; }

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // The window timer of the month buttons' repeat.
    static constexpr uintptr_t RepeatTimerId = 1;
    // The right-arrow cursor shown over a page's left border.
    static constexpr TCursor crWeekSelect = 34;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WMTimer(TMessage& Message) override;
    void CMCtl3DChanged(TMessage& Message) override;
    void WMNCPaint(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void WMCaptureChanged(TMessage& Message) override;
    // Unless an OnMouseWheel handler took it: a month a notch, as the month
    // buttons go.
    void WMMouseWheel(TMessage& Message) override;

    // Selection stores: true when something changed (and a repaint was asked).
    bool InternalSelectDates(TDateTime D1, TDateTime D2);
    bool InternalAddSelections(TDateTime D1, TDateTime D2);
    bool InternalRemoveSelection(TDateTime D1, TDateTime D2);
    bool InternalSetSelections(TDateTime D1, TDateTime D2);
    void InternalAddSelection(TQXCSelection* Selection);

    void PaintMonths();
    void PaintCaption(int ACol, int ARow);
    void PaintTitles(int ACol, int ARow);
    void PaintMonth(int ACol, int ARow);
    void PaintDates(int ACol, int ARow);
    void PaintWeekNumbers(int ACol, int ARow);
    void PaintDividers(int ACol, int ARow);
    void PaintPrevMonthButton();
    void PaintNextMonthButton();
    void DrawFlatFrame(const TRect& R);
    void DrawLeftArrow(TCanvas* ACanvas, const TRect& R, TColor AColor);
    void DrawRightArrow(TCanvas* ACanvas, const TRect& R, TColor AColor);

    void HandleClickOnCalendar(int ACol, int ARow, int X, int Y, TShiftState Shift);
    bool NeedToMoveToNextMonth() const;
    bool NeedToMoveToPrevMonth() const;
    void NavigListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    using TMonthGrid = TQXMonthGrid;
    TQXMonthData& Page(int ACol, int ARow) { return FMonthData->At(ACol, ARow); }
    // Dates, texts, shown flags and week numbers of a page (raises on dates
    // outside years 1..9999); MarkPage then asks OnMark and flags today.
    void ComputePage(TQXMonthData& P, bool FirstPage, bool LastPage, int FirstWeekDay) const;
    void ComputePages(TMonthGrid& Grid, TQXCFirstWeekDay WeekDay);
    void ShowScratchPages();
    void MarkPage(TQXMonthData& P, TDateTime Today);
    // Applies a change of the month or layout and recomputes the pages; when
    // the pages cannot be computed the change is undone and the error passes on.
    void ChangePages(const std::function<void()>& Change, bool NotifyDatesChanged);
    void MyFontChanged(TObject* Sender);
    // Page under a client point and the point relative to that page; false
    // outside the pages in use.
    bool PageAt(int X, int Y, int& ACol, int& ARow, int& PX, int& PY) const;
    bool InDayBand(int PY) const;
    int DayRow(int PY) const;
    int DayColumn(int PX) const;
    void EndGesture();
    void StartRepeat(uint32_t Ms);
    void StopRepeat();
    void OpenMonthList(int ACol, int ARow, int X, int Y);
    void CloseMonthList();
    int ListItemHeight() const;

    // Pages.
    TQXCFirstWeekDay FFirstWeekDay = fwdSunday;
    TQXCFirstWeekDay FWeekDayInEffect = fwdSunday;
    int FYear = 1998;
    int FMonth = 9;
    int FMonthsInWidth = 1;
    int FMonthsInHeight = 1;
    bool FShowPrevMonth = false;
    bool FShowNextMonth = false;
    bool FShowWeekNumbers = false;
    TDateTime FFirstVisibleDate = 0;
    TDateTime FLastVisibleDate = 0;
    std::unique_ptr<TMonthGrid> FMonthData;
    std::unique_ptr<TMonthGrid> FScratch;  // pages are computed here, then swapped in
    uint32_t FPagesGeneration = 0;         // counts the page sets shown
    TQXCMarkEvent FOnMark;
    TQXCDatesChangedEvent FOnDatesChanged;

    // Selection.
    TQXCSelectionKind FSelectionKind = skProgressive;
    bool FMultiSelect = false;
    int FMaxSelections = 0;
    bool FCanSelectAnother = true;
    bool FSideWeekSelect = true;
    TDateTime FSelectionFromDate = 0;
    TDateTime FSelectionToDate = 0;
    std::vector<std::unique_ptr<TQXCSelection>> FSelections;  // ascending, no duplicates
    TNotifyEvent FOnSelectionChange;
    TQXCCanSelectEvent FOnCanSelect;

    // Layout and painting.
    bool FFixedSize = true;
    int FDayWidth = 16;
    int FDayHeight = 16;
    int FBorderWidth = 10;
    int FCaptionHeight = 16;
    int FTitlesHeight = 16;
    int FMonthWidth = 0;
    int FMonthHeight = 0;
    bool FFlatLook = true;
    bool FFlatBorder = false;
    TBorderStyle FBorderStyle = bsSingle;
    bool FShowLines = true;
    TColor FLinesColor = clBlack;
    bool FShowDividers = false;
    TColor FDividersColor = clSilver;
    bool FShowToday = true;
    TColor FTodayColor = clRed;
    TAlignment FDayAlignment = taCenter;
    TColor FPrevMonthColor = clSilver;
    TColor FNextMonthColor = clSilver;
    TColor FCaptionsColor = clBlack;
    TColor FTitlesColor = clBlack;
    TColor FSelectionColor = clHighlight;
    TColor FSelectionTextColor = clHighlightText;
    std::unique_ptr<TFont> FWeekNumbersFont;
    bool FCustomCellsDraw = false;
    bool FCustomCaptionsDraw = false;
    bool FCustomTitlesDraw = false;
    TQXCCellDrawEvent FOnCellDraw;
    TQXCCaptionDrawEvent FOnCaptionDraw;
    TQXCTitleDrawEvent FOnTitleDraw;
    bool FPrevMonthButton = true;
    bool FNextMonthButton = true;
    bool FSizing = false;

    // Interaction.
    bool FEnableCaptionPopup = true;
    int FPopupListDays = 3;
    TCursor FCursor = crDefault;
    bool Selecting = false;
    bool WeekSelecting = false;
    bool AddSelecting = false;
    TDateTime AnchorDate = 0;
    TDateTime DragDate = 0;
    bool PrevButtonDown = false;
    bool NextButtonDown = false;
    int WheelDelta = 0;  // a notch is 120; finer wheels add up
    int PopupPage = 0;
    TQXCPopupListBox* FNavigList = nullptr;
};
