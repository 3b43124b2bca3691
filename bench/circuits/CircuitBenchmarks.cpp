// One second of audio at 48 kHz through each circuit at every factor, in
// 512- or 64-sample blocks, stereo or mono. The counter "realtime" is seconds
// of audio per second (the whole blocks only: 47616 samples in 512-sample
// blocks). bench/floor/compare.sh sets these figures against each circuit's
// floor (ondrel-bench-floor).

#include "circuits/BigMuff227Fuzz.h"
#include "circuits/BigMuffFuzz.h"
#include "circuits/IFZ5.h"
#include "circuits/PF.h"
#include "circuits/ToneBender.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float rate = 48000.0f;
constexpr int oneSecond = 48000;

/** Arguments: factor index 0 ... 3, block size, then 1 for stereo or 0 for mono. */
template <typename Model>
void runCircuit (benchmark::State& state)
{
    const int factor = (int) state.range (0);
    const int blockSize = (int) state.range (1);
    const bool stereo = state.range (2) != 0;
    Model model;
    model.prepare ({ rate, 16384, 0.5f, 0.5f, 0.5f, factor });

    std::vector<float> source ((size_t) oneSecond), left ((size_t) blockSize), right ((size_t) blockSize);
    for (int i = 0; i < oneSecond; ++i)
        source[(size_t) i] = (float) (0.5 * std::sin (2.0 * M_PI * 220.0 * i / rate));

    for (auto _ : state)
    {
        for (int offset = 0; offset + blockSize <= oneSecond; offset += blockSize)
        {
            std::copy (source.begin() + offset, source.begin() + offset + blockSize, left.begin());
            if (stereo)
            {
                std::copy (source.begin() + offset, source.begin() + offset + blockSize, right.begin());
                model.processStereo (left.data(), right.data(), blockSize);
            }
            else
            {
                model.processMono (left.data(), blockSize);
            }
        }
        benchmark::DoNotOptimize (left.data());
    }

    const double audioSeconds = (double) (oneSecond / blockSize * blockSize) / rate;
    state.counters["realtime"] = benchmark::Counter (audioSeconds * (double) state.iterations(), benchmark::Counter::kIsRate);
}
}

#define ONDREL_BENCH_CIRCUIT(Model) \
    BENCHMARK_TEMPLATE (runCircuit, Model)->ArgsProduct ({ { 0, 1, 2, 3 }, { 512, 64 }, { 1, 0 } })->ArgNames ({ "factorIndex", "block", "stereo" })->Unit (benchmark::kMillisecond)

ONDREL_BENCH_CIRCUIT (BigMuffFuzz);
ONDREL_BENCH_CIRCUIT (PF);
ONDREL_BENCH_CIRCUIT (BigMuff227Fuzz);
ONDREL_BENCH_CIRCUIT (IFZ5);
ONDREL_BENCH_CIRCUIT (ToneBender);
