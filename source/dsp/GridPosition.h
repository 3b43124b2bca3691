#pragma once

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
