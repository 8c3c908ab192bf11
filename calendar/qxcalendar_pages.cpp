// The calendar's construction, its published properties and the month pages.
#include "qxcalendar.h"

#include "filer/filer.h"
#include "windows/forms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Computes a grid of consecutive month pages for a calendar control and keeps it in step with the
// control's properties. Setters such as SetYear pass their change to ChangePages, which runs
// CalcMonthsData: the pages are built on FScratch, the dates-changed handler may be told, and the
// finished grid is swapped into FMonthData and marked. Drawing and lookups then read the computed
// cells instead of repeating the date arithmetic. During loading the setters mostly just store
// values, and Loaded then works out geometry and pages together. FWeekDayInEffect holds the first
// weekday used for the layout, apart from the FFirstWeekDay property.
const std::vector<std::string> TQXCFirstWeekDayNames = {"fwdSunday",   "fwdMonday", "fwdTuesday", "fwdWednesday",
                                                        "fwdThursday", "fwdFriday", "fwdSaturday"};
const std::vector<std::string> TQXCSelectionKindNames = {"skNone", "skSingleDay", "skWeek", "skProgressive",
                                                         "skFree"};

namespace {
const std::vector<std::string> kAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
const std::vector<std::string> kBorderStyleNames = {"bsNone", "bsSingle"};

// Shared by all calendars in the process, so the cursor is registered once, by the first calendar
// built while Screen exists.
bool gWeekCursorRegistered = false;

// Sunday is 1 and Saturday 7 here, while the first-weekday setting counts Sunday as 0. The offsets
// in ComputePage and GetPointFromDate allow for that difference of one.
int DayOfWeekOf(TDateTime D) { return DayOfWeek(D); }
}  // namespace

