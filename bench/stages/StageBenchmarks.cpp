// One second of audio at 48 kHz through single stages, in 512-sample blocks:
// a clipping stage at every factor and a fourth-order filter section, each
// stereo and mono. The counter "realtime" is seconds of audio per second.

#include "circuits/IFZ5FirstDiode.h"
#include "circuits/IFZ5ToneStage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr float rate = 48000.0f;
    constexpr int blockSize = 512;
    constexpr int oneSecond = 48000;

    /** A guitar-like level into the stage: a 220 Hz tone at 3, loud enough
        to reach the limiter's knee now and then. */
    std::vector<float> sourceSignal()
    {
        std::vector<float> source ((size_t) oneSecond);
        for (int i = 0; i < oneSecond; ++i)
            source[(size_t) i] = (float) (3.0 * std::sin (2.0 * M_PI * 220.0 * i / rate) + 1.5 * std::sin (2.0 * M_PI * 331.0 * i / rate));
        return source;
    }

    template <typename Stage>
    void runStage (benchmark::State& state, Stage& stage, bool stereo)
    {
        const auto source = sourceSignal();
        std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

        for (auto _ : state)
        {
            for (int offset = 0; offset + blockSize <= oneSecond; offset += blockSize)
            {
                std::copy (source.begin() + offset, source.begin() + offset + blockSize, left.begin());
                std::copy (source.begin() + offset, source.begin() + offset + blockSize, right.begin());
                if (stereo)
                    stage.processStereo (left.data(), right.data(), blockSize);
                else
                    stage.processMono (left.data(), blockSize);
            }
            benchmark::DoNotOptimize (left.data());
            benchmark::DoNotOptimize (right.data());
        }

        const double audioSeconds = (double) (oneSecond / blockSize * blockSize) / rate;
        state.counters["realtime"] = benchmark::Counter (audioSeconds * (double) state.iterations(), benchmark::Counter::kIsRate);
    }

    /** Arguments: factor index 0 ... 3, then 1 for stereo or 0 for mono. */
    void clippingStage (benchmark::State& state)
    {
        IFZ5FirstDiode stage;
        stage.setSampleRate (rate);
        stage.setRequestedFactor ((int) state.range (0));
        stage.loadFilters();
        runStage (state, stage, state.range (1) != 0);
    }

    /** Argument: 1 for stereo or 0 for mono. */
    void fourthOrderSection (benchmark::State& state)
    {
        IFZ5ToneStage stage;
        stage.setSampleRate (rate);
        stage.knob = 0.5f;
        stage.levelKnob = 0.5f;
        stage.updateCoefficients();
        runStage (state, stage, state.range (0) != 0);
    }
}

BENCHMARK (clippingStage)->ArgsProduct ({ { 0, 1, 2, 3 }, { 1, 0 } })->ArgNames ({ "factorIndex", "stereo" })->Unit (benchmark::kMillisecond);
BENCHMARK (fourthOrderSection)->Arg (1)->Arg (0)->ArgName ("stereo")->Unit (benchmark::kMillisecond);
