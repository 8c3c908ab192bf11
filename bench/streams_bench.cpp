/*
 * Times 10,000 integer and string pairs written to a fresh memory stream, then read back in the
 * same order.
 */
#include "core/streams.h"

#include <benchmark/benchmark.h>

static void BM_MemoryStreamStrings(benchmark::State& state) {
    const std::string text = "Deleted items";
    for (auto _ : state) {
        TMemoryStream m;
        for (int i = 0; i < 10000; ++i) {
            m.WriteInt32(i);
            m.WriteLString(text);
        }
        // Writing leaves the position at the end; reading has to start from 0.
        m.SetPosition(0);
        int64_t sum = 0;
        for (int i = 0; i < 10000; ++i) {
            sum += m.ReadInt32();
            sum += int64_t(m.ReadLString().size());
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MemoryStreamStrings);
