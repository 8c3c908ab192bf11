/*
 * Gives tests their folders on disk and builds BMP images in memory.
 */
#include "testsupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        fs::path p = fs::temp_directory_path() / ("qxtest-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns true only for a folder it has just made, so a name already
        // taken leads to another random one and no folder is shared.
        if (fs::create_directory(p, ec)) {
            FPath = p.string();
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(FPath, ec);
}

std::string TestOutputDir() {
    const char* env = std::getenv("QX_TEST_OUTPUT");
    fs::path p = env ? fs::path(env) : fs::temp_directory_path() / "qx-test-output";
    std::error_code ec;
    fs::create_directories(p, ec);
    return p.string();
}

std::vector<uint8_t> Rle8Bmp(int32_t Width, int32_t Height, const std::vector<uint8_t>& Codes) {
    // The pixel data starts at byte 62: a 14-byte file header, a 40-byte info header and two
    // 4-byte palette entries.
    constexpr size_t kHeaders = 14 + 40 + 8;
    std::vector<uint8_t> b(kHeaders + Codes.size());
    auto put = [&](size_t at, uint32_t v, int n) {
        // BMP fields are little-endian, so the lowest byte goes first.
        for (int i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, uint32_t(b.size()), 4);
    put(10, uint32_t(kHeaders), 4);
    put(14, 40, 4);
    put(18, uint32_t(Width), 4);
    put(22, uint32_t(Height), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(30, 1, 4);  // run-length coded, 8 bits a pixel
    put(34, uint32_t(Codes.size()), 4);
    put(46, 2, 4);  // two palette entries
    put(58, 0xFFFFFF, 4);  // palette 1 white, 0 black
    std::copy(Codes.begin(), Codes.end(), b.begin() + kHeaders);
    return b;
}
