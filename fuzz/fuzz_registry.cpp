// The registry store file, and a bar loaded from the keys it holds. A store
// the bar cannot read raises the registry error.
#include "fuzzsupport.h"
#include "qxbar.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzInit();
    const std::string file = FuzzScratchDir() + "/input.json";
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        if (Size) std::fwrite(Data, 1, Size, f);
        std::fclose(f);
    }
    TRegistry::SetStoreFile(file);
    TQXBar* bar = new TQXBar(nullptr);
    try {
        bar->LoadFromRegistry(HKEY_CURRENT_USER, "\\Software\\QXFuzz\\Bar");
    } catch (const ERegistryException&) {
    }
    FreeObject(bar);
    TRegistry::SetStoreFile(FuzzScratchDir() + "/registry.json");
    return 0;
}