QX_PUBLISHED(TQXCalendar, TCustomControl) {
    P.Enum("FirstWeekDay", TQXCFirstWeekDayNames, &TQXCalendar::GetFirstWeekDay, &TQXCalendar::SetFirstWeekDay,
           fwdSunday);
    P.Int("Year", &TQXCalendar::GetYear, &TQXCalendar::SetYear, 1998);
    P.Int("Month", &TQXCalendar::GetMonth, &TQXCalendar::SetMonth, 9);
    P.Int("MonthsInWidth", &TQXCalendar::GetMonthsInWidth, &TQXCalendar::SetMonthsInWidth, 1);
    P.Int("MonthsInHeight", &TQXCalendar::GetMonthsInHeight, &TQXCalendar::SetMonthsInHeight, 1);
    P.Bool("ShowPrevMonth", &TQXCalendar::GetShowPrevMonth, &TQXCalendar::SetShowPrevMonth, false);
    P.Bool("ShowNextMonth", &TQXCalendar::GetShowNextMonth, &TQXCalendar::SetShowNextMonth, false);
    P.Bool("ShowWeekNumbers", &TQXCalendar::GetShowWeekNumbers, &TQXCalendar::SetShowWeekNumbers);
    P.Event("OnMark", &TQXCalendar::GetOnMark, &TQXCalendar::SetOnMark);
    P.Event("OnDatesChanged", &TQXCalendar::GetOnDatesChanged, &TQXCalendar::SetOnDatesChanged);
    P.Enum("SelectionKind", TQXCSelectionKindNames, &TQXCalendar::GetSelectionKind, &TQXCalendar::SetSelectionKind,
           skProgressive);
    P.Bool("MultiSelect", &TQXCalendar::GetMultiSelect, &TQXCalendar::SetMultiSelect);
    P.Int("MaxSelections", &TQXCalendar::GetMaxSelections, &TQXCalendar::SetMaxSelections, 0);
    P.Bool("CanSelectAnother", &TQXCalendar::GetCanSelectAnother, &TQXCalendar::SetCanSelectAnother, true);
    P.Bool("SideWeekSelect", &TQXCalendar::GetSideWeekSelect, &TQXCalendar::SetSideWeekSelect, true);
    P.Event("OnSelectionChange", &TQXCalendar::GetOnSelectionChange, &TQXCalendar::SetOnSelectionChange);
    P.Event("OnCanSelect", &TQXCalendar::GetOnCanSelect, &TQXCalendar::SetOnCanSelect);
    P.Bool("FixedSize", &TQXCalendar::GetFixedSize, &TQXCalendar::SetFixedSize, true);
    P.Int("DayWidth", &TQXCalendar::GetDayWidth, &TQXCalendar::SetDayWidth, 16).Pixels();
    P.Int("DayHeight", &TQXCalendar::GetDayHeight, &TQXCalendar::SetDayHeight, 16).Pixels();
    P.Int("BorderWidth", &TQXCalendar::GetBorderWidth, &TQXCalendar::SetBorderWidth, 10).Pixels();
    P.Int("CaptionHeight", &TQXCalendar::GetCaptionHeight, &TQXCalendar::SetCaptionHeight, 16).Pixels();
    P.Int("TitlesHeight", &TQXCalendar::GetTitlesHeight, &TQXCalendar::SetTitlesHeight, 16).Pixels();
    P.Bool("FlatLook", &TQXCalendar::GetFlatLook, &TQXCalendar::SetFlatLook, true);
    P.Bool("FlatBorder", &TQXCalendar::GetFlatBorder, &TQXCalendar::SetFlatBorder);
    P.Enum("BorderStyle", kBorderStyleNames, &TQXCalendar::GetBorderStyle, &TQXCalendar::SetBorderStyle, bsSingle);
    P.Bool("ShowLines", &TQXCalendar::GetShowLines, &TQXCalendar::SetShowLines, true);
    P.Color("LinesColor", &TQXCalendar::GetLinesColor, &TQXCalendar::SetLinesColor, clBlack);
    P.Bool("ShowDividers", &TQXCalendar::GetShowDividers, &TQXCalendar::SetShowDividers, false);
    P.Color("DividersColor", &TQXCalendar::GetDividersColor, &TQXCalendar::SetDividersColor, clSilver);
    P.Bool("ShowToday", &TQXCalendar::GetShowToday, &TQXCalendar::SetShowToday, true);
    P.Color("TodayColor", &TQXCalendar::GetTodayColor, &TQXCalendar::SetTodayColor, clRed);
    P.Enum("DayAlignment", kAlignmentNames, &TQXCalendar::GetDayAlignment, &TQXCalendar::SetDayAlignment, taCenter);
    P.Color("PrevMonthColor", &TQXCalendar::GetPrevMonthColor, &TQXCalendar::SetPrevMonthColor, clSilver);
    P.Color("NextMonthColor", &TQXCalendar::GetNextMonthColor, &TQXCalendar::SetNextMonthColor, clSilver);
    P.Color("CaptionsColor", &TQXCalendar::GetCaptionsColor, &TQXCalendar::SetCaptionsColor, clBlack);
    P.Color("TitlesColor", &TQXCalendar::GetTitlesColor, &TQXCalendar::SetTitlesColor, clBlack);
    P.Color("SelectionColor", &TQXCalendar::GetSelectionColor, &TQXCalendar::SetSelectionColor, clHighlight);
    P.Color("SelectionTextColor", &TQXCalendar::GetSelectionTextColor, &TQXCalendar::SetSelectionTextColor,
            clHighlightText);
    // No writer is given: the font's contents are changed through the object the reader returns,
    // and its OnChange handler triggers the repaint.
    P.Object("WeekNumbersFont", &TQXCalendar::GetWeekNumbersFont);
    P.Bool("CustomCellsDraw", &TQXCalendar::GetCustomCellsDraw, &TQXCalendar::SetCustomCellsDraw);
    P.Bool("CustomCaptionsDraw", &TQXCalendar::GetCustomCaptionsDraw, &TQXCalendar::SetCustomCaptionsDraw);
    P.Bool("CustomTitlesDraw", &TQXCalendar::GetCustomTitlesDraw, &TQXCalendar::SetCustomTitlesDraw);
    P.Event("OnCellDraw", &TQXCalendar::GetOnCellDraw, &TQXCalendar::SetOnCellDraw);
    P.Event("OnCaptionDraw", &TQXCalendar::GetOnCaptionDraw, &TQXCalendar::SetOnCaptionDraw);
    P.Event("OnTitleDraw", &TQXCalendar::GetOnTitleDraw, &TQXCalendar::SetOnTitleDraw);
    P.Bool("PrevMonthButton", &TQXCalendar::GetPrevMonthButton, &TQXCalendar::SetPrevMonthButton, true);
    P.Bool("NextMonthButton", &TQXCalendar::GetNextMonthButton, &TQXCalendar::SetNextMonthButton, true);
    P.Bool("EnableCaptionPopup", &TQXCalendar::GetEnableCaptionPopup, &TQXCalendar::SetEnableCaptionPopup, true);
    P.Int("PopupListDays", &TQXCalendar::GetPopupListDays, &TQXCalendar::SetPopupListDays, 3)
        .Range(-kMaxWindowSide, kMaxWindowSide);
    P.Cursor("Cursor", &TQXCalendar::GetCursor, &TQXCalendar::SetCursor);
    // White by default, unlike other controls.
    P.Color("Color", &TQXCalendar::GetColor, &TQXCalendar::SetColor, clWhite)
        .Stored([](TQXCalendar* c) { return !c->GetParentColor(); });
}

