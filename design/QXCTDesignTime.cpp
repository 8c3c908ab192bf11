// The contacts table's design-time unit: its palette entry.
#include "design/designintf.h"
#include "qxcontactstable.h"
#include "registration.h"

namespace QXCTDesignTime {

void Register() { RegisterComponents<TQXContactsTable>("Pellmora"); }

}  // namespace QXCTDesignTime
