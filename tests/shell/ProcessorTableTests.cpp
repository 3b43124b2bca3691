// How an instance gets its circuits' diode tables. In real time (what a host
// gets through the plug-in entry point) a table not made yet is made in the
// background while the circuit waiting for it stays silent, and the circuit
// fades in once it is there; offline, and by default, preparation and the
// switch wait for their tables, so the output never depends on timing.
//
// Each test runs at a rate of its own: no other test of this program makes
// tables for it, so the store starts without them. A DiodeTableStore::Hold
// keeps the background builder from making a table until the test lets it.
#include "circuits/CircuitModel.h"
#include "dsp/DiodeTableStore.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace
{
constexpr int blockSize = 256;
constexpr int messageLoopLimitMs = 20000;

float tone (int i) { return 0.3f * std::sin (0.03f * (float) i); }

/** A stereo processor at a rate, getting its tables in the background or
    waiting for them, in real time or offline. */
struct TableFixture
{
    TableFixture (double rate, bool background, bool offline, float oversampling = 0.0f)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        processor.setBusesLayout (layout);
        processor.setTablesInBackground (background);
        processor.setNonRealtime (offline);
        processor.setParameter (Parameters::oversampling, oversampling);
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    /** One block of the tone from sample `start` of the signal. */
    juce::AudioBuffer<float> run (int start)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, tone (start + i));

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return buffer;
    }

    CircuitModel& playing()
    {
        return dynamic_cast<CircuitModel&> (processor.getModel (processor.getActiveModelIndex()));
    }

    OndrelQX2718AudioProcessor processor;
};

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

/** Runs the message loop (the models' timers) until the condition holds. */
bool runMessageLoopUntil (const std::function<bool()>& condition)
{
    for (int waited = 0; waited < messageLoopLimitMs; waited += 5)
    {
        if (condition())
            return true;

        runMessageLoopFor (5);
    }

    return condition();
}

TEST (ProcessorTables, InRealTimeACircuitWaitingForItsTablesIsSilentThenPlaysAsIfItHadWaited)
{
    constexpr double rate = 45000.0;
    auto hold = std::make_unique<DiodeTableStore::Hold>();

    TableFixture live (rate, true, false);
    ASSERT_TRUE (live.playing().isAwaitingTables());

    for (int b = 0; b < 8; ++b)
        EXPECT_EQ (live.run (b * blockSize).getMagnitude (0, blockSize), 0.0f) << b;

    // The reference makes the tables itself, on this thread, while the
    // builder is held; then the live instance's timer finds them made.
    TableFixture reference (rate, false, false);
    EXPECT_FALSE (reference.playing().isAwaitingTables());
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! live.playing().isAwaitingTables(); }));
    hold.reset();

    // From here it plays what an instance that waited plays from its start:
    // the circuit fades in from silence over the start-up fade.
    const int fadeBlocks = 2 * live.processor.getRampLength() / blockSize;
    float firstPeak = 0.0f, lastPeak = 0.0f;

    for (int b = 0; b < fadeBlocks + 4; ++b)
    {
        const auto heard = live.run (b * blockSize);
        ASSERT_TRUE (sameSamples (heard, reference.run (b * blockSize))) << b;

        if (b == 0)
            firstPeak = heard.getMagnitude (0, 16);
        lastPeak = heard.getMagnitude (0, blockSize);
    }

    EXPECT_GT (lastPeak, 0.01f);
    EXPECT_LT (firstPeak, 0.01f * lastPeak);
}

TEST (ProcessorTables, AnOversamplingChangeInRealTimeWaitsSilentlyForItsTableThenFadesIn)
{
    constexpr double rate = 44000.0;
    TableFixture f (rate, true, false);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      {
        for (int circuit = 0; circuit < Parameters::numCircuits; ++circuit)
            if (dynamic_cast<CircuitModel&> (f.processor.getModel (circuit)).isAwaitingTables())
                return false;
        return true; }));

    auto hold = std::make_unique<DiodeTableStore::Hold>();
    f.processor.setParameter (Parameters::oversampling, 1.0f / 3.0f);
    f.processor.applySwitch();

    // The mute fade, then the model's timer re-initialises it for 2x and
    // finds the 2x table not made.
    int position = 0;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      {
        f.run (position);
        position += blockSize;
        return f.playing().isAwaitingTables(); }));

    for (int b = 0; b < 8; ++b, position += blockSize)
        EXPECT_EQ (f.run (position).getMagnitude (0, blockSize), 0.0f) << b;

    hold.reset();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! f.playing().isAwaitingTables(); }));
    EXPECT_EQ (f.playing().getFadeMode(), CircuitModel::unmuteFade);

    const auto first = f.run (position);
    float later = 0.0f;
    for (int b = 1; b < 64; ++b)
        later = f.run (position + b * blockSize).getMagnitude (0, blockSize);

    EXPECT_LT (first.getMagnitude (0, 16), 0.01f * later);
    EXPECT_GT (later, 0.01f);
}

/** Two offline renders of the same tone, block by block from firstBlock,
    with the same oversampling change half-way; true when they are identical. */
bool rendersMatch (TableFixture& subject, TableFixture& reference, float newOversampling, int firstBlock, int blocks)
{
    for (int b = firstBlock; b < blocks; ++b)
    {
        if (b == blocks / 2)
            for (auto* f : { &subject, &reference })
                f->processor.setParameter (Parameters::oversampling, newOversampling);

        if (! sameSamples (subject.run (b * blockSize), reference.run (b * blockSize)))
            return false;
    }

    return true;
}

TEST (ProcessorTables, OfflinePreparationAndTheSwitchWaitForTablesTheHeldBuilderDoesNotMake)
{
    // One second: the oversampling change half-way fades out, re-initialises
    // and fades back in within it.
    constexpr double rate = 46000.0;
    constexpr int blocks = 46000 / blockSize;
    const DiodeTableStore::Hold hold;

    TableFixture subject (rate, true, true, 2.0f / 3.0f);
    EXPECT_FALSE (subject.playing().isAwaitingTables());
    EXPECT_GT (subject.run (0).getMagnitude (0, blockSize), 0.0f);

    TableFixture reference (rate, false, true, 2.0f / 3.0f);
    reference.run (0);
    EXPECT_TRUE (rendersMatch (subject, reference, 1.0f, 1, blocks));
}

TEST (ProcessorTables, ARenderThatTurnsOfflineAfterARealTimePreparationWaitsAtItsFirstBlock)
{
    // Some hosts report offline rendering only after preparing the render.
    constexpr double rate = 46500.0;
    const DiodeTableStore::Hold hold;

    TableFixture subject (rate, true, false);
    ASSERT_TRUE (subject.playing().isAwaitingTables());
    subject.processor.setNonRealtime (true);
    const auto firstBlock = subject.run (0);
    EXPECT_FALSE (subject.playing().isAwaitingTables());

    TableFixture reference (rate, false, true);
    EXPECT_TRUE (sameSamples (firstBlock, reference.run (0)));
    EXPECT_GT (firstBlock.getMagnitude (0, blockSize), 0.0f);
    EXPECT_TRUE (rendersMatch (subject, reference, 0.0f, 1, 32));
}
}
