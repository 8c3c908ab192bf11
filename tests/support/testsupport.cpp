#include "testsupport.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        fs::path p = fs::temp_directory_path() / ("qxtest-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            FPath = p.string();
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
}

std::string TestOutputDir() {
    const char* env = std::getenv("QX_TEST_OUTPUT");
    fs::path p = env ? fs::path(env) : fs::temp_directory_path() / "qx-test-output";
    std::error_code ec;
    fs::create_directories(p, ec);
    return p.string();
}
