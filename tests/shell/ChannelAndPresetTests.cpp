// The A/B channels of a program and preset documents applied to, and
// compared with, the live parameters.
#include "shell/FactoryPresets.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "shell/PresetFolder.h"
#include "shell/StateDocument.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
/** Counts what the host hears about each parameter. */
struct HostListener : juce::AudioProcessorListener
{
    // Counts each index the host is told about and keeps the latest value. Tests can then check
    // both how many notifications went out and what the host last saw.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        ++changes[index];
        lastValue[index] = value;
    }

    // Non-parameter changes are ignored, so only parameter notifications are counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, int> changes;
    std::map<int, float> lastValue;
};

// Returns null for text that is not XML. That is how the notXml case hands applyPresetDocument a
// null document.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text) { return juce::parseXML (text); }

// Wraps the given Properties attributes and Value children in the root and device-name elements a
// preset file uses, so each case varies only the attributes and values.
juce::String presetWith (const juce::String& propertiesAttributes, const juce::String& values)
{
    return "<tevariPatch version=\"1.0\"><DeviceName>Ondrel QX2718</DeviceName><Properties " + propertiesAttributes + ">" + values + "</Properties></tevariPatch>";
}

// The property attribute carries the parameter id and the element text carries the stored value.
juce::String value (const juce::String& id, const juce::String& text)
{
    return "<Value property=\"" + id + "\" type=\"number\">" + text + "</Value>";
}

// The three Properties attributes a preset saved by this processor carries: product id, device
// version and preset version.
const juce::String ourProduct = "deviceProductID=\"com.tevari.OndrelQX2718\" deviceVersion=\"1.0.6\" presetVersion=\"1.0\"";

// Snapshot of all parameter values, compared as a whole to show that a rejected preset changed
// nothing.
std::array<float, Parameters::count> parametersOf (OndrelQX2718AudioProcessor& processor)
{
    std::array<float, Parameters::count> values {};

    for (int k = 0; k < Parameters::count; ++k)
        values[(size_t) k] = processor.getParameter (k);

    return values;
}
}

// Fuzz 0.123 and path A are set on channel 0 before the listener is attached, so only the switch
// notifications are counted.
TEST (Channels, SwitchingResendsAllEightValuesAndBringsBackEachChannelExactly)
{
    OndrelQX2718AudioProcessor processor;
    processor.setParameter (Parameters::fuzz, 0.123f);
    processor.setPresetPath ("A.tqxp");

    HostListener host;
    processor.addListener (&host);
    // Moving to untouched channel 1 sends one notification per parameter, giving Parameters::count
    // map entries. It also brings that channel's defaults: fuzz 0.5 and path Init.tqxp.
    processor.selectChannel (1);

    EXPECT_EQ (Parameters::count, (int) host.changes.size());
    EXPECT_FLOAT_EQ (0.5f, processor.getLiveValue (Parameters::fuzz));
    EXPECT_EQ (juce::String ("Init.tqxp"), processor.getPresetPath());

    processor.setParameter (Parameters::fuzz, 0.9f);
    // Back on channel 0, every index has exactly two notifications, one per switch. Channel 0's
    // 0.123 returns bit for bit, so the 0.9 set on channel 1 did not reach it.
    processor.selectChannel (0);

    for (const auto& [index, count] : host.changes)
        EXPECT_EQ (2, count) << Parameters::idOf (index);

    EXPECT_EQ (0.123f, processor.getLiveValue (Parameters::fuzz));
    EXPECT_EQ (0.123f, host.lastValue[Parameters::fuzz]);
    EXPECT_EQ (juce::String ("A.tqxp"), processor.getPresetPath());
    // The processor is declared first and so outlives the listener. The listener is removed before
    // it is destroyed.
    processor.removeListener (&host);
}

