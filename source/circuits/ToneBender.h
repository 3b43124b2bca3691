#pragma once

#include "circuits/CircuitModel.h"
#include "circuits/CircuitStages.h"
#include "circuits/ToneBenderDiodeStage.h"
#include "circuits/ToneBenderGainStage.h"
#include "circuits/ToneBenderToneVolumeStage.h"

/** "Zepp Fuzz": gain stage, memoryless oversampled clipper and a tone/volume
    network with a 1.2 output scale. */
class ToneBender final : public CircuitModel
{
public:
    ToneBender();

    /** The chain in signal order with each stage's roles (CircuitStages):
        frame by frame while no glide runs and the clipper runs at the host
        rate, otherwise block by block. */
    CircuitStages<Stage<ToneBenderGainStage, Rank<0>, Restart<0>, Follows<Knob::fuzz, &ToneBenderGainStage::knob>>,
                  Stage<ToneBenderDiodeStage, Rank<1>, Clips>,
                  Stage<ToneBenderToneVolumeStage, Rank<2>, Restart<1>, Follows<Knob::tone, &ToneBenderToneVolumeStage::knob>,
                        Follows<Knob::level, &ToneBenderToneVolumeStage::levelKnob>>>
        stages;

protected:
    void routeKnob (int index, float value) override { stages.routeKnob (index, value); }

    void processChainStereo (float* left, float* right, int numSamples) override
    {
        stages.processStereo (left, right, numSamples);
    }

    void processChainMono (float* samples, int numSamples) override { stages.processMono (samples, numSamples); }
};
