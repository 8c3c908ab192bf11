// Mouse gestures, the month buttons, navigation and the popup list of months.
#include "qxcalendar.h"

#include "windows/forms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Months counted as year * 12 + month - 1; the month list offers only those
// from January 0001 to December 9999.
constexpr int kFirstMonthIndex = 1 * 12;
// The index turns back into a date by division: 119999 / 12 gives year 9999 and 119999 % 12 + 1
// gives month 12.
constexpr int kLastMonthIndex = 9999 * 12 + 11;

// Drops the day and gives consecutive numbers across a year's end: December 1998 is 23987 and
// January 1999 is 23988, so month steps are plain additions.
int MonthIndexOf(TDateTime Date) {
    int year, month, day;
    DecodeDate(Date, year, month, day);
    return year * 12 + month - 1;
}
}  // namespace

// ---------------------------------------------------------------- hit testing

bool TQXCalendar::PageAt(int X, int Y, int& ACol, int& ARow, int& PX, int& PY) const {
    // The page size divides below, so a zero size has to leave first.
    if (FMonthWidth <= 0 || FMonthHeight <= 0) return false;
    ACol = X / FMonthWidth;
    ARow = Y / FMonthHeight;
    // The signs need their own test because integer division truncates toward zero: a point
    // slightly left of the control would still give column 0. ACol and ARow are already written
    // when this returns false; PX and PY are not.
    if (X < 0 || Y < 0 || ACol >= FMonthsInWidth || ARow >= FMonthsInHeight) return false;
    PX = X - ACol * FMonthWidth;
    PY = Y - ARow * FMonthHeight;
    return true;
}

bool TQXCalendar::InDayBand(int PY) const {
    // The two size tests also guard the divisions in DayRow and DayColumn, so callers ask this
    // before either of them.
    return FDayHeight > 0 && FDayWidth > 0 && PY >= FCaptionHeight + FTitlesHeight + 1 && PY < FMonthHeight - 2;
}

// With the default heights of 16, days start at 33: PY 33 to 48 is row 0 and PY 49 is row 1.
int TQXCalendar::DayRow(int PY) const { return (PY - FCaptionHeight - FTitlesHeight - 1) / FDayHeight; }

// With a border of 10 and a day width of 16, PX 26 gives column 1. PX 5 would give column 0
// through truncation, so callers rule out the left border first.
int TQXCalendar::DayColumn(int PX) const { return (PX - FBorderWidth) / FDayWidth; }

// Narrows the point from page to day band to cell, and writes ADate only when a shown day is hit.
// Captions, titles, borders and blank cells return false.
bool TQXCalendar::GetDate(int X, int Y, TDateTime& ADate) {
    int c, r, px, py;
    if (!PageAt(X, Y, c, r, px, py)) return false;
    if (py < FCaptionHeight) return false;
    if (!InDayBand(py) || px <= FBorderWidth || px >= FMonthWidth - FBorderWidth) return false;
    const int dc = DayColumn(px), dr = DayRow(py);
    if (dc < 0 || dc > 6 || dr < 0 || dr > 5) return false;
    const TQXCDayCell& cell = MonthData(c, r).Days[dc][dr];
    if (!(cell.Flags & dcShown)) return false;
    ADate = cell.Date;
    return true;
}

// ---------------------------------------------------------------- navigation

void TQXCalendar::GotoNextMonth() {
    const TQXMonthData& first = MonthData(0, 0);
    // Copied out before the change, since the reference points into the pages that ChangePages
    // recomputes. The step is one month from the first page, however many pages are shown.
    const int month = first.NextMonth, year = first.NextMonthYear;
    ChangePages(
        [&] {
            FMonth = month;
            FYear = year;
        },
        true);
}

void TQXCalendar::GotoPrevMonth() {
    const TQXMonthData& first = MonthData(0, 0);
    // The page already holds the year that goes with its previous month, so January needs no
    // special case here.
    const int month = first.PrevMonth, year = first.PrevMonthYear;
    ChangePages(
        [&] {
            FMonth = month;
            FYear = year;
        },
        true);
}

