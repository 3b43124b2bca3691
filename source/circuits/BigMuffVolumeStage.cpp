/*
 * Scales the signal by the Level gain. Whenever the target has changed by the start of a block,
 * the gain ramps linearly from its current value towards the new target.
 */
#include "circuits/BigMuffVolumeStage.h"

#include "dsp/RateClass.h"

void BigMuffVolumeStage::setSampleRate (float rate)
{
    FxModuleBase::setSampleRate (rate);
    gain.setLength (RateClass::rampLength (rate));
    gain.stop();
}

void BigMuffVolumeStage::initialise()
{
    gain.settleAt (0.0f);
}

void BigMuffVolumeStage::beginBlock() noexcept
{
    const float target = targetGain.load (std::memory_order_relaxed);

    // The target is read once per block, so a change made mid-block waits for the next one. For
    // example, setLevel (1) gives a target of -0.54. With a ramp length of 0, no ramp starts.
    if (target != gain.getTarget() && gain.getLength() > 0)
        gain.rampTo (target);
}

void BigMuffVolumeStage::processStereo (float* left, float* right, int numSamples)
{
    beginBlock();

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.advance();
        left[i] *= g;
        right[i] *= g;
    }
}

void BigMuffVolumeStage::processMono (float* samples, int numSamples)
{
    beginBlock();

    for (int i = 0; i < numSamples; ++i)
        samples[i] *= gain.advance();
}
