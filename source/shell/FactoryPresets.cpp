/*
 * Holds the built-in preset rows and turns one into the values and the XML document a preset load
 * reads. all() builds its table once, on first call, and every later call returns that same
 * vector; valuesOf maps a row's fields onto the normalised parameter slots, and createDocument
 * places those values in a new state document.
 */
#include "shell/FactoryPresets.h"

const std::vector<FactoryPresets::Preset>& FactoryPresets::all()
{
    static const std::vector<Preset> presets {
        //  name                              circuit input  fuzz  tone  level  mix  oversampling
        { "Big Fuzz - Wall Of Sustain", 0, 0.50f, 0.85f, 0.40f, 0.45f, 1.0f, 1 },
        { "Big Fuzz - Scooped Lead", 0, 0.55f, 0.65f, 0.30f, 0.50f, 1.0f, 1 },
        { "Sustainer Fuzz - Violin Swell", 1, 0.50f, 0.90f, 0.55f, 0.45f, 1.0f, 1 },
        { "Sustainer Fuzz - Warm Drive", 1, 0.45f, 0.35f, 0.40f, 0.55f, 1.0f, 0 },
        { "Trans Fuzz - Bright Rhythm", 2, 0.50f, 0.50f, 0.70f, 0.50f, 1.0f, 0 },
        { "Trans Fuzz - Thick Chords", 2, 0.50f, 0.75f, 0.35f, 0.45f, 1.0f, 1 },
        { "Vintage Fuzz - Sixties Buzz", 3, 0.55f, 0.70f, 0.60f, 0.50f, 1.0f, 1 },
        { "Vintage Fuzz - Clean-Up Crunch", 3, 0.40f, 0.30f, 0.50f, 0.55f, 1.0f, 0 },
        { "Zepp Fuzz - Searing Lead", 4, 0.55f, 0.90f, 0.65f, 0.45f, 1.0f, 2 },
        { "Zepp Fuzz - Blues Grit", 4, 0.45f, 0.45f, 0.45f, 0.50f, 0.8f, 0 },
    };
    return presets;
}

StateDocument::Values FactoryPresets::valuesOf (const Preset& preset)
{
    StateDocument::Values values {};
    // Every factory preset switches the effect on, whatever else the row holds.
    values[Parameters::onBypass] = 1.0f;
    values[Parameters::inputVol] = preset.inputVol;
    // Circuits 0 to 4 become 0, 0.25, 0.5, 0.75 and 1; circuitIndexOf takes the ceiling of four
    // times the value, so 0.75 gives 3 again.
    values[Parameters::fuzzType] = (float) preset.circuit * 0.25f;
    values[Parameters::fuzz] = preset.fuzz;
    values[Parameters::tone] = preset.tone;
    values[Parameters::level] = preset.level;
    values[Parameters::dryWet] = preset.dryWet;
    // The index over 3: row index 2 gives 0.6666667f, and the ceiling of three times that brings
    // back index 2.
    values[Parameters::oversampling] = (float) ((double) preset.oversamplingIndex / 3.0);
    return values;
}

std::unique_ptr<juce::XmlElement> FactoryPresets::createDocument (const Preset& preset)
{
    juce::XmlElement* properties = nullptr;
    // createRoot hands back the root and, through properties, the element the values are added
    // under.
    auto document = StateDocument::createRoot (properties);
    StateDocument::addValueElements (*properties, valuesOf (preset));
    return document;
}