// ---------------------------------------------------------------- lifetime

TQXCalendar::TQXCalendar(TComponent* AOwner)
    : TCustomControl(AOwner), FMonthData(std::make_unique<TMonthGrid>()), FScratch(std::make_unique<TMonthGrid>()),
      FWeekNumbersFont(std::make_unique<TFont>()) {
    // Without a Screen the flag stays false, so a calendar built later tries again.
    if (!gWeekCursorRegistered && Screen) {
        Screen->SetCursors(crWeekSelect, "RIGHTARROW");
        gWeekCursorRegistered = true;
    }
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    // The fields are written directly because the setters would compute pages before the geometry
    // and the popup list exist.
    FYear = y;
    FMonth = m;
    // With the parent's colour switched off, the Stored test on the Color property answers true.
    SetParentColor(false);
    SetColor(clWhite);
    // Paint fills the whole background before it draws the months, which would flicker if done
    // straight on the screen.
    SetDoubleBuffered(true);

    // Any font change repaints; the inherited font handling stays in front.
    TNotifyEvent inherited = GetFont()->OnChange;
    // The old handler was copied out first, because this assignment replaces it.
    GetFont()->OnChange = [this, inherited](TObject* Sender) {
        if (inherited) inherited(Sender);
        MyFontChanged(Sender);
    };
    FWeekNumbersFont->OnChange = [this](TObject* Sender) { MyFontChanged(Sender); };

    FNavigList = new TQXCPopupListBox(this, this);
    FNavigList->SetVisible(false);
    FNavigList->SetOnMouseUp(
        [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            NavigListMouseUp(Sender, Button, Shift, X, Y);
        });
    FNavigList->SetCenterDate(EncodeDate(FYear, FMonth, 1));
    // A radius of n gives 2n + 1 rows: with 3 and an item height of 16 that is 7 * 16 + 2 = 114
    // pixels. The product is taken in 64 bits so that a large radius cannot overflow before
    // ClampSide limits it.
    FNavigList->SetHeight(ClampSide(int64_t(ListItemHeight()) * (2 * FPopupListDays + 1) + 2));

    CalcDimensions();
    // CalcDimensions does not resize a control that has no window handle yet, so the initial size
    // for one month is set here. It needs the month size worked out just above.
    SetBounds(GetLeft(), GetTop(), FMonthWidth + 4, FMonthHeight + 4);
    CalcMonthsData(false);
}

TQXCalendar::~TQXCalendar() {
    // The timer belongs to the window, so there is nothing to stop when no handle was created.
    if (HandleAllocated()) KillTimer(this, RepeatTimerId);
    FreeAndNil(FNavigList);
    ClearSelections();
    // Both handlers capture this. They are detached before the members and the base class are torn
    // down, so a late font change cannot call into a half-destroyed calendar.
    GetFont()->OnChange = nullptr;
    FWeekNumbersFont->OnChange = nullptr;
}

