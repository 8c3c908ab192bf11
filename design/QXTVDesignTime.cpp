// The tree chart's design-time unit: its palette entry.
#include "design/designintf.h"
#include "qxtreeview.h"
#include "registration.h"

namespace QXTVDesignTime {

void Register() { RegisterComponents<TQXTreeView>("Pellmora"); }

}  // namespace QXTVDesignTime
