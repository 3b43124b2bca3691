#pragma once

#include <juce_core/juce_core.h>

/** Adds the factory presets and the plug-in class to a built LV2 bundle.

    JUCE's LV2 helper writes the bundle's manifest with the twelve programs
    as presets and the plug-in as a plain lv2:Plugin. This adds two files
    beside it, factory-presets.ttl (one pset:Preset per factory preset, its
    state in the form JUCE's wrapper restores) and plugin-class.ttl (the
    plug-in as an lv2:DistortionPlugin), and lists them in the manifest
    after JUCE's entries. Run after the helper; running again replaces what
    an earlier run added. */
class Lv2PresetBundle
{
public:
    static constexpr const char* presetsFileName = "factory-presets.ttl";
    static constexpr const char* classFileName = "plugin-class.ttl";

    /** Writes into the bundle folder; false, with the reason in error, when
        the manifest is missing or a file cannot be written. */
    static bool write (const juce::File& bundle, juce::String& error);

private:
    static juce::String presetsTurtle();
    static juce::String classTurtle();
    static juce::String manifestAddition();
};