void TQXCalendar::Loaded() {
    // The inherited part finishes first; then the geometry and the pages are computed from the
    // complete set of properties, without raising OnDatesChanged.
    TCustomControl::Loaded();
    CalcDimensions();
    CalcMonthsData(false);
}

// ---------------------------------------------------------------- date arithmetic

bool TQXCalendar::IsLeapYear(int AYear) const {
    // Century years need divisibility by 400: 2000 is a leap year, 1900 is not.
    return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0);
}

int TQXCalendar::DaysInMonth(int AMonth, int AYear) const {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An out-of-range month is clamped to January or December, which keeps the table index within
    // 0..11.
    int days = kDays[std::clamp(AMonth, 1, 12) - 1];
    if (AMonth == 2 && IsLeapYear(AYear)) ++days;
    return days;
}

// Fills a page from its Month and Year, which the caller must have set. Days of the previous month
// can appear on the first page alone and days of the next month on the last alone, so that no date
// is shown twice in the grid. Marks and the today flag are left to MarkPage.
void TQXCalendar::ComputePage(TQXMonthData& P, bool FirstPage, bool LastPage, int FirstWeekDay) const {
    const int M = P.Month, Y = P.Year;
    P.FirstDate = EncodeDate(Y, M, 1);
    P.FirstDayOfWeek = DayOfWeekOf(P.FirstDate);
    P.DayCount = DaysInMonth(M, Y);
    P.LastDate = P.FirstDate + P.DayCount - 1;
    P.LastDayOfWeek = DayOfWeekOf(P.LastDate);
    if (M == 1) {
        P.PrevMonth = 12;
        P.PrevMonthYear = Y - 1;
    } else {
        P.PrevMonth = M - 1;
        P.PrevMonthYear = Y;
    }
    if (M == 12) {
        P.NextMonth = 1;
        P.NextMonthYear = Y + 1;
    } else {
        P.NextMonth = M + 1;
        P.NextMonthYear = Y;
    }
    P.PrevMonthDayCount = DaysInMonth(P.PrevMonth, P.PrevMonthYear);

    const int F = FirstWeekDay, D = P.FirstDayOfWeek;
    // When the 1st falls on or after the first weekday, it belongs in this row as it stands;
    // otherwise a shift of 7 keeps it in row 0. The result n0 stays within -5..1.
    const int k = D - F > 0 ? 0 : 7;
    // With Monday first (F = 1) and a month starting on Tuesday (D = 3), k is 0 and n0 is 0, so
    // the 1st lands in column 1. If it starts on Sunday (D = 1), k is 7 and n0 is -5, which puts
    // the 1st in column 6.
    const int n0 = F - D + 2 - k;  // the day number in row 0, column 0
    // Every cell's date follows from the 1st; encoding the first and the last
    // cell's neighbour-month dates raises for a grid that leaves years 1..9999.
    if (n0 <= 0) (void)EncodeDate(P.PrevMonthYear, P.PrevMonth, P.PrevMonthDayCount + n0);
    // The last cell number lies within 36..42, past the end of the longest month, so a next-month
    // date is encoded for every page. December 9999 therefore raises even when neighbour days are
    // hidden.
    const int nLast = 41 + n0;
    if (nLast > P.DayCount) (void)EncodeDate(P.NextMonthYear, P.NextMonth, nLast - P.DayCount);

    for (int r = 0; r < 6; ++r) {
        int leftmostYear = 0;
        for (int c = 0; c < 7; ++c) {
            TQXCDayCell& cell = P.Days[c][r];
            // A hidden cell keeps zero flags, and its Date and TextLength are not rewritten.
            // Readers must test dcShown before using either.
            cell.Flags = 0;
            const int n = 7 * r + c + n0;
            const TDateTime date = P.FirstDate + (n - 1);
            int shownDay = 0;
            uint16_t flags = 0;
            if (n <= 0) {
                if (FShowPrevMonth && FirstPage) {
                    shownDay = P.PrevMonthDayCount + n;
                    flags = dcShown | dcPrevMonth;
                }
            } else if (n > P.DayCount) {
                if (FShowNextMonth && LastPage) {
                    shownDay = n - P.DayCount;
                    flags = dcShown | dcNextMonth;
                }
            } else {
                shownDay = n;
                flags = dcShown;
            }
            if (flags) {
                cell.TextLength = std::snprintf(cell.Text, sizeof cell.Text, "%d", shownDay);
                cell.Flags = flags;
                cell.Date = date;
                // The cells run left to right, so the first shown one settles the year for the
                // row's week number. Zero means nothing has been shown yet.
                if (!leftmostYear) leftmostYear = (flags & dcPrevMonth) ? P.PrevMonthYear
                                                  : (flags & dcNextMonth) ? P.NextMonthYear
                                                                          : Y;
            } else {
                cell.Text[0] = ' ';
                cell.Text[1] = ' ';
                cell.Text[2] = 0;
            }
            // Set even when the cell is hidden, because the week number below needs the row's real
            // start date.
            if (c == 0) P.WeekStarts[r] = date;
        }
        // Week numbers count 7-day blocks from 1 January of the year of the
        // row's leftmost shown day, up to the row's last date.
        P.WeekNumbers[r].clear();
        // A row with no shown day keeps an empty week number.
        if (leftmostYear) {
            const TDateTime last = P.WeekStarts[r] + 6;
            const TDateTime jan1 = EncodeDate(leftmostYear, 1, 1);
            // If 1 January sits in the last column and December days are hidden, the row ends on
            // that day and gets 0 / 7 + 1 = 1. With December days shown, counting starts in the
            // previous year: for a 365-day year that gives 365 / 7 + 1 = 53.
            P.WeekNumbers[r] = std::to_string(int(std::floor(last - jan1)) / 7 + 1);
        }
    }
}

