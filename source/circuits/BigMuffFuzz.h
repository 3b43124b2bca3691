#pragma once

#include "circuits/BigMuffDiodeStageOS.h"
#include "circuits/BigMuffSustainStage.h"
#include "circuits/BigMuffToneStage.h"
#include "circuits/BigMuffVolumeStage.h"
#include "circuits/CircuitModel.h"
#include "circuits/CircuitStages.h"

/** "Big Fuzz": sustain filter, oversampled diode clipper, tone stack and a
    ramped, inverting output level. */
class BigMuffFuzz final : public CircuitModel
{
public:
    BigMuffFuzz();

    /** The chain in signal order with each stage's roles (CircuitStages).
        The volume stage runs block by block, so the chain always does. */
    CircuitStages<Stage<BigMuffSustainStage, Rank<0>, Restart<0>, Follows<Knob::fuzz, &BigMuffSustainStage::knob>>,
                  Stage<BigMuffDiodeStageOS, Rank<2>, Clips>,
                  Stage<BigMuffToneStage, Rank<1>, Restart<1>, Follows<Knob::tone, &BigMuffToneStage::knob>>,
                  Stage<BigMuffVolumeStage, Rank<3>, Restart<2>, Follows<Knob::level, &BigMuffVolumeStage::setLevel>>>
        stages;

protected:
    void routeKnob (int index, float value) override { stages.routeKnob (index, value); }

    void processChainStereo (float* left, float* right, int numSamples) override
    {
        stages.processStereo (left, right, numSamples);
    }

    void processChainMono (float* samples, int numSamples) override { stages.processMono (samples, numSamples); }
};
