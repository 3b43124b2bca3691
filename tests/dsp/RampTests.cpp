// The end rules of the per-sample ramps, against values worked out by hand:
// where each rule leaves the value on its last step, and when it stops.
#include "dsp/GainCrossfade.h"
#include "dsp/LinearRamp.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace
{
struct Pair : std::array<double, 2>
{
    Pair& operator+= (const Pair& increment)
    {
        (*this)[0] += increment[0];
        (*this)[1] += increment[1];
        return *this;
    }
};
}

TEST (LinearRamp, SnapToTargetLandsOnTheTargetWhateverTheIncrementsSumTo)
{
    // Three steps of 0.1 from 0 sum to 0.30000000000000004; the last step
    // must give 0.3 itself, in every value of a set.
    LinearRamp<RampEnd::SnapToTarget, std::int16_t, Pair> ramp;
    ramp.setLength (3);
    ramp.settleAt ({});
    ramp.rampTo (Pair { { 0.3, -0.3 } }, Pair { { 0.1, -0.1 } });

    EXPECT_EQ (ramp.advance()[0], 0.1);
    EXPECT_EQ (ramp.advance()[0], 0.1 + 0.1);
    EXPECT_TRUE (ramp.isRunning());
    const Pair last = ramp.advance();
    EXPECT_EQ (last[0], 0.3);
    EXPECT_EQ (last[1], -0.3);
    EXPECT_FALSE (ramp.isRunning());
    EXPECT_EQ (ramp.advance()[0], 0.3); // stopped: no further step
}

TEST (LinearRamp, ReachUnitOvershootsForOneStepThenHoldsExactlyOne)
{
    // 0.375 is exact in binary: 0.375, 0.75, 1.125 (found at or above 1 by
    // the next step), then exactly 1.
    LinearRamp<RampEnd::ReachUnit> ramp;
    ramp.startFrom (0.0f, 0.375f);

    for (float expected : { 0.375f, 0.75f, 1.125f })
    {
        ASSERT_TRUE (ramp.isRunning());
        EXPECT_EQ (ramp.advance(), expected);
    }

    EXPECT_TRUE (ramp.isRunning());
    EXPECT_EQ (ramp.advance(), 1.0f);
    EXPECT_FALSE (ramp.isRunning());
}

TEST (GainCrossfade, TheFallingGainTakesTheSameStepsAndEndsAtZeroWithTheRise)
{
    // Steps of 0.25 (exact in binary); after each step: wet, dry.
    struct Case
    {
        bool fadeIn;
        float wet, dry;
        std::vector<std::pair<float, float>> afterEachStep;
    };

    const Case cases[] = {
        { true, 0.0f, 1.0f, { { 0.25f, 0.75f }, { 0.5f, 0.5f }, { 0.75f, 0.25f }, { 1.0f, 0.0f }, { 1.0f, 0.0f } } },
        { false, 1.0f, 0.0f, { { 0.75f, 0.25f }, { 0.5f, 0.5f }, { 0.25f, 0.75f }, { 0.0f, 1.0f }, { 0.0f, 1.0f } } },
        // A fade out from part-way: the rising dry gain passes 1 for one
        // step, and the next step ends the fade.
        { false, 0.5f, 0.6f, { { 0.25f, 0.85f }, { 0.0f, 1.1f }, { 0.0f, 1.0f } } },
    };

    for (const auto& c : cases)
    {
        GainCrossfade fade;
        fade.start (c.fadeIn, c.wet, c.dry);
        fade.setStep (0.25f);

        for (const auto& [wet, dry] : c.afterEachStep)
        {
            ASSERT_TRUE (fade.isRunning());
            fade.advance();
            EXPECT_FLOAT_EQ (fade.getWet(), wet);
            EXPECT_FLOAT_EQ (fade.getDry(), dry);
        }

        EXPECT_FALSE (fade.isRunning());
        EXPECT_EQ (fade.getWet(), c.fadeIn ? 1.0f : 0.0f);
        EXPECT_EQ (fade.getDry(), c.fadeIn ? 0.0f : 1.0f);
    }
}
