// The factory presets as hosts list and load them: the presets in the built
// LV2 bundle through JUCE's LV2 hosting, the generated .vstpreset files
// through JUCE's VST3 hosting. A host preset is a whole state: the first
// program holds the preset on both channels, the other eleven are defaults.
#include "host/HostedPlugin.h"
#include "host/PluginFacts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int samplesToSettle = 2048; // a few blocks: an LV2 host learns values while it runs the plug-in
constexpr int settleMs = 10;
constexpr float valueTolerance = 1.0e-6f;

PluginFacts::Values storedValuesOf (const PluginFacts::FactoryPreset& preset)
{
    auto values = PluginFacts::valuesOf (preset);

    for (int k = 0; k < PluginFacts::numParameters; ++k)
        values[(size_t) k] = PluginFacts::storedValue (k, values[(size_t) k]);

    return values;
}

void settle (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (plugin.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;

    for (int done = 0; done < samplesToSettle; done += blockSize)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
    }

    HostedPlugin::pumpMessages (settleMs);
}

void expectHostedValues (juce::AudioPluginInstance& plugin, const PluginFacts::FactoryPreset& preset)
{
    const auto expected = storedValuesOf (preset);

    for (int k = 0; k < PluginFacts::numParameters; ++k)
    {
        auto* parameter = HostedPlugin::parameter (plugin, PluginFacts::idOf (k));
        ASSERT_NE (parameter, nullptr) << PluginFacts::idOf (k);
        EXPECT_NEAR (parameter->getValue(), expected[(size_t) k], valueTolerance) << preset.name << ", " << PluginFacts::idOf (k);
    }
}

/** Reads the document in a state chunk and checks all twelve programs: the
    first, current, holds the preset on both channels with the preset path
    the menu stores for it (which names the program), its channel A active;
    the others are defaults. */
void expectWholeStateOf (const PluginFacts::FactoryPreset& preset, const juce::MemoryBlock& chunk)
{
    const auto document = PluginFacts::documentInChunk (chunk);
    ASSERT_NE (document, nullptr) << preset.name << ": not a state chunk";
    const auto* properties = document->getChildByName ("Properties");
    ASSERT_NE (properties, nullptr) << preset.name;
    EXPECT_EQ (properties->getStringAttribute ("activePreset"), "0") << preset.name;
    ASSERT_EQ (properties->getNumChildElements(), PluginFacts::numPrograms) << preset.name;

    const auto presetValues = PluginFacts::valuesOf (preset);
    int program = 0;

    for (const auto* programElement : properties->getChildWithTagNameIterator ("Preset"))
    {
        const bool holdsPreset = program == 0;
        EXPECT_EQ (programElement->getStringAttribute ("preset"), juce::String (program)) << preset.name;

        if (holdsPreset)
        {
            EXPECT_EQ (programElement->getStringAttribute ("activeChannel"), "0") << preset.name;
        }

        ASSERT_EQ (programElement->getNumChildElements(), PluginFacts::numChannels) << preset.name << ", program " << program;
        int channel = 0;

        for (const auto* channelElement : programElement->getChildWithTagNameIterator ("Channel"))
        {
            const auto where = juce::String (preset.name) + ", program " + juce::String (program) + ", channel " + juce::String (channel);
            EXPECT_EQ (channelElement->getStringAttribute ("channel"), juce::String (channel)) << where;
            EXPECT_EQ (channelElement->getStringAttribute ("presetPath"),
                       holdsPreset ? PluginFacts::factoryPresetPathOf (preset.name) : juce::String (PluginFacts::initialPresetPath))
                << where;
            ASSERT_EQ (channelElement->getNumChildElements(), PluginFacts::numParameters) << where;
            int k = 0;

            for (const auto* value : channelElement->getChildWithTagNameIterator ("Value"))
            {
                const float expected = holdsPreset ? presetValues[(size_t) k] : PluginFacts::defaultOf (k);
                EXPECT_EQ (value->getStringAttribute ("property"), PluginFacts::idOf (k)) << where;
                EXPECT_EQ (value->getAllSubText(), PluginFacts::documentText (k, expected)) << where << ", " << PluginFacts::idOf (k);
                ++k;
            }

            EXPECT_EQ (k, PluginFacts::numParameters) << where;
            ++channel;
        }

        EXPECT_EQ (channel, PluginFacts::numChannels) << preset.name << ", program " << program;
        ++program;
    }

    EXPECT_EQ (program, PluginFacts::numPrograms) << preset.name;
}

