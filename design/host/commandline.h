// The command line of qxdesign:
//   qxdesign [--package FILE]... [--headless] [--script FILE]
//            [FORM | --new CLASS NAME] [COMMAND]...
#pragma once

#include "core/sysutils.h"
#include "core/types.h"

#include <string>
#include <vector>

// A command line that cannot be understood; the program prints the usage.
QX_DECLARE_EXCEPTION(EUsageError, Exception)

struct TDesignCommand {
    std::string Name;               // "--drop", "--set", ...
    std::vector<std::string> Args;  // its operands, as given
    // Of --drop; the size of --size, the place of --move and --paste-at.
    std::string Parent;
    TRect Bounds;
    // The command as it was written, for messages.
    std::string Text() const;
};

struct TDesignOptions {
    bool Help = false;
    bool Headless = false;
    // An end-to-end test asks the program on its standard input what it shows.
    bool TestHook = false;
    std::vector<std::string> Packages;
    std::string Script;
    std::string FormFile;
    std::string NewClass, NewName;
    std::vector<TDesignCommand> Commands;
    bool HasForm() const { return !FormFile.empty() || !NewClass.empty(); }
};

// The command that starts at Args[i] with its operands; i is left on its
// last word. Raises EUsageError naming what is wrong.
TDesignCommand ParseDesignCommand(const std::vector<std::string>& Args, size_t& i);
bool IsDesignCommand(const std::string& Name);
int DesignCommandOperands(const std::string& Name);
bool DesignCommandNeedsForm(const std::string& Name);
// Raises EUsageError naming what is wrong.
TDesignOptions ParseDesignOptions(const std::vector<std::string>& Args);
const char* DesignUsage();
