// Analog prototypes of every knob-driven stage against the values of the
// circuit's component laws, worked out by hand at knob 0, 0.5 and 1; and the
// digital filter of every stage against its analog prototype's response.

#include "circuits/BigMuff227OutputStage.h"
#include "circuits/BigMuff227SustainStage.h"
#include "circuits/BigMuff227ToneStage.h"
#include "circuits/BigMuffSustainStage.h"
#include "circuits/BigMuffToneStage.h"
#include "circuits/IFZ5FirstStage.h"
#include "circuits/IFZ5GainStage.h"
#include "circuits/IFZ5SecondStage.h"
#include "circuits/IFZ5ToneStage.h"
#include "circuits/KnobTaper.h"
#include "circuits/PFCreamStage.h"
#include "circuits/PFInputStage.h"
#include "circuits/PFPostGainStage.h"
#include "circuits/PFToneStage.h"
#include "circuits/ToneBenderGainStage.h"
#include "circuits/ToneBenderToneVolumeStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Exact component arithmetic agrees to a few ulps.
constexpr double exactTolerance = 1e-12;
// Laws through a single-precision taper carry its rounding (about 1e-8).
constexpr double taperTolerance = 1e-6;
// A coefficient that should vanish may keep rounding noise of this size.
constexpr double zeroTolerance = 1e-18;

// Selects which polynomial of an analog prototype a case reads.
enum Poly
{
    den,
    num
};

// One hand-worked coefficient of one prototype at one knob setting, with the bound it must meet.
struct CoefficientCase
{
    // Printed on failure with " a" or " b" and the power appended, so "sustain .5", den and 3 read
    // as "sustain .5 a3".
    std::string label;
    // Built from a prototype by of(); called with den or num, it returns that polynomial as a
    // vector indexed by power.
    std::function<std::vector<double> (Poly)> prototype;
    Poly poly;
    // Used as an unchecked vector index, so it must be below the length of the chosen polynomial.
    int power;
    double expected;
    // Multiplied by |expected|; ignored when expected is exactly 0.
    double relativeTolerance;
};

// Captures the prototype by value, so the temporary returned by analogFor stays usable after the
// case list is built.
template <int N>
std::function<std::vector<double> (Poly)> of (AnalogPrototype<N> p)
{
    return [p] (Poly which)
    {
        // den picks the denominator; num picks the numerator.
        const auto& a = which == den ? p.denominator : p.numerator;
        // Copies the fixed-size array into a vector, so prototypes of every order N fit one
        // std::function type.
        return std::vector<double> (a.begin(), a.end());
    };
}

// Runs every case and does not stop at the first failure, so one run reports each mismatched
// coefficient.
void checkAll (const std::vector<CoefficientCase>& cases)
{
    for (const auto& c : cases)
    {
        // Calls the stored callable anew for each case and indexes the result with operator[],
        // which does no bounds check.
        const double actual = c.prototype (c.poly)[(size_t) c.power];
        // A zero expectation gets the absolute bound zeroTolerance, because a relative bound would
        // be zero and demand exact equality. Otherwise the bound scales with the value: 632047.0
        // at exactTolerance allows about 6.3e-7, and 292.34 allows about 2.9e-10.
        const double allowed = c.expected == 0.0 ? zeroTolerance : std::abs (c.expected) * c.relativeTolerance;
        // The message names the case and coefficient, for example "tone 1 b3".
        EXPECT_NEAR (actual, c.expected, allowed) << c.label << (c.poly == den ? " a" : " b") << c.power;
    }
}
}