void TQXCalendar::WMMouseWheel(TMessage& Message) {
    // The application's handlers may free the control.
    TComponentWatch watch(this);
    TCustomControl::WMMouseWheel(Message);
    if (!watch || Message.Result) return;
    Message.Result = 1;
    // The high word is signed: without the cast a notch of -120 would count as 65416. Smaller
    // deltas stay in WheelDelta until they make a notch.
    WheelDelta += int16_t(HiWord(Message.WParam));
    while (WheelDelta >= 120 || WheelDelta <= -120) {
        const bool back = WheelDelta > 0;
        // The notch is taken off before the month changes. A total of 300 goes back two months and
        // leaves 60 for the next message.
        WheelDelta += back ? -120 : 120;
        if (back) GotoPrevMonth();
        else GotoNextMonth();
        // Changing the pages can run application handlers too, and the loop condition reads a
        // member, so a freed control must leave here.
        if (!watch) return;
    }
}

void TQXCalendar::GotoToday() {
    const TDateTime today = Date();
    // The pages move only when today is out of view; otherwise the layout stays and just the
    // selection changes.
    if (today < FFirstVisibleDate || today > FLastVisibleDate) {
        int y, m, d;
        DecodeDate(today, y, m, d);
        ChangePages(
            [&] {
                FYear = y;
                FMonth = m;
            },
            true);
    }
    SelectDates(today, today);
}

void TQXCalendar::GotoDate(TDateTime ADate) {
    int y, m, d;
    DecodeDate(ADate, y, m, d);
    // Compares with the first page's month only. A date visible on a later page still moves the
    // pages, so that its month comes first. The selection is left alone.
    if (m == FMonth && y == FYear) return;
    ChangePages(
        [&] {
            FYear = y;
            FMonth = m;
        },
        true);
}

// ---------------------------------------------------------------- the month buttons

void TQXCalendar::StartRepeat(uint32_t Ms) {
    if (HandleAllocated()) SetTimer(this, RepeatTimerId, Ms);
}

void TQXCalendar::StopRepeat() {
    if (HandleAllocated()) KillTimer(this, RepeatTimerId);
    // Clearing the flags along with the timer matters for a timer message already waiting: WMTimer
    // then finds no button down and changes nothing.
    PrevButtonDown = false;
    NextButtonDown = false;
}

void TQXCalendar::WMTimer(TMessage& Message) {
    TCustomControl::WMTimer(Message);
    if (Message.WParam != RepeatTimerId) return;
    if (!PrevButtonDown && !NextButtonDown) {
        StopRepeat();
        return;
    }
    // Replaces the first delay of 500 ms, set by MouseDown, with the repeat rate of 200 ms.
    KillTimer(this, RepeatTimerId);
    StartRepeat(200);
    if (PrevButtonDown) GotoPrevMonth();
    if (NextButtonDown) GotoNextMonth();
}

// ---------------------------------------------------------------- gestures

void TQXCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) return;
    const TPoint p(X, Y);
    int c = 0, r = 0, px = 0, py = 0;
    // The buttons lie over the page captions, so they are tested first; otherwise a press on one
    // would open the month list.
    if (FPrevMonthButton && PtInRect(TRect(0, 0, FCaptionHeight, FCaptionHeight), p)) {
        PrevButtonDown = true;
        GotoPrevMonth();
        StartRepeat(500);
    } else if (FNextMonthButton &&
               PtInRect(TRect(GetClientWidth() - FCaptionHeight, 0, GetClientWidth(), FCaptionHeight), p)) {
        NextButtonDown = true;
        GotoNextMonth();
        StartRepeat(500);
    } else if (PageAt(X, Y, c, r, px, py)) {
        // The month list does not depend on the selection kind: with skNone a caption still opens
        // it, while a press on the days does nothing.
        if (FEnableCaptionPopup && py < FCaptionHeight) OpenMonthList(c, r, X, Y);
        else if (FSelectionKind != skNone) HandleClickOnCalendar(c, r, X, Y, Shift);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TQXCalendar::HandleClickOnCalendar(int ACol, int ARow, int X, int Y, TShiftState Shift) {
    AddSelecting = false;
    WeekSelecting = false;
    int c, r, px, py;
    // Presses on captions and titles end here, before a row is worked out from a point outside the
    // day band.
    if (!PageAt(X, Y, c, r, px, py) || c != ACol || r != ARow || !InDayBand(py)) return;
    const TQXMonthData& page = MonthData(ACol, ARow);
    const int dr = DayRow(py);
    const bool ctrl = Shift.Contains(ssCtrl);
    // The left border stands for the whole row, and in skWeek so does any point of it.
    // FSideWeekSelect turns off only the border.
    if ((px >= 0 && px <= FBorderWidth) || FSelectionKind == skWeek) {
        if (!FSideWeekSelect && FSelectionKind != skWeek) return;
        WeekSelecting = true;
        // WeekStarts is filled for hidden cells too, so a row can be taken whole. A row starting
        // on 6 September 1998 selects the 6th to the 12th.
        AnchorDate = page.WeekStarts[dr];
        DragDate = AnchorDate + 6;
        if (FMultiSelect && ctrl) InternalAddSelections(AnchorDate, AnchorDate + 6);
        else if (FMultiSelect) InternalSetSelections(AnchorDate, AnchorDate + 6);
        else InternalSelectDates(AnchorDate, AnchorDate + 6);
        Selecting = true;
        return;
    }
    if (px >= FMonthWidth - FBorderWidth) return;
    const int dc = DayColumn(px);
    if (dc < 0 || dc > 6) return;
    const TQXCDayCell& cell = page.Days[dc][dr];
    // A refused day returns before Selecting is set, so the press starts no drag.
    if (!(cell.Flags & dcShown) || !CanSelect(cell.Date)) return;
    const TDateTime date = cell.Date;
    Selecting = true;
    AnchorDate = DragDate = date;
    if (!FMultiSelect) {
        InternalSelectDates(date, date);
    } else if (!ctrl) {
        InternalSetSelections(date, date);
    } else {
        // The first day decides for the whole Ctrl drag: starting on an unselected day adds,
        // starting on a selected one removes. MouseMove reads the same flag.
        AddSelecting = !IsDaySelected(date);
        if (AddSelecting) InternalAddSelections(date, date);
        else InternalRemoveSelection(date, date);
    }
}

void TQXCalendar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!PtInRect(GetClientRect(), TPoint(X, Y))) return;
    int c, r, px, py;
    const bool onPage = PageAt(X, Y, c, r, px, py);
    if (onPage && px >= 0 && px <= FBorderWidth && py > FCaptionHeight + FTitlesHeight && FSideWeekSelect)
        TControl::SetCursor(crWeekSelect);
    else
        TControl::SetCursor(FCursor);

    // A single day and a week are settled by the press; dragging does not extend them.
    if (!Selecting || !onPage || !InDayBand(py) || FSelectionKind == skSingleDay || FSelectionKind == skWeek) return;
    const TQXMonthData& page = MonthData(c, r);
    const int dr = DayRow(py);
    // A drag begun on a week goes on by weeks even over the days, and a day drag that reaches the
    // left border takes in that row's week.
    if ((px >= 0 && px < FBorderWidth) || WeekSelecting) {
        DragDate = page.WeekStarts[dr];
        TDateTime d1, d2;
        // Keeps the anchor week whole in both directions. From the week of 6 September, dragging
        // to that of the 20th gives 6 to 26; dragging up to that of 30 August gives 12 September
        // back to 30 August, in descending order.
        if (DragDate >= AnchorDate) {
            d1 = AnchorDate;
            d2 = DragDate + 6;
        } else {
            d1 = AnchorDate + 6;
            d2 = DragDate;
        }
        if (FMultiSelect) InternalSetSelections(d1, d2);
        else InternalSelectDates(d1, d2);
        return;
    }
    if (px < FBorderWidth || px >= FMonthWidth - FBorderWidth) return;
    const int dc = DayColumn(px);
    if (dc < 0 || dc > 6) return;
    const TQXCDayCell& cell = page.Days[dc][dr];
    if (!(cell.Flags & dcShown)) return;
    TDateTime D = cell.Date, A = AnchorDate;
    DragDate = D;
    if (!FCanSelectAnother && !InMonthOf(D, A)) return;
    // From seven days on, a progressive drag takes the FirstDate to LastDate range of the page
    // under the pointer. From the 3rd, the 9th still gives 3 to 9, but the 10th takes the range.
    // Only the locals change, so later moves still measure from the same anchor.
    if (std::fabs(D - A) >= 7 && FSelectionKind == skProgressive) {
        D = page.FirstDate;
        A = page.LastDate;
    }
    if (FMultiSelect) {
        if (Shift.Contains(ssCtrl)) {
            if (AddSelecting) InternalAddSelections(D, A);
            else InternalRemoveSelection(D, A);
        } else {
            InternalSetSelections(D, A);
        }
    } else {
        InternalSelectDates(D, A);
    }
}

void TQXCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // A release that beat the month list to the mouse (an instant click on a
    // caption) closes it: the list must never go on following a button that
    // is up.
    if (Button == mbLeft && IsWindowVisible(FNavigList)) CloseMonthList();
    EndGesture();
}

void TQXCalendar::WMCaptureChanged(TMessage& Message) {
    TCustomControl::WMCaptureChanged(Message);
    // Losing the mouse ends the gesture like a release; otherwise a month button would go on
    // repeating.
    EndGesture();
}

void TQXCalendar::EndGesture() {
    if (PrevButtonDown || NextButtonDown) StopRepeat();
    if (!Selecting) return;
    // Cleared before the handler runs, so a second call, from the release or from a capture lost
    // inside the handler, does not report the same gesture again.
    Selecting = false;
    if (FOnSelectionChange) FOnSelectionChange(this);
    // Pages follow only after the selection is reported.
    if (NeedToMoveToPrevMonth()) GotoPrevMonth();
    else if (NeedToMoveToNextMonth()) GotoNextMonth();
}

bool TQXCalendar::NeedToMoveToPrevMonth() const {
    // A start date of 0 means nothing is selected. The pages move back only when the whole
    // selection lies before the first visible date.
    if (!FMultiSelect) return FSelectionFromDate != 0 && FSelectionToDate < FFirstVisibleDate;
    return std::max(AnchorDate, DragDate) < FFirstVisibleDate;
}

bool TQXCalendar::NeedToMoveToNextMonth() const {
    if (!FMultiSelect) return FSelectionFromDate != 0 && FSelectionFromDate > FLastVisibleDate;
    // With multiple selection the dragged range is judged instead, and its ends may be in either
    // order.
    return std::min(AnchorDate, DragDate) > FLastVisibleDate;
}

void TQXCalendar::SetCursor(TCursor Value) {
    // Kept apart from the control's current cursor, which MouseMove switches to crWeekSelect and
    // back to this one.
    FCursor = Value;
    TControl::SetCursor(Value);
}

// ---------------------------------------------------------------- the month list

int TQXCalendar::ListItemHeight() const {
    return std::abs(const_cast<TQXCalendar*>(this)->GetFont()->GetHeight()) + 4;
}

void TQXCalendar::SetPopupListDays(int Value) {
    if (Value == FPopupListDays) return;
    FPopupListDays = std::clamp(Value, 0, kMaxWindowSide);
    // The centre month, the months on both sides and 2 pixels more: 3 either way at 15 pixels an
    // item gives 15 * 7 + 2 = 107. The product is 64-bit so that it cannot overflow before
    // ClampSide.
    FNavigList->SetHeight(ClampSide(int64_t(FNavigList->GetItemHeight()) * (2 * FPopupListDays + 1) + 2));
}

