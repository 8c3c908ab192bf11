// The group bar's design-time unit: its palette entry.
#include "design/designintf.h"
#include "qxbar.h"
#include "registration.h"

namespace QXBarDesignTime {

void Register() { RegisterComponents<TQXBar>("Pellmora"); }

}  // namespace QXBarDesignTime
