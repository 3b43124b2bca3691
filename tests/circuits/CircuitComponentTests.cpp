// Every named coefficient of a filter stage's analog prototype against the
// product of the component values it stands for, so that changing a part
// without working the coefficients out again fails here.

#include "circuits/BigMuff227OutputStage.h"
#include "circuits/BigMuff227SustainStage.h"
#include "circuits/BigMuff227ToneStage.h"
#include "circuits/BigMuffSustainStage.h"
#include "circuits/BigMuffToneStage.h"
#include "circuits/IFZ5FirstStage.h"
#include "circuits/IFZ5GainStage.h"
#include "circuits/IFZ5SecondStage.h"
#include "circuits/IFZ5ToneStage.h"
#include "circuits/PFCreamStage.h"
#include "circuits/PFInputStage.h"
#include "circuits/PFPostGainStage.h"
#include "circuits/PFToneStage.h"
#include "circuits/ToneBenderGainStage.h"
#include "circuits/ToneBenderToneVolumeStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A coefficient and the product of its parts differ only by the rounding
// of a few multiplications.
constexpr double productTolerance = 1e-12;

// A coefficient written to twelve significant digits is within half a unit
// of its twelfth digit of the exact value.
constexpr double twelveDigitTolerance = 5e-12;

// Pairs a named constant from a stage with the expression in component values it must equal.
struct LiteralCase
{
    // Printed on failure to identify the constant.
    const char* name;
    // The value the stage itself defines or the test writes out.
    double literal;
    // The same quantity worked out from the stage's Components values.
    double fromComponents;
    // The default covers pure products of component values. Constants written to twelve digits
    // pass twelveDigitTolerance instead.
    double tolerance = productTolerance;
};

// The bound is relative to fromComponents, so a product of zero would demand exact equality.
void expectAllMatch (const std::vector<LiteralCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_NEAR (c.literal, c.fromComponents, std::abs (c.fromComponents) * c.tolerance) << c.name;
}
}

// Covers the per-ohm and fixed parts of each BigMuffSustainStage coefficient.
TEST (CircuitComponents, BigFuzzSustainCoefficientsAreTheirComponentProducts)
{
    using S = BigMuffSustainStage;
    using C = S::Components;
    // Sum of time constants that the a1 and a2 expressions share.
    const double tau = C::r1 * C::c1 + C::r4 * C::c3;
    // Four-part product shared by the a2 and a3 expressions.
    const double kappa = C::r1 * C::c1 * C::r4 * C::c2;
    // Each Fixed expectation is built from its PerOhm literal, so a wrong PerOhm value also shows
    // in its Fixed case. The "a0 parts" case compares a literal with r1 + r2 + r3.
    expectAllMatch ({
        { "a1PerOhm", S::a1PerOhm, C::r2 * C::c1 + tau },
        { "a1Fixed", S::a1Fixed, S::a1PerOhm * C::r1 + tau * (C::r2 + C::r3) },
        { "a2PerOhm", S::a2PerOhm, C::r2 * C::c1 * tau - C::r3 * C::c1 * C::r4 * C::c2 + kappa },
        { "a2Fixed", S::a2Fixed, S::a2PerOhm * C::r1 + kappa * (C::r2 + C::r3) },
        { "a3PerOhm", S::a3PerOhm, C::r2 * C::c1 * kappa },
        { "a3Fixed", S::a3Fixed, C::r2 * C::c1 * kappa * C::r1 },
        { "b1PerOhm", S::b1PerOhm, (C::r2 + C::r3) * C::c1 },
        { "b1Fixed", S::b1Fixed, (C::r2 + C::r3) * C::c1 * C::r1 },
        { "a0 parts", 622047.0, C::r1 + C::r2 + C::r3 },
    });
}

