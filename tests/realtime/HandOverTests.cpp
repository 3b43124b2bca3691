// The hand-over between the message thread and a running audio thread:
// circuit switches, oversampling changes, bypass, knob moves and state
// restores arrive while blocks are processed, and the processor's switch
// timer and the models' own timers fire in between. Run under
// ThreadSanitizer this proves the hand-over race-free; in any build it
// proves the output stays finite and bounded.
#include "circuits/BigMuffFuzz.h"
#include "circuits/CircuitModel.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
/** Processes 64-sample stereo blocks of a guitar-level tone until stopped. */
class AudioThread
{
public:
    explicit AudioThread (OndrelQX2718AudioProcessor& p) : processor (p),
                                                           worker ([this]
                                                                   { run(); }) {}

    ~AudioThread() { stop(); }

    void stop()
    {
        running.store (false, std::memory_order_relaxed);
        if (worker.joinable())
            worker.join();
    }

    std::atomic<int> blocks { 0 };
    std::atomic<int> nonFinite { 0 };
    std::atomic<float> peak { 0.0f };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (running.load (std::memory_order_relaxed))
        {
            for (int i = 0; i < 64; ++i, phase += 0.0627)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.4f * (float) std::sin (phase));

            processor.processBlock (buffer, midi);
            tally (buffer);
            blocks.fetch_add (1, std::memory_order_relaxed);
        }
    }

    void tally (const juce::AudioBuffer<float>& buffer)
    {
        float blockPeak = peak.load (std::memory_order_relaxed);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (c, i);
                if (! std::isfinite (x))
                    nonFinite.fetch_add (1, std::memory_order_relaxed);
                else
                    blockPeak = std::max (blockPeak, std::abs (x));
            }
        peak.store (blockPeak, std::memory_order_relaxed);
    }

    OndrelQX2718AudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread worker;
};

void pump (int milliseconds)
{
    runMessageLoopFor (milliseconds);
}

TEST (ThreadHandOver, SwitchesFadesAndStateRestoresAgainstARunningAudioThread)
{
    constexpr int rounds = 60;
    OndrelQX2718AudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    juce::Random random (0x4a0d);
    AudioThread audio (processor);

    for (int round = 0; round < rounds; ++round)
    {
        processor.setParameterNotifyingHost (Parameters::fuzzType, random.nextFloat());
        if (round % 3 == 0)
            processor.setParameterNotifyingHost (Parameters::oversampling, (float) random.nextInt (4) / 3.0f);
        if (round % 7 == 3)
            processor.setParameterNotifyingHost (Parameters::onBypass, random.nextBool() ? 1.0f : 0.0f);
        for (int k : { Parameters::inputVol, Parameters::fuzz, Parameters::tone, Parameters::level, Parameters::dryWet })
            processor.setParameter (k, random.nextFloat());

        if (round % 10 == 9)
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());
        if (round % 10 == 4)
            processor.getStateInformation (savedState);

        // Long enough, now and then, for the 50 ms switch delay and the
        // models' 100 ms re-initialisation to come due.
        pump (round % 4 == 0 ? 160 : 12);
    }

    pump (400);
    audio.stop();

    EXPECT_GT (audio.blocks.load(), 100);
    EXPECT_EQ (audio.nonFinite.load(), 0);
    EXPECT_LT (audio.peak.load(), 8.0f);
}

TEST (ThreadHandOver, DestroyingTheProcessorWhileItsTimersAreDueIsSafe)
{
    for (int trial = 0; trial < 8; ++trial)
    {
        auto processor = std::make_unique<OndrelQX2718AudioProcessor>();
        processor->prepareToPlay (44100.0, 128);
        {
            AudioThread audio (*processor);
            processor->setParameterNotifyingHost (Parameters::fuzzType, (float) (trial % 5) * 0.25f);
            processor->setParameterNotifyingHost (Parameters::oversampling, (float) (trial % 4) / 3.0f);
            pump (40 + 10 * trial);
            audio.stop();
        }
        processor.reset();
        pump (5);
    }
    SUCCEED();
}

bool anyCircuitAwaitsTables (OndrelQX2718AudioProcessor& processor)
{
    for (int circuit = 0; circuit < Parameters::numCircuits; ++circuit)
        if (dynamic_cast<CircuitModel&> (processor.getModel (circuit)).isAwaitingTables())
            return true;

    return false;
}

/** Pumps the message loop until the condition holds or the limit passes. */
bool pumpUntil (const std::function<bool()>& condition, int limitMs = 30000)
{
    for (int waited = 0; waited < limitMs && ! condition(); waited += 10)
        pump (10);

    return condition();
}

