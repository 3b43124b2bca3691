#pragma once

#include "circuits/CircuitModel.h"
#include "circuits/CircuitStages.h"
#include "circuits/PFCreamStage.h"
#include "circuits/PFDiodeStage.h"
#include "circuits/PFInputStage.h"
#include "circuits/PFPostGainStage.h"
#include "circuits/PFToneStage.h"

/** "Sustainer Fuzz": input coupling, gain stage, inverting band-pass,
    oversampled clipper, tone/volume stack and a fixed 0.65 output gain. */
class PF final : public CircuitModel
{
public:
    static constexpr float outputGain = 0.65f;

    PF();

    /** The five stages and the output gain in place. Audio thread. */
    void processChainStereo (float* left, float* right, int numSamples) override
    {
        stages.processStereo (left, right, numSamples);
    }

    /** One-channel form of processChainStereo. Audio thread. */
    void processChainMono (float* samples, int numSamples) override { stages.processMono (samples, numSamples); }

    /** The chain in signal order with each stage's roles (CircuitStages):
        frame by frame while no glide runs and the clipper runs at the host
        rate, otherwise block by block; then the output gain. */
    CircuitStages<Stage<PFInputStage, Rank<0>, Restart<2>>,
                  Stage<PFCreamStage, Rank<1>, Restart<0>, Follows<Knob::fuzz, &PFCreamStage::knob>>,
                  Stage<PFPostGainStage, Rank<2>, Restart<1>>,
                  Stage<PFDiodeStage, Rank<3>, Clips>,
                  Stage<PFToneStage, Rank<4>, Restart<3>, Follows<Knob::tone, &PFToneStage::knob>,
                        Follows<Knob::level, &PFToneStage::volumeKnob>>>
        stages { outputGain };

protected:
    void routeKnob (int index, float value) override { stages.routeKnob (index, value); }
    const char* getLevelName() const override { return "Volume"; }
};
