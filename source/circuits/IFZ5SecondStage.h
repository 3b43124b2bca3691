#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase2.h"

/** Vintage Fuzz fixed inverting band-pass between the two clippers. */
class IFZ5SecondStage : public PrototypeStage<IFZ5SecondStage, FxSZBase2>
{
public:
    /** The network's parts, in ohms and farads: an inverting stage with
        R1 and C1 in series at its input and R2 with C2 across it in its
        feedback path. */
    struct Components
    {
        static constexpr double r1 = 5.1e3;   // R1
        static constexpr double r2 = 2.7e6;   // R2
        static constexpr double c1 = 12e-9;   // C1
        static constexpr double c2 = 820e-12; // C2
    };

    // -s R2 C1 / ((1 + s R1 C1)(1 + s R2 C2)), expanded.
    static constexpr double a1 = 0.0022752;   // R1 C1 + R2 C2
    static constexpr double a2 = 1.354968e-7; // R1 C1 R2 C2
    static constexpr double b1 = -0.0324;     // -R2 C1

    /** The fixed analog prototype. Any thread. */
    static AnalogPrototype<2> analogFor() noexcept
    {
        AnalogPrototype<2> p;
        p.denominator = { 1.0, a1, a2 };
        p.numerator = { 0.0, b1, 0.0 };
        return p;
    }

    /** A fixed network: no knobs. */
    static auto knobs() noexcept { return std::tuple<>(); }
};
