#pragma once

#include "circuits/BigMuff227ClippingStage.h"
#include "circuits/BigMuff227OutputStage.h"
#include "circuits/BigMuff227SustainStage.h"
#include "circuits/BigMuff227ToneStage.h"
#include "circuits/CircuitModel.h"
#include "dsp/FrameChain.h"

/** "Trans Fuzz": band-shaping gain stage, two clippers in series, tone
    control and an inverting high-pass output stage. */
class BigMuff227Fuzz final : public CircuitModel
{
public:
    BigMuff227Fuzz();

    BigMuff227SustainStage sustain;
    BigMuff227ToneStage toneStage;
    BigMuff227ClippingStage firstClipper;
    BigMuff227ClippingStage secondClipper;
    BigMuff227OutputStage output;

private:
    // The stages frame by frame, while no glide runs and the clippers run
    // at the host rate.
    FrameChain<BigMuff227SustainStage, BigMuff227ClippingStage, BigMuff227ClippingStage, BigMuff227ToneStage,
               BigMuff227OutputStage>
        frames { sustain, firstClipper, secondClipper, toneStage, output };

    /** The stages block by block, as the chain runs them while a glide or
        oversampling is on. */
    void processStagesStereo (float* left, float* right, int numSamples);
    void processStagesMono (float* samples, int numSamples);

protected:
    void routeKnob (int index, float value) override;
    void processChainStereo (float* left, float* right, int numSamples) override;
    void processChainMono (float* samples, int numSamples) override;
};
