// The shell's fade state machine, driven on a Big Fuzz model with its timer
// ticked by hand, so the message-thread steps happen at known points.

#include "CircuitTestSupport.h"

#include "circuits/BigMuffFuzz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace circuit_test;

namespace
{
// A quarter-second fade accumulates 1/11025 in single precision; the
// sum may reach 1 a sample early or late.
constexpr int accumulationSlack = 2;
// A quarter second at the 44.1 kHz test rate.
constexpr int quarterSecond = 11025;

class ShellFixture : public ::testing::Test
{
protected:
    // Each test starts from a restart at 1x with the circuit engaged, so the model begins in the
    // unmute fade.
    void SetUp() override { prepare (model, testRate, 0); }

    void runUntilActive()
    {
        // The restart fade takes 4096 samples to reach full gain, and the mode changes only on the
        // next processed sample, hence 4097.
        runMono (model, 4097);
        ASSERT_EQ (model.getFadeMode(), CircuitModel::active);
    }

    void requestFactor (int index)
    {
        // The oversampling parameter is normalised over four choices: index 3 maps to 1.0 and
        // index 1 to one third. The mode checks that follow are read after applyParameter.
        model.setParameter (4, (float) index / 3.0f);
        model.applyParameter (4);
    }

    void bypass (bool off)
    {
        // Parameter 0 engages at 1 and bypasses at 0, matching its default of 1.0.
        model.setParameter (0, off ? 0.0f : 1.0f);
        model.applyParameter (0);
    }

    BigMuffFuzz model;
};
}

TEST_F (ShellFixture, RestartFadesInFromSilenceOver4096Samples)
{
    EXPECT_EQ (model.getFadeMode(), CircuitModel::unmuteFade);
    EXPECT_EQ (model.getFadeLength(), 4096);
    // After 4096 samples the wet gain is already 1, but the mode stays unmuteFade until one more
    // sample is processed.
    runMono (model, 4096);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::unmuteFade);
    EXPECT_FLOAT_EQ (model.getWetGain(), 1.0f);
    runMono (model, 1);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::active);
}

TEST_F (ShellFixture, EngageFadesOver2048SamplesAndBypassPassesAudioThrough)
{
    runUntilActive();
    bypass (true);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::bypassFade);
    EXPECT_EQ (model.getFadeLength(), 2048);
    // The bypass fade is half the restart length at this rate: 2048 samples, plus one to switch
    // mode.
    runMono (model, 2049);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::bypassed);

    std::vector<float> block (64, 0.25f);
    model.processMono (block.data(), (int) block.size());
    // Bypassed audio passes through unchanged, compared bit for bit.
    for (float s : block)
        EXPECT_EQ (s, 0.25f);

    bypass (false);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::engageFade);
    EXPECT_FLOAT_EQ (model.getWetGain(), 0.0f);
    runMono (model, 1024);
    // The engage fade is linear: 1024 of its 2048 samples reach a wet gain of 0.5.
    EXPECT_FLOAT_EQ (model.getWetGain(), 0.5f);
    runMono (model, 1024);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::engageFade);
    runMono (model, 1);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::active);
}

TEST_F (ShellFixture, OversamplingChangeMutesWaitsForTheTimerAndFadesBackIn)
{
    runUntilActive();
    requestFactor (3);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::muteFade);
    EXPECT_EQ (model.getFadeLength(), quarterSecond);

    // The mute fade sums 1/11025 per sample in single precision, so each check stops short by the
    // slack and then runs 2 * slack + 1 more samples to cover both an early and a late finish.
    runMono (model, quarterSecond - accumulationSlack);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::muteFade);
    // A tick during the mute fade leaves the clipper at index 0, because the chain is still
    // producing sound.
    model.timerCallback(); // too early: the fade still runs the chain
    EXPECT_EQ (model.stages.clipper<0>().getActiveIndex(), 0);

    runMono (model, 2 * accumulationSlack + 1);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::muted);

    std::vector<float> block (64, 0.25f);
    model.processMono (block.data(), (int) block.size());
    for (float s : block)
        EXPECT_EQ (s, 0.0f);
    EXPECT_TRUE (model.isSilenced());

    // Once muted and a silent block has been seen, one tick applies the new factor, starts the
    // fade back in and stops the timer.
    model.timerCallback();
    EXPECT_EQ (model.stages.clipper<0>().getActiveIndex(), 3);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::unmuteFade);
    EXPECT_FALSE (model.isTimerRunning());

    runMono (model, quarterSecond - accumulationSlack);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::unmuteFade);
    runMono (model, 2 * accumulationSlack + 1);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::active);
}