// Tables made by the store's background thread reach a circuit through the
// model's timer, which commits them while the circuit is silent, and reach
// the audio thread through the circuit's fade. Each test runs at a rate of
// its own, so every table starts unmade.
TEST (ThreadHandOver, TablesMadeInTheBackgroundReachARunningAudioThread)
{
    OndrelQX2718AudioProcessor processor;
    processor.setTablesInBackground (true);
    processor.prepareToPlay (42000.0, 64);
    AudioThread audio (processor);

    EXPECT_TRUE (pumpUntil ([&]
                            { return audio.peak.load() > 0.0f; }));

    // Changes to factors whose tables are not made yet, one on top of the
    // other, and a circuit change while they are being made.
    for (float factor : { 1.0f / 3.0f, 1.0f, 2.0f / 3.0f })
    {
        processor.setParameterNotifyingHost (Parameters::oversampling, factor);
        pump (150);
    }

    processor.setParameterNotifyingHost (Parameters::fuzzType, 0.75f);
    EXPECT_TRUE (pumpUntil ([&]
                            { return ! processor.isSwitchPending() && ! anyCircuitAwaitsTables (processor); }));
    audio.stop();

    EXPECT_EQ (audio.nonFinite.load(), 0);
    EXPECT_LT (audio.peak.load(), 8.0f);
}

TEST (ThreadHandOver, ClosingTheLastInstanceWhileItsTablesAreBeingMadeIsSafe)
{
    constexpr double rate = 41500.0;

    for (int trial = 0; trial < 4; ++trial)
    {
        auto processor = std::make_unique<OndrelQX2718AudioProcessor>();
        processor->setTablesInBackground (true);
        processor->prepareToPlay (rate, 128);
        {
            AudioThread audio (*processor);
            pump (5 + 30 * trial);
            audio.stop();
        }

        // The last reader going makes the builder give up and joins it.
        processor.reset();
    }

    // What was given up half made is made when next asked for.
    OndrelQX2718AudioProcessor processor;
    processor.prepareToPlay (rate, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    float peak = 0.0f;

    for (int block = 0; block < 8; ++block)
    {
        for (int i = 0; i < 128; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.4f * (float) std::sin (0.0627 * (block * 128 + i)));

        processor.processBlock (buffer, midi);
        peak = std::max (peak, buffer.getMagnitude (0, 128));
    }

    EXPECT_GT (peak, 0.0f);
}
}

TEST (ThreadHandOver, EveryFadeRequestReachesARunningAudioThread)
{
    // The controlling thread bypasses, engages and changes the factor while
    // the audio thread runs blocks; whatever the timing, the circuit ends in
    // the state last asked for (no request is lost or undone).
    auto model = std::make_unique<BigMuffFuzz>();
    model->prepare ({ 48000.0f, 64, 0.5f, 0.5f, 0.5f, 0 });

    std::atomic<bool> running { true };
    std::atomic<int> nonFinite { 0 };
    std::thread audio ([&]
                       {
                           std::vector<float> left (64), right (64);
                           double phase = 0.0;
                           while (running.load (std::memory_order_relaxed))
                           {
                               for (int i = 0; i < 64; ++i, phase += 0.0627)
                                   left[(size_t) i] = right[(size_t) i] = 0.4f * (float) std::sin (phase);
                               model->processStereo (left.data(), right.data(), 64);
                               for (int i = 0; i < 64; ++i)
                                   if (! std::isfinite (left[(size_t) i]) || ! std::isfinite (right[(size_t) i]))
                                       nonFinite.fetch_add (1, std::memory_order_relaxed);
                           } });

    juce::Random random (0x5eed);
    bool engaged = true;

    for (int round = 0; round < 200; ++round)
    {
        if (random.nextInt (3) == 0)
        {
            model->setParameter (4, (float) random.nextInt (4) / 3.0f);
            model->applyParameter (4);
        }
        else
        {
            engaged = random.nextBool();
            model->setParameter (0, engaged ? 1.0f : 0.0f);
            model->applyParameter (0);
        }

        std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (400)));
        model->timerCallback();
    }

    running.store (false, std::memory_order_relaxed);
    audio.join();

    // Let the last fades and any pending change finish on this thread.
    std::vector<float> block (64, 0.1f);
    for (int i = 0; i < 1000; ++i)
    {
        model->processMono (block.data(), 64);
        model->timerCallback();
    }

    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_EQ (model->getFadeMode(), engaged ? CircuitModel::active : CircuitModel::bypassed);
    EXPECT_EQ (model->isEngaged(), engaged);
}
