#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase3.h"

#include <atomic>

/** Vintage Fuzz gain stage: a 100 kOhm pot whose lower 10 kOhm always stay
    in the gain leg; it moves the passband gain and the poles. */
class IFZ5GainStage : public PrototypeStage<IFZ5GainStage, FxSZBase3>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 100000.0;       // RV1, Fuzz
        static constexpr double potMinimum = 10000.0; // the part of RV1 always in Rg
        static constexpr double potTravel = 90000.0;  // RV1 less potMinimum
        static constexpr double r1 = 8.2e3;           // R1
        static constexpr double r2 = 100e3;           // R2
        static constexpr double c1 = 220e-9;          // C1
        static constexpr double c2 = 220e-9;          // C2, with R1
        static constexpr double c3 = 470e-12;         // C3, across R2
    };

    // The prototype's coefficients, each a product of the parts
    // (t1 = R1 C2, t2 = R2 C3).
    static constexpr double a1PerRg = 4.4e-7;        // C1 + C2
    static constexpr double a1PerRh = 2.2e-7;        // C1
    static constexpr double a1Fixed = 0.001851;      // t1 + t2
    static constexpr double a2PerRgRh = 4.84e-14;    // C1 C2
    static constexpr double a2PerRg = 4.1756e-10;    // C1 t1 + (C1 + C2) t2
    static constexpr double a2PerRh = 4.0722e-10;    // C1 (t1 + t2)
    static constexpr double a2Fixed = 8.4788e-8;     // t1 t2
    static constexpr double a3PerRgRh = 2.2748e-18;  // C1 C2 t2
    static constexpr double a3PerOhm = 1.865336e-14; // C1 t1 t2
    static constexpr double b2PerRg = -4.84e-9;      // -C1 C2 R2

    /** Analog prototype for a Fuzz position 0..1. Any thread. */
    static AnalogPrototype<3> analogFor (float knob) noexcept
    {
        using C = Components;
        const double rg = C::potTravel * (double) knob + C::potMinimum;
        const double rh = C::pot - rg;
        AnalogPrototype<3> p;
        p.denominator = { 1.0,
                          a1PerRg * rg + a1PerRh * rh + a1Fixed,
                          a2PerRgRh * rg * rh + a2PerRg * rg + a2PerRh * rh + a2Fixed,
                          a3PerRgRh * rg * rh + a3PerOhm * rg + a3PerOhm * rh };
        p.numerator = { 0.0, 0.0, b2PerRg * rg, 0.0 };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&IFZ5GainStage::knob); }

    // Written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
};
