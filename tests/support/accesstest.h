// The accessible tree of a control as the desktop's accessibility layer
// reports it, read back through the toolkit, and the events it is sent.
#pragma once

#include "windows/controls.h"

#include <string>
#include <vector>

// One line per object, depth-first: indentation by depth, then
// "Role 'Name' states" and " -- description" when there is one.
std::vector<std::string> AccessibleTree(TWinControl* Control);

// The line of the part at Path (child indexes from the control).
std::string AccessiblePart(TWinControl* Control, const std::vector<int>& Path);

// Records the accessibility events while it lives: "Focus 'Name'",
// "Selection 'Name'", "SelectionRemove 'Name'", and "StateChanged 'Name'"
// followed by the states it says changed ("selected", "checked",
// "expanded").
class TAccessEventLog {
public:
    TAccessEventLog();
    ~TAccessEventLog();
    TAccessEventLog(const TAccessEventLog&) = delete;
    TAccessEventLog& operator=(const TAccessEventLog&) = delete;
    std::vector<std::string> Events;
};
