// What hosts do beyond plain playback: bypass, offline rendering, automation
// arriving while a switch is under way, and the dry path across a factor change.

#include "ProcessorTestSupport.h"
#include "support/MessageLoop.h"

#include "shell/SwitchRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
float sine (int i) { return 0.4f * std::sin (0.05f * (float) i); }
float slowSine (int i) { return 0.4f * std::sin (0.01f * (float) i); }

float largestStep (const juce::AudioBuffer<float>& buffer, int channel, float previous)
{
    float step = 0.0f;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        step = juce::jmax (step, std::abs (buffer.getSample (channel, i) - previous));
        previous = buffer.getSample (channel, i);
    }

    return step;
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

juce::AudioBuffer<float> runBypassed (ProcessorFixture& f, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, sine (f.sampleCounter + i));

    f.sampleCounter += numSamples;
    juce::MidiBuffer midi;
    f.processor.processBlockBypassed (buffer, midi);
    return buffer;
}

//==============================================================================
TEST (HostBypass, FadesOutAndBackInExactlyLikeTheMasterSwitch)
{
    // The host's bypass must not cut: it follows the master switch's ramp
    // to the dry signal, and back with the circuits cleared, while onBypass
    // itself stays on.
    ProcessorFixture host (48000.0, 256), master (48000.0, 256);

    for (auto* f : { &host, &master })
    {
        f->processor.setParameter (Parameters::inputVol, 0.8f);
        f->run (4096, sine);
    }

    master.processor.setParameter (Parameters::onBypass, 0.0f);

    for (int block = 0; block < 16; ++block)
    {
        const auto bypassed = runBypassed (host, 256);
        ASSERT_TRUE (sameBits (bypassed, master.run (256, sine))) << "bypass block " << block;
    }

    EXPECT_EQ (host.processor.getParameter (Parameters::onBypass), 1.0f);
    master.processor.setParameter (Parameters::onBypass, 1.0f);

    for (int block = 0; block < 16; ++block)
        ASSERT_TRUE (sameBits (host.run (256, sine), master.run (256, sine))) << "engaged block " << block;
}

TEST (HostBypass, AFullyBypassedInstancePassesAnyInputBitForBit)
{
    ProcessorFixture f (44100.0, 256);
    f.run (1024, sine);
    runBypassed (f, 4096);

    const float awkward[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -1.0e30f, 100.0f, 1.0e-42f, -0.0f, 0.25f };
    juce::AudioBuffer<float> input (2, 256);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            input.setSample (c, i, awkward[(i + c) % 7]);

    for (const bool hostBypass : { true, false })
    {
        if (! hostBypass)
        {
            f.processor.setParameter (Parameters::onBypass, 0.0f);
            f.run (4096, sine);
        }

        juce::AudioBuffer<float> buffer (input);
        juce::MidiBuffer midi;

        if (hostBypass)
            f.processor.processBlockBypassed (buffer, midi);
        else
            f.processor.processBlock (buffer, midi);

        EXPECT_TRUE (sameBits (buffer, input)) << (hostBypass ? "host bypass" : "master switch off");
    }
}

//==============================================================================
TEST (DryAlignment, AFactorChangeCrossfadesTheDryPathInsteadOfJumping)
{
    // Fully dry but on: the output is the aligned dry signal alone. A
    // factor change must move it from one delay to the other without a step.
    ProcessorFixture f (44100.0, 256);
    f.processor.setParameter (Parameters::dryWet, 0.0f);
    auto settled = f.run (8192, slowSine);
    float previous = settled.getSample (0, settled.getNumSamples() - 1);
    const float steadyStep = largestStep (f.run (1024, slowSine), 0, previous);

    for (const float factor : { 1.0f, 0.33333334f, 0.0f })
    {
        previous = f.run (256, slowSine).getSample (0, 255);
        f.processor.setParameter (Parameters::oversampling, factor);
        f.processor.applySwitch();

        for (int block = 0; block < 24; ++block)
        {
            const auto out = f.run (256, slowSine);
            ASSERT_LT (largestStep (out, 0, previous), 1.5f * steadyStep) << "factor " << factor << " block " << block;
            previous = out.getSample (0, 255);
        }
    }
}

//==============================================================================
TEST (SwitchRequestTiming, ALateChangeKeepsTheRequestAndWaitsItsOwnDelay)
{
    using Clock = SwitchRequest::Clock;
    SwitchRequest request;
    EXPECT_FALSE (request.isPending());

    request.stamp (1000, 48000);
    EXPECT_FALSE (request.findDue (Clock::milliseconds, 999).has_value());
    const auto due = request.findDue (Clock::milliseconds, 1000);
    ASSERT_TRUE (due.has_value());

    // A change lands after the switch found the request due, before it took it.
    request.stamp (1040, 49920);
    EXPECT_FALSE (request.take (*due));
    EXPECT_TRUE (request.isPending());
    EXPECT_FALSE (request.findDue (Clock::milliseconds, 1039).has_value());
    EXPECT_EQ (request.timeUntilDue (Clock::milliseconds, 1030), 10);

    const auto late = request.findDue (Clock::milliseconds, 1040);
    ASSERT_TRUE (late.has_value());
    EXPECT_TRUE (request.take (*late));
    EXPECT_FALSE (request.isPending());
    EXPECT_EQ (request.timeUntilDue (Clock::milliseconds, 1040), -1);
}

