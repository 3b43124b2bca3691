#pragma once

#include <juce_core/juce_core.h>

/** The class ID of the VST3 wrapper's component, as a preset file's header
    writes it: 32 hexadecimal digits.

    Built with JUCE_VST3_CAN_REPLACE_VST2, the wrapper does not use a fixed
    ID but derives a VST2-compatible one (getUUIDForVST2ID in
    juce_PluginUtilities.cpp): "VST" and the VST2 unique ID, then the first
    nine bytes of the plug-in name in lower case. */
class Vst3ClassId
{
public:
    static juce::String ofComponent();
};
