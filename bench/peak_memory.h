// The peak resident memory a piece of work adds, through the kernel's
// high-water mark: reset to what is resident now, read after the work.
#pragma once

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

class TPeakMemory {
public:
    TPeakMemory() {
        // Freed heap goes back first, so that what the work reuses of it counts.
        malloc_trim(0);
        // Writing 5 to clear_refs sets the high-water mark to the current size.
        std::ofstream("/proc/self/clear_refs") << "5";
        FStart = Read("VmRSS:");
    }
    // Kibibytes above the resident size at the start.
    int64_t GrowthKiB() const { return Read("VmHWM:") - FStart; }
    static int64_t Read(const char* Key) {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == Key) {
                int64_t kib = 0;
                status >> kib;
                return kib;
            }
        return 0;
    }
private:
    int64_t FStart = 0;
};
