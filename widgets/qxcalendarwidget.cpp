/*
 * Wraps a TQXCalendar as a Qt widget: the constructor installs handlers that convert the control's
 * dates and rectangles and emit the matching signals. The three drawing events are linked only
 * while a slot is connected, so that the calendar otherwise paints itself.
 */
#include "qxcomponents/widgets/qxcalendarwidget.h"

QXCalendarWidget::QXCalendarWidget(QWidget* parent) : QXControlWidget(new QXLinked<TQXCalendar>(nullptr), parent) {
    TQXCalendar* calendar = control();
    calendar->SetOnSelectionChange([this](TObject*) { emit selectionChange(); });
    calendar->SetOnDatesChanged(
        [this](TObject*, TDate Start, TDate End) { emit datesChanged(toQDate(Start), toQDate(End)); });
    // The slot writes through the pointer into the control's variable, which the control reads
    // after the handler returns; a queued slot would come too late.
    calendar->SetOnMark([this](TObject*, TDate Day, bool& Mark) { emit mark(toQDate(Day), &Mark); });
    calendar->SetOnCanSelect([this](TObject*, TDate Day, bool& CanSelect) { emit canSelect(toQDate(Day), &CanSelect); });
    using C = TQXCalendar;
    linkWhileConnected(&QXCalendarWidget::cellDraw, &C::GetOnCellDraw, &C::SetOnCellDraw,
                       TQXCCellDrawEvent([this](TObject*, TDate Day, bool Selected, bool Marked, bool InMonth,
                                                TCanvas* Canvas, TRect R) {
                           emit cellDraw(toQDate(Day), Selected, Marked, InMonth, Canvas, toQRect(R));
                       }));
    linkWhileConnected(&QXCalendarWidget::captionDraw, &C::GetOnCaptionDraw, &C::SetOnCaptionDraw,
                       TQXCCaptionDrawEvent([this](TObject*, int Month, int Year, TCanvas* Canvas, TRect R) {
                           emit captionDraw(Month, Year, Canvas, toQRect(R));
                       }));
    linkWhileConnected(&QXCalendarWidget::titleDraw, &C::GetOnTitleDraw, &C::SetOnTitleDraw,
                       TQXCTitleDrawEvent([this](TObject*, int Month, int Year, int Day, TCanvas* Canvas, TRect R) {
                           emit titleDraw(Month, Year, Day, Canvas, toQRect(R));
                       }));
}

// The handlers capture this object, so the control is released while it is still a
// QXCalendarWidget.
QXCalendarWidget::~QXCalendarWidget() { releaseControl(); }
