// The alphabet bar as assistive technology sees it: a row of buttons.
#include "qxctbuttonsbar.h"

bool TQXCTButtonsBar::DescribeAccessible(TAccessNode& Root) {
    Root.Role = arGrouping;
    Root.Name = GetName();
    Root.Bounds = GetClientRect();
    for (int i = 0; i < GetButtonCount(); ++i) {
        const TQXCTButton& b = GetButton(i);
        Root.Add(arButton, b.Caption, b.Rect, GetButtonDown() && GetPressedIndex() == i ? asPressed : 0);
    }
    return true;
}
