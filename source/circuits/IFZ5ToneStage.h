#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase4.h"

#include <atomic>

/** Vintage Fuzz tone and level network: two 100 kOhm pots; the level pot
    scales the whole numerator. The input comes in through C1 and feeds a
    low-pass leg (R1 into the tone pot's end Ra, C2 from there to ground) and
    a high-pass leg (C3 into the tone pot's end Rb, R2 from there to ground);
    the tone wiper drives, through C4, R3 to ground and the level pot across
    it, whose wiper is the output. */
class IFZ5ToneStage : public PrototypeStage<IFZ5ToneStage, FxSZBase4>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double tonePot = 100000.0;  // RV1, Tone
        static constexpr double levelPot = 100000.0; // RV2, Level, across R3
        static constexpr double r1 = 33e3;           // R1, low-pass leg
        static constexpr double r2 = 33e3;           // R2, high-pass leg, to ground
        static constexpr double r3 = 510e3;          // R3, after C4, to ground
        static constexpr double c1 = 1e-6;           // C1, input coupling
        static constexpr double c2 = 5e-9;           // C2, low-pass leg, to ground
        static constexpr double c3 = 10e-9;          // C3, high-pass leg
        static constexpr double c4 = 2.2e-9;         // C4, from the tone wiper
    };

    // The prototype's coefficients, each a sum of products of the parts; aN
    // multiplies s^N in the denominator and bN in the numerator, Q is the
    // whole level pot (rv + rw), and every numerator term is also per ohm of
    // rv, the pot's lower side. M = C1 (R1 C2 + R2 C3) + C2 C3 (R1 + R2) and
    // P = C1 C2 + C1 C3 + C2 C3.
    static constexpr double a1PerRaQ = 1.015e-6;      // C1 + C2 + C3
    static constexpr double a1PerRbQ = 1.0172e-6;     // C1 + C2 + C3 + C4
    static constexpr double a1PerRa = 0.51765;        // (C1 + C2 + C3) R3
    static constexpr double a1PerRb = 0.518772;       // (C1 + C2 + C3 + C4) R3
    static constexpr double a1PerQ = 0.0676896;       // C1 (R1 + R2) + C2 R2 + C3 R1 + C4 (R2 + R3)
    static constexpr double a1Fixed = 33949.476;      // (C1 (R1 + R2) + C2 R2 + C3 R1 + C4 R2) R3
    static constexpr double a2PerRaRbQ = 2.233e-15;   // C4 (C1 + C2 + C3)
    static constexpr double a2PerRaRb = 1.13883e-9;   // C4 (C1 + C2 + C3) R3
    static constexpr double a2PerRaQ = 1.710819e-9;   // M + C4 (C1 + C2 + C3)(R2 + R3)
    static constexpr double a2PerRbQ = 1.711182e-9;   // M + C4 ((C1 + C3) R1 + C3 R2 + (C1 + C2 + C3) R3)
    static constexpr double a2PerRa = 0.00029171439;  // (M + C4 (C1 + C2 + C3) R2) R3
    static constexpr double a2PerRb = 0.00029189952;  // (M + C4 ((C1 + C3) R1 + C3 R2)) R3
    static constexpr double a2PerQ = 9.3416598e-5;    // R1 R2 (P + C1 C4 + C3 C4) + C4 R3 (C1 (R1 + R2) + C2 R2 + C3 R1)
    static constexpr double a2Fixed = 9.59269608;     // R1 R2 R3 (P + C1 C4 + C3 C4)
    static constexpr double a3PerRaRbQ = 1.09626e-18; // C4 M
    static constexpr double a3PerRaRb = 5.590926e-13; // C4 M R3
    static constexpr double a3PerRaQ = 6.2564139e-13; // C2 R1 R2 (C1 C3 + C1 C4 + C3 C4) + C4 M R3
    static constexpr double a3PerRbQ = 6.375006e-13;  // C1 C3 R1 R2 (C2 + C4) + C4 M R3
    static constexpr double a3PerRa = 3.39398829e-8;  // C2 R1 R2 R3 (C1 C3 + C1 C4 + C3 C4)
    static constexpr double a3PerRb = 3.998808e-8;    // C1 C3 R1 R2 R3 (C2 + C4)
    static constexpr double a3PerQ = 1.83889629e-8;   // C4 R1 R2 R3 P
    static constexpr double a4PerRaRbQ = 1.1979e-22;  // C1 C2 C3 C4 R1 R2
    static constexpr double a4PerPair = 6.10929e-17;  // C1 C2 C3 C4 R1 R2 R3, also b4 per ohm of Ra
    static constexpr double b2PerRb = 1.122e-9;       // C1 C4 R3
    static constexpr double b2Fixed = 3.7026e-5;      // C1 C4 R2 R3
    static constexpr double b3PerOhm = 3.7026e-13;    // C1 C3 C4 R2 R3, per ohm of Ra or Rb
    static constexpr double b3Fixed = 1.221858e-8;    // C1 C3 C4 R1 R2 R3

    /** Analog prototype for Tone and Level positions 0..1. Any thread. */
    static AnalogPrototype<4> analogFor (float toneKnob, float levelPosition) noexcept
    {
        using C = Components;
        const double ra = C::tonePot * (double) toneKnob;
        const double rb = C::tonePot - ra;
        const double rv = C::levelPot * (double) levelPosition;
        const double rw = C::levelPot - rv;
        const double q = rv + rw;
        AnalogPrototype<4> p;
        p.denominator = {
            q + C::r3,
            a1PerRaQ * ra * q + a1PerRbQ * rb * q + a1PerRa * ra + a1PerRb * rb + a1PerQ * q + a1Fixed,
            a2PerRaRbQ * ra * rb * q + a2PerRaRb * ra * rb + a2PerRaQ * ra * q + a2PerRbQ * rb * q + a2PerRa * ra + a2PerRb * rb + a2PerQ * q + a2Fixed,
            a3PerRaRbQ * ra * rb * q + a3PerRaRb * ra * rb + a3PerRaQ * ra * q + a3PerRbQ * rb * q + a3PerRa * ra + a3PerRb * rb + a3PerQ * q,
            a4PerRaRbQ * ra * rb * q + a4PerPair * (ra * rb + ra * q + rb * q)
        };
        p.numerator = { 0.0,
                        0.0,
                        rv * (b2PerRb * rb + b2Fixed),
                        rv * (b3PerOhm * (ra + rb) + b3Fixed),
                        a4PerPair * ra * rv };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&IFZ5ToneStage::knob, &IFZ5ToneStage::levelKnob); }

    // Both written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
    std::atomic<float> levelKnob { 0.0f };
};