//==============================================================================
/** The hosted LV2's program (JUCE's LV2 hosting lists the bundle's presets
    as programs) with that name; -1 when there is none. */
int lv2ProgramNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (int program = 0; program < plugin.getNumPrograms(); ++program)
        if (plugin.getProgramName (program) == name)
            return program;

    return -1;
}

/** The plug-in's chunk from a hosted LV2's saved state: the Turtle text
    holds it as a string under the wrapper's StateString key, in JUCE's
    base-64 form. */
juce::MemoryBlock chunkInLv2State (const juce::MemoryBlock& savedState)
{
    const auto text = savedState.toString();
    const auto afterKey = text.fromFirstOccurrenceOf (":StateString>", false, false);
    const auto literal = afterKey.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);

    juce::MemoryBlock chunk;
    chunk.fromBase64Encoding (literal);
    return chunk;
}

//==============================================================================
juce::File vst3PresetFolder()
{
    return juce::File (ONDREL_VST3_PRESETS).getChildFile (PluginFacts::manufacturer).getChildFile (PluginFacts::name);
}

constexpr size_t vst3HeaderBytes = 48; // 'VST3', version, class ID, list offset
constexpr size_t vst3ClassIdEnd = 40;
constexpr size_t vst2HeaderBytes = 16; // 'VstW', size, version, bypass
constexpr size_t fxBankChunkSizeAt = 156;
constexpr size_t fxBankHeaderBytes = 160;

/** The 'Comp' chunk of a .vstpreset file, found through its chunk list. */
juce::MemoryBlock componentChunkOf (const juce::MemoryBlock& file)
{
    const auto* bytes = static_cast<const char*> (file.getData());

    if (file.getSize() < vst3HeaderBytes)
        return {};

    const auto listAt = (size_t) juce::ByteOrder::littleEndianInt64 (bytes + vst3ClassIdEnd);

    if (listAt + 8 > file.getSize() || std::memcmp (bytes + listAt, "List", 4) != 0)
        return {};

    const auto entries = (size_t) juce::ByteOrder::littleEndianInt (bytes + listAt + 4);

    for (size_t i = 0; i < entries && listAt + 8 + 20 * (i + 1) <= file.getSize(); ++i)
    {
        const auto* entry = bytes + listAt + 8 + 20 * i;
        const auto offset = (size_t) juce::ByteOrder::littleEndianInt64 (entry + 4);
        const auto size = (size_t) juce::ByteOrder::littleEndianInt64 (entry + 12);

        if (std::memcmp (entry, "Comp", 4) == 0 && offset + size <= file.getSize())
            return { bytes + offset, size };
    }

    return {};
}

/** The processor's chunk inside a component state that the VST3 wrapper
    wraps in a VST2 header and bank. */
juce::MemoryBlock processorChunkOf (const juce::MemoryBlock& component)
{
    if (component.getSize() < vst2HeaderBytes + fxBankHeaderBytes)
        return {};

    const auto* bank = static_cast<const char*> (component.getData()) + vst2HeaderBytes;
    const auto size = (size_t) juce::ByteOrder::bigEndianInt (bank + fxBankChunkSizeAt);
    return { bank + fxBankHeaderBytes, juce::jmin (size, component.getSize() - vst2HeaderBytes - fxBankHeaderBytes) };
}

/** Loads a .vstpreset file through JUCE's VST3 hosting, which hands it to
    the SDK's preset loader. */
bool loadVstPresetFile (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& file)
{
    // Deprecated in favour of the VST3 client's setPreset, which runs the same loader.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    return juce::VST3PluginFormat::setStateFromVSTPresetFile (&plugin, file);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

/** The preset file the hosted VST3 itself saves of its current state. */
juce::MemoryBlock presetSavedBy (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { preset = client.getPreset(); }
        juce::MemoryBlock preset;
    };

    Visitor visitor;
    plugin.getExtensions (visitor);
    return visitor.preset;
}
}