TEST (SwitchRequestTiming, EachClockReadsItsOwnDeadlineAcrossWrapAround)
{
    // Whichever mode the host was in when the change came, an offline
    // render reads the sample deadline and the timer the millisecond one.
    using Clock = SwitchRequest::Clock;
    SwitchRequest request;
    request.stamp (0x7ffffff0u + 50u, 20u);

    EXPECT_FALSE (request.findDue (Clock::samples, 0xfffffff0u).has_value());
    EXPECT_EQ (request.timeUntilDue (Clock::samples, 0xfffffff0u), 36);
    EXPECT_TRUE (request.findDue (Clock::samples, 20u).has_value());

    EXPECT_FALSE (request.findDue (Clock::milliseconds, 0x7ffffff0u).has_value());
    EXPECT_EQ (request.timeUntilDue (Clock::milliseconds, 0x7ffffff0u), 50);
    EXPECT_TRUE (request.findDue (Clock::milliseconds, 0x80000022u).has_value());
}

TEST (ProcessorSwitchKnobs, AKnobMovedWhileTheIncomingCircuitIsRestartedReachesIt)
{
    // The audio thread forwards a knob after the timer restarted the new
    // circuit but before it takes the crossfade: the new circuit must still
    // end up playing with the new value, like one that saw it in time.
    ProcessorFixture late (48000.0, 256), inTime (48000.0, 256);

    for (auto* f : { &late, &inTime })
        f->run (2048, sine);

    late.processor.setParameter (Parameters::fuzzType, 0.5f);
    late.processor.prepareSwitch();
    late.processor.setParameter (Parameters::fuzz, 0.95f);
    late.run (256, sine);
    late.processor.publishSwitch();

    inTime.processor.setParameter (Parameters::fuzzType, 0.5f);
    inTime.processor.setParameter (Parameters::fuzz, 0.95f);
    inTime.run (256, sine);
    inTime.processor.applySwitch();

    // Two seconds for the crossfade and the knob glides to settle, then
    // the same circuit with the same knobs gives the same sound.
    for (auto* f : { &late, &inTime })
        f->run (96000, sine);

    const auto a = late.run (2048, sine), b = inTime.run (2048, sine);
    ASSERT_EQ (late.processor.getActiveModelIndex(), 2);
    ASSERT_EQ (inTime.processor.getActiveModelIndex(), 2);

    float difference = 0.0f, level = 0.0f;
    for (int i = 0; i < 2048; ++i)
    {
        difference = juce::jmax (difference, std::abs (a.getSample (0, i) - b.getSample (0, i)));
        level = juce::jmax (level, std::abs (b.getSample (0, i)));
    }

    EXPECT_GT (level, 0.01f);
    EXPECT_LT (difference, 1e-4f * level);
}

//==============================================================================
/** Renders an automated circuit and factor sequence offline; between blocks
    the message loop runs for a varying time, as a render's pace varies. */
juce::AudioBuffer<float> renderAutomationOffline (unsigned paceSeed)
{
    constexpr int blockSize = 512, numBlocks = 200;
    OndrelQX2718AudioProcessor processor;
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    struct Change
    {
        int block, index;
        float value;
    };
    const Change automation[] = { { 10, Parameters::fuzzType, 0.5f }, { 11, Parameters::oversampling, 1.0f }, { 60, Parameters::oversampling, 0.33333334f }, { 61, Parameters::fuzzType, 0.75f }, { 62, Parameters::fuzzType, 1.0f }, { 120, Parameters::oversampling, 0.6666667f }, { 140, Parameters::fuzzType, 0.25f } };

    std::mt19937 pace (paceSeed);
    juce::AudioBuffer<float> out (2, blockSize * numBlocks);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < numBlocks; ++b)
    {
        for (const auto& change : automation)
            if (change.block == b)
                processor.setParameter (change.index, change.value);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (c, i, sine (b * blockSize + i));

        processor.processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, b * blockSize, block, c, 0, blockSize);

        runMessageLoopFor ((int) (pace() % 4));
    }

    return out;
}

TEST (OfflineRendering, TwoRendersOfTheSameAutomationAreIdenticalAtAnyPace)
{
    const auto first = renderAutomationOffline (1), second = renderAutomationOffline (2);
    EXPECT_TRUE (sameBits (first, second));
}

TEST (OfflineRendering, TheSwitchActsAFixedNumberOfSamplesAfterTheLastChange)
{
    ProcessorFixture f (48000.0, 100);
    f.processor.setNonRealtime (true);
    const int delay = f.processor.getOfflineSwitchDelay();
    EXPECT_EQ (delay, 2400);

    f.run (1000, sine);
    f.processor.setParameter (Parameters::fuzzType, 0.5f);
    f.run (delay, sine);
    EXPECT_TRUE (f.processor.isSwitchPending());
    EXPECT_EQ (f.processor.getTargetModelIndex(), 0);

    // The sample "delay" after the change is the first one the switch shapes.
    f.run (1, sine);
    EXPECT_FALSE (f.processor.isSwitchPending());
    EXPECT_EQ (f.processor.getTargetModelIndex(), 2);
}
}
