// The month calendar as a Qt widget.
#pragma once

#include "qxcalendar.h"
#include "qxcomponents/widgets/qxcontrolwidget.h"

/// One or more months side by side, with day, week and range selection.
///
/// The control itself is `control()`.
class QXCalendarWidget : public QXControlWidget {
    Q_OBJECT
public:
    // Repeats the control's global enum inside the class, where moc can register it. Within the
    // class the plain name means this enum and the control's is written ::TQXCFirstWeekDay, which
    // is why the accessor macro below is given both. Values count from 0, so fwdSunday is 0 and
    // fwdSaturday is 6, whereas the day of titleDraw() counts from 1: Sunday is 0 here and 1
    // there.
    enum TQXCFirstWeekDay { fwdSunday, fwdMonday, fwdTuesday, fwdWednesday, fwdThursday, fwdFriday, fwdSaturday };
    // Registers the enumerators' names, so that Designer offers them as a list for firstWeekDay
    // and a form stores the name instead of a number. Renaming an enumerator therefore breaks
    // forms already saved with the old name.
    Q_ENUM(TQXCFirstWeekDay)
    enum TQXCSelectionKind { skNone, skSingleDay, skWeek, skProgressive, skFree };
    // Makes selectionKind readable and writable by name through the meta-object, for example with
    // setProperty() and the text "skWeek". The values run from skNone, 0, to skFree, 4; a new kind
    // belongs in the same place in this list and in the control's, so that the two keep agreeing.
    Q_ENUM(TQXCSelectionKind)
    enum TBorderStyle { bsNone, bsSingle };
    // QXBarWidget declares an enum of the same name. Each is nested in its own class, so the two
    // do not clash, but they are different types: a border style read from a bar needs a cast
    // before it can be given to a calendar, although bsNone is 0 and bsSingle is 1 in both.
    Q_ENUM(TBorderStyle)
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    // The order is left, right, center, so taCenter is 2 and not the middle value. These are not
    // Qt's alignment flags either: Qt::AlignRight is also 2, so a cast from Qt::Alignment would
    // turn right into center. Code that starts from Qt flags has to map them case by case.
    Q_ENUM(TAlignment)

