// A diode table that cannot be made (out of memory) must not take the host
// down: nothing throws out of preparation, the switch or the timers, and the
// circuit that needed the table is silent until a table it can use is made.
#include "AudioThreadProbe.h"

#include "circuits/CircuitModel.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr int blockSize = 256;
constexpr std::size_t tableImageBytes = 1000000; // a two-variable table's image is 1,052,840 bytes
constexpr float silence = 1.0e-6f;

bool pumpUntil (const std::function<bool()>& condition)
{
    for (int waited = 0; waited < 30000 && ! condition(); waited += 5)
        runMessageLoopFor (5);

    return condition();
}

float peakOfBlock (OndrelQX2718AudioProcessor& processor, int& position)
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int i = 0; i < blockSize; ++i, ++position)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, 0.3f * std::sin (0.03f * (float) position));

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    return buffer.getMagnitude (0, blockSize);
}

TEST (TableFailures, ATableThatCannotBeMadeLeavesItsCircuitSilentUntilAnotherCanBe)
{
    if (! AudioThreadProbe::available())
        GTEST_SKIP() << "the sanitizers own the allocation functions in this build";

    // Waiting for the table, and making it in the background; each at a
    // rate of its own, so the table is made (and fails) here.
    const struct
    {
        bool background;
        double rate;
    } cases[] = { { false, 38000.0 }, { true, 39000.0 } };

    for (const auto& c : cases)
    {
        OndrelQX2718AudioProcessor processor;
        processor.setTablesInBackground (c.background);
        auto& playing = dynamic_cast<CircuitModel&> (processor.getModel (0));
        int position = 0;

        {
            const AudioThreadProbe::LargeAllocationsFail outOfMemory (tableImageBytes);
            EXPECT_NO_THROW (processor.prepareToPlay (c.rate, blockSize)) << c.background;
            EXPECT_TRUE (pumpUntil ([&]
                                    { return ! playing.isAwaitingTables(); }))
                << c.background;

            for (int b = 0; b < 40; ++b)
                EXPECT_LT (peakOfBlock (processor, position), silence) << c.background << " " << b;
        }

        // Memory again: a new factor asks for a new table, and the circuit plays.
        processor.setParameter (Parameters::oversampling, 1.0f / 3.0f);
        EXPECT_NO_THROW (processor.applySwitch());
        float peak = 0.0f;
        EXPECT_TRUE (pumpUntil ([&]
                                {
            peak = peakOfBlock (processor, position);
            return peak > 0.01f; }))
            << c.background;
    }
}
}
