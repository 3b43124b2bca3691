#pragma once

#include "circuits/KnobTaper.h"
#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase3.h"

#include <atomic>

/** Sustainer Fuzz gain stage: a log-taper 50 kOhm pot with 47 Ohm in series
    sets the s term of the numerator; DC gain 1. */
class PFCreamStage : public PrototypeStage<PFCreamStage, FxSZBase3>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 50000.0; // RV1, Fuzz (log taper)
        static constexpr double r1 = 47.0;     // R1, in series with RV1
        static constexpr double r2 = 47e3;     // R2
        static constexpr double r3 = 510e3;    // R3
        static constexpr double r4 = 1.5e3;    // R4
        static constexpr double r5 = 2.2e3;    // R5
        static constexpr double c1 = 10e-6;    // C1
        static constexpr double c2 = 100e-9;   // C2
        static constexpr double c3 = 10e-9;    // C3
    };

    // The prototype's coefficients, each a product of the parts
    // (tA = R4 C2, tB = R5 C2, tC = R4 C3).
    static constexpr double fixedLoad = 557000.0;    // R2 + R3
    static constexpr double r2c1 = 0.47;             // R2 C1
    static constexpr double r3c1 = 5.1;              // R3 C1
    static constexpr double tauA = 0.00015;          // R4 C2
    static constexpr double tauB = 0.00022;          // R5 C2
    static constexpr double tauAR3 = 76.5;           // tA R3
    static constexpr double tauAR2 = 7.05;           // tA R2
    static constexpr double tauBR3 = 112.2;          // tB R3
    static constexpr double tauBR2 = 10.34;          // tB R2
    static constexpr double r3c1TauC = -7.65e-5;     // -R3 C1 tC
    static constexpr double r2c1TauA = 7.05e-5;      // R2 C1 tA
    static constexpr double r2c1TauB = 1.034e-4;     // R2 C1 tB
    static constexpr double tauCTauB = 3.3e-9;       // tC tB
    static constexpr double tauCTauBR3 = 0.001683;   // tC tB R3
    static constexpr double tauCTauBR2 = 0.0001551;  // tC tB R2
    static constexpr double r2c1TauCTauB = 1.551e-9; // R2 C1 tC tB

    /** Analog prototype for a Fuzz position 0..1. Any thread. */
    static AnalogPrototype<3> analogFor (float knob) noexcept
    {
        using C = Components;
        const float w = KnobTaper::logarithmic (knob);
        const double rc = C::pot * (double) w + C::r1;
        const double re = C::pot * (1.0 - (double) w);
        const double sum = rc + re;
        AnalogPrototype<3> p;
        p.denominator = { sum + fixedLoad,
                          r2c1 * sum + tauAR3 + tauAR2 + tauBR3 + tauBR2 + (tauA + tauB) * sum,
                          (r3c1TauC + r2c1TauA + r2c1TauB + tauCTauB) * sum + tauCTauBR3 + tauCTauBR2,
                          r2c1TauCTauB * sum };
        p.numerator = { sum + fixedLoad, r2c1 * rc + r3c1 * rc, 0.0, 0.0 };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&PFCreamStage::knob); }

    // Written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
};
