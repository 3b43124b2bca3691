#pragma once

#include "circuits/PrototypeStage.h"
#include "dsp/FxSZBase3.h"

#include <atomic>

/** Sustainer Fuzz tone stack and volume: two 10 kOhm pots; the volume pot
    scales the whole numerator. The input feeds a low-pass leg (R1 and the
    DC block C1 in series into the tone pot's end Ra, C2 from there to
    ground) and a high-pass leg (C3 into the tone pot's end Rb, R2 from there
    to ground); the tone wiper drives the volume pot, whose wiper is the
    output. */
class PFToneStage : public PrototypeStage<PFToneStage, FxSZBase3>
{
public:
    /** The network's parts, in ohms and farads. */
    struct Components
    {
        static constexpr double tonePot = 10000.0;   // RV1, Tone
        static constexpr double volumePot = 10000.0; // RV2, Volume, from the tone wiper to ground
        static constexpr double r1 = 5600.0;         // R1, low-pass leg, in series with C1
        static constexpr double r2 = 1200.0;         // R2, high-pass leg, to ground
        static constexpr double c1 = 1e-6;           // C1, blocks DC in the low-pass leg
        static constexpr double c2 = 120e-9;         // C2, low-pass leg, to ground
        static constexpr double c3 = 100e-9;         // C3, high-pass leg
    };

    // The prototype's coefficients, each a sum of products of the parts; aN
    // multiplies s^N in the denominator and bN in the numerator. "Pairs" is
    // Ra Rb + (Ra + Rb) RV2 and "Volume" RV2, the whole volume pot (rv + rw);
    // every numerator term is also per ohm of rv, the pot's lower side.
    static constexpr double a1PerPairs = 1.12e-6;    // C1 + C2
    static constexpr double a1PerRa = 0.001344;      // (C1 + C2) R2
    static constexpr double a1PerRb = 0.00572;       // C3 R2 + C1 R1
    static constexpr double a1PerVolume = 0.007064;  // (C2 + C3) R2 + C1 (R1 + R2)
    static constexpr double a1Fixed = 6.72;          // C1 R1 R2
    static constexpr double a2PerPairs = 8.064e-10;  // C2 C3 R2 + C1 C2 R1 + C1 C3 R2
    static constexpr double a2PerRa = 8.064e-7;      // C1 C2 R1 R2
    static constexpr double a2PerRb = 6.72e-7;       // C1 C3 R1 R2
    static constexpr double a2PerVolume = 1.4784e-6; // (C2 + C3) C1 R1 R2
    static constexpr double a3PerPairs = 8.064e-14;  // C1 C2 C3 R1 R2, also b3 per ohm of Ra
    static constexpr double b1Fixed = 0.00132;       // (C1 + C3) R2; b1 per ohm of Rb is C1
    static constexpr double b2PerRa = 1.344e-10;     // C3 R2 (C1 + C2)
    static constexpr double b2PerRb = 1.2e-10;       // C3 R2 C1
    static constexpr double b2Fixed = a2PerRb;       // C1 C3 R1 R2

    /** Analog prototype for Tone and Volume positions 0..1. Any thread. */
    static AnalogPrototype<3> analogFor (float toneKnob, float volume) noexcept
    {
        using C = Components;
        const double ra = C::tonePot * (double) toneKnob;
        const double rb = C::tonePot - ra;
        const double rv = C::volumePot * (double) volume;
        const double rw = C::volumePot * (1.0 - (double) volume);
        const double pp = ra * rb + ra * rv + ra * rw + rb * rv + rb * rw;
        AnalogPrototype<3> p;
        p.denominator = { rb + rv + rw + C::r2,
                          a1PerPairs * pp + a1PerRa * ra + a1PerRb * rb + a1PerVolume * (rv + rw) + a1Fixed,
                          a2PerPairs * pp + a2PerRa * ra + a2PerRb * rb + a2PerVolume * (rv + rw),
                          a3PerPairs * pp };
        p.numerator = { 0.0,
                        rv * (C::c1 * rb + b1Fixed),
                        rv * (b2PerRa * ra + b2PerRb * rb + b2Fixed),
                        a3PerPairs * ra * rv };
        return p;
    }

    /** The knobs analogFor takes, in its order. */
    static auto knobs() noexcept { return std::make_tuple (&PFToneStage::knob, &PFToneStage::volumeKnob); }

    // Both written by setParameter (audio or message thread), read by updateCoefficients.
    std::atomic<float> knob { 0.0f };
    std::atomic<float> volumeKnob { 0.0f };
};
