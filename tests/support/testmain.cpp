// Entry point of every test executable: the platform runs headless with a
// fixed locale and a registry store of its own.
#include "core/registry.h"
#include "core/sysutils.h"
#include "testsupport.h"
#include "windows/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    InitPlatform(argc, argv);
    SetPlatformLocale("en_US");
    TempDir registryDir;
    TRegistry::SetStoreFile(registryDir.File("registry.json"));
    int rc = RUN_ALL_TESTS();
    return rc;
}
