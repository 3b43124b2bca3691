#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <memory>

/** What a host should find in the built plug-in, written down for the host
    tests, which load the binaries and link none of the plug-in's code: its
    parameters in the order the formats list them, its programs, its factory
    presets, and the state document it saves. When the plug-in changes one of
    these on purpose, this changes with it; any other difference is what the
    host tests are for. */
namespace PluginFacts
{
inline constexpr const char* name = "Ondrel QX2718";
inline constexpr const char* manufacturer = "Tevari";

//==============================================================================
enum Parameter
{
    onBypass = 0,
    inputVol,
    fuzzType,
    fuzz,
    tone,
    level,
    dryWet,
    oversampling,
    numParameters
};

struct ParameterFact
{
    const char* id;
    float defaultValue;
};

inline constexpr std::array<ParameterFact, numParameters> parameters { {
    { "onBypass", 1.0f },
    { "inputVol", 0.5f },
    { "fuzzType", 0.0f },
    { "fuzz", 0.5f },
    { "tone", 0.5f },
    { "level", 0.5f },
    { "dryWet", 1.0f },
    { "oversampling", 0.0f },
} };

inline const char* idOf (int index) { return parameters[(size_t) index].id; }
inline float defaultOf (int index) { return parameters[(size_t) index].defaultValue; }

inline constexpr int numCircuits = 5;            // fuzzType's steps
inline constexpr int numOversamplingChoices = 4; // 1x, 2x, 4x, 8x

//==============================================================================
/** Twelve programs, each with two channels (A and B); a new instance's are
    all on the initial preset. */
inline constexpr int numPrograms = 12;
inline constexpr int numChannels = 2;
inline constexpr const char* initialPresetPath = "Init.tqxp";
inline constexpr const char* initialPresetName = "Init";

/** The factory presets: two voicings per circuit. */
struct FactoryPreset
{
    const char* name;
    int circuit; // 0 ... 4, as fuzzType counts them
    float inputVol, fuzz, tone, level, dryWet;
    int oversamplingIndex; // 0 ... 3 for 1x ... 8x
};

inline constexpr std::array<FactoryPreset, 10> factoryPresets { {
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
} };

using Values = std::array<float, numParameters>;

/** The parameter values a factory preset stands for: switched on, the
    circuit and the oversampling as their steps. */
inline Values valuesOf (const FactoryPreset& preset)
{
    return { 1.0f, preset.inputVol, (float) preset.circuit * 0.25f, preset.fuzz, preset.tone,
             preset.level, preset.dryWet, (float) ((double) preset.oversamplingIndex / 3.0) };
}

/** The preset path a channel records when a factory preset was loaded into
    it: relative to the plug-in's preset folder. */
inline juce::String factoryPresetPathOf (const char* presetName) { return juce::String ("Factory/") + presetName + ".tqxp"; }

//==============================================================================
// The state document ("tevariPatch") that host state, program state and
// preset files share.

/** The step a switch value selects: ceiling of steps x value. */
inline int stepOf (float value, float steps) { return (int) std::ceil (steps * juce::jlimit (0.0f, 1.0f, value)); }

/** The text a value is stored as: "true" or "false" for the on switch, the
    circuit's and the oversampling's index, five decimals for a knob. */
inline juce::String documentText (int index, float value)
{
    switch (index)
    {
        case onBypass: return value > 0.0f ? "true" : "false";
        case fuzzType: return juce::String (stepOf (value, 4.0f));
        case oversampling: return juce::String (stepOf (value, 3.0f));
        default: return juce::String (value, 5);
    }
}

/** The value a stored text reads back as. */
inline float valueOfDocumentText (int index, const juce::String& text)
{
    switch (index)
    {
        case onBypass: return text == "true" ? 1.0f : 0.0f;
        case fuzzType: return (float) text.getIntValue() * 0.25f;
        case oversampling: return (float) ((double) text.getIntValue() / 3.0);
        default: return juce::jlimit (0.0f, 1.0f, text.getFloatValue());
    }
}

/** What a value comes back as once it has been through a saved state. */
inline float storedValue (int index, float value) { return valueOfDocumentText (index, documentText (index, value)); }

/** The document a host state chunk holds: the magic number 0x21324356 and
    the text's length (both 32-bit little-endian), the text without an XML
    declaration, a zero byte; whatever follows is not the plug-in's (the VST3
    wrapper appends data of its own). nullptr for anything else. */
inline std::unique_ptr<juce::XmlElement> documentInChunk (const juce::MemoryBlock& chunk)
{
    constexpr juce::uint32 magic = 0x21324356;
    constexpr size_t headerBytes = 8;
    const auto* bytes = static_cast<const char*> (chunk.getData());

    if (chunk.getSize() <= headerBytes || juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto textBytes = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (chunk.getSize() < headerBytes + textBytes + 1 || bytes[headerBytes + textBytes] != 0)
        return {};

    const auto text = juce::String::fromUTF8 (bytes + headerBytes, (int) textBytes);

    if (text.startsWith ("<?xml"))
        return {};

    return juce::parseXMLIfTagMatches (text, "tevariPatch");
}
}
