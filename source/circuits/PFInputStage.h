#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase2.h"

/** Sustainer Fuzz input coupling network (fixed). */
class PFInputStage : public PrototypeStage<PFInputStage, FxSZBase2>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double r1 = 33e3;   // R1
        static constexpr double r2 = 220e3;  // R2
        static constexpr double r3 = 1e6;    // R3
        static constexpr double c1 = 470e-9; // C1, with R1 and R2
        static constexpr double c2 = 22e-9;  // C2, with R3
    };

    // s R3 C2 (1 + s C1 (R1 + R2)) over (1 + s R1 C1)(1 + s R3 C2), expanded.
    static constexpr double a1 = 0.03751;    // R1 C1 + R3 C2
    static constexpr double a2 = 0.00034122; // R1 C1 R3 C2
    static constexpr double b1 = 0.022;      // R3 C2
    static constexpr double b2 = 0.00261602; // R3 C2 C1 (R1 + R2)

    /** The fixed analog prototype. Any thread. */
    static AnalogPrototype<2> analogFor() noexcept
    {
        AnalogPrototype<2> p;
        p.denominator = { 1.0, a1, a2 };
        p.numerator = { 0.0, b1, b2 };
        return p;
    }

    /** A fixed network: no knobs. */
    static auto knobs() noexcept { return std::tuple<>(); }
};
