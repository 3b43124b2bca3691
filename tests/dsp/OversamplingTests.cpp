/*
 * Tests the oversampled alignment stage against independent references: a textbook filter for the
 * 2x impulse, and a frame-by-frame composition of the filter steps that every block, stereo or
 * mono, must match bit for bit. Further cases cover a change of factor that keeps the filter
 * state, DC gain, pass-through at index 0, the cap the host rate puts on the factor, and a
 * requested factor that only takes effect after limits and filters are applied.
 */
#include "dsp/OversamplingAlignment.h"
#include "dsp/OversamplingBase2.h"
#include "dsp/OversamplingCoefficients.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace
{
// Absolute tolerance for the impulse test, where the reference does its own arithmetic and cannot
// match bit for bit.
constexpr double responseTolerance = 1e-6;

/** Textbook direct form I of a 14th-order filter, written independently. */
struct ReferenceFilter
{
    explicit ReferenceFilter (const OversamplingCoefficients::Set& set) : coefficients (set) {}

    double step (double input)
    {
        // x keeps the last 15 inputs newest first and y the last 14 outputs, so index k is the
        // value k steps back; denominator[0] is never read, so the sum is not divided by it.
        x.insert (x.begin(), input);
        x.resize (15);
        double acc = 0.0;
        for (int k = 0; k < 15; ++k)
            acc += coefficients.numerator[(size_t) k] * x[(size_t) k];
        for (int k = 1; k < 15; ++k)
            acc -= coefficients.denominator[(size_t) k] * y[(size_t) (k - 1)];
        y.insert (y.begin(), acc);
        y.resize (14);
        return acc;
    }

    const OversamplingCoefficients::Set& coefficients;
    std::vector<double> x = std::vector<double> (15, 0.0), y = std::vector<double> (14, 0.0);
};

OversamplingAlignment makeAlignment (float rate, int index)
{
    OversamplingAlignment alignment;
    alignment.setSampleRate (rate);
    alignment.clearState();
    alignment.requestedIndex = index;
    alignment.updateCoefficients();
    return alignment;
}

TEST (OversamplingAlignment, ImpulseAtTwoTimesIsTheFilterPairAtTheDoubleRate)
{
    auto alignment = makeAlignment (44100.0f, 1);
    ReferenceFilter up (OversamplingCoefficients::sets[0]), down (OversamplingCoefficients::sets[0]);

    std::vector<float> block (200, 0.0f);
    block[0] = 1.0f;
    alignment.processMono (block.data(), 200);

    for (int n = 0; n < 200; ++n)
    {
        double kept = 0.0;
        for (int s = 0; s < 2; ++s)
        {
            // Each input sample becomes two steps at the doubled rate, the sample and then a zero;
            // both run through the up and down filters, and only the first decimated output is
            // kept, doubled to make up for the zero-stuffing.
            const double value = down.step (up.step (n == 0 && s == 0 ? 1.0 : 0.0));
            if (s == 0)
                kept = 2.0 * value;
        }
        ASSERT_NEAR (block[(size_t) n], kept, responseTolerance) << n;
    }
}

/** The alignment composed step by step from the filters' single steps,
    every tap read, as the definition of what a block must give. */
struct StepwiseAlignment
{
    void load (int index)
    {
        double numerator[15], denominator[15];
        OversamplingFilter::loadSet (index, numerator, denominator);
        coefficients.load (numerator, denominator);
        // Worked: index 3 gives 1 << 3 = 8 filter steps per input frame.
        factor = 1 << index;
    }

    template <typename T>
    T frame (T input)
    {
        T kept {};
        for (int s = 0; s < factor; ++s)
        {
            // Scaling the input by the factor before filtering, and not the kept output
            // afterwards, fixes the rounding order the block code must reproduce.
            const T stuffed = s == 0 ? input * all<T> ((double) factor) : all<T> (0.0);
            const T decimated = step (down, step (up, stuffed));
            if (s == 0)
                kept = decimated;
        }
        return kept;
    }

    template <typename T>
    static T all (double v)
    {
        if constexpr (std::is_same_v<T, double>)
            return v;
        else
            return DoublePair::both (v);
    }

    double step (OversamplingHistory& h, double x) { return h.stepFirst (x, coefficients); }
    DoublePair step (OversamplingHistory& h, DoublePair x) { return h.stepBoth (x, coefficients); }

    OversamplingStepCoefficients coefficients;
    OversamplingHistory up, down;
    int factor = 1;
};

/** Runs blocks of changing sizes, stereo and mono in turn, through both and
    expects the same bits. */
void expectSameBlocks (OversamplingAlignment& alignment, StepwiseAlignment& reference, unsigned seed)
{
    std::uint32_t state = seed;
    const auto next = [&state]
    {
        // Linear congruential generator; the top 24 bits over 2^24 give a float in [-0.5, 0.5)
        // that double holds exactly.
        state = state * 1664525u + 1013904223u;
        return (float) ((double) (state >> 8) / 16777216.0 - 0.5);
    };

    int frame = 0;
    // Uneven sizes, each run once stereo and once mono, so the alignment's state must carry across
    // block edges and between its two entry points, as the reference's single pair of histories
    // does.
    for (int size : { 1, 7, 64, 3, 128, 2, 33 })
        for (bool stereo : { true, false })
        {
            std::vector<float> left ((size_t) size), right ((size_t) size);
            for (int i = 0; i < size; ++i)
            {
                left[(size_t) i] = next();
                right[(size_t) i] = next();
            }

            auto expectedLeft = left, expectedRight = right;
            for (int i = 0; i < size; ++i)
            {
                if (stereo)
                {
                    const auto out = reference.frame (DoublePair::of (expectedLeft[(size_t) i], expectedRight[(size_t) i]));
                    expectedLeft[(size_t) i] = (float) out.first();
                    expectedRight[(size_t) i] = (float) out.second();
                }
                else
                {
                    // A mono frame runs the double form of the reference on the same histories the
                    // stereo frames used.
                    expectedLeft[(size_t) i] = (float) reference.frame ((double) expectedLeft[(size_t) i]);
                }
            }

            if (stereo)
                alignment.processStereo (left.data(), right.data(), size);
            else
                alignment.processMono (left.data(), size);

            for (int i = 0; i < size; ++i, ++frame)
            {
                // ASSERT_EQ on floats: the block code must give the reference's exact bits, not a
                // close value.
                ASSERT_EQ (left[(size_t) i], expectedLeft[(size_t) i]) << "frame " << frame;
                if (stereo)
                {
                    ASSERT_EQ (right[(size_t) i], expectedRight[(size_t) i]) << "frame " << frame;
                }
            }
        }
}

TEST (OversamplingAlignment, BlocksGiveTheBitsOfTheFilterStepsAtEveryFactor)
{
    for (int index = 1; index <= 3; ++index)
    {
        // Indexes 1 to 3 give factors 2, 4 and 8; index 0 does no filtering and is tested on its
        // own below.
        auto alignment = makeAlignment (48000.0f, index);
        StepwiseAlignment reference;
        reference.load (index);
        expectSameBlocks (alignment, reference, (unsigned) index);
    }
}

TEST (OversamplingAlignment, AChangeOfFactorKeepingTheHistoriesStillGivesTheFilterSteps)
{
    // Histories kept from 2x hold non-zero inputs on every other step, which
    // an 8x step that read only its own zero-stuffing's taps would miss.
    auto alignment = makeAlignment (48000.0f, 1);
    StepwiseAlignment reference;
    reference.load (1);
    expectSameBlocks (alignment, reference, 7u);

    // Neither side clears its histories here, so the 8x filters start from the state the 2x run
    // left.
    alignment.requestedIndex = 3;
    alignment.updateCoefficients();
    reference.load (3);
    expectSameBlocks (alignment, reference, 8u);
}

TEST (OversamplingAlignment, DcSettlesToTheInputAtEveryIndex)
{
    for (int index = 0; index < 4; ++index)
    {
        auto alignment = makeAlignment (48000.0f, index);
        // After 4000 frames of a constant the last output must equal the input, which needs unity
        // DC gain once the factor's compensation is applied.
        std::vector<float> left (4000, 0.1f), right (4000, 0.1f);
        alignment.processStereo (left.data(), right.data(), 4000);
        EXPECT_NEAR (left.back(), 0.1f, 1e-5f) << index;
        EXPECT_NEAR (right.back(), 0.1f, 1e-5f) << index;
    }
}

TEST (OversamplingAlignment, IndexZeroLeavesTheBlockUntouched)
{
    auto alignment = makeAlignment (44100.0f, 0);
    // 1e-30f checks that even a tiny value passes through without change.
    std::vector<float> block { 0.1f, -0.5f, 0.9f, 1e-30f };
    const auto copy = block;
    alignment.processMono (block.data(), 4);
    EXPECT_EQ (block, copy);
}

TEST (OversamplingLimits, TheHostRateCapsTheFactor)
{
    const struct
    {
        float rate;
        int requested;
        int expected;
    } cases[] = {
        { 44100.0f, 3, 3 },
        { 48000.0f, 3, 3 },
        { 68099.0f, 3, 3 },
        { 68100.0f, 3, 2 },
        { 96000.0f, 3, 2 },
        { 136199.0f, 2, 2 },
        { 136200.0f, 2, 1 },
        { 192000.0f, 3, 1 },
        { 272400.0f, 1, 0 },
        { 384000.0f, 3, 0 },
    };

    // The rows put the cap at an effective rate below 544800: 68099 × 8 = 544792 keeps 8x, while
    // 68100 × 8 = 544800 drops to 4x and 272400 × 2 = 544800 drops to 1x.
    for (const auto& c : cases)
    {
        OversamplingBase2 stage;
        stage.setBaseRate (c.rate);
        stage.setRequestedFactor (c.requested);
        stage.applyFactorLimits();
        stage.loadFilters();
        EXPECT_EQ (stage.getActiveIndex(), c.expected) << c.rate;
        EXPECT_EQ (stage.getEffectiveRate(), (float) (1 << c.expected) * c.rate) << c.rate;
        EXPECT_EQ (makeAlignment (c.rate, c.requested).getEffectiveIndex(), c.expected) << c.rate;
    }
}

TEST (OversamplingBase, ARequestedFactorWaitsForLoadFilters)
{
    OversamplingBase2 stage;
    stage.setRequestedFactor (2);
    // Until applyFactorLimits and loadFilters run, the stage stays at index 0 and passes samples
    // straight through.
    EXPECT_EQ (stage.getActiveIndex(), 0);
    EXPECT_FALSE (stage.areFiltersEnabled());
    EXPECT_EQ (stage.interpolateMono (0.75), 0.75);

    stage.applyFactorLimits();
    stage.loadFilters();
    EXPECT_EQ (stage.getFactor(), 4);
    EXPECT_TRUE (stage.areFiltersEnabled());
    // From cleared state an impulse's first output is the first numerator tap; sets[1] holds the
    // index-2 (4x) filter, as sets[0] held the 2x one above.
    EXPECT_NEAR (stage.interpolateMono (1.0), OversamplingCoefficients::sets[1].numerator[0], 1e-18);
}
}
