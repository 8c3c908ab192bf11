// The qxdesign program: the command line run through a design session, or
// the designer window.
#pragma once

#include <string>

// The whole program; returns its exit status (0 done, 1 a command failed,
// 2 usage).
int RunDesignProgram(int argc, char** argv);

// The component package loaded when none is named: the one built or
// installed alongside the program, else the one the build recorded.
std::string DefaultPackageFile();
