/*
 * Maps parameter indices to ids, defaults and display text, and turns normalised values into
 * circuit and oversampling indices and typed text back into values. Lookups given a bad index
 * answer with an empty string, 0 or -1 rather than failing. The two stepped parameters share one
 * rule, the ceiling of a factor times the clamped value, and valueOfText returns the step values
 * (c × 0.25, o / 3) that this rule maps back to the same step.
 */
#include "shell/ParameterTable.h"

#include <cmath>

namespace Parameters
{
namespace
{
// The order is the circuit index that circuitIndexOf yields, 0 to 4.
const char* const circuitNames[numCircuits] = { "Big Fuzz", "Sustainer Fuzz", "Trans Fuzz", "Vintage Fuzz", "Zepp Fuzz" };
const char* const oversamplingNames[numOversamplingChoices] = { "1x Oversampling", "2x Oversampling", "4x Oversampling", "8x Oversampling" };

// Not printf: hosts set LC_NUMERIC from the user's locale, which would
// turn the point into a comma. JUCE formats in the classic locale.
juce::String twoDecimals (float value)
{
    return juce::String ((double) value, 2);
}

int ceilingOfProduct (float factor, float value) noexcept
{
    // The product is rounded to single precision before the ceiling, so
    // 3 x 0.33333334f is exactly 1 and selects index 1.
    const float product = factor * sanitise (value);
    // The value is clamped first, so the result runs from 0 to the factor. Only exactly 0 selects
    // index 0: a fuzzType of 0.3 gives 4 × 0.3 = 1.2, whose ceiling picks index 2, "Trans Fuzz".
    return (int) std::ceil (product);
}
}

const char* idOf (int index) noexcept { return isValidIndex (index) ? table[(size_t) index].id : ""; }

float defaultOf (int index) noexcept { return isValidIndex (index) ? table[(size_t) index].defaultValue : 0.0f; }

int indexOf (const juce::String& id) noexcept
{
    // Exact, case-sensitive match; with repeated ids the first wins, and no match gives -1.
    for (int i = 0; i < count; ++i)
        if (id == table[(size_t) i].id)
            return i;

    return -1;
}

float sanitise (float value) noexcept
{
    // NaN becomes 0; infinities fall through the comparisons, so +inf clamps to 1 and -inf to 0.
    if (std::isnan (value))
        return 0.0f;

    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

int circuitIndexOf (float fuzzTypeValue) noexcept { return ceilingOfProduct (4.0f, fuzzTypeValue); }

int oversamplingIndexOf (float oversamplingValue) noexcept { return ceilingOfProduct (3.0f, oversamplingValue); }

const char* circuitName (int circuitIndex) noexcept
{
    return circuitIndex >= 0 && circuitIndex < numCircuits ? circuitNames[circuitIndex] : "";
}

const char* oversamplingName (int oversamplingIndex) noexcept
{
    return oversamplingIndex >= 0 && oversamplingIndex < numOversamplingChoices ? oversamplingNames[oversamplingIndex] : "";
}

juce::String textOf (int index, float value)
{
    switch (index)
    {
        // Only exactly 0 reads "Off"; 0.001 already shows "On".
        case onBypass: return value == 0.0f ? "Off" : "On";
        case inputVol:
        case fuzz:
        case tone:
        // Shown on a 0 to 10 scale: 0.45 reads "4.50".
        case level: return twoDecimals (value * 10.0f);
        // A dryWet of 0.8 reads "20.00% Dry / 80.00% Wet".
        case dryWet: return twoDecimals ((1.0f - value) * 100.0f) + "% Dry / " + twoDecimals (value * 100.0f) + "% Wet";
        case fuzzType: return circuitName (circuitIndexOf (value));
        case oversampling: return oversamplingName (oversamplingIndexOf (value));
        default: return {};
    }
}

float valueOfText (int index, const juce::String& text)
{
    const auto trimmed = text.trim();

    switch (index)
    {
        case onBypass:
            // Any other text, empty or unknown, reads as On.
            return trimmed.equalsIgnoreCase ("Off") || trimmed == "0" ? 0.0f : 1.0f;

        case inputVol:
        case fuzz:
        case tone:
        case level:
            // "4.5" becomes 0.45; figures over 10 clamp to 1.
            return sanitise (trimmed.getFloatValue() / 10.0f);

        case dryWet:
            // "x% Dry / y% Wet" reads back through its wet figure; a bare number is the wet percentage.
            if (trimmed.containsIgnoreCase ("Dry /"))
                return sanitise (trimmed.fromFirstOccurrenceOf ("/", false, false).getFloatValue() / 100.0f);
            return sanitise (trimmed.getFloatValue() / 100.0f);

        case fuzzType:
            for (int c = 0; c < numCircuits; ++c)
                if (trimmed.equalsIgnoreCase (circuitNames[c]))
                    return (float) c * 0.25f;
            // Other text is taken as a normalised value: "0.6" gives the ceiling of 2.4, circuit
            // 3.
            return sanitise (trimmed.getFloatValue());

        case oversampling:
            for (int o = 0; o < numOversamplingChoices; ++o)
                if (trimmed.equalsIgnoreCase (oversamplingNames[o]) || trimmed.equalsIgnoreCase (juce::String (1 << o) + "x"))
                    return (float) o / 3.0f;
            return sanitise (trimmed.getFloatValue());

        default:
            // An unknown index reads as 0.
            return 0.0f;
    }
}
}
