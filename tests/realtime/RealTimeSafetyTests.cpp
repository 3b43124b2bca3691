// What the audio thread must never do: allocate, free or lock, across every
// circuit, oversampling factor, switch and bypass, at small and large blocks.
#include "AudioThreadProbe.h"

#include "circuits/CircuitModel.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace
{
// Channel 0 gets a 0.3-peak sine and channel 1 a 0.2-peak sine at another step, so the two
// channels differ. A mono buffer skips the second write, and a zero-length buffer is left
// untouched.
void fillWithGuitarLevelSignal (juce::AudioBuffer<float>& buffer)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        buffer.setSample (0, i, 0.3f * std::sin (0.05f * (float) i));
        if (buffer.getNumChannels() > 1)
            buffer.setSample (1, i, 0.2f * std::sin (0.031f * (float) i));
    }
}

// Runs processBlock on the same buffer `blocks` times inside one probe window and returns the
// summed counts. The MidiBuffer is built before the window opens, so its construction is not
// inside the counted lambda.
AudioThreadProbe::Counts countsDuring (OndrelQX2718AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blocks)
{
    juce::MidiBuffer midi;
    return AudioThreadProbe::countDuring ([&]
                                          {
        for (int b = 0; b < blocks; ++b)
            processor.processBlock (buffer, midi); });
}

::testing::AssertionResult clean (const AudioThreadProbe::Counts& counts)
{
    // Gives back an assertion result rather than a bool, so a failure message reports all three
    // counts.
    if (counts.isClean())
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << counts.allocations << " allocations, " << counts.frees
                                         << " frees, " << counts.mutexLocks << " mutex locks";
}

// Receives pointers from the probe self-test below.
void* volatile escape = nullptr;

class RealTimeSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before each test body, so every test of this fixture is skipped in builds where the
        // probe is unavailable.
        if (! AudioThreadProbe::available())
            GTEST_SKIP() << "the sanitizers own the allocation and mutex functions in this build";
    }
};

// Checks the probe itself. A lock, a 64-float heap block and a unique_ptr inside the window must
// give exactly 2 allocations, 2 frees and 1 lock. Both owners are destroyed before the lambda
// returns, so their frees land inside the window too.
TEST_F (RealTimeSafety, TheProbeSeesAllocationsFreesAndLocks)
{
    std::mutex mutex;
    const auto counts = AudioThreadProbe::countDuring ([&]
                                                       {
        const std::lock_guard<std::mutex> lock (mutex);
        juce::HeapBlock<float> block (64);
        auto owned = std::make_unique<int> (3);
        // Published, so the compiler cannot drop the allocations.
        escape = block.get();
        escape = owned.get(); });

    EXPECT_EQ (counts.allocations, 2);
    EXPECT_EQ (counts.frees, 2);
    EXPECT_EQ (counts.mutexLocks, 1);
}

// Covers mono and stereo, five circuit values and four oversampling values, which is 20
// combinations per channel count and 40 in all. Each combination is measured twice: 20 blocks
// straight after the switch, then 40 blocks after the message loop has run and the other knobs
// have moved.
TEST_F (RealTimeSafety, ProcessBlockNeverAllocatesFreesOrLocksAcrossCircuitsFactorsAndSwitches)
{
    for (int channels : { 1, 2 })
    {
        OndrelQX2718AudioProcessor processor;
        // The bus layout is set before prepareToPlay, so preparation sees this channel count.
        processor.setPlayConfigDetails (channels, channels, 48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (channels, 256);
        fillWithGuitarLevelSignal (buffer);

        for (float circuit : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            for (float factor : { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f })
            {
                processor.setParameter (Parameters::fuzzType, circuit);
                processor.setParameter (Parameters::oversampling, factor);
                // The switch itself runs on the test thread outside any probe window. Only the
                // blocks that follow it are counted.
                processor.applySwitch();

                // The crossfade and the mute fade run on the audio thread
                // while the models' timers re-initialise on this one.
                EXPECT_TRUE (clean (countsDuring (processor, buffer, 20))) << channels << " " << circuit << " " << factor;
                // Pumps the message loop, so timer work queued by the switch runs before the
                // second measurement.
                runMessageLoopFor (120);

                // The other knobs are derived from the loop values, so they change with every
                // combination. For example, factor 1/3 gives fuzz 0.333 and tone 0.667.
                processor.setParameter (Parameters::fuzz, factor);
                processor.setParameter (Parameters::tone, 1.0f - factor);
                processor.setParameter (Parameters::dryWet, circuit);
                // onBypass is 0 only for circuit value 0.5 and 1 for the others, so both switch
                // states are measured at every factor.
                processor.setParameter (Parameters::onBypass, circuit == 0.5f ? 0.0f : 1.0f);
                EXPECT_TRUE (clean (countsDuring (processor, buffer, 40))) << channels << " " << circuit << " " << factor;
            }
        }
    }
}

// Blocks from 0 to 40000 samples are run against a processor prepared for 512, which is up to 78
// times the prepared size (40000 / 512 = 78.125). All of them must run with no counted allocation,
// free or lock.
TEST_F (RealTimeSafety, BlocksLongerThanTheWorkBuffersAndEmptyBlocksStayClean)
{
    OndrelQX2718AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (int length : { 0, 1, 7, 20000, 40000 })
    {
        juce::AudioBuffer<float> buffer (2, length);
        fillWithGuitarLevelSignal (buffer);
        // Three blocks per length. A zero-length buffer still goes through processBlock.
        EXPECT_TRUE (clean (countsDuring (processor, buffer, 3))) << length;
    }
}

TEST_F (RealTimeSafety, ProcessBlockStaysCleanWhileTablesArriveInTheBackground)
{
    // A rate no other test uses: every table is made while blocks run.
    OndrelQX2718AudioProcessor processor;
    // With background table making, prepareToPlay can return while the model still awaits its
    // tables, so the blocks below run during that wait.
    processor.setTablesInBackground (true);
    processor.setParameter (Parameters::oversampling, 1.0f);
    processor.prepareToPlay (40000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    // A reference dynamic_cast throws std::bad_cast if model 0 is not a CircuitModel, so the test
    // fails loudly rather than reading a wrong type.
    auto& playing = dynamic_cast<CircuitModel&> (processor.getModel (0));

    // Stops as soon as the tables arrive, or after 3000 rounds. The buffer is refilled each round
    // because processBlock overwrites it in place.
    for (int round = 0; round < 3000 && playing.isAwaitingTables(); ++round)
    {
        fillWithGuitarLevelSignal (buffer);
        EXPECT_TRUE (clean (countsDuring (processor, buffer, 2))) << round;
        runMessageLoopFor (10);
    }

    // ASSERT ends the test here if the tables never came, so the checks below only run on a model
    // that has them.
    ASSERT_FALSE (playing.isAwaitingTables());
    fillWithGuitarLevelSignal (buffer);
    EXPECT_TRUE (clean (countsDuring (processor, buffer, 8)));
    // The two-argument getMagnitude spans both channels over samples 0 to 255. A non-zero result
    // shows the circuit now plays.
    EXPECT_GT (buffer.getMagnitude (0, 256), 0.0f);
}
}
