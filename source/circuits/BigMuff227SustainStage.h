#pragma once

#include "circuits/KnobTaper.h"
#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase3.h"

#include <atomic>

/** Trans Fuzz input band-shaping stage: a log-taper 100 kOhm pot with 1 kOhm
    in series sets the gain of the s^2 numerator term. */
class BigMuff227SustainStage : public PrototypeStage<BigMuff227SustainStage, FxSZBase3, KnobsOnInitialise::cleared>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 100000.0; // RV1, Fuzz (log taper)
        static constexpr double r1 = 1000.0;    // R1, in series with RV1's wiper side
        static constexpr double r2 = 10e3;      // R2
        static constexpr double r3 = 100e3;     // R3
        static constexpr double r4 = 1e6;       // R4
        static constexpr double c1 = 100e-9;    // C1, input coupling into RV1
        static constexpr double c2 = 22e-9;     // C2, with R2
        static constexpr double c3 = 33e-9;     // C3, with R3
    };

    // The denominator is (1 + s C1 RV1)(1 + s R2 C2)(1 + s R3 C3) expanded,
    // with RV1 + R1 for the whole input leg.
    static constexpr double c1Value = 1e-7;        // C1
    static constexpr double tau2 = 0.00022;        // R2 C2
    static constexpr double tau3 = 0.0033;         // R3 C3
    static constexpr double c1Tau2 = 2.2e-11;      // C1 R2 C2
    static constexpr double c1Tau3 = 3.3e-10;      // C1 R3 C3
    static constexpr double tau2Tau3 = 7.26e-7;    // R2 C2 R3 C3
    static constexpr double c1Tau2Tau3 = 7.26e-14; // C1 R2 C2 R3 C3
    static constexpr double b2PerOhm = -3.3e-9;    // -C1 R4 C3

    /** Analog prototype for a Fuzz position 0..1. Any thread. */
    static AnalogPrototype<3> analogFor (float knob) noexcept
    {
        using C = Components;
        const float w = KnobTaper::logarithmic (knob);
        const double rc = C::pot * (double) w + C::r1;
        const double rd = C::pot * (1.0 - (double) w);
        AnalogPrototype<3> p;
        p.denominator = { 1.0,
                          c1Value * (rc + rd) + tau2 + tau3,
                          (c1Tau2 + c1Tau3) * (rc + rd) + tau2Tau3,
                          c1Tau2Tau3 * (rc + rd) };
        p.numerator = { 0.0, 0.0, b2PerOhm * rc, 0.0 };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&BigMuff227SustainStage::knob); }

    // Written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
};