// The tone stage's coefficients split by which pot leg (Ra, Rb, both or neither) they multiply.
TEST (CircuitComponents, BigFuzzToneCoefficientsAreTheirComponentProducts)
{
    using S = BigMuffToneStage;
    using C = S::Components;
    // The load resistor, given a short name because it appears in most expressions.
    const double rl = C::load;
    // The a1 terms other than a1PerRaRb are checked at twelve-digit precision, and b1Rate is the
    // reciprocal of the load time constant.
    expectAllMatch ({
        { "a1PerRaRb", S::a1PerRaRb, C::c1 + C::c2 },
        { "a1PerRa", S::a1PerRa, (C::c1 + C::c2) * (C::r2 + rl), twelveDigitTolerance },
        { "a1PerRb", S::a1PerRb, (C::c1 + C::c2) * rl + C::c3 * C::r2 + C::c1 * C::r1, twelveDigitTolerance },
        { "a1Fixed", S::a1Fixed, (C::c2 + C::c3) * C::r2 * rl + C::c1 * (C::r1 * C::r2 + C::r1 * rl + C::r2 * rl), twelveDigitTolerance },
        { "a2PerRaRb", S::a2PerRaRb, C::c2 * C::c3 * C::r2 + C::c1 * C::c2 * C::r1 + C::c1 * C::c3 * C::r2 },
        { "a2PerRa", S::a2PerRa, C::c2 * C::c3 * C::r2 * rl + C::c1 * C::c2 * C::r1 * (C::r2 + rl) + C::c1 * C::c3 * C::r2 * rl },
        { "a2PerRb", S::a2PerRb, C::c2 * C::c3 * C::r2 * rl + C::c1 * C::c2 * C::r1 * rl + C::c1 * C::c3 * C::r2 * (C::r1 + rl) },
        { "a2Fixed", S::a2Fixed, (C::c2 + C::c3) * C::c1 * C::r1 * C::r2 * rl },
        { "a3PerRaRb", S::a3PerRaRb, C::c1 * C::c2 * C::c3 * C::r1 * C::r2 },
        { "a3PerOhm", S::a3PerOhm, C::c1 * C::c2 * C::c3 * C::r1 * C::r2 * rl },
        { "b1Rate", S::b1Rate, 1.0 / (rl * C::c1) },
        { "b1Fixed", S::b1Fixed, (C::c1 + C::c3) * C::r2 * rl },
        { "b2PerRa", S::b2PerRa, C::c3 * C::r2 * rl * (C::c1 + C::c2) },
        { "b2PerRb", S::b2PerRb, C::c3 * C::r2 * rl * C::c1 },
        { "b2Fixed", S::b2Fixed, C::c3 * C::r2 * rl * C::c1 * C::r1 },
    });
}

// Every named product of the cream stage, including the negative r3c1TauC term.
TEST (CircuitComponents, SustainerFuzzCreamCoefficientsAreTheirComponentProducts)
{
    using S = PFCreamStage;
    using C = S::Components;
    // Three time constants; tauA and tauB share c2, and tauA and tauC share r4.
    const double tauA = C::r4 * C::c2, tauB = C::r5 * C::c2, tauC = C::r4 * C::c3;
    // The last case compares the literal 50047.0 with the pot plus its series resistor r1.
    expectAllMatch ({
        { "fixedLoad", S::fixedLoad, C::r2 + C::r3 },
        { "r2c1", S::r2c1, C::r2 * C::c1 },
        { "r3c1", S::r3c1, C::r3 * C::c1 },
        { "tauA", S::tauA, tauA },
        { "tauB", S::tauB, tauB },
        { "tauAR3", S::tauAR3, tauA * C::r3 },
        { "tauAR2", S::tauAR2, tauA * C::r2 },
        { "tauBR3", S::tauBR3, tauB * C::r3 },
        { "tauBR2", S::tauBR2, tauB * C::r2 },
        { "r3c1TauC", S::r3c1TauC, -C::r3 * C::c1 * tauC },
        { "r2c1TauA", S::r2c1TauA, C::r2 * C::c1 * tauA },
        { "r2c1TauB", S::r2c1TauB, C::r2 * C::c1 * tauB },
        { "tauCTauB", S::tauCTauB, tauC * tauB },
        { "tauCTauBR3", S::tauCTauBR3, tauC * tauB * C::r3 },
        { "tauCTauBR2", S::tauCTauBR2, tauC * tauB * C::r2 },
        { "r2c1TauCTauB", S::r2c1TauCTauB, C::r2 * C::c1 * tauC * tauB },
        { "pot with series part", 50047.0, C::pot + C::r1 },
    });
}

// The two knobless stages have no per-ohm split; each coefficient is one product.
TEST (CircuitComponents, SustainerFuzzFixedStagesAreTheirComponentProducts)
{
    using I = PFInputStage;
    using IC = I::Components;
    using P = PFPostGainStage;
    using PC = P::Components;
    // post-gain b1 is expected negative, −r2·c1.
    expectAllMatch ({
        { "input a1", I::a1, IC::r1 * IC::c1 + IC::r3 * IC::c2 },
        { "input a2", I::a2, IC::r1 * IC::c1 * IC::r3 * IC::c2 },
        { "input b1", I::b1, IC::r3 * IC::c2 },
        { "input b2", I::b2, IC::r3 * IC::c2 * IC::c1 * (IC::r1 + IC::r2) },
        { "post-gain a1", P::a1, PC::r1 * PC::c1 + PC::r2 * PC::c2 },
        { "post-gain a2", P::a2, PC::r1 * PC::c1 * PC::r2 * PC::c2 },
        { "post-gain b1", P::b1, -PC::r2 * PC::c1 },
    });
}

