// The heap a benchmark's data holds at its fullest, above what the process
// held before: what a load costs in memory beside what it costs in time.
// Counted from the allocator's own figures, so memory freed by an earlier
// benchmark and reused here is not mistaken for none.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>

namespace bench {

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

}  // namespace bench
