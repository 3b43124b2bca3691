#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase3.h"

#include <atomic>

/** Big Fuzz gain and sustain filter: the Fuzz knob (one side of a 10 kOhm
    pot) raises the s term of the numerator; the stage input is inverted and
    amplified by a constant gain before the filter. */
class BigMuffSustainStage : public PrototypeStage<BigMuffSustainStage, FxSZBase3, KnobsOnInitialise::cleared>
{
public:
    static constexpr double stageGain = -5.892857142857143;

    /** The stage gain multiplies every sample entering the filter. */
    static constexpr double inputGain = stageGain;

    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 10000.0; // RV1, Fuzz
        static constexpr double r1 = 47.0;     // R1, in series with RV1
        static constexpr double r2 = 62000.0;  // R2
        static constexpr double r3 = 560000.0; // R3
        static constexpr double r4 = 100e3;    // R4
        static constexpr double c1 = 10e-6;    // C1
        static constexpr double c2 = 470e-12;  // C2, across R4
        static constexpr double c3 = 1e-9;     // C3
    };

    // The prototype's coefficients, each a sum of products of the parts
    // (Rp = RV1 + R1, the pot's two sides and its series resistor).
    static constexpr double a1PerOhm = 0.62057;      // R2 C1 + R1 C1 + R4 C3
    static constexpr double a1Fixed = 383.70679;     // a1PerOhm R1 + (R1 C1 + R4 C3)(R2 + R3)
    static constexpr double a2PerOhm = 9.022209e-5;  // R2 C1 (R1 C1 + R4 C3) - R3 C1 R4 C2 + R1 C1 R4 C2
    static constexpr double a2Fixed = 0.01798041823; // a2PerOhm R1 + R1 C1 R4 C2 (R2 + R3)
    static constexpr double a3PerOhm = 1.36958e-8;   // R2 C1 R1 C1 R4 C2
    static constexpr double a3Fixed = 6.437026e-7;   // a3PerOhm R1
    static constexpr double b1PerOhm = 6.22;         // (R2 + R3) C1
    static constexpr double b1Fixed = 292.34;        // (R2 + R3) C1 R1

    /** Analog prototype for a Fuzz position 0..1. Any thread. */
    static AnalogPrototype<3> analogFor (float knob) noexcept
    {
        using C = Components;
        const double ra = C::pot * (double) knob;
        const double rb = C::pot * (1.0 - (double) knob);
        AnalogPrototype<3> p;
        p.denominator = { ra + rb + C::r1 + C::r2 + C::r3,
                          a1PerOhm * (ra + rb) + a1Fixed,
                          a2PerOhm * (ra + rb) + a2Fixed,
                          a3PerOhm * (ra + rb) + a3Fixed };
        p.numerator = { p.denominator[0], b1PerOhm * ra + b1Fixed, 0.0, 0.0 };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&BigMuffSustainStage::knob); }

    // Written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
};
