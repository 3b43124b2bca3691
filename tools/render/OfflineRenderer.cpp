/*
 * Runs the fuzz processor over a whole buffer the way a host runs an offline bounce. The
 * constructor keeps the rate, block size and parameter settings. Each process call builds a fresh
 * processor, sets it up and prepares it, then feeds the buffer through in block-sized chunks, in
 * place, and releases it. A helper draws a text progress bar on standard error.
 */
#include "OfflineRenderer.h"

#include "shell/OndrelQX2718AudioProcessor.h"

#include <iostream>

namespace
{
// Draws a 40-character bar and a percentage, starting with a carriage return so each call
// overwrites the last one; the 64-bit products keep width times done from overflowing. Example:
// 240000 of 960000 gives 10 marks and 25%. A zero total shows a full bar at 100%.
void printProgress (int done, int total)
{
    constexpr int width = 40;
    const int filled = total > 0 ? (int) ((juce::int64) width * done / total) : width;
    std::cerr << "\r  [" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '.') << "] "
              << (total > 0 ? (int) ((juce::int64) 100 * done / total) : 100) << "%" << std::flush;
}
}

OfflineRenderer::OfflineRenderer (double sampleRate, int blockSize, std::vector<std::pair<int, float>> settings)
    : rate (sampleRate),
      block (blockSize),
      parameterSettings (std::move (settings))
{
}

void OfflineRenderer::process (juce::AudioBuffer<float>& audio, bool showProgress) const
{
    // A new processor on each call, so no filter or setting state carries over from an earlier
    // render.
    OndrelQX2718AudioProcessor processor;

    // Rendering as a host does offline: switches land on fixed samples, not
    // on the wall clock, so every render of the same input is identical.
    processor.setNonRealtime (true);
    // One channel gets a mono layout and any other count gets stereo.
    const auto channelSet = audio.getNumChannels() == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);
    processor.setBusesLayout (layout);

    // Settings made before preparation are taken up by the processor's reset,
    // so the chosen circuit and factor play from the first sample.
    for (auto [index, value] : parameterSettings)
        processor.setParameter (index, value);

    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);

    const int total = audio.getNumSamples();
    const int channels = audio.getNumChannels();
    // Allocated at the full block size, so the shrinking setSize call on the last chunk can reuse
    // this memory.
    juce::AudioBuffer<float> chunk (channels, block);
    juce::MidiBuffer midi;
    // Prints about every hundredth of the total, but at most once per block. Example: 960000
    // samples in blocks of 512 gives a step of 9600, which means a print every 18th block.
    const int progressStep = juce::jmax (block, total / 100);
    // Only renders longer than ten seconds at this rate show progress.
    const bool longRender = showProgress && total > (int) (rate * 10.0);

    for (int start = 0; start < total; start += block)
    {
        const int length = juce::jmin (block, total - start);
        // The final chunk may be shorter, e.g. 1000 samples in blocks of 512 give 512 then 488;
        // the copies below overwrite the whole chunk, so old content need not be kept.
        chunk.setSize (channels, length, false, false, true);

        for (int c = 0; c < channels; ++c)
            chunk.copyFrom (c, 0, audio, c, start, length);

        processor.processBlock (chunk, midi);

        for (int c = 0; c < channels; ++c)
            audio.copyFrom (c, start, chunk, c, 0, length);

        if (longRender && (start / block) % juce::jmax (1, progressStep / block) == 0)
            printProgress (start + length, total);
    }

    if (longRender)
    {
        // Forces the bar to end at 100% even when the last block fell between progress steps.
        printProgress (total, total);
        std::cerr << "\n";
    }

    processor.releaseResources();
}
