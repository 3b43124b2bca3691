#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase3.h"

/** Vintage Fuzz fixed input stage (inverting band-pass). */
class IFZ5FirstStage : public PrototypeStage<IFZ5FirstStage, FxSZBase3>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double r1 = 2.7e3;  // R1
        static constexpr double r2 = 22e3;   // R2
        static constexpr double r3 = 33e3;   // R3
        static constexpr double r4 = 200.0;  // R4
        static constexpr double c1 = 47e-9;  // C1, with R1
        static constexpr double c2 = 2.2e-6; // C2, with R2 and R4
        static constexpr double c3 = 100e-9; // C3, with R3
        static constexpr double c4 = 10e-6;  // C4
    };

    // (1 + s R1 C1)((1 + s R2 C2)(1 + s R3 C3) - s R4 C2) in the
    // denominator, -s^2 R2 C2 R1 C4 in the numerator, expanded.
    static constexpr double a1 = 0.0513869;      // R1 C1 + R2 C2 + R3 C3 - R4 C2
    static constexpr double a2 = 0.000166224894; // R1 C1 (R2 C2 + R3 C3 - R4 C2) + R2 C2 R3 C3
    static constexpr double a3 = 2.0268468e-8;   // R1 C1 R2 C2 R3 C3
    static constexpr double b2 = -0.0013068;     // -R2 C2 R1 C4

    /** The fixed analog prototype. Any thread. */
    static AnalogPrototype<3> analogFor() noexcept
    {
        AnalogPrototype<3> p;
        p.denominator = { 1.0, a1, a2, a3 };
        p.numerator = { 0.0, 0.0, b2, 0.0 };
        return p;
    }

    /** A fixed network: no knobs. */
    static auto knobs() noexcept { return std::tuple<>(); }
};
