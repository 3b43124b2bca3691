#pragma once

#include "circuits/KnobTaper.h"
#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase2.h"

#include <atomic>

/** Zepp Fuzz gain stage: a reverse-log 25 kOhm pot sets the high-frequency
    gain between about 40 and about 2129. */
class ToneBenderGainStage : public PrototypeStage<ToneBenderGainStage, FxSZBase2>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 25000.0; // RV1, Fuzz (reverse log taper)
        static constexpr double r1 = 100e3;    // R1
        static constexpr double r2 = 470.0;    // R2
        static constexpr double r3 = 1e6;      // R3
        static constexpr double c1 = 1e-6;     // C1
    };

    // Denominator 1 + s C1 (Rd + R1 + R2) + s^2 C1^2 R1 (Rd + R2), numerator
    // s R1 C1 (1 + s C1 (Rd + R2 + R3)), expanded.
    static constexpr double c1Value = 1e-6;      // C1
    static constexpr double tau1 = 0.1;          // R1 C1
    static constexpr double tau2 = 0.00047;      // R2 C1
    static constexpr double tau1C1 = 1e-7;       // R1 C1 C1
    static constexpr double tau1Tau2 = 0.000047; // R1 C1 R2 C1
    static constexpr double tau1Tau3 = 0.1;      // R1 C1 R3 C1

    /** Analog prototype for a Fuzz position 0..1. Any thread. */
    static AnalogPrototype<2> analogFor (float knob) noexcept
    {
        const float c = KnobTaper::reverseLogarithmic (knob);
        const double rd = Components::pot * (1.0 - (double) c);
        AnalogPrototype<2> p;
        p.denominator = { 1.0, c1Value * rd + tau1 + tau2, tau1C1 * rd + tau1Tau2 };
        p.numerator = { 0.0, tau1, tau1C1 * rd + tau1Tau2 + tau1Tau3 };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&ToneBenderGainStage::knob); }

    // Written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
};
