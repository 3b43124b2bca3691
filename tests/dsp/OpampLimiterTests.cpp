/*
 * Checks the limiter's transfer curve on single values and on pairs: unity up to the knee, a knee
 * where the output loses half the squared excess in decibels, and a hard ceiling of 4.4 in float
 * precision. The pair form must equal the single form value by value, including signed zeros and
 * NaN.
 */
#include "dsp/OpampLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace
{
TEST (OpampLimiter, IsUnityBelowTheKneeAndCeilsAboveIt)
{
    EXPECT_EQ (OpampLimiter::limit (0.0), 0.0);
    // Below the knee the result is the input rounded through float, so a double that float cannot
    // hold comes back changed.
    EXPECT_EQ (OpampLimiter::limit (4.153867856), (double) (float) 4.153867856);
    EXPECT_EQ (OpampLimiter::limit (-1.25), -1.25);
    EXPECT_EQ (OpampLimiter::limit (10.0), (double) 4.4f);
    EXPECT_EQ (OpampLimiter::limit (-10.0), -(double) 4.4f);
    // Worked: 4.660716391 is 1 dB above the knee, so it loses 1²/2 = 0.5 dB and lands on the 4.4
    // ceiling.
    EXPECT_NEAR (OpampLimiter::limit (4.660716391), 4.4, 1e-6);
}

TEST (OpampLimiter, KneeLosesHalfTheSquaredExcessInDecibels)
{
    for (double x : { 4.2, 4.4, 4.6 })
    {
        const double excessDb = 20.0 * std::log10 (x) - 20.0 * std::log10 (4.153867856);
        const double expected = x * std::pow (10.0, -(excessDb * excessDb) / 2.0 / 20.0);
        EXPECT_NEAR (OpampLimiter::limit (x), expected, 1e-6) << x;
        EXPECT_EQ (OpampLimiter::limit (-x), -OpampLimiter::limit (x));
        // Knee outputs are also float values widened back to double.
        EXPECT_EQ (OpampLimiter::limit (x), (double) (float) OpampLimiter::limit (x));
    }

    EXPECT_NEAR (OpampLimiter::limit (4.4), 4.33713, 1e-5);
}

TEST (OpampLimiter, APairIsLimitedAsTwoSingleValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = { 0.0, -0.0, 1.0 / 3.0, -2.5, 4.153867856, 4.1538679, -4.4, 4.660716391, 6.0, -1e300, nan };

    for (double first : values)
        for (double second : values)
        {
            // Every ordered pair of the values is tried, a value with itself included, so each
            // lane meets every neighbour.
            const DoublePair limited = OpampLimiter::limitPair (DoublePair::of (first, second));
            for (const auto& [got, input] : { std::pair { limited.first(), first }, std::pair { limited.second(), second } })
            {
                const double expected = OpampLimiter::limit (input);
                // NaN never compares equal, so for a NaN input the only requirement is a NaN
                // output.
                if (std::isnan (expected))
                    EXPECT_TRUE (std::isnan (got)) << first << " " << second;
                else
                    EXPECT_EQ (got, expected) << first << " " << second;
            }
        }
}
}
