#pragma once

#include "dsp/LinearRamp.h"

#include <limits>

/** A wet and a dry gain that cross over, one step per sample. The gain that
    rises runs until a step finds it at 1 and is then exactly 1; the other
    falls by the same steps and is exactly 0 once the rise has ended. One
    thread. */
class GainCrossfade
{
public:
    GainCrossfade() noexcept
    {
        falling.setLength (std::numeric_limits<int>::max());
        hold (0.0f, 1.0f);
    }

    /** Holds wet and dry with no fade running. */
    void hold (float wet, float dry) noexcept
    {
        fadingIn = true;
        rising.settleAt (wet);
        falling.settleAt (dry);
    }

    /** Starts from wet and dry; fadeIn says whether wet is the gain that rises. */
    void start (bool fadeIn, float wet, float dry) noexcept
    {
        fadingIn = fadeIn;
        rising.startFrom (fadeIn ? wet : dry, 0.0f);
        falling.startFrom (fadeIn ? dry : wet, 0.0f);
    }

    /** The step of every sample from now on (the fade's length may change
        while it runs). */
    void setStep (float step) noexcept
    {
        rising.setIncrement (step);
        falling.setIncrement (-step);
    }

    /** One sample's step; the fall ends with the rise. */
    void advance() noexcept
    {
        if (! rising.isRunning())
            return;

        rising.advance();

        if (rising.isRunning())
            falling.advance();
        else
            falling.settleAt (0.0f);
    }

    bool isRunning() const noexcept { return rising.isRunning(); }
    bool isFadingIn() const noexcept { return fadingIn; }
    float getWet() const noexcept { return fadingIn ? rising.getValue() : falling.getValue(); }
    float getDry() const noexcept { return fadingIn ? falling.getValue() : rising.getValue(); }

private:
    bool fadingIn = true;
    LinearRamp<RampEnd::ReachUnit> rising;
    LinearRamp<RampEnd::KeepSum> falling;
};
