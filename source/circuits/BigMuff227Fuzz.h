#pragma once

#include "circuits/BigMuff227ClippingStage.h"
#include "circuits/BigMuff227OutputStage.h"
#include "circuits/BigMuff227SustainStage.h"
#include "circuits/BigMuff227ToneStage.h"
#include "circuits/CircuitModel.h"
#include "circuits/CircuitStages.h"

/** "Trans Fuzz": band-shaping gain stage, two clippers in series, tone
    control and an inverting high-pass output stage. */
class BigMuff227Fuzz final : public CircuitModel
{
public:
    BigMuff227Fuzz();

    /** The chain in signal order with each stage's roles (CircuitStages):
        frame by frame while no glide runs and the clippers run at the host
        rate, otherwise block by block. */
    CircuitStages<Stage<BigMuff227SustainStage, Rank<0>, Restart<0>, Follows<Knob::fuzz, &BigMuff227SustainStage::knob>>,
                  Stage<BigMuff227ClippingStage, Rank<2>, Clips>,
                  Stage<BigMuff227ClippingStage, Rank<3>, Clips>,
                  Stage<BigMuff227ToneStage, Rank<1>, Restart<1>, Follows<Knob::tone, &BigMuff227ToneStage::knob>>,
                  Stage<BigMuff227OutputStage, Rank<4>, Restart<2>, Follows<Knob::level, &BigMuff227OutputStage::knob>>>
        stages;

protected:
    void routeKnob (int index, float value) override { stages.routeKnob (index, value); }

    void processChainStereo (float* left, float* right, int numSamples) override
    {
        stages.processStereo (left, right, numSamples);
    }

    void processChainMono (float* samples, int numSamples) override { stages.processMono (samples, numSamples); }
};
