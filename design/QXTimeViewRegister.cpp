// The planner's registration: its palette entry.
#include "design/designintf.h"
#include "qxtimeview.h"
#include "registration.h"

namespace QXTimeView {

void Register() { RegisterComponents<TQXTimeView>("Pellmora"); }

}  // namespace QXTimeView
