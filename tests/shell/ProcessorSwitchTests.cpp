/*
 * Tests how the processor moves between circuits and oversampling settings. A fuzzType or
 * oversampling change is set on the processor and taken up by applySwitch, or by the message loop
 * once the switch delay has passed. The audio thread then crossfades from the active model to the
 * target model across two ramp lengths. Each test drives blocks through ProcessorFixture and
 * checks the active and target indices, the crossfade and pending flags and, through CircuitModel,
 * a circuit's wet gain.
 */
#include "ProcessorTestSupport.h"
#include "support/MessageLoop.h"

#include "circuits/CircuitModel.h"

#include <gtest/gtest.h>

namespace
{
// Test signal of amplitude 0.3 with a period of about 209 samples (2π / 0.03), so every block
// carries a changing, nonzero input.
float sine (int i) { return 0.3f * std::sin (0.03f * (float) i); }

// Runs the message loop for the given time, which lets the timers that take up a pending switch
// fire.
void runMessageLoop (int milliseconds)
{
    runMessageLoopFor (milliseconds);
}

TEST (ProcessorSwitch, ACircuitChangeFadesTheOldCircuitOutOverTwoRamps)
{
    ProcessorFixture f (44100.0, 512);
    f.processor.setParameter (Parameters::fuzzType, 0.5f);
    f.processor.applySwitch();
    // fuzzType steps through 0, 0.25, 0.5, 0.75 and 1 for models 0 to 4, so 0.5 targets model 2
    // while model 0 keeps playing.
    EXPECT_EQ (f.processor.getTargetModelIndex(), 2);
    EXPECT_EQ (f.processor.getActiveModelIndex(), 0);

    // The switch takes two ramp lengths. One block short of that, model 0 is still active, and the
    // next 512-sample block completes it.
    const int crossfade = 2 * f.processor.getRampLength();
    f.run (crossfade - 512, sine);
    EXPECT_TRUE (f.processor.isCrossfading());
    EXPECT_EQ (f.processor.getActiveModelIndex(), 0);

    f.run (512, sine);
    EXPECT_FALSE (f.processor.isCrossfading());
    EXPECT_EQ (f.processor.getActiveModelIndex(), 2);
}

TEST (ProcessorSwitch, ABurstOfChangesGivesOneSwitchToTheLastValue)
{
    ProcessorFixture f (44100.0, 512);

    // The changes come 10 ms apart, and each one is set before the previous one is taken up. At
    // the end only the last value, 1.0 (model 4), is applied, and it is applied once.
    for (float v : { 0.25f, 0.5f, 0.75f, 1.0f })
    {
        f.processor.setParameter (Parameters::fuzzType, v);
        runMessageLoop (10);
    }

    EXPECT_TRUE (f.processor.isSwitchPending());
    EXPECT_EQ (f.processor.getTargetModelIndex(), 0);

    // Waits past the switch delay with a 40 ms margin so that the pending switch fires.
    runMessageLoop (OndrelQX2718AudioProcessor::switchDelayMs + 40);
    EXPECT_FALSE (f.processor.isSwitchPending());
    EXPECT_EQ (f.processor.getTargetModelIndex(), 4);
}

TEST (ProcessorSwitch, ACircuitStillFadingInIsNeverResetUnderTheAudioThread)
{
    // Two switches within one (long) block: the second goes back to the
    // circuit the audio thread is still fading in, before it has taken up
    // the first. That circuit must keep its state and its fade.
    ProcessorFixture f (44100.0, 512);
    f.processor.setParameter (Parameters::fuzzType, 0.5f);
    f.processor.applySwitch();
    f.run (512, sine);
    ASSERT_TRUE (f.processor.isCrossfading());

    auto& fadingIn = dynamic_cast<CircuitModel&> (f.processor.getModel (2));
    // After one block of the fade, model 2 is partly faded in, so its wet gain is above zero.
    const float wetBefore = fadingIn.getWetGain();
    ASSERT_GT (wetBefore, 0.0f);

    f.processor.setParameter (Parameters::fuzzType, 0.75f);
    f.processor.applySwitch();
    f.processor.setParameter (Parameters::fuzzType, 0.5f);
    f.processor.applySwitch();

    // Neither switch call has touched the circuit still fading in. The next block raises its wet
    // gain further from where it was.
    EXPECT_EQ (fadingIn.getWetGain(), wetBefore);
    f.run (512, sine);
    EXPECT_GT (fadingIn.getWetGain(), wetBefore);
    EXPECT_EQ (f.processor.getTargetModelIndex(), 2);
}

TEST (ProcessorSwitch, ChangingBackToThePlayingCircuitEndsTheCrossfade)
{
    ProcessorFixture f (44100.0, 512);
    f.processor.setParameter (Parameters::fuzzType, 1.0f);
    f.processor.applySwitch();
    f.run (512, sine);
    ASSERT_TRUE (f.processor.isCrossfading());

    // Going back to model 0 while it is still the active model ends the crossfade within one block
    // instead of fading to itself.
    f.processor.setParameter (Parameters::fuzzType, 0.0f);
    f.processor.applySwitch();
    f.run (512, sine);
    EXPECT_FALSE (f.processor.isCrossfading());
    EXPECT_EQ (f.processor.getActiveModelIndex(), 0);
    EXPECT_EQ (f.processor.getTargetModelIndex(), 0);
}

TEST (ProcessorSwitch, ANewTargetDuringACrossfadeRestartsTheFade)
{
    ProcessorFixture f (44100.0, 512);
    f.processor.setParameter (Parameters::fuzzType, 0.25f);
    f.processor.applySwitch();
    f.run (2048, sine);

    // 0.75 is model 3. Its fade restarts from this point, so model 0 stays active for a full two
    // ramp lengths counted from here.
    f.processor.setParameter (Parameters::fuzzType, 0.75f);
    f.processor.applySwitch();
    const int crossfade = 2 * f.processor.getRampLength();
    f.run (crossfade - 512, sine);
    EXPECT_TRUE (f.processor.isCrossfading());
    EXPECT_EQ (f.processor.getActiveModelIndex(), 0);
    f.run (512, sine);
    EXPECT_EQ (f.processor.getActiveModelIndex(), 3);
}

TEST (ProcessorSwitch, AChangeBeforePreparationIsTakenUpByTheResetRoutine)
{
    OndrelQX2718AudioProcessor processor;
    processor.setParameter (Parameters::fuzzType, 0.75f);
    // Oversampling steps through 0, 1/3, 2/3 and 1, so 1.0 is index 3. Neither value is applied
    // until preparation.
    processor.setParameter (Parameters::oversampling, 1.0f);
    processor.applySwitch(); // unprepared: does nothing
    // Preparation takes up the stored fuzzType and oversampling directly, with no crossfade.
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getActiveModelIndex(), 3);
    EXPECT_EQ (processor.getOversamplingIndex(), 3);
    EXPECT_FALSE (processor.isCrossfading());
}

TEST (ProcessorSwitch, AnOversamplingChangeReachesTheModels)
{
    ProcessorFixture f (44100.0, 512);
    f.processor.setParameter (Parameters::oversampling, 0.6666667f);
    f.processor.applySwitch();
    EXPECT_EQ (f.processor.getOversamplingIndex(), 2);

    for (int c = 0; c < Parameters::numCircuits; ++c)
        EXPECT_FLOAT_EQ (f.processor.getModel (c).getParameter (4), 2.0f / 3.0f) << c;

    auto out = f.run (512, sine);
    EXPECT_TRUE (std::isfinite (out.getSample (0, 511)));
}
}
