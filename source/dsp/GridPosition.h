#pragma once

#include "dsp/DoublePair.h"
#include "dsp/Inlining.h"

/** Where a scaled coordinate falls on a table axis of grid points 0 ... last:
    the points below and above it and the fraction of the way between them.
    A coordinate beyond either end, or a non-number, takes the end point with
    no blend, so a lookup never extrapolates and a state can never stay NaN. */
struct GridPosition
{
    int low, high;
    double fraction;

    ONDREL_ALWAYS_INLINE static GridPosition locate (double u, int last) noexcept
    {
        if (u >= (double) last)
            return { last, last, 0.0 };

        if (u >= 0.0)
        {
            const int low = (int) u;
            return { low, low + 1, u - (double) low };
        }

        return { 0, 0, 0.0 };
    }
};

/** Two coordinates on the same axis at once (the two channels of a stereo
    lookup), each placed exactly as GridPosition places it. */
struct GridPositionPair
{
    int low[2], high[2];
    DoublePair fraction;

    ONDREL_ALWAYS_INLINE static GridPositionPair locate (DoublePair u, int last) noexcept
    {
#if ONDREL_DOUBLE_PAIR_SSE2
        // Both lanes take the inside path; the masks then put the ends in
        // place, and a lane that is beyond an end (or NaN) keeps nothing of
        // its meaningless truncation.
        const __m128d lastValue = _mm_set1_pd ((double) last);
        const __m128d above = _mm_cmple_pd (lastValue, u.v);
        const __m128d inside = _mm_andnot_pd (above, _mm_cmple_pd (_mm_setzero_pd(), u.v));

        const __m128i truncated = _mm_cvttpd_epi32 (u.v);
        const __m128d whole = _mm_cvtepi32_pd (truncated);
        const DoublePair fraction { _mm_and_pd (inside, _mm_sub_pd (u.v, whole)) };

        // The 64-bit lane masks as 32-bit lanes 0 and 1, beside the indices.
        const __m128i inside32 = _mm_shuffle_epi32 (_mm_castpd_si128 (inside), _MM_SHUFFLE (3, 3, 2, 0));
        const __m128i above32 = _mm_shuffle_epi32 (_mm_castpd_si128 (above), _MM_SHUFFLE (3, 3, 2, 0));
        const __m128i low = _mm_or_si128 (_mm_and_si128 (inside32, truncated), _mm_and_si128 (above32, _mm_set1_epi32 (last)));
        const __m128i high = _mm_sub_epi32 (low, inside32);

        return { { _mm_cvtsi128_si32 (low), _mm_cvtsi128_si32 (_mm_srli_si128 (low, 4)) },
                 { _mm_cvtsi128_si32 (high), _mm_cvtsi128_si32 (_mm_srli_si128 (high, 4)) },
                 fraction };
#else
        const GridPosition first = GridPosition::locate (u.first(), last);
        const GridPosition second = GridPosition::locate (u.second(), last);
        return { { first.low, second.low }, { first.high, second.high }, DoublePair::of (first.fraction, second.fraction) };
#endif
    }
};
