// The whole plug-in as a host calls it: processBlock over one second of the
// guitar signal at 48 kHz, for every circuit and factor, in 64- and
// 512-sample blocks, on a mono and on a stereo instance. The counter
// "perSample" is the time per frame of audio, so a block size's per-block
// work shows as the difference between the two block sizes.
//
// Arguments: circuit 0..4, factor index 0..3, block size, channels.
// Compare runs only when interleaved on a quiet machine, e.g.
//   ondrel-bench-processor --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true

#include "shell/OndrelQX2718AudioProcessor.h"
#include "shell/ParameterTable.h"
#include "support/GuitarSignal.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr double settleSeconds = 0.5; // past the start-up fade-in

std::unique_ptr<OndrelQX2718AudioProcessor> makeProcessor (int circuit, int factor, int blockSize, int channels)
{
    auto processor = std::make_unique<OndrelQX2718AudioProcessor>();
    const auto channelSet = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);
    processor->setBusesLayout (layout);

    // Taken up by the reset in prepareToPlay: the circuit plays from the start.
    processor->setParameter (Parameters::fuzzType, (float) circuit / 4.0f);
    processor->setParameter (Parameters::oversampling, (float) factor / 3.0f);
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);
    return processor;
}

/** Runs `source` through the processor block by block, channel 0's signal in every channel. */
void play (OndrelQX2718AudioProcessor& processor, const std::vector<float>& source, juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    const int size = block.getNumSamples();

    for (size_t offset = 0; offset + (size_t) size <= source.size(); offset += (size_t) size)
    {
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.copyFrom (c, 0, source.data() + offset, size);

        processor.processBlock (block, midi);
    }
}

void processBlockCost (benchmark::State& state)
{
    const int circuit = (int) state.range (0);
    const int factor = (int) state.range (1);
    const int blockSize = (int) state.range (2);
    const int channels = (int) state.range (3);

    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = makeProcessor (circuit, factor, blockSize, channels);
    juce::AudioBuffer<float> block (channels, blockSize);

    const auto source = GuitarSignal::make (rate, 1.0);
    play (*processor, GuitarSignal::make (rate, settleSeconds), block);

    for (auto _ : state)
    {
        play (*processor, source, block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    const auto frames = (double) (source.size() / (size_t) blockSize * (size_t) blockSize);
    state.counters["perSample"] = benchmark::Counter (frames * (double) state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (juce::String (Parameters::circuitName (circuit)).toStdString() + (channels == 1 ? " mono" : " stereo"));
    processor->releaseResources();
}
}

BENCHMARK (processBlockCost)
    ->ArgNames ({ "circuit", "factor", "block", "channels" })
    ->ArgsProduct ({ { 0, 1, 2, 3, 4 }, { 0, 1, 2, 3 }, { 64, 512 }, { 1, 2 } })
    ->Unit (benchmark::kMillisecond);