TEST_F (ShellFixture, AChangeDuringAFadeMutesFromTheGainWhereTheFadeIs)
{
    // During the start-up fade-in, and again during the fade back in after
    // a first change: the wet gain never jumps up to full level.
    runMono (model, 1000);
    // The start-up fade is still under half gain here, so a later jump towards full level would
    // show.
    const float duringStartUp = model.getWetGain();
    ASSERT_LT (duringStartUp, 0.5f);

    requestFactor (1);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::muteFade);
    // The mute fade starts from the current wet gain, not from 1.
    EXPECT_EQ (model.getWetGain(), duringStartUp);
    runMono (model, 100);
    EXPECT_LT (model.getWetGain(), duringStartUp);

    runMono (model, quarterSecond);
    ASSERT_EQ (model.getFadeMode(), CircuitModel::muted);
    // One more block in the muted mode makes the model report silence, so that the following tick
    // can reinitialise.
    runMono (model, 1);
    model.timerCallback();
    runMono (model, 2000);
    const float duringFadeBack = model.getWetGain();
    ASSERT_GT (duringFadeBack, 0.0f);
    ASSERT_LT (duringFadeBack, 0.5f);

    requestFactor (2);
    // A second change starts its mute from where the fade back in has got to.
    EXPECT_EQ (model.getWetGain(), duringFadeBack);
}

TEST_F (ShellFixture, ASecondChangeWhileMutedStaysSilent)
{
    runUntilActive();
    requestFactor (1);
    runMono (model, quarterSecond + 2 * accumulationSlack);
    ASSERT_EQ (model.getFadeMode(), CircuitModel::muted);

    // A request while already muted must not unmute, even for a moment; every sample of the next
    // block is zero.
    requestFactor (3);
    std::vector<float> block (256, 0.25f);
    model.processMono (block.data(), (int) block.size());

    for (float s : block)
        ASSERT_EQ (s, 0.0f);
}

TEST_F (ShellFixture, OfflineTheChangeTicksInProcessedSamples)
{
    // While rendering offline the re-initialisation falls on the first
    // tick after the mute, ticks being every 0.1 s of processed samples
    // from the start of the mute; no wall-clock timer runs.
    const int tick = (int) std::lround (0.1 * testRate);
    runUntilActive();
    model.setOfflineRendering (true);
    requestFactor (3);
    EXPECT_FALSE (model.isTimerRunning());

    // The quarter-second mute ends between the second and third ticks.
    runMono (model, 3 * tick - 1);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::muted);
    EXPECT_EQ (model.stages.clipper<0>().getActiveIndex(), 0);

    runMono (model, 1);
    EXPECT_EQ (model.stages.clipper<0>().getActiveIndex(), 3);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::unmuteFade);
}

TEST_F (ShellFixture, OversamplingChangeWhileBypassedReinitialisesAtTheFirstTick)
{
    // Prepared with the circuit off: the model starts bypassed with no fade.
    prepare (model, testRate, 0, 0.5f, 0.5f, 0.5f, false);
    ASSERT_EQ (model.getFadeMode(), CircuitModel::bypassed);
    requestFactor (2);
    EXPECT_TRUE (model.isSilenced());

    std::vector<float> block (64, 0.25f);
    model.processMono (block.data(), (int) block.size());
    // While bypassed, the pending change does not mute the dry signal.
    for (float s : block)
        EXPECT_EQ (s, 0.25f);

    model.timerCallback();
    // The factor is applied on the first tick with no fade, and the mode stays bypassed.
    EXPECT_EQ (model.stages.clipper<0>().getActiveIndex(), 2);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::bypassed);
}

TEST_F (ShellFixture, OversamplingChangeDuringBypassFadeWaitsUntilTheFadeEnds)
{
    runUntilActive();
    bypass (true);
    runMono (model, 100);
    requestFactor (1);
    ASSERT_TRUE (model.isSilenced());

    // The chain still runs: a tick now must not touch the clipping stage.
    model.timerCallback();
    EXPECT_EQ (model.stages.clipper<0>().getActiveIndex(), 0);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::bypassFade);
    EXPECT_TRUE (model.isTimerRunning());

    runMono (model, quarterSecond + accumulationSlack);
    ASSERT_EQ (model.getFadeMode(), CircuitModel::bypassed);
    model.timerCallback();
    EXPECT_EQ (model.stages.clipper<0>().getActiveIndex(), 1);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::bypassed);
}