// Each PFToneStage coefficient split by pot leg, by both legs together and by the volume knob.
TEST (CircuitComponents, SustainerFuzzToneCoefficientsAreTheirComponentProducts)
{
    using S = PFToneStage;
    using C = S::Components;
    // The low-pass and high-pass time constants recur in most a2, a3 and b2 terms.
    const double lowPassTau = C::r1 * C::c2, highPassTau = C::r2 * C::c3;
    // Fixed-part and per-part expectations are written out separately, so each constant is tied to
    // its own component expression.
    expectAllMatch ({
        { "a1PerPairs", S::a1PerPairs, C::c1 + C::c2 },
        { "a1PerRa", S::a1PerRa, (C::c1 + C::c2) * C::r2 },
        { "a1PerRb", S::a1PerRb, highPassTau + C::c1 * C::r1 },
        { "a1PerVolume", S::a1PerVolume, (C::c2 + C::c3) * C::r2 + C::c1 * (C::r1 + C::r2) },
        { "a1Fixed", S::a1Fixed, C::c1 * C::r1 * C::r2 },
        { "a2PerPairs", S::a2PerPairs, C::c2 * highPassTau + C::c1 * lowPassTau + C::c1 * highPassTau },
        { "a2PerRa", S::a2PerRa, C::c1 * lowPassTau * C::r2 },
        { "a2PerRb", S::a2PerRb, C::c1 * highPassTau * C::r1 },
        { "a2PerVolume", S::a2PerVolume, (C::c2 + C::c3) * C::c1 * C::r1 * C::r2 },
        { "a3PerPairs", S::a3PerPairs, C::c1 * lowPassTau * highPassTau },
        { "b1Fixed", S::b1Fixed, (C::c1 + C::c3) * C::r2 },
        { "b2PerRa", S::b2PerRa, highPassTau * (C::c1 + C::c2) },
        { "b2PerRb", S::b2PerRb, highPassTau * C::c1 },
        { "b2Fixed", S::b2Fixed, highPassTau * C::c1 * C::r1 },
    });
}

// Covers the three Trans Fuzz stages in one list.
TEST (CircuitComponents, TransFuzzCoefficientsAreTheirComponentProducts)
{
    using S = BigMuff227SustainStage;
    using SC = S::Components;
    using T = BigMuff227ToneStage;
    using TC = T::Components;
    using O = BigMuff227OutputStage;
    using OC = O::Components;
    // Sustain time constants; tau2 and tau3 each pair a resistor with its own capacitor.
    const double tau2 = SC::r2 * SC::c2, tau3 = SC::r3 * SC::c3;
    // sustain b2PerOhm is expected negative, −c1·r4·c3.
    expectAllMatch ({
        { "sustain c1Value", S::c1Value, SC::c1 },
        { "sustain tau2", S::tau2, tau2 },
        { "sustain tau3", S::tau3, tau3 },
        { "sustain c1Tau2", S::c1Tau2, SC::c1 * tau2 },
        { "sustain c1Tau3", S::c1Tau3, SC::c1 * tau3 },
        { "sustain tau2Tau3", S::tau2Tau3, tau2 * tau3 },
        { "sustain c1Tau2Tau3", S::c1Tau2Tau3, SC::c1 * tau2 * tau3 },
        { "sustain b2PerOhm", S::b2PerOhm, -SC::c1 * SC::r4 * SC::c3 },
        { "tone highPassTau", T::highPassTau, TC::c2 * TC::r2 },
        { "tone highPassTauR1", T::highPassTauR1, TC::c2 * TC::r2 * TC::r1 },
        { "tone lowPassTau", T::lowPassTau, TC::c1 * TC::r1 },
        { "tone lowPassTauR2", T::lowPassTauR2, TC::c1 * TC::r1 * TC::r2 },
        { "tone bothTaus", T::bothTaus, TC::c1 * TC::r1 * TC::c2 * TC::r2 },
        { "output c1Value", O::c1Value, OC::c1 },
        { "output c2Value", O::c2Value, OC::c2 },
        { "output tau1", O::tau1, OC::r1 * OC::c1 },
        { "output tau2", O::tau2, OC::r2 * OC::c2 },
        { "output c1Tau2", O::c1Tau2, OC::c1 * OC::r2 * OC::c2 },
    });
}

