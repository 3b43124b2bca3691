// One second of audio at 48 kHz through single stages, in 512-sample blocks:
// a clipping stage at every factor and a fourth-order filter section, each
// stereo and mono, and the six Vintage Fuzz stages at the host rate, frame by
// frame and block by block. The counter "realtime" is seconds of audio per
// second.

#include "circuits/IFZ5FirstDiode.h"
#include "circuits/IFZ5FirstStage.h"
#include "circuits/IFZ5GainStage.h"
#include "circuits/IFZ5SecondStage.h"
#include "circuits/IFZ5ToneStage.h"
#include "dsp/FrameChain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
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

/** The Vintage Fuzz stages in series at the host rate, as the circuit
    runs them: through its frame chain, or each stage over the block. */
struct VintageStages
{
    IFZ5FirstStage first;
    IFZ5GainStage gain;
    IFZ5FirstDiode firstClipper;
    IFZ5SecondStage second;
    IFZ5FirstDiode secondClipper;
    IFZ5ToneStage tone;
    FrameChain<IFZ5FirstStage, IFZ5GainStage, IFZ5FirstDiode, IFZ5SecondStage, IFZ5FirstDiode, IFZ5ToneStage> chain {
        first, gain, firstClipper, second, secondClipper, tone
    };
    bool frameByFrame = true;

    VintageStages()
    {
        for (auto* clipper : { &firstClipper, &secondClipper })
        {
            clipper->setSampleRate (rate);
            clipper->setRequestedFactor (0);
            clipper->loadFilters();
        }

        gain.knob = 0.5f;
        tone.knob = 0.5f;
        tone.levelKnob = 0.5f;
        for (FxSZBase* filter : std::initializer_list<FxSZBase*> { &first, &gain, &second, &tone })
        {
            filter->setSampleRate (rate);
            filter->updateCoefficients();
        }
    }

    void processStereo (float* left, float* right, int n)
    {
        frameByFrame ? chain.processStereo (left, right, n) : chain.processStagesStereo (left, right, n);
    }

    void processMono (float* samples, int n)
    {
        frameByFrame ? chain.processMono (samples, n) : chain.processStagesMono (samples, n);
    }
};

/** Arguments: 1 for frame by frame or 0 for block by block, then 1 for stereo or 0 for mono. */
void vintageStages (benchmark::State& state)
{
    VintageStages stages;
    stages.frameByFrame = state.range (0) != 0;
    runStage (state, stages, state.range (1) != 0);
}
}

BENCHMARK (clippingStage)->ArgsProduct ({ { 0, 1, 2, 3 }, { 1, 0 } })->ArgNames ({ "factorIndex", "stereo" })->Unit (benchmark::kMillisecond);
BENCHMARK (fourthOrderSection)->Arg (1)->Arg (0)->ArgName ("stereo")->Unit (benchmark::kMillisecond);
BENCHMARK (vintageStages)->ArgsProduct ({ { 1, 0 }, { 1, 0 } })->ArgNames ({ "frameByFrame", "stereo" })->Unit (benchmark::kMillisecond);