TEST (Channels, CopyTakesTheValuesButNotThePathAndLeavesTheLiveSetAlone)
{
    OndrelQX2718AudioProcessor processor;
    processor.setPresetPath ("A.tqxp");
    processor.selectChannel (1);
    processor.setPresetPath ("B.tqxp");
    processor.setParameter (Parameters::tone, 0.8f);
    processor.setParameter (Parameters::fuzzType, 0.75f);

    // Channel 0 reads back channel 1's tone and fuzzType afterwards, so values flow from the
    // second argument into the first. The active channel and channel 0's path stay as they were.
    processor.copyChannel (0, 1);
    EXPECT_EQ (1, processor.getActiveChannel());
    EXPECT_EQ (juce::String ("A.tqxp"), processor.getChannelPresetPath (0));

    processor.selectChannel (0);
    EXPECT_EQ (0.8f, processor.getParameter (Parameters::tone));
    EXPECT_EQ (0.75f, processor.getParameter (Parameters::fuzzType));
    EXPECT_EQ (juce::String ("A.tqxp"), processor.getPresetPath());

    // Clamped like this, the call repeats the copy above, so tone must still read 0.8.
    processor.copyChannel (-4, 9); // clamped to 0 and 1: no index leaves the record
    EXPECT_EQ (0.8f, processor.getParameter (Parameters::tone));
}

// One document, the status applyPresetDocument must return for it, and whether its values should
// land. The name becomes the instance's test-name suffix.
struct PresetStatusCase
{
    const char* name;
    juce::String text;
    PresetLoadStatus status;
    bool applied;
};

class PresetStatusTest : public ::testing::TestWithParam<PresetStatusCase>
{};

TEST_P (PresetStatusTest, ReportsItsStatusAndAppliesOnlyWhatItMay)
{
    const auto& c = GetParam();
    OndrelQX2718AudioProcessor processor;
    const auto before = parametersOf (processor);

    EXPECT_EQ (c.status, processor.applyPresetDocument (parse (c.text)));

    // These expected values are traced from someValues below.
    if (c.applied)
    {
        EXPECT_FLOAT_EQ (0.25f, processor.getParameter (Parameters::fuzz));
        EXPECT_FLOAT_EQ (0.5f, processor.getParameter (Parameters::fuzzType));
        EXPECT_FLOAT_EQ (0.33333334f, processor.getParameter (Parameters::oversampling));
        EXPECT_EQ (0.5f, processor.getParameter (Parameters::tone));
    }
    else
    {
        // A rejected document must leave every parameter equal to the snapshot, so nothing may be
        // partly applied.
        EXPECT_EQ (before, parametersOf (processor));
    }
}

namespace
{
// fuzz 0.25 is stored as is. fuzzType "2" is a circuit index, mapped to 2/4 = 0.5 across five
// circuits. oversampling "1" becomes 1/3 across four factors. "Tone" differs in case from the id
// tone, and tone stays at its 0.5 default.
const juce::String someValues = value ("fuzz", "0.25") + value ("fuzzType", "2") + value ("oversampling", "1") + value ("Tone", "0.9");
}

// The attribute names a, b and c are accepted, so attributes are matched by position rather than
// by name. A third value above 1.0 (1.1 or 2) gives appliedFromNewerVersion, and a missing third
// attribute is still applied. A foreign product id is rejected, as is a document with the right
// Properties under another root. The lambda names each instance from its name field.
INSTANTIATE_TEST_SUITE_P (Statuses, PresetStatusTest, ::testing::Values (PresetStatusCase { "current", presetWith (ourProduct, someValues), PresetLoadStatus::applied, true }, PresetStatusCase { "newerMinor", presetWith ("a=\"com.tevari.OndrelQX2718\" b=\"2.0\" c=\"1.1\"", someValues), PresetLoadStatus::appliedFromNewerVersion, true }, PresetStatusCase { "newerMajor", presetWith ("a=\"com.tevari.OndrelQX2718\" b=\"2.0\" c=\"2\"", someValues), PresetLoadStatus::appliedFromNewerVersion, true }, PresetStatusCase { "twoAttributes", presetWith ("a=\"com.tevari.OndrelQX2718\" b=\"1.0.6\"", someValues), PresetLoadStatus::applied, true }, PresetStatusCase { "otherProduct", presetWith ("deviceProductID=\"com.tevari.Other\" b=\"1.0.6\" c=\"1.0\"", someValues), PresetLoadStatus::otherProduct, false }, PresetStatusCase { "noProperties", "<tevariPatch><DeviceName/></tevariPatch>", PresetLoadStatus::notAPreset, false }, PresetStatusCase { "otherRoot", "<patch><Properties a=\"com.tevari.OndrelQX2718\"/></patch>", PresetLoadStatus::notAPreset, false }, PresetStatusCase { "notXml", "not a preset", PresetLoadStatus::notAPreset, false }),
                          [] (const auto& testCase)
                          { return std::string (testCase.param.name); });

