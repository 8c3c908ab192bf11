// Helpers shared by the test suites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A BMP file image of an 8-bit run-length coded picture with a black and
// white palette; Codes are the coded pixel bytes (runs, line and picture ends).
std::vector<uint8_t> Rle8Bmp(int32_t Width, int32_t Height, const std::vector<uint8_t>& Codes);
