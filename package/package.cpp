// The component package: the five controls, their design-time units and
// resources in one library that the designer loads.
#include "design/designintf.h"
#include "registration.h"

#define QX_PACKAGE_EXPORT extern "C" __attribute__((visibility("default")))

QX_PACKAGE_EXPORT const TQXPackageInfo QXPackageInfo = {
    "QXComponents",
    "Owner-drawn group bar, month calendar, planner, tree chart and contacts table",
    "1.20.0.0",
    QXDesignInterfaceVersion,
};

// The palette's order: the bar, the calendar, the planner, the tree chart,
// the contacts table and its buttons bar.
QX_PACKAGE_EXPORT void QXPackageRegister() {
    QXBarDesignTime::Register();
    QXCalendar::Register();
    QXTimeView::Register();
    QXTVDesignTime::Register();
    QXCTDesignTime::Register();
    QXCTButtonsBar::Register();
}
