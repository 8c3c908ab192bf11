// Two measures of what a piece of work costs in memory beside its time.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace bench {

// The heap a benchmark's data holds at its fullest, above what the process
// held before. Counted from the allocator's own figures, so memory freed by an
// earlier benchmark and reused here is not mistaken for none.
inline double HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

class TPeakMemory {
public:
    TPeakMemory() : FBase(HeapInUse()) {}
    // Call where the data is at its fullest (after setting up, after the loop).
    void Sample() { FPeak = std::max(FPeak, HeapInUse() - FBase); }
    // The fullest sample as MiB per 100,000 of Count things.
    void Report(benchmark::State& State, int Count) {
        Sample();
        State.counters["peak MiB per 100k"] = FPeak / (1 << 20) * 100000.0 / Count;
    }
private:
    double FBase;
    double FPeak = 0;
};

// The peak resident memory a piece of work adds, through the kernel's
// high-water mark: reset to what is resident now, read after the work. Sees
// what the heap's figures do not (Qt's own buffers, the page tables).
class TPeakResident {
public:
    TPeakResident() {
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

}  // namespace bench
