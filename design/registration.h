// The registration procedure of each unit of the package, called once by the
// package's QXPackageRegister in the palette's order.
#pragma once

namespace QXBarDesignTime {
void Register();
}
namespace QXCalendar {
void Register();
}
namespace QXTimeView {
void Register();
}
namespace QXTVDesignTime {
void Register();
}
namespace QXCTDesignTime {
void Register();
}
namespace QXCTButtonsBar {
void Register();
}
