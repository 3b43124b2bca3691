#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase2.h"

#include <atomic>

/** Trans Fuzz output: a second-order high-pass whose passband gain is the
    Level position; the written sample is inverted and scaled by 1.5 while
    the filter history stays unscaled. */
class BigMuff227OutputStage : public PrototypeStage<BigMuff227OutputStage, FxSZBase2, KnobsOnInitialise::cleared>
{
public:
    static constexpr float outputGain = -1.5f;

    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 100000.0; // RV1, Level
        static constexpr double r1 = 100e3;     // R1
        static constexpr double r2 = 100e3;     // R2
        static constexpr double c1 = 100e-9;    // C1, into RV1's side Ra
        static constexpr double c2 = 100e-9;    // C2, from RV1's side Rb
    };

    // The prototype's coefficients, each a product of the parts.
    static constexpr double c1Value = 1e-7; // C1
    static constexpr double c2Value = 1e-7; // C2
    static constexpr double tau1 = 0.01;    // R1 C1
    static constexpr double tau2 = 0.01;    // R2 C2
    static constexpr double c1Tau2 = 1e-9;  // C1 R2 C2

    /** Analog prototype for a Level position 0..1. Any thread. */
    static AnalogPrototype<2> analogFor (float knob) noexcept
    {
        using C = Components;
        const double ra = C::pot * (double) knob;
        const double rb = C::pot * (1.0 - (double) knob);
        AnalogPrototype<2> p;
        p.denominator = { 1.0, c1Value * ra + tau1 + c2Value * rb + tau2, c1Tau2 * ra + c1Tau2 * rb };
        p.numerator = { 0.0, 0.0, c1Tau2 * ra };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&BigMuff227OutputStage::knob); }

    // Written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
};