void TQXCalendar::OpenMonthList(int ACol, int ARow, int X, int Y) {
    TQXCPopupListBox* list = FNavigList;
    list->SetParent(this);
    // Pages count row by row, so with three across, column 2 of row 1 is page 5 and the list
    // centres five months after the first page.
    PopupPage = ARow * FMonthsInWidth + ACol;
    list->SetCenterDate(IncMonth(EncodeDate(FYear, FMonth, 1), PopupPage));
    // An empty list makes FillItems append, so the item count follows the present PopupListDays.
    list->Clear();
    list->SetFont(GetFont());
    list->FillItems();
    const TPoint p = ClientToScreen(TPoint(X, Y));
    const int height = list->GetHeight();
    int top = p.Y;
    const int screenHeight = Screen ? Screen->GetHeight() : GetSystemMetrics(SM_CYSCREEN);
    // top is the middle of the list, not its upper edge. On a screen 768 high, a list of 107
    // opened at 700 gets 661 and spans 608 to 715.
    if (screenHeight < height + p.Y) top = screenHeight - height;
    SetWindowPos(list, HWND_TOPMOST, p.X - list->GetWidth() / 2, top - height / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The list takes the mouse as if pressed inside it and follows the held
    // button; the press lands where the pointer is, so the month under it is
    // the chosen one from the start and a click without a move keeps it.
    const TPoint at = list->ScreenToClient(p);
    // Posted rather than sent, so the list handles it after the calendar's own MouseDown has
    // finished.
    PostMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(at.X, at.Y));
}

void TQXCalendar::CloseMonthList() {
    SetWindowPos(FNavigList, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The list is only hidden and kept for the next opening, so its timer has to be stopped or it
    // would go on scrolling unseen.
    FNavigList->GetScrollTimer()->SetEnabled(false);
}

void TQXCalendar::NavigListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    TQXCPopupListBox* list = FNavigList;
    const int index = list->GetItemIndex();
    const bool chosen = PtInRect(list->GetClientRect(), TPoint(X, Y)) && list->ItemExists(index);
    CloseMonthList();
    if (!chosen) return;
    // A month the pages cannot show from (their days would leave years
    // 1..9999) is no destination: the calendar stays where it is.
    const int target = MonthIndexOf(list->GetCenterDate()) + index - PopupPage - FPopupListDays;
    // target is the month for the first page, so that the chosen one lands on the page whose
    // caption was pressed. With September 1998 first and page 1 pressed, the list centres on
    // October; item 5 is December, and target is November.
    if (target < kFirstMonthIndex || target > kLastMonthIndex) return;
    try {
        GotoDate(EncodeDate(target / 12, target % 12 + 1, 1));
    } catch (const EConvertError&) {
    }
}

// ---------------------------------------------------------------- TQXCPopupListBox

TQXCPopupListBox::TQXCPopupListBox(TComponent* AOwner, TQXCalendar* ACalendar)
    : TCustomListBox(AOwner), FCalendar(ACalendar), FItemBitmap(std::make_unique<TBitmap>()) {
    ScrollTimer = new TTimer(this);
    ScrollTimer->SetEnabled(false);
    ScrollTimer->SetInterval(500);
    ScrollTimer->SetOnTimer([this](TObject* Sender) { ScrollTimerTick(Sender); });
    SetStyle(lbOwnerDrawFixed);
    // Font heights can be negative, so the size is taken without its sign: -11 gives items 15 high
    // and a list 110 wide.
    const int fontHeight = std::abs(ACalendar->GetFont()->GetHeight());
    SetItemHeight(fontHeight + 4);
    SetWidth(10 * fontHeight);
}

TQXCPopupListBox::~TQXCPopupListBox() = default;

void TQXCPopupListBox::CreateParams(TCreateParams& Params) {
    TCustomListBox::CreateParams(Params);
    Params.Style |= WS_POPUP | WS_BORDER;
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;  // the thin border only
    Params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    Params.WindowClassStyle |= CS_SAVEBITS;
}

void TQXCPopupListBox::CreateWnd() {
    TCustomListBox::CreateWnd();
    // Without a parent window the list is placed in screen coordinates, as OpenMonthList does, and
    // can reach beyond the calendar.
    SetParentWindow(this, nullptr);
}

// The thin border shares the surface with the items: the item canvas lets go first.
void TQXCPopupListBox::WMNCPaint(TMessage& Message) {
    GetCanvas()->ReleaseDevice();
    TCustomListBox::WMNCPaint(Message);
}