// Checks both taper curves at the two ends and the midpoint of knob travel.
TEST (KnobTaper, LogAndReverseLogHitTheirAnchorPoints)
{
    struct Case
    {
        // Knob position passed to both tapers.
        float knob;
        // Expected output of the logarithmic taper.
        float w;
        // Expected output of the reverse logarithmic taper.
        float c;
    };
    // Both tapers map 0 to 0 and 1 to 1. At half travel the logarithmic taper gives 0.1 and the
    // reverse taper gives 0.9.
    const Case cases[] = { { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.1f, 0.9f }, { 1.0f, 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        // taperTolerance applies as an absolute bound here because the expected values lie between
        // 0 and 1.
        EXPECT_NEAR (KnobTaper::logarithmic (c.knob), c.w, taperTolerance) << c.knob;
        EXPECT_NEAR (KnobTaper::reverseLogarithmic (c.knob), c.c, taperTolerance) << c.knob;
    }
}

// Both stages take a single knob through analogFor(float).
TEST (BigFuzzStages, SustainAndToneFollowTheirPotentiometers)
{
    using S = BigMuffSustainStage;
    using T = BigMuffToneStage;
    // Some cases repeat a knob position on purpose: at sustain 0 and 1, a0 stays 632047. At
    // sustain 1, b0 equals a0.
    checkAll ({
        { "sustain 0", of (S::analogFor (0.0f)), num, 1, 292.34, exactTolerance },
        { "sustain .5", of (S::analogFor (0.5f)), num, 1, 31392.34, exactTolerance },
        { "sustain 1", of (S::analogFor (1.0f)), num, 1, 62492.34, exactTolerance },
        { "sustain 0", of (S::analogFor (0.0f)), den, 0, 632047.0, exactTolerance },
        { "sustain 1", of (S::analogFor (1.0f)), den, 0, 632047.0, exactTolerance },
        { "sustain 1", of (S::analogFor (1.0f)), num, 0, 632047.0, exactTolerance },
        { "sustain .5", of (S::analogFor (0.5f)), den, 1, 6589.40679, exactTolerance },
        { "sustain .5", of (S::analogFor (0.5f)), den, 3, 1.36958e-4 + 6.437026e-7, exactTolerance },
        { "sustain .5", of (S::analogFor (0.5f)), num, 2, 0.0, exactTolerance },
        { "tone 1", of (T::analogFor (1.0f)), num, 3, 2.688e-5, exactTolerance },
        { "tone 1", of (T::analogFor (1.0f)), den, 3, 2.688e-5, exactTolerance },
        { "tone 0", of (T::analogFor (0.0f)), num, 3, 0.0, exactTolerance },
        { "tone 0", of (T::analogFor (0.0f)), den, 0, 44533.333333333336, exactTolerance },
        { "tone .5", of (T::analogFor (0.5f)), num, 1, 5000.0 / 30.0 + 44.0, exactTolerance },
        { "tone .5", of (T::analogFor (0.5f)), num, 0, 0.0, exactTolerance },
        { "tone .5", of (T::analogFor (0.5f)), den, 1, 28.0 + 193.386666666500 + 215.266666666500 + 242.186666667, exactTolerance },
    });
}

// Sustain and output cases use taperTolerance or exactTolerance as listed; tone cases are compared
// at exactTolerance.
TEST (TransFuzzStages, SustainToneAndOutputFollowTheirLaws)
{
    using S = BigMuff227SustainStage;
    using T = BigMuff227ToneStage;
    using O = BigMuff227OutputStage;
    // Each expected value sits at its listed power of s in ascending order. Index 2 of the
    // numerator is the s² coefficient.
    checkAll ({
        { "sustain 0", of (S::analogFor (0.0f)), num, 2, -3.3e-6, taperTolerance },
        { "sustain .5", of (S::analogFor (0.5f)), num, 2, -3.63e-5, taperTolerance },
        { "sustain 1", of (S::analogFor (1.0f)), num, 2, -3.333e-4, taperTolerance },
        { "sustain .5", of (S::analogFor (0.5f)), den, 1, 0.01362, taperTolerance },
        { "sustain .5", of (S::analogFor (0.5f)), den, 2, 3.6278e-5, taperTolerance },
        { "sustain .5", of (S::analogFor (0.5f)), den, 3, 7.3326e-9, taperTolerance },
        { "tone 0", of (T::analogFor (0.0f)), num, 0, 122000.0, exactTolerance },
        { "tone 0", of (T::analogFor (0.0f)), num, 2, 0.0, exactTolerance },
        { "tone .5", of (T::analogFor (0.5f)), num, 0, 72000.0, exactTolerance },
        { "tone 1", of (T::analogFor (1.0f)), num, 0, 22000.0, exactTolerance },
        { "tone 1", of (T::analogFor (1.0f)), num, 2, 0.003432, exactTolerance },
        { "tone .5", of (T::analogFor (0.5f)), den, 0, 161000.0, exactTolerance },
        { "tone .5", of (T::analogFor (0.5f)), den, 1, 59.812, exactTolerance },
        { "tone .5", of (T::analogFor (0.5f)), num, 1, 12.232, exactTolerance },
        { "output 0", of (O::analogFor (0.0f)), num, 2, 0.0, exactTolerance },
        { "output .5", of (O::analogFor (0.5f)), num, 2, 5e-5, exactTolerance },
        { "output 1", of (O::analogFor (1.0f)), num, 2, 1e-4, exactTolerance },
        { "output .5", of (O::analogFor (0.5f)), den, 1, 0.03, exactTolerance },
        { "output .5", of (O::analogFor (0.5f)), den, 2, 1e-4, exactTolerance },
    });
}

// PFToneStage::analogFor takes tone first and volume second; the labels follow that order.
TEST (SustainerFuzzStages, CreamAndToneFollowTheirLaws)
{
    using C = PFCreamStage;
    using T = PFToneStage;
    // The three "volume 0" cases require numerator powers 1 to 3 to vanish within zeroTolerance.
    // The cream cases with the taper use taperTolerance.
    checkAll ({
        { "cream 0", of (C::analogFor (0.0f)), num, 1, 261.79, taperTolerance },
        { "cream .5", of (C::analogFor (0.5f)), num, 1, 28111.79, taperTolerance },
        { "cream 1", of (C::analogFor (1.0f)), num, 1, 278761.79, taperTolerance },
        { "cream .5", of (C::analogFor (0.5f)), den, 0, 607047.0, exactTolerance },
        { "cream .5", of (C::analogFor (0.5f)), num, 0, 607047.0, exactTolerance },
        { "cream .5", of (C::analogFor (0.5f)), den, 1, 23746.69739, taperTolerance },
        { "cream .5", of (C::analogFor (0.5f)), den, 2, 4.8765810551, taperTolerance },
        { "cream .5", of (C::analogFor (0.5f)), den, 3, 7.7622897e-5, taperTolerance },
        { "tone 1", of (T::analogFor (1.0f, 0.5f)), den, 0, 11200.0, exactTolerance },
        { "tone 0", of (T::analogFor (0.0f, 0.5f)), num, 3, 0.0, exactTolerance },
        { "volume 0", of (T::analogFor (0.5f, 0.0f)), num, 1, 0.0, exactTolerance },
        { "volume 0", of (T::analogFor (0.5f, 0.0f)), num, 2, 0.0, exactTolerance },
        { "volume 0", of (T::analogFor (0.5f, 0.0f)), num, 3, 0.0, exactTolerance },
        { "tone .5 volume .5", of (T::analogFor (0.5f, 0.5f)), den, 0, 16200.0, exactTolerance },
        { "tone .5 volume .5", of (T::analogFor (0.5f, 0.5f)), num, 1, 31.6, exactTolerance },
        { "tone .5 volume .5", of (T::analogFor (0.5f, 0.5f)), den, 3, 8.064e-14 * 1.25e8, exactTolerance },
    });
}

// IFZ5ToneStage::analogFor takes tone first and level second.
TEST (VintageFuzzStages, GainAndToneFollowTheirLaws)
{
    using G = IFZ5GainStage;
    using T = IFZ5ToneStage;
    // At level 0 the tone numerator terms of powers 2 to 4 must vanish. At tone 1 and level 1 the
    // s⁴ terms of numerator and denominator are expected to be equal.
    checkAll ({
        { "gain 0", of (G::analogFor (0.0f)), num, 2, -4.84e-5, exactTolerance },
        { "gain .5", of (G::analogFor (0.5f)), num, 2, -2.662e-4, exactTolerance },
        { "gain 1", of (G::analogFor (1.0f)), num, 2, -4.84e-4, exactTolerance },
        { "gain 1", of (G::analogFor (1.0f)), den, 1, 0.044 + 0.001851, exactTolerance },
        { "gain 1", of (G::analogFor (1.0f)), den, 3, 1.865336e-9, exactTolerance },
        { "tone 1 level 1", of (T::analogFor (1.0f, 1.0f)), num, 2, 3.7026, exactTolerance },
        { "tone .5 level .5", of (T::analogFor (0.5f, 0.5f)), den, 0, 610000.0, exactTolerance },
        { "level 0", of (T::analogFor (0.5f, 0.0f)), num, 2, 0.0, exactTolerance },
        { "level 0", of (T::analogFor (0.5f, 0.0f)), num, 3, 0.0, exactTolerance },
        { "level 0", of (T::analogFor (0.5f, 0.0f)), num, 4, 0.0, exactTolerance },
        { "tone 0", of (T::analogFor (0.0f, 1.0f)), num, 4, 0.0, exactTolerance },
        { "tone 1 level 1", of (T::analogFor (1.0f, 1.0f)), num, 4, 6.10929e-17 * 1e10, exactTolerance },
        { "tone 1 level 1", of (T::analogFor (1.0f, 1.0f)), den, 4, 6.10929e-17 * 1e10, exactTolerance },
    });
}

// ToneBenderToneVolumeStage::analogFor takes tone first and level second; the gain stage takes one
// knob.
TEST (ZeppFuzzStages, GainAndToneVolumeFollowTheirLaws)
{
    using G = ToneBenderGainStage;
    using T = ToneBenderToneVolumeStage;
    // The gain cases use taperTolerance; the tone/volume cases use exactTolerance. The last
    // expectation is written as a sum of four terms.
    checkAll ({
        { "gain 0", of (G::analogFor (0.0f)), den, 2, 0.002547, taperTolerance },
        { "gain 0", of (G::analogFor (0.0f)), num, 2, 0.102547, taperTolerance },
        { "gain .5", of (G::analogFor (0.5f)), den, 2, 0.000297, taperTolerance },
        { "gain .5", of (G::analogFor (0.5f)), den, 1, 0.0025 + 0.10047, taperTolerance },
        { "gain 1", of (G::analogFor (1.0f)), den, 2, 0.000047, taperTolerance },
        { "gain 1", of (G::analogFor (1.0f)), den, 1, 0.10047, taperTolerance },
        { "gain 1", of (G::analogFor (1.0f)), num, 2, 0.100047, taperTolerance },
        { "tone 1 level 1", of (T::analogFor (1.0f, 1.0f)), num, 0, 3.3e9, exactTolerance },
        { "tone 0 level 1", of (T::analogFor (0.0f, 1.0f)), num, 2, 0.0, exactTolerance },
        { "level 0", of (T::analogFor (0.5f, 0.0f)), num, 0, 0.0, exactTolerance },
        { "level 0", of (T::analogFor (0.5f, 0.0f)), num, 1, 0.0, exactTolerance },
        { "tone .5 level .5", of (T::analogFor (0.5f, 0.5f)), den, 2, 639.7875, exactTolerance },
        { "tone .5 level .5", of (T::analogFor (0.5f, 0.5f)), den, 0, 1.25e10 + 6.6e9 + 3.3e9 + 1.089e9, exactTolerance },
    });
}

//==============================================================================
// The bilinear transform without prewarping maps the analog frequency
// w = 2 fs tan (pi f / fs) exactly onto the digital frequency f, so at every
// frequency the digital magnitude equals the analog magnitude there. The
// analog side is evaluated here from the prototype's polynomials; the
// digital side from the coefficients the stage runs with.
namespace
{
// Both sides are exact up to the rounding of the digital coefficients.
constexpr double responseTolerance = 1e-9;
// Above 48 kHz the fourth-order Vintage Fuzz tone section's poles sit so
// close to z = 1 that the rounding of its coefficients moves its 100 Hz
// response by up to about 2.4e-7; the second- and third-order sections stay
// within responseTolerance at every rate.
constexpr double fourthOrderHighRateTolerance = 1e-6;
// Used for each knob a stage has; a stage without knobs is tried only at the first entry, 0.0.
constexpr double knobPositions[] = { 0.0, 0.5, 1.0 };
// Spread across the audio band, all well below half of the lowest test rate.
constexpr double testFrequencies[] = { 100.0, 1000.0, 5000.0 };
// The two rates above 48 kHz are the ones where toleranceFor relaxes the bound for fourth-order
// sections.
constexpr float testRates[] = { 44100.0f, 48000.0f, 96000.0f, 192000.0f };

// Only order 4 at a rate strictly above 48000 gets the looser bound; 48000 itself still uses
// responseTolerance.
double toleranceFor (int order, float rate)
{
    return order == 4 && rate > 48000.0f ? fourthOrderHighRateTolerance : responseTolerance;
}

// Rate-free copy of a prototype's two polynomials, so prototypes of different orders share one
// type.
struct Polynomials
{
    std::vector<double> denominator, numerator; // ascending powers
};

/** |B(jw) / A(jw)| of an analog prototype. */
double analogMagnitude (const Polynomials& analog, double omega)
{
    // Sums c_k · (jω)^k term by term, with index k as the power of s = jω.
    auto evaluate = [omega] (const std::vector<double>& c)
    {
        std::complex<double> sum = 0.0, power = 1.0;
        for (double coefficient : c)
        {
            sum += coefficient * power;
            // Multiplies the running power by jω once per term, so the next coefficient meets the
            // next power.
            power *= std::complex<double> (0.0, omega);
        }
        return sum;
    };
    // The magnitude is the ratio of the two evaluations; a denominator that evaluates to zero
    // gives an infinite or undefined result.
    return std::abs (evaluate (analog.numerator) / evaluate (analog.denominator));
}

/** |H(e^jW)| of a section's coefficients a1..aN, b0..bN (a0 = 1),
    summed in extended precision so that only the coefficients' own
    rounding shows. */
double digitalMagnitude (const double* coefficients, int order, double frequency, double rate)
{
    using Wide = std::complex<long double>;
    // zInverse is e^(−jW) with W = 2π f / rate, computed in long double.
    const auto zInverse = std::polar (1.0L, -2.0L * (long double) M_PI * (long double) frequency / (long double) rate);
    // a0 is fixed at 1 and not stored. b0 sits at index `order`, right after a1..aN at indices
    // 0..order−1.
    Wide a = 1.0L, b = (long double) coefficients[order], power = 1.0L;
    // Each pass raises the power of z^−1 by one and adds the a and b terms of that power.
    for (int n = 1; n <= order; ++n)
    {
        power *= zInverse;
        // a_n is stored at index n−1; for order 3 the layout is [a1 a2 a3 b0 b1 b2 b3], seven
        // entries, which is 2·3+1.
        a += (long double) coefficients[n - 1] * power;
        // b_n is stored at index order+n, so b3 of a third-order section is at index 6.
        b += (long double) coefficients[order + n] * power;
    }
    // Rounded back to double only after the division, so the extended-precision sum is kept until
    // the end.
    return (double) std::abs (b / a);
}

// One filter stage as seen by both response tests: how to build its analog prototype and how to
// get its digital coefficients.
struct ResponseCase
{
    std::string stage;
    // Number of a coefficients after a0. Sets the expected coefficient count, 2·order+1, and
    // selects the tolerance.
    int order;
    int knobCount; // 0, 1 or 2; every combination of positions is tried
    // Takes the first and second knob positions; a stage with fewer knobs ignores the extra
    // arguments.
    std::function<Polynomials (float, float)> analog;
    // Takes the sample rate and then the two knob positions; returns the a1..aN, b0..bN layout
    // that digitalMagnitude reads.
    std::function<std::vector<double> (float rate, float, float)> digital;
};

// Same copy as of(), but returns both polynomials at once for the response tests.
template <int N>
Polynomials polynomialsOf (const AnalogPrototype<N>& p)
{
    // The denominator comes first to match the field order of Polynomials in aggregate
    // initialisation.
    return { std::vector<double> (p.denominator.begin(), p.denominator.end()),
             std::vector<double> (p.numerator.begin(), p.numerator.end()) };
}

/** The coefficients a stage computes at `rate` once setKnobs has set its knobs. */
template <typename Stage>
std::function<std::vector<double> (float, float, float)> digitalOf (std::function<void (Stage&, float, float)> setKnobs)
{
    // Captures setKnobs by copy, so the returned callable owns it.
    return [setKnobs] (float rate, float first, float second)
    {
        // A fresh default-constructed stage per call keeps knob or rate state from one combination
        // out of the next.
        Stage stage;
        // The rate is set first, then the knobs; updateCoefficients runs last, so the target
        // coefficients are read only once both are in place.
        stage.setSampleRate (rate);
        setKnobs (stage, first, second);
        stage.updateCoefficients();
        // The pointer is read right after updateCoefficients, and its values are copied before the
        // stage goes out of scope.
        const double* c = stage.getTargetCoefficients();
        // Stage::numCoefficients gives the copy length; the test then asserts that it equals
        // 2·order+1.
        return std::vector<double> (c, c + Stage::numCoefficients);
    };
}

// Matches the setKnobs signature for stages with no knob, so the same digitalOf path serves them.
template <typename Stage>
void noKnobs (Stage&, float, float)
{
}

// Writes the first position to the stage's knob; the second position is ignored.
template <typename Stage>
void oneKnob (Stage& stage, float knob, float)
{
    stage.knob.store (knob);
}

// Builds the full list anew on each call. All fifteen stages appear once, with the order and knob
// count each test uses.
std::vector<ResponseCase> everyFilterStage()
{
    return {
        { "Big Fuzz sustain", 3, 1, [] (float k, float)
          { return polynomialsOf (BigMuffSustainStage::analogFor (k)); },
          digitalOf<BigMuffSustainStage> (oneKnob<BigMuffSustainStage>) },
        { "Big Fuzz tone", 3, 1, [] (float k, float)
          { return polynomialsOf (BigMuffToneStage::analogFor (k)); },
          digitalOf<BigMuffToneStage> (oneKnob<BigMuffToneStage>) },
        { "Sustainer Fuzz input", 2, 0, [] (float, float)
          { return polynomialsOf (PFInputStage::analogFor()); },
          digitalOf<PFInputStage> (noKnobs<PFInputStage>) },
        { "Sustainer Fuzz cream", 3, 1, [] (float k, float)
          { return polynomialsOf (PFCreamStage::analogFor (k)); },
          digitalOf<PFCreamStage> (oneKnob<PFCreamStage>) },
        { "Sustainer Fuzz post-gain", 2, 0, [] (float, float)
          { return polynomialsOf (PFPostGainStage::analogFor()); },
          digitalOf<PFPostGainStage> (noKnobs<PFPostGainStage>) },
        { "Sustainer Fuzz tone", 3, 2, [] (float t, float v)
          { return polynomialsOf (PFToneStage::analogFor (t, v)); },
          digitalOf<PFToneStage> ([] (PFToneStage& s, float t, float v)
                                  {
                                      // The tone position goes to knob.
                                      s.knob.store (t);
                                      // The second position goes to volumeKnob, and
                                      // ZeroNumeratorGivesExactSilence sets it to 0.
                                      s.volumeKnob.store (v); }) },
        { "Trans Fuzz sustain", 3, 1, [] (float k, float)
          { return polynomialsOf (BigMuff227SustainStage::analogFor (k)); },
          digitalOf<BigMuff227SustainStage> (oneKnob<BigMuff227SustainStage>) },
        { "Trans Fuzz tone", 2, 1, [] (float k, float)
          { return polynomialsOf (BigMuff227ToneStage::analogFor (k)); },
          digitalOf<BigMuff227ToneStage> (oneKnob<BigMuff227ToneStage>) },
        { "Trans Fuzz output", 2, 1, [] (float k, float)
          { return polynomialsOf (BigMuff227OutputStage::analogFor (k)); },
          digitalOf<BigMuff227OutputStage> (oneKnob<BigMuff227OutputStage>) },
        { "Vintage Fuzz first", 3, 0, [] (float, float)
          { return polynomialsOf (IFZ5FirstStage::analogFor()); },
          digitalOf<IFZ5FirstStage> (noKnobs<IFZ5FirstStage>) },
        { "Vintage Fuzz gain", 3, 1, [] (float k, float)
          { return polynomialsOf (IFZ5GainStage::analogFor (k)); },
          digitalOf<IFZ5GainStage> (oneKnob<IFZ5GainStage>) },
        { "Vintage Fuzz second", 2, 0, [] (float, float)
          { return polynomialsOf (IFZ5SecondStage::analogFor()); },
          digitalOf<IFZ5SecondStage> (noKnobs<IFZ5SecondStage>) },
        { "Vintage Fuzz tone", 4, 2, [] (float t, float v)
          { return polynomialsOf (IFZ5ToneStage::analogFor (t, v)); },
          digitalOf<IFZ5ToneStage> ([] (IFZ5ToneStage& s, float t, float v)
                                    {
                                        // The tone position goes to knob.
                                        s.knob.store (t);
                                        // The second position goes to levelKnob, the knob that the
                                        // silence test sets to 0.
                                        s.levelKnob.store (v); }) },
        { "Zepp Fuzz gain", 2, 1, [] (float k, float)
          { return polynomialsOf (ToneBenderGainStage::analogFor (k)); },
          digitalOf<ToneBenderGainStage> (oneKnob<ToneBenderGainStage>) },
        { "Zepp Fuzz tone/volume", 2, 2,
          [] (float t, float v)
          { return polynomialsOf (ToneBenderToneVolumeStage::analogFor (t, v)); },
          digitalOf<ToneBenderToneVolumeStage> ([] (ToneBenderToneVolumeStage& s, float t, float v)
                                                {
                                                    // The tone position goes to knob.
                                                    s.knob.store (t);
                                                    // The second position goes to levelKnob.
                                                    s.levelKnob.store (v); }) },
    };
}
}

// For each stage, rate and knob combination, compares the digital magnitude with the analog
// magnitude at the prewarped frequency of each test frequency.
TEST (FilterStageResponse, DigitalMagnitudeEqualsAnalogMagnitudeAtThePrewarpedFrequency)
{
    for (const auto& c : everyFilterStage())
    {
        // A stage with knobs runs at all three positions per knob. Without knobs it runs once at
        // position 0.0, so a two-knob stage gets 3×3 = 9 combinations.
        const int firstPositions = c.knobCount >= 1 ? 3 : 1;
        const int secondPositions = c.knobCount >= 2 ? 3 : 1;

        // Over four rates, three frequencies and nine combinations, the fourth-order tone stage
        // alone gets 108 magnitude checks.
        for (float rate : testRates)
            for (int i = 0; i < firstPositions; ++i)
                for (int j = 0; j < secondPositions; ++j)
                {
                    // The positions go through float, the type analogFor and the knobs take.
                    const auto first = (float) knobPositions[i];
                    const auto second = (float) knobPositions[j];
                    // The analog and digital sides get the same knob positions, so both describe
                    // the same setting.
                    const auto analog = c.analog (first, second);
                    const auto digital = c.digital (rate, first, second);
                    // ASSERT ends the test on a count mismatch, so digitalMagnitude never indexes
                    // past the copied coefficients.
                    ASSERT_EQ ((int) digital.size(), 2 * c.order + 1) << c.stage;

                    for (double f : testFrequencies)
                    {
                        // The prewarped frequency ω = 2·fs·tan(π f / fs). At 1000 Hz and 48000 Hz,
                        // tan(π/48) ≈ 0.06554, so ω ≈ 6292.2 rad/s against 2π·1000 ≈ 6283.2.
                        const double omega = 2.0 * (double) rate * std::tan (M_PI * f / (double) rate);
                        const double expected = analogMagnitude (analog, omega);
                        const double actual = digitalMagnitude (digital.data(), c.order, f, (double) rate);
                        // The bound is relative to the expected magnitude, so quiet and loud
                        // settings are held to the same number of digits.
                        EXPECT_NEAR (actual, expected, expected * toleranceFor (c.order, rate))
                            << c.stage << " at " << f << " Hz, " << rate << " Hz, knobs " << first << " " << second;
                    }
                }
    }
}

// Only two-knob stages are tried, at tone 0.5 with the second knob at 0 and 44100 Hz.
TEST (FilterStageResponse, ZeroNumeratorGivesExactSilence)
{
    // Level or Volume at 0 takes the whole numerator away: the digital
    // filter must be exactly silent, not merely small.
    for (const auto& c : everyFilterStage())
    {
        // Stages with fewer than two knobs have no volume or level knob to turn to zero.
        if (c.knobCount < 2)
            continue;

        // The second argument is the volume or level position.
        const auto digital = c.digital (44100.0f, 0.5f, 0.0f);
        // Walks b0..bN at indices order..2·order; EXPECT_EQ compares against 0.0 exactly, so any
        // leftover rounding fails.
        for (int n = 0; n <= c.order; ++n)
            EXPECT_EQ (digital[(size_t) (c.order + n)], 0.0) << c.stage << " b" << n;
    }
}
