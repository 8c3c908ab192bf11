// Named resources compiled into a program or library: form files, bitmaps,
// cursors. A program adds its own with qx_add_resources() in CMake; each file
// is found by its base name (for example "TMainForm" or "RIGHTARROW").
#pragma once

#include <string>
#include <vector>

bool ResourceExists(const std::string& Name);
// The bytes of a named resource; raises EResNotFound "Resource <Name> not found".
std::string LoadResourceData(const std::string& Name);
// Names of every resource the program holds.
std::vector<std::string> ResourceNames();