void TQXCPopupListBox::FillItems() {
    const int n = FCalendar->GetPopupListDays();
    const int center = MonthIndexOf(CenterDate);
    TStrings* items = GetItems();
    // Scrolling rewrites the texts in place, so item 0 is always the month n before the centre and
    // the item count stays the same.
    const bool append = items->Count() == 0;
    for (int i = -n; i <= n; ++i) {
        const int month = center + i;
        std::string text;
        if (month >= kFirstMonthIndex && month <= kLastMonthIndex)
            text = FormatDateTime("mmmm yyyy", EncodeDate(month / 12, month % 12 + 1, 1));
        if (append) items->Add(text);
        else if (i + n < items->Count()) items->Put(i + n, text);
    }
}

bool TQXCPopupListBox::ItemExists(int Index) const {
    // The month is worked out from the position, not read from the text. An index of -1, when
    // nothing is selected, fails the test below.
    const int month = MonthIndexOf(CenterDate) + Index - FCalendar->GetPopupListDays();
    return Index >= 0 && Index < const_cast<TQXCPopupListBox*>(this)->GetItems()->Count() &&
           month >= kFirstMonthIndex && month <= kLastMonthIndex;
}

void TQXCPopupListBox::WndProc(TMessage& Message) {
    // The press the calendar posted arrives late when the button went up
    // before it: a hidden list takes no mouse.
    if (Message.Msg == WM_LBUTTONDOWN && !IsWindowVisible(this)) return;
    TCustomListBox::WndProc(Message);
}

void TQXCPopupListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomListBox::MouseMove(Shift, X, Y);
    const int itemHeight = std::max(1, GetItemHeight());
    int interval;
    if (Y < 0) {
        FScrollUp = true;
        FScrollDown = false;
        // The further out the pointer, the faster the scrolling. With items 15 high, Y -10 gives
        // 600 ms, -20 gives 400, -30 gives 200, and -45 gives 0, which becomes 50 below.
        interval = 600 - 200 * ((-Y) / itemHeight);
    } else if (Y > GetHeight()) {
        FScrollUp = false;
        FScrollDown = true;
        interval = 600 - 200 * ((Y - GetHeight()) / itemHeight);
    } else {
        FScrollUp = FScrollDown = false;
        ScrollTimer->SetEnabled(false);
        return;
    }
    ScrollTimer->SetInterval(uint32_t(interval <= 0 ? 50 : interval));
    ScrollTimer->SetEnabled(true);
}

void TQXCPopupListBox::ScrollTimerTick(TObject*) {
    // Scrolling stops at the first and the last month there is.
    const int n = FCalendar->GetPopupListDays();
    const int center = MonthIndexOf(CenterDate);
    int next = center;
    // The test is on the outermost item, not the centre: with 3 months either way, scrolling down
    // ends with September 9999 in the middle and December last.
    if (FScrollDown && center + n < kLastMonthIndex) next = center + 1;
    else if (FScrollUp && center - n > kFirstMonthIndex) next = center - 1;
    if (next == center) return;
    CenterDate = EncodeDate(next / 12, next % 12 + 1, 1);
    FillItems();
}

void TQXCPopupListBox::CNDrawItem(TDrawItemStruct& Item) {
    // A negative ID means there is no item to draw, so the area just gets the list's background.
    if (Item.ItemID >= 0) {
        DrawItem(Item.ItemID, Item.Rect, Item.State);
        return;
    }
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(Item.Rect);
}

void TQXCPopupListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    // Composed off screen, then copied in one step.
    TBitmap* b = FItemBitmap.get();
    b->SetSize(Rect.Width(), Rect.Height());
    TCanvas* bc = b->GetCanvas();
    bc->SetFont(FCalendar->GetFont());
    const bool selected = State.Contains(odSelected);
    // The colour is set after the font, which brings the calendar's own text colour with it.
    bc->GetFont()->SetColor(selected ? clWhite : clBlack);
    bc->GetBrush()->SetStyle(bsSolid);
    bc->GetBrush()->SetColor(selected ? clBlack : clWhite);
    TRect r(0, 0, Rect.Width(), Rect.Height());
    bc->FillRect(r);
    bc->SetBkMode(TRANSPARENT);
    const std::string text = Index < GetItems()->Count() ? GetItems()->Get(Index) : std::string();
    DrawText(bc, text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    GetCanvas()->CopyRect(Rect, bc, TRect(0, 0, Rect.Width(), Rect.Height()));
}
