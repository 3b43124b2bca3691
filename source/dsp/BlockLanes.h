#pragma once

#include "dsp/DoublePair.h"

/** A block processed in place, as the steps of a loop see its samples:
    one channel as doubles (MonoLanes) or both channels as the two lanes of
    a pair (StereoLanes). Samples are widened on reading and rounded to
    single precision on writing. */
struct MonoLanes
{
    float* samples;

    using Value = double;
    Value read (int i) const noexcept { return (double) samples[i]; }
    void write (int i, Value v) const noexcept { samples[i] = (float) v; }
    static Value all (double v) noexcept { return v; }
};

struct StereoLanes
{
    float* left;
    float* right;

    using Value = DoublePair;
    Value read (int i) const noexcept { return DoublePair::of ((double) left[i], (double) right[i]); }
    void write (int i, Value v) const noexcept
    {
        left[i] = (float) v.first();
        right[i] = (float) v.second();
    }
    static Value all (double v) noexcept { return DoublePair::both (v); }
};
