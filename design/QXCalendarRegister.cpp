// The calendar's registration: its palette entry.
#include "design/designintf.h"
#include "qxcalendar.h"
#include "registration.h"

namespace QXCalendar {

void Register() { RegisterComponents<TQXCalendar>("Pellmora"); }

}  // namespace QXCalendar