//==============================================================================
TEST (Lv2HostPresets, TheBundleListsEveryFactoryPresetByNameBesideTheTwelvePrograms)
{
    auto plugin = HostedPlugin::load (HostedFormat::lv2, rate, blockSize);
    ASSERT_NE (plugin, nullptr);

    juce::StringArray names;
    for (int program = 0; program < plugin->getNumPrograms(); ++program)
        names.add (plugin->getProgramName (program));

    const auto countOf = [&names] (const juce::String& name)
    {
        int count = 0;
        for (const auto& listed : names)
            count += listed == name ? 1 : 0;
        return count;
    };

    // JUCE's entries, the twelve programs by their names, stay as they are.
    EXPECT_EQ (names.size(), PluginFacts::numPrograms + (int) PluginFacts::factoryPresets.size()) << names.joinIntoString (", ");
    EXPECT_EQ (countOf (PluginFacts::initialPresetName), PluginFacts::numPrograms);

    for (const auto& preset : PluginFacts::factoryPresets)
        EXPECT_EQ (countOf (preset.name), 1) << preset.name;
}

TEST (Lv2HostPresets, EachFactoryPresetLoadsAsTheFirstProgramOnBothChannels)
{
    auto plugin = HostedPlugin::load (HostedFormat::lv2, rate, blockSize);
    ASSERT_NE (plugin, nullptr);

    for (const auto& preset : PluginFacts::factoryPresets)
    {
        const int program = lv2ProgramNamed (*plugin, preset.name);
        ASSERT_GE (program, 0) << preset.name;

        plugin->setCurrentProgram (program);
        settle (*plugin);
        expectHostedValues (*plugin, preset);

        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        expectWholeStateOf (preset, chunkInLv2State (saved));

        if (HasFailure())
            return; // one preset's report is enough
    }
}

TEST (Lv2HostPresets, TheBundleDeclaresADistortionPlugin)
{
    // JUCE's LV2 hosting names the most specific class it reads from the
    // bundle's Turtle files, with the label from the LV2 core vocabulary.
    EXPECT_EQ (HostedPlugin::describe (HostedFormat::lv2).category, "Distortion Plugin");
}

//==============================================================================
TEST (Vst3HostPresets, OneFileNamedByEachFactoryPreset)
{
    juce::StringArray expected, found;

    for (const auto& preset : PluginFacts::factoryPresets)
        expected.add (juce::String (preset.name) + ".vstpreset");

    for (const auto& file : vst3PresetFolder().findChildFiles (juce::File::findFiles, false))
        found.add (file.getFileName());

    expected.sort (false);
    found.sort (false);
    EXPECT_EQ (found, expected) << vst3PresetFolder().getFullPathName();
}

TEST (Vst3HostPresets, EachFileLoadsIntoTheHostedPluginAsTheStateItSavesItself)
{
    auto plugin = HostedPlugin::load (HostedFormat::vst3, rate, blockSize);
    ASSERT_NE (plugin, nullptr);

    for (const auto& preset : PluginFacts::factoryPresets)
    {
        juce::MemoryBlock file;
        ASSERT_TRUE (vst3PresetFolder().getChildFile (juce::String (preset.name) + ".vstpreset").loadFileAsData (file)) << preset.name;

        // The SDK's loader refuses a file whose class ID is not the component's.
        ASSERT_TRUE (loadVstPresetFile (*plugin, file)) << preset.name;
        settle (*plugin);
        expectHostedValues (*plugin, preset);

        // Saved again by the plug-in, the class ID and the component state
        // are the same bytes: the file has the wrapper's own layout.
        const auto own = presetSavedBy (*plugin);
        ASSERT_GE (own.getSize(), vst3HeaderBytes) << preset.name;
        EXPECT_EQ (std::memcmp (own.getData(), file.getData(), vst3ClassIdEnd), 0) << preset.name;
        ASSERT_FALSE (componentChunkOf (file).isEmpty()) << preset.name;
        EXPECT_TRUE (componentChunkOf (own) == componentChunkOf (file)) << preset.name;

        expectWholeStateOf (preset, processorChunkOf (componentChunkOf (file)));

        if (HasFailure())
            return; // one preset's report is enough
    }
}