    Q_PROPERTY(TDragMode dragMode READ dragMode WRITE setDragMode RESET resetDragMode)
    Q_PROPERTY(TQXCFirstWeekDay firstWeekDay READ firstWeekDay WRITE setFirstWeekDay RESET resetFirstWeekDay)
    /// The first page's month; `datesChanged` reports a move.
    Q_PROPERTY(int year READ year WRITE setYear RESET resetYear NOTIFY datesChanged)
    Q_PROPERTY(int month READ month WRITE setMonth RESET resetMonth NOTIFY datesChanged)
    Q_PROPERTY(int monthsInWidth READ monthsInWidth WRITE setMonthsInWidth RESET resetMonthsInWidth)
    Q_PROPERTY(int monthsInHeight READ monthsInHeight WRITE setMonthsInHeight RESET resetMonthsInHeight)
    Q_PROPERTY(bool showPrevMonth READ showPrevMonth WRITE setShowPrevMonth RESET resetShowPrevMonth)
    Q_PROPERTY(bool showNextMonth READ showNextMonth WRITE setShowNextMonth RESET resetShowNextMonth)
    Q_PROPERTY(bool showWeekNumbers READ showWeekNumbers WRITE setShowWeekNumbers)
    Q_PROPERTY(TQXCSelectionKind selectionKind READ selectionKind WRITE setSelectionKind RESET resetSelectionKind)
    Q_PROPERTY(bool multiSelect READ multiSelect WRITE setMultiSelect)
    Q_PROPERTY(int maxSelections READ maxSelections WRITE setMaxSelections RESET resetMaxSelections)
    Q_PROPERTY(bool canSelectAnother READ canSelectAnother WRITE setCanSelectAnother RESET resetCanSelectAnother)
    Q_PROPERTY(bool sideWeekSelect READ sideWeekSelect WRITE setSideWeekSelect RESET resetSideWeekSelect)
    Q_PROPERTY(bool fixedSize READ fixedSize WRITE setFixedSize RESET resetFixedSize)
    Q_PROPERTY(int dayWidth READ dayWidth WRITE setDayWidth RESET resetDayWidth)
    Q_PROPERTY(int dayHeight READ dayHeight WRITE setDayHeight RESET resetDayHeight)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth RESET resetBorderWidth)
    Q_PROPERTY(int captionHeight READ captionHeight WRITE setCaptionHeight RESET resetCaptionHeight)
    Q_PROPERTY(int titlesHeight READ titlesHeight WRITE setTitlesHeight RESET resetTitlesHeight)
    Q_PROPERTY(bool flatLook READ flatLook WRITE setFlatLook RESET resetFlatLook)
    Q_PROPERTY(bool flatBorder READ flatBorder WRITE setFlatBorder)
    Q_PROPERTY(TBorderStyle borderStyle READ borderStyle WRITE setBorderStyle RESET resetBorderStyle)
    Q_PROPERTY(bool showLines READ showLines WRITE setShowLines RESET resetShowLines)
    Q_PROPERTY(QColor linesColor READ linesColor WRITE setLinesColor RESET resetLinesColor)
    Q_PROPERTY(bool showDividers READ showDividers WRITE setShowDividers RESET resetShowDividers)
    Q_PROPERTY(QColor dividersColor READ dividersColor WRITE setDividersColor RESET resetDividersColor)
    Q_PROPERTY(bool showToday READ showToday WRITE setShowToday RESET resetShowToday)
    Q_PROPERTY(QColor todayColor READ todayColor WRITE setTodayColor RESET resetTodayColor)
    Q_PROPERTY(TAlignment dayAlignment READ dayAlignment WRITE setDayAlignment RESET resetDayAlignment)
    Q_PROPERTY(QColor prevMonthColor READ prevMonthColor WRITE setPrevMonthColor RESET resetPrevMonthColor)
    Q_PROPERTY(QColor nextMonthColor READ nextMonthColor WRITE setNextMonthColor RESET resetNextMonthColor)
    Q_PROPERTY(QColor captionsColor READ captionsColor WRITE setCaptionsColor RESET resetCaptionsColor)
    Q_PROPERTY(QColor titlesColor READ titlesColor WRITE setTitlesColor RESET resetTitlesColor)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor RESET resetSelectionColor)
    Q_PROPERTY(QColor selectionTextColor READ selectionTextColor WRITE setSelectionTextColor RESET resetSelectionTextColor)
    Q_PROPERTY(bool customCellsDraw READ customCellsDraw WRITE setCustomCellsDraw)
    Q_PROPERTY(bool customCaptionsDraw READ customCaptionsDraw WRITE setCustomCaptionsDraw)
    Q_PROPERTY(bool customTitlesDraw READ customTitlesDraw WRITE setCustomTitlesDraw)
    Q_PROPERTY(bool prevMonthButton READ prevMonthButton WRITE setPrevMonthButton RESET resetPrevMonthButton)
    Q_PROPERTY(bool nextMonthButton READ nextMonthButton WRITE setNextMonthButton RESET resetNextMonthButton)
    Q_PROPERTY(bool enableCaptionPopup READ enableCaptionPopup WRITE setEnableCaptionPopup RESET resetEnableCaptionPopup)
    Q_PROPERTY(int popupListDays READ popupListDays WRITE setPopupListDays RESET resetPopupListDays)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor)
    /// The first and last day of the selection.
    Q_PROPERTY(QDate selectionFromDate READ selectionFromDate WRITE setSelectionFromDate NOTIFY selectionChange STORED false)
    Q_PROPERTY(QDate selectionToDate READ selectionToDate WRITE setSelectionToDate NOTIFY selectionChange STORED false)

    Q_PROPERTY(QFont weekNumbersFont READ weekNumbersFont WRITE setWeekNumbersFont)
    explicit QXCalendarWidget(QWidget* parent = nullptr);
    // Defined in the source file, where it releases the control. It runs before the base class's
    // destructor, so the signals declared here still belong to a living object at that moment. A
    // class derived from this one has already lost its own part by then and must not count on its
    // overrides being reached.
    ~QXCalendarWidget() override;

    /// The control, for everything the properties do not cover.
    TQXCalendar* control() const { return static_cast<TQXCalendar*>(FWinControl); }

    // The first names given to these macros must match the READ, WRITE and RESET names in the
    // Q_PROPERTY lines above, because moc's code calls them; a rename in one place alone does not
    // compile. The font has no reset function, so its property names none. The accessors of
    // dragMode are not declared in this class and come from its base.
    QX_WIDGET_FONT(weekNumbersFont, setWeekNumbersFont, WeekNumbersFont)

    QX_WIDGET_ENUM(TQXCFirstWeekDay, ::TQXCFirstWeekDay, firstWeekDay, setFirstWeekDay, resetFirstWeekDay, FirstWeekDay)
    QX_WIDGET_INT(year, setYear, resetYear, Year)
    QX_WIDGET_INT(month, setMonth, resetMonth, Month)
    QX_WIDGET_INT(monthsInWidth, setMonthsInWidth, resetMonthsInWidth, MonthsInWidth)
    QX_WIDGET_INT(monthsInHeight, setMonthsInHeight, resetMonthsInHeight, MonthsInHeight)
    QX_WIDGET_BOOL(showPrevMonth, setShowPrevMonth, resetShowPrevMonth, ShowPrevMonth)
    QX_WIDGET_BOOL(showNextMonth, setShowNextMonth, resetShowNextMonth, ShowNextMonth)
    QX_WIDGET_BOOL(showWeekNumbers, setShowWeekNumbers, resetShowWeekNumbers, ShowWeekNumbers)
    QX_WIDGET_ENUM(TQXCSelectionKind, ::TQXCSelectionKind, selectionKind, setSelectionKind, resetSelectionKind, SelectionKind)
    QX_WIDGET_BOOL(multiSelect, setMultiSelect, resetMultiSelect, MultiSelect)
    QX_WIDGET_INT(maxSelections, setMaxSelections, resetMaxSelections, MaxSelections)
    QX_WIDGET_BOOL(canSelectAnother, setCanSelectAnother, resetCanSelectAnother, CanSelectAnother)
    QX_WIDGET_BOOL(sideWeekSelect, setSideWeekSelect, resetSideWeekSelect, SideWeekSelect)
    QX_WIDGET_BOOL(fixedSize, setFixedSize, resetFixedSize, FixedSize)
    QX_WIDGET_INT(dayWidth, setDayWidth, resetDayWidth, DayWidth)
    QX_WIDGET_INT(dayHeight, setDayHeight, resetDayHeight, DayHeight)
    QX_WIDGET_INT(borderWidth, setBorderWidth, resetBorderWidth, BorderWidth)
    QX_WIDGET_INT(captionHeight, setCaptionHeight, resetCaptionHeight, CaptionHeight)
    QX_WIDGET_INT(titlesHeight, setTitlesHeight, resetTitlesHeight, TitlesHeight)
    QX_WIDGET_BOOL(flatLook, setFlatLook, resetFlatLook, FlatLook)
    QX_WIDGET_BOOL(flatBorder, setFlatBorder, resetFlatBorder, FlatBorder)
    QX_WIDGET_ENUM(TBorderStyle, ::TBorderStyle, borderStyle, setBorderStyle, resetBorderStyle, BorderStyle)
    QX_WIDGET_BOOL(showLines, setShowLines, resetShowLines, ShowLines)
    QX_WIDGET_COLOR(linesColor, setLinesColor, resetLinesColor, LinesColor)
    QX_WIDGET_BOOL(showDividers, setShowDividers, resetShowDividers, ShowDividers)
    QX_WIDGET_COLOR(dividersColor, setDividersColor, resetDividersColor, DividersColor)
    QX_WIDGET_BOOL(showToday, setShowToday, resetShowToday, ShowToday)
    QX_WIDGET_COLOR(todayColor, setTodayColor, resetTodayColor, TodayColor)
    QX_WIDGET_ENUM(TAlignment, ::TAlignment, dayAlignment, setDayAlignment, resetDayAlignment, DayAlignment)
    QX_WIDGET_COLOR(prevMonthColor, setPrevMonthColor, resetPrevMonthColor, PrevMonthColor)
    QX_WIDGET_COLOR(nextMonthColor, setNextMonthColor, resetNextMonthColor, NextMonthColor)
    QX_WIDGET_COLOR(captionsColor, setCaptionsColor, resetCaptionsColor, CaptionsColor)
    QX_WIDGET_COLOR(titlesColor, setTitlesColor, resetTitlesColor, TitlesColor)
    QX_WIDGET_COLOR(selectionColor, setSelectionColor, resetSelectionColor, SelectionColor)
    QX_WIDGET_COLOR(selectionTextColor, setSelectionTextColor, resetSelectionTextColor, SelectionTextColor)
    QX_WIDGET_BOOL(customCellsDraw, setCustomCellsDraw, resetCustomCellsDraw, CustomCellsDraw)
    QX_WIDGET_BOOL(customCaptionsDraw, setCustomCaptionsDraw, resetCustomCaptionsDraw, CustomCaptionsDraw)
    QX_WIDGET_BOOL(customTitlesDraw, setCustomTitlesDraw, resetCustomTitlesDraw, CustomTitlesDraw)
    QX_WIDGET_BOOL(prevMonthButton, setPrevMonthButton, resetPrevMonthButton, PrevMonthButton)
    QX_WIDGET_BOOL(nextMonthButton, setNextMonthButton, resetNextMonthButton, NextMonthButton)
    QX_WIDGET_BOOL(enableCaptionPopup, setEnableCaptionPopup, resetEnableCaptionPopup, EnableCaptionPopup)
    QX_WIDGET_INT(popupListDays, setPopupListDays, resetPopupListDays, PopupListDays)
    QX_WIDGET_COLOR(color, setColor, resetColor, Color)
    QDate selectionFromDate() const { return toQDate(control()->GetSelectionFromDate()); }
    // Moves only the first day. To move the whole range through the two setters takes two calls,
    // and after the first the control has the new start but not yet the new end: going from 10-12
    // to 20-25, it is given 20 while the end was last 12. selectDates() hands over both days in
    // one call and avoids that step.
    void setSelectionFromDate(QDate Value) { control()->SetSelectionFromDate(toTDate(Value)); }
    // Asks the control each time; the widget keeps no copy, so the answer also follows selections
    // made with the mouse. Since selectionChange() carries no arguments, a slot learns the new
    // range by calling this and selectionFromDate().
    QDate selectionToDate() const { return toQDate(control()->GetSelectionToDate()); }
    // The day given is the last one selected, not the one after it: from the 3rd to the 7th covers
    // five days. The setter emits nothing itself; selectionChange() is sent by the handler
    // installed in the constructor, when the control reports a change. Both properties are marked
    // STORED false, so the range is not meant to be saved with the widget's state.
    void setSelectionToDate(QDate Value) { control()->SetSelectionToDate(toTDate(Value)); }
    /// Selects the days from `from` to `to` (the range `selectionFromDate` and
    /// `selectionToDate` report).
    void selectDates(QDate from, QDate to) { control()->SelectDates(toTDate(from), toTDate(to)); }

Q_SIGNALS:
    /// The selection changed.
    void selectionChange();
    /// The visible days changed: the first and the last shown.
    void datesChanged(QDate newStartDay, QDate newEndDay);
    /// Before a day joins the selection; a slot connected directly may set
    /// `*canSelect` to false to keep it out.
    void canSelect(QDate day, bool* canSelect);
    /// Whether `day` is drawn marked: a slot connected directly may set
    /// `*mark` to true.
    void mark(QDate day, bool* mark);
    /// With `customCellsDraw` on, a slot connected to this draws the day's
    /// cell on `canvas` instead of the calendar. Unconnected, the calendar
    /// draws its own; the same holds for captions and titles.
    void cellDraw(QDate day, bool selected, bool marked, bool inMonth, TCanvas* canvas, QRect rect);
    /// With `customCaptionsDraw` on, draws a page's caption.
    void captionDraw(int month, int year, TCanvas* canvas, QRect rect);
    /// With `customTitlesDraw` on, draws a day-name title (`day` 1 = Sunday).
    void titleDraw(int month, int year, int day, TCanvas* canvas, QRect rect);
};