// Adds flags and never clears any, so it relies on ComputePage having reset them. A day that is no
// longer marked loses its flag through that recomputation.
void TQXCalendar::MarkPage(TQXMonthData& P, TDateTime Today) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            TQXCDayCell& cell = P.Days[c][r];
            if (!(cell.Flags & dcShown)) continue;
            bool mark = false;
            // The handler is asked about shown neighbour-month days as well. The answer starts as
            // false, so a handler that leaves it alone marks nothing.
            if (FOnMark) FOnMark(this, cell.Date, mark);
            if (mark) cell.Flags |= dcMarked;
            if (cell.Date == Today) cell.Flags |= dcToday;
        }
}

void TQXCalendar::CalcMonthData(int ACol, int ARow) {
    // The grid holds at most 10 by 10 pages; other indexes are ignored.
    if (ACol < 0 || ACol > 9 || ARow < 0 || ARow > 9) return;
    // Works on a copy, which already carries the page's month and year. If encoding or the OnMark
    // handler throws, the shown page has not been touched.
    TQXMonthData fresh = Page(ACol, ARow);
    ComputePage(fresh, ACol == 0 && ARow == 0, ACol == FMonthsInWidth - 1 && ARow == FMonthsInHeight - 1,
                FFirstWeekDay);
    MarkPage(fresh, Date());
    Page(ACol, ARow) = std::move(fresh);
}

