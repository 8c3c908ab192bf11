/*
 * Gives the fuzz targets one setup per process and a scratch folder named after the process id.
 * FuzzInit points the registry store into that folder, and FillFuzzStream turns raw input into a
 * rewound stream.
 */
#include "fuzzsupport.h"

#include "core/registry.h"
#include "core/streams.h"
#include "core/sysutils.h"
#include "windows/platform.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

const std::string& FuzzScratchDir() {
    static const std::string dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("qxfuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

void FuzzInit() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "qxfuzz";
    static char* argv[] = {name, nullptr};
    InitPlatform(argc, argv);
    SetPlatformLocale("en_US");
    TRegistry::SetStoreFile(FuzzScratchDir() + "/registry.json");
    // The store call above has already built the folder's static string, so that string is
    // destroyed only after this handler has used it.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(FuzzScratchDir(), ec);
    });
}

void FillFuzzStream(TMemoryStream& Stream, const uint8_t* Data, size_t Size) {
    if (Size) Stream.WriteBuffer(Data, int32_t(Size));
    Stream.SetPosition(0);
}
