#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase3.h"

#include <atomic>

/** Big Fuzz tone stack: a 10 kOhm pot blends a low-pass and a high-pass
    branch; DC is blocked. The input feeds a low-pass leg (R1 and the DC
    block C1 in series into the pot's end Ra, C2 from there to ground) and a
    high-pass leg (C3 into the pot's end Rb, R2 from there to ground); the
    wiper drives the load RL and is the output. */
class BigMuffToneStage : public PrototypeStage<BigMuffToneStage, FxSZBase3, KnobsOnInitialise::cleared>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double pot = 10000.0;         // RV1, Tone
        static constexpr double r1 = 5600.0;           // R1, low-pass leg, in series with C1
        static constexpr double r2 = 1200.0;           // R2, high-pass leg, to ground
        static constexpr double c1 = 1e-6;             // C1, blocks DC in the low-pass leg
        static constexpr double c2 = 120e-9;           // C2, low-pass leg, to ground
        static constexpr double c3 = 100e-9;           // C3, high-pass leg
        static constexpr double load = 100000.0 / 3.0; // RL, the load on the wiper
    };

    // The prototype's coefficients, each a sum of products of the parts; aN
    // multiplies s^N in the denominator and bN in the numerator. The three
    // twelve-digit ones are the exact sums rounded to twelve digits.
    static constexpr double a1PerRaRb = 1.12e-6;       // C1 + C2
    static constexpr double a1PerRa = 0.0386773333333; // (C1 + C2)(R2 + RL)
    static constexpr double a1PerRb = 0.0430533333333; // (C1 + C2) RL + C3 R2 + C1 R1
    static constexpr double a1Fixed = 242.186666667;   // (C2 + C3) R2 RL + C1 (R1 R2 + R1 RL + R2 RL)
    static constexpr double a2PerRaRb = 8.064e-10;     // C2 C3 R2 + C1 C2 R1 + C1 C3 R2
    static constexpr double a2PerRa = 2.76864e-5;      // C2 C3 R2 RL + C1 C2 R1 (R2 + RL) + C1 C3 R2 RL
    static constexpr double a2PerRb = 2.7552e-5;       // C2 C3 R2 RL + C1 C2 R1 RL + C1 C3 R2 (R1 + RL)
    static constexpr double a2Fixed = 0.04928;         // (C2 + C3) C1 R1 R2 RL
    static constexpr double a3PerRaRb = 8.064e-14;     // C1 C2 C3 R1 R2
    static constexpr double a3PerOhm = 2.688e-9;       // C1 C2 C3 R1 R2 RL, per ohm of Ra or Rb; b3 per ohm of Ra too
    static constexpr double b1Rate = 30.0;             // 1 / (RL C1), divides Rb
    static constexpr double b1Fixed = 44.0;            // (C1 + C3) R2 RL
    static constexpr double b2PerRa = 4.48e-6;         // C3 R2 RL (C1 + C2)
    static constexpr double b2PerRb = 4e-6;            // C3 R2 RL C1
    static constexpr double b2Fixed = 0.0224;          // C3 R2 RL C1 R1

    /** Analog prototype for a Tone position 0..1. Any thread. */
    static AnalogPrototype<3> analogFor (float knob) noexcept
    {
        using C = Components;
        const double ra = C::pot * (double) knob;
        const double rb = C::pot * (1.0 - (double) knob);
        AnalogPrototype<3> p;
        p.denominator = { rb + C::load + C::r2,
                          a1PerRaRb * ra * rb + a1PerRa * ra + a1PerRb * rb + a1Fixed,
                          a2PerRaRb * ra * rb + a2PerRa * ra + a2PerRb * rb + a2Fixed,
                          a3PerRaRb * ra * rb + a3PerOhm * ra + a3PerOhm * rb };
        p.numerator = { 0.0, rb / b1Rate + b1Fixed, b2PerRa * ra + b2PerRb * rb + b2Fixed, a3PerOhm * ra };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&BigMuffToneStage::knob); }

    // Written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
};