// Covers the three fixed or single-knob Vintage Fuzz stages.
TEST (CircuitComponents, VintageFuzzCoefficientsAreTheirComponentProducts)
{
    using F = IFZ5FirstStage;
    using FC = F::Components;
    using G = IFZ5GainStage;
    using GC = G::Components;
    using S = IFZ5SecondStage;
    using SC = S::Components;
    // t4 pairs r4 with c2, the capacitor t2 also uses, so the two enter a1 and a2 with opposite
    // signs.
    const double t1 = FC::r1 * FC::c1, t2 = FC::r2 * FC::c2, t3 = FC::r3 * FC::c3, t4 = FC::r4 * FC::c2;
    // Gain-stage time constants shared by the a1, a2 and a3 expectations.
    const double g1 = GC::r1 * GC::c2, g2 = GC::r2 * GC::c3;
    // "gain pot split" checks that the pot value equals its travel part plus its minimum part.
    expectAllMatch ({
        { "first a1", F::a1, t1 + t2 + t3 - t4 },
        { "first a2", F::a2, t1 * (t2 + t3 - t4) + t2 * t3 },
        { "first a3", F::a3, t1 * t2 * t3 },
        { "first b2", F::b2, -t2 * FC::r1 * FC::c4 },
        { "gain a1PerRg", G::a1PerRg, GC::c1 + GC::c2 },
        { "gain a1PerRh", G::a1PerRh, GC::c1 },
        { "gain a1Fixed", G::a1Fixed, g1 + g2 },
        { "gain a2PerRgRh", G::a2PerRgRh, GC::c1 * GC::c2 },
        { "gain a2PerRg", G::a2PerRg, GC::c1 * g1 + (GC::c1 + GC::c2) * g2 },
        { "gain a2PerRh", G::a2PerRh, GC::c1 * (g1 + g2) },
        { "gain a2Fixed", G::a2Fixed, g1 * g2 },
        { "gain a3PerRgRh", G::a3PerRgRh, GC::c1 * GC::c2 * g2 },
        { "gain a3PerOhm", G::a3PerOhm, GC::c1 * g1 * g2 },
        { "gain b2PerRg", G::b2PerRg, -GC::c1 * GC::c2 * GC::r2 },
        { "gain pot split", GC::pot, GC::potTravel + GC::potMinimum },
        { "second a1", S::a1, SC::r1 * SC::c1 + SC::r2 * SC::c2 },
        { "second a2", S::a2, SC::r1 * SC::c1 * SC::r2 * SC::c2 },
        { "second b1", S::b1, -SC::r2 * SC::c1 },
    });
}

