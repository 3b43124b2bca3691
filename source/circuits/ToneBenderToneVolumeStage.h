#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase2.h"

#include <atomic>

/** Zepp Fuzz tone and volume network: two 100 kOhm pots; the level pot scales
    the numerator, and the written sample is scaled by 1.2 while the filter
    history stays unscaled. */
class ToneBenderToneVolumeStage : public PrototypeStage<ToneBenderToneVolumeStage, FxSZBase2>
{
public:
    static constexpr float outputGain = 1.2f;

    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 100000.0; // RV1 (Level) and RV2 (Tone)
        static constexpr double r1 = 33e3;      // R1
        static constexpr double r2 = 33000.0;   // R2
        static constexpr double c1 = 4.7e-9;    // C1, with R1
        static constexpr double c2 = 10e-9;     // C2, with R2
    };

    // The prototype's coefficients, each a product of the parts.
    static constexpr double r1PlusR2 = 66000.0;     // R1 + R2
    static constexpr double r1R2 = 1.089e9;         // R1 R2
    static constexpr double r1BothCaps = 0.0004851; // R1 (C1 + C2)
    static constexpr double r1R2BothCaps = 16.0083; // R1 R2 (C1 + C2)
    static constexpr double r1R2C2 = 10.89;         // R1 R2 C2
    static constexpr double r1R2C1 = 5.1183;        // R1 R2 C1
    static constexpr double bothTaus = 5.1183e-8;   // R1 C1 R2 C2
    static constexpr double tau1 = 0.0001551;       // R1 C1

    /** Analog prototype for Tone and Level positions 0..1. Any thread. */
    static AnalogPrototype<2> analogFor (float toneKnob, float levelPosition) noexcept
    {
        using C = Components;
        const double rl = C::pot * (double) levelPosition;
        const double rm = C::pot * (1.0 - (double) levelPosition);
        const double rt = C::pot * (double) toneKnob;
        const double ru = C::pot * (1.0 - (double) toneKnob);
        const double s = (rl + rm) * (rt + ru) + rt * ru;
        AnalogPrototype<2> p;
        p.denominator = { s + r1PlusR2 * (rl + rm) + C::r2 * (rt + ru) + r1R2,
                          r1BothCaps * s + r1R2BothCaps * (rl + rm) + r1R2C2 * rt + r1R2C1 * ru,
                          bothTaus * s };
        p.numerator = { rl * (ru + C::r2),
                        rl * (tau1 * (rt + ru) + r1R2C1),
                        bothTaus * rl * rt };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&ToneBenderToneVolumeStage::knob, &ToneBenderToneVolumeStage::levelKnob); }

    // Both written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> levelKnob { 0.0f };
    std::atomic<float> knob { 0.0f };
};
