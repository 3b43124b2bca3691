#pragma once

#include "circuits/CircuitModel.h"
#include "circuits/CircuitStages.h"
#include "circuits/IFZ5FirstDiode.h"
#include "circuits/IFZ5FirstStage.h"
#include "circuits/IFZ5GainStage.h"
#include "circuits/IFZ5SecondStage.h"
#include "circuits/IFZ5ToneStage.h"

/** "Vintage Fuzz": input stage, gain stage, clipper, inverting band-pass,
    second clipper, tone/level network and a fixed 1.42 output gain. */
class IFZ5 final : public CircuitModel
{
public:
    static constexpr float outputGain = 1.42f;

    IFZ5();

    /** The six stages and the output gain in place. Audio thread. */
    void processChainStereo (float* left, float* right, int numSamples) override
    {
        stages.processStereo (left, right, numSamples);
    }

    /** One-channel form of processChainStereo. Audio thread. */
    void processChainMono (float* samples, int numSamples) override { stages.processMono (samples, numSamples); }

    /** The chain in signal order with each stage's roles (CircuitStages):
        frame by frame while no glide runs and the clippers run at the host
        rate, otherwise block by block; then the output gain. */
    CircuitStages<Stage<IFZ5FirstStage, Rank<0>, Restart<0>>,
                  Stage<IFZ5GainStage, Rank<1>, Restart<1>, Follows<Knob::fuzz, &IFZ5GainStage::knob>>,
                  Stage<IFZ5FirstDiode, Rank<2>, Clips>,
                  Stage<IFZ5SecondStage, Rank<3>, Restart<2>>,
                  Stage<IFZ5FirstDiode, Rank<4>, Clips>,
                  Stage<IFZ5ToneStage, Rank<5>, Restart<3>, Follows<Knob::tone, &IFZ5ToneStage::knob>,
                        Follows<Knob::level, &IFZ5ToneStage::levelKnob>>>
        stages { outputGain };

protected:
    void routeKnob (int index, float value) override { stages.routeKnob (index, value); }
};