// Each IFZ5ToneStage coefficient split by pot leg Ra or Rb, by the Q factor and by their
// combinations.
TEST (CircuitComponents, VintageFuzzToneCoefficientsAreTheirComponentProducts)
{
    using S = IFZ5ToneStage;
    using C = S::Components;
    // Sum of the three capacitors other than c4, which recurs in the a1 and a2 terms.
    const double legCaps = C::c1 + C::c2 + C::c3;
    // Second-order product shared by the a2 and a3 expectations.
    const double m = C::c1 * (C::r1 * C::c2 + C::r2 * C::c3) + C::c2 * C::c3 * (C::r1 + C::r2);
    // Sum of pairwise products of c1, c2 and c3.
    const double pairs = C::c1 * C::c2 + C::c1 * C::c3 + C::c2 * C::c3;
    // First-order sum shared by the a1 and a2 expectations.
    const double firstOrder = C::c1 * (C::r1 + C::r2) + C::c2 * C::r2 + C::c3 * C::r1;
    // Full product of all capacitors with r1 and r2; the a4 terms scale it.
    const double capsR1R2 = C::c1 * C::c2 * C::c3 * C::c4 * C::r1 * C::r2;
    // a4PerPair is capsR1R2 scaled by r3.
    expectAllMatch ({
        { "a1PerRaQ", S::a1PerRaQ, legCaps },
        { "a1PerRbQ", S::a1PerRbQ, legCaps + C::c4 },
        { "a1PerRa", S::a1PerRa, legCaps * C::r3 },
        { "a1PerRb", S::a1PerRb, (legCaps + C::c4) * C::r3 },
        { "a1PerQ", S::a1PerQ, firstOrder + C::c4 * (C::r2 + C::r3) },
        { "a1Fixed", S::a1Fixed, (firstOrder + C::c4 * C::r2) * C::r3 },
        { "a2PerRaRbQ", S::a2PerRaRbQ, C::c4 * legCaps },
        { "a2PerRaRb", S::a2PerRaRb, C::c4 * legCaps * C::r3 },
        { "a2PerRaQ", S::a2PerRaQ, m + C::c4 * legCaps * (C::r2 + C::r3) },
        { "a2PerRbQ", S::a2PerRbQ, m + C::c4 * ((C::c1 + C::c3) * C::r1 + C::c3 * C::r2 + legCaps * C::r3) },
        { "a2PerRa", S::a2PerRa, (m + C::c4 * legCaps * C::r2) * C::r3 },
        { "a2PerRb", S::a2PerRb, (m + C::c4 * ((C::c1 + C::c3) * C::r1 + C::c3 * C::r2)) * C::r3 },
        { "a2PerQ", S::a2PerQ, C::r1 * C::r2 * (pairs + C::c1 * C::c4 + C::c3 * C::c4) + C::c4 * C::r3 * firstOrder },
        { "a2Fixed", S::a2Fixed, C::r1 * C::r2 * C::r3 * (pairs + C::c1 * C::c4 + C::c3 * C::c4) },
        { "a3PerRaRbQ", S::a3PerRaRbQ, C::c4 * m },
        { "a3PerRaRb", S::a3PerRaRb, C::c4 * m * C::r3 },
        { "a3PerRaQ", S::a3PerRaQ, C::c2 * C::r1 * C::r2 * (C::c1 * C::c3 + C::c1 * C::c4 + C::c3 * C::c4) + C::c4 * m * C::r3 },
        { "a3PerRbQ", S::a3PerRbQ, C::c1 * C::c3 * C::r1 * C::r2 * (C::c2 + C::c4) + C::c4 * m * C::r3 },
        { "a3PerRa", S::a3PerRa, C::c2 * C::r1 * C::r2 * C::r3 * (C::c1 * C::c3 + C::c1 * C::c4 + C::c3 * C::c4) },
        { "a3PerRb", S::a3PerRb, C::c1 * C::c3 * C::r1 * C::r2 * C::r3 * (C::c2 + C::c4) },
        { "a3PerQ", S::a3PerQ, C::c4 * C::r1 * C::r2 * C::r3 * pairs },
        { "a4PerRaRbQ", S::a4PerRaRbQ, capsR1R2 },
        { "a4PerPair", S::a4PerPair, capsR1R2 * C::r3 },
        { "b2PerRb", S::b2PerRb, C::c1 * C::c4 * C::r3 },
        { "b2Fixed", S::b2Fixed, C::c1 * C::c4 * C::r2 * C::r3 },
        { "b3PerOhm", S::b3PerOhm, C::c1 * C::c3 * C::c4 * C::r2 * C::r3 },
        { "b3Fixed", S::b3Fixed, C::c1 * C::c3 * C::c4 * C::r1 * C::r2 * C::r3 },
    });
}

// Gain- and tone/volume-stage products of the Zepp Fuzz.
TEST (CircuitComponents, ZeppFuzzCoefficientsAreTheirComponentProducts)
{
    using G = ToneBenderGainStage;
    using GC = G::Components;
    using T = ToneBenderToneVolumeStage;
    using TC = T::Components;
    // tau1C1 and the two tau1 products reuse c1 for every time constant.
    expectAllMatch ({
        { "gain c1Value", G::c1Value, GC::c1 },
        { "gain tau1", G::tau1, GC::r1 * GC::c1 },
        { "gain tau2", G::tau2, GC::r2 * GC::c1 },
        { "gain tau1C1", G::tau1C1, GC::r1 * GC::c1 * GC::c1 },
        { "gain tau1Tau2", G::tau1Tau2, GC::r1 * GC::c1 * GC::r2 * GC::c1 },
        { "gain tau1Tau3", G::tau1Tau3, GC::r1 * GC::c1 * GC::r3 * GC::c1 },
        { "tone r1PlusR2", T::r1PlusR2, TC::r1 + TC::r2 },
        { "tone r1R2", T::r1R2, TC::r1 * TC::r2 },
        { "tone r1BothCaps", T::r1BothCaps, TC::r1 * (TC::c1 + TC::c2) },
        { "tone r1R2BothCaps", T::r1R2BothCaps, TC::r1 * TC::r2 * (TC::c1 + TC::c2) },
        { "tone r1R2C2", T::r1R2C2, TC::r1 * TC::r2 * TC::c2 },
        { "tone r1R2C1", T::r1R2C1, TC::r1 * TC::r2 * TC::c1 },
        { "tone bothTaus", T::bothTaus, TC::r1 * TC::c1 * TC::r2 * TC::c2 },
        { "tone tau1", T::tau1, TC::r1 * TC::c1 },
    });
}