// Loading while channel 1 is active changes only that channel. Channel 0 keeps level 0.3, its
// default bypass of 1 and its path, and program 0 takes its bare file name "A".
TEST (Presets, LoadingOnChannelBLeavesChannelAUntouched)
{
    OndrelQX2718AudioProcessor processor;
    processor.setPresetPath ("Mine/A.tqxp");
    processor.setParameter (Parameters::level, 0.3f);
    processor.selectChannel (1);
    processor.setPresetPath ("Other/B.tqxp");

    // The text "false" for onBypass is read as 0.
    EXPECT_EQ (PresetLoadStatus::applied, processor.applyPresetDocument (parse (presetWith (ourProduct, value ("level", "0.9") + value ("onBypass", "false")))));
    EXPECT_FLOAT_EQ (0.9f, processor.getParameter (Parameters::level));
    EXPECT_EQ (0.0f, processor.getLiveValue (Parameters::onBypass));

    processor.selectChannel (0);
    EXPECT_EQ (0.3f, processor.getParameter (Parameters::level));
    EXPECT_EQ (1.0f, processor.getParameter (Parameters::onBypass));
    EXPECT_EQ (juce::String ("Mine/A.tqxp"), processor.getPresetPath());
    EXPECT_EQ (juce::String ("A"), processor.getProgramName (0));
}

// Compares the live values with a preset saved from the defaults. A change of 1e-5 in fuzz counts
// as different, while 5e-6 does not.
TEST (Presets, DiffersFromCurrentAtOneHundredThousandthAndReadsBypassAsASwitch)
{
    OndrelQX2718AudioProcessor processor;
    const auto saved = processor.createDocument (OndrelQX2718AudioProcessor::DocumentForm::preset)->toString();
    const auto differs = [&]
    { return processor.presetDiffersFromCurrent (parse (saved)); };

    EXPECT_FALSE (differs());

    processor.setParameter (Parameters::fuzz, 0.5f + 1.0e-5f);
    EXPECT_TRUE (differs());
    processor.setParameter (Parameters::fuzz, 0.5f + 5.0e-6f);
    EXPECT_FALSE (differs());
    processor.setParameter (Parameters::fuzz, 0.5f);

    // onBypass is compared as a switch. 0.7 and the saved 1.0 both read On, so only 0 differs.
    processor.setParameter (Parameters::onBypass, 0.7f);
    EXPECT_FALSE (differs());
    processor.setParameter (Parameters::onBypass, 0.0f);
    EXPECT_TRUE (differs());

    // A null document, or one without the preset shape, reports no difference rather than a
    // difference.
    EXPECT_FALSE (processor.presetDiffersFromCurrent (nullptr));
    EXPECT_FALSE (processor.presetDiffersFromCurrent (parse ("<other/>")));
}

// The preset form holds three Properties attributes and one child per parameter in index order.
// That is why getChildElement (dryWet) is the dryWet value, written with five decimals.
TEST (Presets, ThePresetFormHoldsTheActiveChannelOnly)
{
    OndrelQX2718AudioProcessor processor;
    processor.selectChannel (1);
    processor.setParameter (Parameters::dryWet, 0.25f);

    const auto document = processor.createDocument (OndrelQX2718AudioProcessor::DocumentForm::preset);
    const auto* properties = document->getChildByName ("Properties");

    ASSERT_NE (nullptr, properties);
    EXPECT_EQ (3, properties->getNumAttributes());
    EXPECT_EQ (Parameters::count, properties->getNumChildElements());
    EXPECT_EQ (juce::String ("0.25000"), properties->getChildElement (Parameters::dryWet)->getAllSubText());

    OndrelQX2718AudioProcessor other;
    // The document is copied because it is still owned by this test, while applyPresetDocument
    // takes a unique_ptr.
    EXPECT_EQ (PresetLoadStatus::applied, other.applyPresetDocument (std::make_unique<juce::XmlElement> (*document)));
    EXPECT_EQ (0.25f, other.getParameter (Parameters::dryWet));
}
