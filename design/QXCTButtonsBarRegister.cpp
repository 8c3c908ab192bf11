// The alphabet buttons bar's registration: its palette entry.
#include "design/designintf.h"
#include "qxctbuttonsbar.h"
#include "registration.h"

namespace QXCTButtonsBar {

void Register() { RegisterComponents<TQXCTButtonsBar>("Pellmora"); }

}  // namespace QXCTButtonsBar
