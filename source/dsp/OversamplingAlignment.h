#pragma once

#include "dsp/BlockLanes.h"
#include "dsp/FxModuleBase.h"
#include "dsp/OversamplingFilter.h"

#include <type_traits>
#include <utility>

/** Dry-path alignment: the clipping stages' interpolation and decimation
    filters without the nonlinearity, so the dry signal gets the same delay
    and phase as the wet one at every factor. */
class OversamplingAlignment : public FxModuleBase
{
public:
    OversamplingAlignment() { name = "FxModuleBase"; }

    /** Zeroes the histories (both filters, both channels). */
    void clearState() override
    {
        up.clear();
        down.clear();
        stuffedAtIndex = anyFactor;
    }

    /** Zeroes both coefficient arrays (filters off). */
    void initialise() override
    {
        OversamplingFilter::loadSet (0, numerator, denominator);
        stepCoefficients.load (numerator, denominator);
        effectiveIndex = 0;
    }

    /** Loads the set of requestedIndex limited by the rate; histories stay. */
    void updateCoefficients() override
    {
        const int requested = requestedIndex < 0 ? 0 : (requestedIndex > 3 ? 3 : requestedIndex);
        effectiveIndex = OversamplingFilter::limitIndex (requested, sampleRate);
        OversamplingFilter::loadSet (effectiveIndex, numerator, denominator);

        // Histories kept from another factor hold that factor's zero-stuffing.
        if (stuffedAtIndex != anyFactor && stuffedAtIndex != effectiveIndex)
            stuffedAtIndex = mixedFactors;
        stepCoefficients.load (numerator, denominator);
    }

    void processMono (float* samples, int numSamples) override { align (MonoLanes { samples }, numSamples); }

    /** Both channels together: left through channel 0, right through channel 1. */
    void processStereo (float* left, float* right, int numSamples) override
    {
        align (StereoLanes { left, right }, numSamples);
    }

    int getEffectiveIndex() const { return effectiveIndex; }

    /** Factor index 0 ... 3 asked for; written by the processor directly. */
    int requestedIndex = 0;

private:
    // A block runs channel 0 of the histories (MonoLanes) or both channels
    // (StereoLanes); the heads stay in registers for the block.
    using Heads = OversamplingHistory::Heads;

    static Heads headsOf (OversamplingHistory& h, MonoLanes) noexcept { return h.firstChannelHeads(); }
    static Heads headsOf (OversamplingHistory& h, StereoLanes) noexcept { return h.pairHeads(); }
    static void keep (OversamplingHistory& h, Heads heads, MonoLanes) noexcept { h.setFirstChannelHeads (heads); }
    static void keep (OversamplingHistory& h, Heads heads, StereoLanes) noexcept { h.setPairHeads (heads); }

    template <int factor, int phase>
    ONDREL_ALWAYS_INLINE static double step (OversamplingHistory& h, Heads& heads, double x,
                                             const OversamplingStepCoefficients& c) noexcept
    {
        return h.stepFirst<factor, phase> (heads, x, c);
    }

    template <int factor, int phase>
    ONDREL_ALWAYS_INLINE static DoublePair step (OversamplingHistory& h, Heads& heads, DoublePair x,
                                                 const OversamplingStepCoefficients& c) noexcept
    {
        return h.stepBoth<factor, phase> (heads, x, c);
    }

    template <typename Block>
    void align (Block block, int numSamples)
    {
        // While the histories hold only this factor's zero-stuffing, an
        // interpolation step reads only the taps that can be non-zero (bit
        // for bit the same, see OversamplingHistory::stepFirst); otherwise
        // it reads them all.
        if (stuffedAtIndex == anyFactor && effectiveIndex != 0)
            stuffedAtIndex = effectiveIndex;

        const bool sparse = stuffedAtIndex == effectiveIndex;

        switch (effectiveIndex)
        {
            case 1: sparse ? alignFrames<2, 2> (block, numSamples) : alignFrames<2, 1> (block, numSamples); break;
            case 2: sparse ? alignFrames<4, 4> (block, numSamples) : alignFrames<4, 1> (block, numSamples); break;
            case 3: sparse ? alignFrames<8, 8> (block, numSamples) : alignFrames<8, 1> (block, numSamples); break;
            default: break;
        }
    }

    /** Every host-rate frame: sub-sample 0 is the input times the factor,
        the others zero; each goes through interpolation then decimation,
        and the decimated sub-sample 0 is kept. The sub-samples of a frame
        are written out, so the processor can overlap one sub-sample's
        interpolation with the previous one's decimation (the two
        recursions are independent); every step keeps its arithmetic. */
    template <int factor, int stuffing, typename Block>
    void alignFrames (Block block, int numSamples)
    {
        auto upHeads = headsOf (up, block);
        auto downHeads = headsOf (down, block);

        for (int i = 0; i < numSamples; ++i)
            block.write (i, frame<factor, stuffing, Block> (upHeads, downHeads, block.read (i) * Block::all ((double) factor),
                                                            std::make_integer_sequence<int, factor> {}));

        keep (up, upHeads, block);
        keep (down, downHeads, block);
    }

    template <int factor, int stuffing, typename Block, int... s>
    ONDREL_ALWAYS_INLINE typename Block::Value frame (Heads& upHeads, Heads& downHeads,
                                                      typename Block::Value input, std::integer_sequence<int, s...>) noexcept
    {
        typename Block::Value kept {};
        ((subSample<stuffing, s % stuffing, Block> (upHeads, downHeads, s == 0 ? input : Block::all (0.0), s == 0 ? &kept : nullptr)), ...);
        return kept;
    }

    template <int stuffing, int phase, typename Block>
    ONDREL_ALWAYS_INLINE void subSample (Heads& upHeads, Heads& downHeads,
                                         typename Block::Value stuffed, typename Block::Value* kept) noexcept
    {
        const auto interpolated = step<stuffing, phase> (up, upHeads, stuffed, stepCoefficients);
        const auto decimated = step<1, 0> (down, downHeads, interpolated, stepCoefficients);

        if (kept != nullptr)
            *kept = decimated;
    }

    int effectiveIndex = 0;
    // The factor index whose zero-stuffing alone the histories hold.
    static constexpr int anyFactor = -1;    // cleared: they hold none yet
    static constexpr int mixedFactors = -2; // kept across a change of factor
    int stuffedAtIndex = anyFactor;
    double numerator[15] {};
    double denominator[15] {};
    OversamplingStepCoefficients stepCoefficients; // the loaded set as the steps read it
    OversamplingHistory up, down;                  // interpolation and decimation, both channels each
};
