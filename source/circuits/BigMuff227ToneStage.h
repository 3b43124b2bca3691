#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase2.h"

#include <atomic>

/** Trans Fuzz tone control: a 100 kOhm pot fades from a low-pass to a
    high-pass response. The input feeds a low-pass leg (R1 into C1 to
    ground) and a high-pass leg (C2 into R2 to ground); the pot joins the two
    legs (its side Ra towards the low-pass leg) and the output is its wiper. */
class BigMuff227ToneStage : public PrototypeStage<BigMuff227ToneStage, FxSZBase2, KnobsOnInitialise::cleared>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 100000.0; // RV1, Tone
        static constexpr double r1 = 39000.0;   // R1, low-pass leg
        static constexpr double r2 = 22000.0;   // R2, high-pass leg
        static constexpr double c1 = 10e-9;     // C1, low-pass leg
        static constexpr double c2 = 4e-9;      // C2, high-pass leg
    };

    // The prototype's coefficients, each a product of the parts.
    static constexpr double highPassTau = 8.8e-5;  // C2 R2
    static constexpr double highPassTauR1 = 3.432; // C2 R2 R1
    static constexpr double lowPassTau = 0.00039;  // C1 R1
    static constexpr double lowPassTauR2 = 8.58;   // C1 R1 R2
    static constexpr double bothTaus = 3.432e-8;   // C1 R1 C2 R2

    /** Analog prototype for a Tone position 0..1. Any thread. */
    static AnalogPrototype<2> analogFor (float knob) noexcept
    {
        using C = Components;
        const double ra = C::pot * (double) knob;
        const double rb = C::pot * (1.0 - (double) knob);
        AnalogPrototype<2> p;
        p.denominator = { ra + rb + C::r1 + C::r2,
                          highPassTau * (ra + rb) + highPassTauR1 + lowPassTau * (ra + rb) + lowPassTauR2,
                          bothTaus * (ra + rb) };
        p.numerator = { rb + C::r2, highPassTau * (ra + rb) + highPassTauR1, bothTaus * ra };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&BigMuff227ToneStage::knob); }

    // Written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
};
