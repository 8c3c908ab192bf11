// Helpers shared by the test suites.
#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + "/" + name; }
private:
    std::string FPath;
};

// Folder where tests leave pictures to look at (created on demand).
std::string TestOutputDir();
