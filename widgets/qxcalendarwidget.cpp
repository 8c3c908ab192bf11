#include "qxcomponents/widgets/qxcalendarwidget.h"

QXCalendarWidget::QXCalendarWidget(QWidget* parent) : QXControlWidget(new QXLinked<TQXCalendar>(nullptr), parent) {
    TQXCalendar* calendar = control();
    calendar->SetOnSelectionChange([this](TObject*) { emit selectionChange(); });
    calendar->SetOnDatesChanged(
        [this](TObject*, TDate Start, TDate End) { emit datesChanged(toQDate(Start), toQDate(End)); });
    calendar->SetOnMark([this](TObject*, TDate Day, bool& Mark) { emit mark(toQDate(Day), &Mark); });
    calendar->SetOnCanSelect([this](TObject*, TDate Day, bool& CanSelect) { emit canSelect(toQDate(Day), &CanSelect); });
}

QXCalendarWidget::~QXCalendarWidget() { releaseControl(); }
