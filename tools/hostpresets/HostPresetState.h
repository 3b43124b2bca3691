#pragma once

#include "shell/FactoryPresets.h"

#include <juce_core/juce_core.h>

/** The whole plug-in state a host preset holds for one factory preset.

    Hosts load a preset as a whole state, so it covers all twelve programs:
    the first holds the preset on both channels, A and B, with the preset
    path the preset menu stores for it; the other eleven are at their
    defaults; the first program and channel A are current. Message thread. */
class HostPresetState
{
public:
    /** The processor's own host chunk (getStateInformation) for that state. */
    static juce::MemoryBlock of (const FactoryPresets::Preset& preset);
};