TEST_F (ShellFixture, ZeroLengthBlocksChangeNothingButMutedStillReportsSilence)
{
    // A zero-length block leaves the gain and the mode as they were.
    runMono (model, 0);
    EXPECT_FLOAT_EQ (model.getWetGain(), 0.0f);
    EXPECT_EQ (model.getFadeMode(), CircuitModel::unmuteFade);

    runUntilActive();
    requestFactor (1);
    runMono (model, quarterSecond + accumulationSlack + 1);
    ASSERT_EQ (model.getFadeMode(), CircuitModel::muted);
    // Muted but with no block yet processed in that mode, a tick leaves the factor at 0.
    model.timerCallback(); // not silenced yet: no block seen in the muted mode
    EXPECT_EQ (model.stages.clipper<0>().getActiveIndex(), 0);
    float dummy = 0.0f;
    // Even an empty block in the muted mode is enough for the model to report silence.
    model.processMono (&dummy, 0);
    EXPECT_TRUE (model.isSilenced());
}

TEST (ShellRateClasses, BoundaryRatesTakeTheLongerLengths)
{
    struct Case
    {
        float rate;
        int engageLength;
    };
    // The engage length doubles at 34050, 68000 and 136000 Hz, and each boundary rate takes the
    // longer length: 34049 gives 1024, 34050 gives 2048.
    const Case cases[] = { { 34049.0f, 1024 }, { 34050.0f, 2048 }, { 67999.0f, 2048 }, { 68000.0f, 4096 }, { 135999.0f, 4096 }, { 136000.0f, 8192 } };

    for (const auto& c : cases)
    {
        BigMuffFuzz model;
        prepare (model, c.rate, 0);
        // The restart fade is twice the engage fade at every rate class, for example 4096 against
        // 2048 at 34050 Hz.
        EXPECT_EQ (model.getFadeLength(), 2 * c.engageLength) << c.rate;
        model.setParameter (0, 0.0f);
        model.applyParameter (0);
        EXPECT_EQ (model.getFadeLength(), c.engageLength) << c.rate;
    }
}

TEST (ShellParameters, NamesDefaultsAndSafeIndices)
{
    BigMuffFuzz model;
    const char* names[] = { "Bypass", "Fuzz", "Tone", "Level", "NumOverSampling" };
    const float defaults[] = { 1.0f, 0.5f, 0.5f, 0.5f, 0.0f };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_STREQ (model.getParameterName (i), names[i]);
        EXPECT_EQ (model.getDefaultParameterValue (i), defaults[i]);
        EXPECT_EQ (model.getParameter (i), defaults[i]);
    }

    // An index past the last parameter gives an empty name rather than failing.
    EXPECT_STREQ (model.getParameterName (5), "");
    model.setParameter (7, 1.0f);  // ignored
    model.setParameter (-1, 1.0f); // ignored
    model.setParameter (4, 5.0f);  // clamped to the largest factor
    EXPECT_EQ (model.getOversamplingIndex(), 3);
    model.setParameter (4, -1.0f);
    // A negative value clamps to the smallest factor, index 0.
    EXPECT_EQ (model.getOversamplingIndex(), 0);
}

TEST (ShellConstruction, UnsetFieldsHaveDefinedValues)
{
    BigMuffFuzz model;
    // Before prepare, a model is bypassed with full dry gain, zero wet gain and the 4096-sample
    // fade length.
    EXPECT_EQ (model.getFadeMode(), CircuitModel::bypassed);
    EXPECT_FALSE (model.isEngaged());
    EXPECT_EQ (model.getDryGain(), 1.0f);
    EXPECT_EQ (model.getWetGain(), 0.0f);
    EXPECT_EQ (model.getFadeLength(), 4096);
}

TEST (ShellBlocks, OversizedBlockIsProcessedAfterReallocation)
{
    BigMuffFuzz model;
    prepare (model, testRate, 0);
    // Setting a maximum block size smaller than the block below makes processMono grow the buffers
    // to the block's size instead of refusing it.
    model.setMaxBlockSize (16);
    std::vector<float> block (64, 0.1f);
    model.processMono (block.data(), (int) block.size());
    EXPECT_EQ (model.getMaxBlockSize(), 64);
}