// Rebuilds all pages from the current properties and optionally raises OnDatesChanged between
// computing and showing them.
void TQXCalendar::CalcMonthsData(bool NotifyDatesChanged) {
    const TQXCFirstWeekDay weekDay = FFirstWeekDay;
    const TDateTime first = EncodeDate(FYear, FMonth, 1);
    // n is the distance in months from the first page to the last. For September 1998 with 3 by 2
    // pages, n is 5, m becomes 14 and wraps to 2, y becomes 1999, and the range ends on 28
    // February 1999.
    const int n = FMonthsInWidth * FMonthsInHeight - 1;
    int m = FMonth + n % 12, y = FYear + n / 12;
    if (m > 12) {
        m -= 12;
        ++y;
    }
    const TDateTime last = EncodeDate(y, m, DaysInMonth(m, y));

    // Everything that can fail happens on the scratch pages, before anyone
    // is told: a failure leaves the shown pages and the visible range intact.
    ComputePages(*FScratch, weekDay);
    FWeekDayInEffect = weekDay;
    FFirstVisibleDate = first;
    FLastVisibleDate = last;

    // The handler sees the new visible range and still the previous pages.
    // Whatever it does wins: when it had the pages recomputed (navigating,
    // UpdateChanges), those stand; otherwise they are computed from what the
    // calendar shows now, since the handler may have used the scratch pages.
    if (NotifyDatesChanged && FOnDatesChanged) {
        // ShowScratchPages raises this counter, so a changed value after the handler returns means
        // a nested call has already shown newer pages.
        const uint32_t generation = FPagesGeneration;
        try {
            FOnDatesChanged(this, first, last);
        } catch (...) {
            // The new pages are still shown when the handler throws, unless it replaced them
            // itself; then the exception travels on.
            if (FPagesGeneration == generation) {
                ComputePages(*FScratch, FWeekDayInEffect);
                ShowScratchPages();
            }
            throw;
        }
        if (FPagesGeneration != generation) return;
        ComputePages(*FScratch, FWeekDayInEffect);
    }
    ShowScratchPages();
}

// Lays the months out row by row, starting from FMonth and FYear. It writes to the given grid
// alone, so an exception partway leaves the other grid usable.
void TQXCalendar::ComputePages(TMonthGrid& Grid, TQXCFirstWeekDay WeekDay) {
    int m = FMonth, y = FYear;
    for (int r = 0; r < FMonthsInHeight; ++r)
        for (int c = 0; c < FMonthsInWidth; ++c) {
            TQXMonthData& p = Grid.At(c, r);
            p.Month = m;
            p.Year = y;
            ComputePage(p, c == 0 && r == 0, c == FMonthsInWidth - 1 && r == FMonthsInHeight - 1, WeekDay);
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
}

void TQXCalendar::ShowScratchPages() {
    // Swapping the pointers exchanges whole grids without copying. The old pages become the next
    // scratch area.
    std::swap(FMonthData, FScratch);
    ++FPagesGeneration;
    const TDateTime today = Date();
    // Marking comes after the swap, so an OnMark handler that reads the calendar finds the new
    // pages.
    for (int r = 0; r < FMonthsInHeight; ++r)
        for (int c = 0; c < FMonthsInWidth; ++c) MarkPage(Page(c, r), today);
}

// Common route for property changes that need new pages: Change stores the new value, then the
// pages are recomputed and a repaint is requested. NotifyDatesChanged decides whether
// OnDatesChanged is raised.
void TQXCalendar::ChangePages(const std::function<void()>& Change, bool NotifyDatesChanged) {
    // Remembered before Change runs. Moving to December 9999, for example, fails while the scratch
    // pages are computed, and the handler below then restores these values.
    const int year = FYear, month = FMonth, across = FMonthsInWidth, down = FMonthsInHeight;
    const TQXCFirstWeekDay weekDay = FFirstWeekDay;
    Change();
    if (IsLoading()) return;  // Loaded computes the pages once every property is read
    try {
        CalcMonthsData(NotifyDatesChanged);
    } catch (...) {
        FYear = year;
        FMonth = month;
        FFirstWeekDay = weekDay;
        // Month width and height depend on the page counts, so restoring the counts means working
        // out the geometry again.
        if (FMonthsInWidth != across || FMonthsInHeight != down) {
            FMonthsInWidth = across;
            FMonthsInHeight = down;
            CalcDimensions();
        }
        throw;
    }
    Invalidate();
}

// Recomputes the pages on request, which asks OnMark about the shown days again.
void TQXCalendar::UpdateChanges() {
    CalcMonthsData(false);
    Invalidate();
}

void TQXCalendar::IndexesFromDate(int AMonth, int AYear, int& ACol, int& ARow) const {
    // Turns year and month into one running number: December 1998 is 23988 and January 1999 is
    // 23989, so comparison works across year ends.
    const int key = AYear * 12 + AMonth;
    const TQXMonthData& first = MonthData(0, 0);
    // A month before the first page gives -1 for both indexes.
    if (key < first.Year * 12 + first.Month) {
        ACol = -1;
        ARow = -1;
        return;
    }
    for (int r = 0; r < FMonthsInHeight; ++r)
        for (int c = 0; c < FMonthsInWidth; ++c) {
            const TQXMonthData& p = MonthData(c, r);
            if (p.Year * 12 + p.Month == key) {
                ACol = c;
                ARow = r;
                return;
            }
        }
    // A month after the last page gives the page counts, one past the valid indexes, so callers
    // can tell it from an earlier month.
    ACol = FMonthsInWidth;
    ARow = FMonthsInHeight;
}

// Inverse of the layout in ComputePage: returns the column as X and the row as Y. It uses
// FWeekDayInEffect because the page was laid out with that weekday.
TPoint TQXCalendar::GetPointFromDate(int ADay, int ACol, int ARow) const {
    const int D = MonthData(ACol, ARow).FirstDayOfWeek, F = FWeekDayInEffect;
    const int t = ADay + D - F + 5;
    int y = t / 7;
    // With D = 3, F = 1 and day 1, t is 8, so X is 1 and y is 1. Here D - F is positive and the
    // extra row is taken off, giving row 0.
    if ((D - F + 6) / 7 == 1) --y;
    return TPoint(t % 7, y);
}

// ---------------------------------------------------------------- writers

void TQXCalendar::SetYear(int Value) {
    // Clamping comes before the comparison, so a value beyond the limit does nothing when the
    // calendar is already at that limit.
    Value = std::clamp(Value, 1, 9999);
    if (Value == FYear) return;
    ChangePages([&] { FYear = Value; }, true);
}

void TQXCalendar::SetMonth(int Value) {
    Value = std::clamp(Value, 1, 12);
    if (Value == FMonth) return;
    ChangePages([&] { FMonth = Value; }, true);
}

void TQXCalendar::SetFirstWeekDay(TQXCFirstWeekDay Value) {
    if (Value == FFirstWeekDay) return;
    // OnDatesChanged is raised here too, although the first and last visible dates do not depend
    // on the weekday.
    ChangePages([&] { FFirstWeekDay = Value; }, true);
}

void TQXCalendar::SetMonthsInWidth(int Value) {
    Value = std::clamp(Value, 1, 10);
    if (Value == FMonthsInWidth) return;
    ChangePages(
        [&] {
            // CalcDimensions runs inside the change so that the new geometry is in place before
            // the pages are computed and the handler is called.
            FMonthsInWidth = Value;
            CalcDimensions();
        },
        true);
}

void TQXCalendar::SetMonthsInHeight(int Value) {
    Value = std::clamp(Value, 1, 10);
    if (Value == FMonthsInHeight) return;
    ChangePages(
        [&] {
            FMonthsInHeight = Value;
            CalcDimensions();
        },
        true);
}

void TQXCalendar::SetShowPrevMonth(bool Value) {
    if (Value == FShowPrevMonth) return;
    // No notification: the visible range covers the months themselves and leaves out neighbour
    // days.
    ChangePages([&] { FShowPrevMonth = Value; }, false);
}

void TQXCalendar::SetShowNextMonth(bool Value) {
    if (Value == FShowNextMonth) return;
    ChangePages([&] { FShowNextMonth = Value; }, false);
}

void TQXCalendar::SetShowWeekNumbers(bool Value) {
    if (Value == FShowWeekNumbers) return;
    // ComputePage fills in the week numbers whether or not they are shown, so a repaint is enough.
    FShowWeekNumbers = Value;
    Invalidate();
}

void TQXCalendar::SetOnMark(TQXCMarkEvent Value) {
    // Handlers cannot be compared for equality, so each assignment counts as a change.
    FOnMark = std::move(Value);
    if (IsLoading()) return;
    // Marks are stored in the cell flags, so a new handler takes effect through recomputed pages,
    // not through repainting alone.
    CalcMonthsData(false);
    Invalidate();
}
