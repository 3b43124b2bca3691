#pragma once

#include <juce_core/juce_core.h>

/** .vstpreset files of the factory presets, in Steinberg's preset file
    layout: a 48-byte header ('VST3', version 1, the component's class ID
    as 32 ASCII characters, the offset of the chunk list), the component
    state as the 'Comp' chunk, and the chunk list ('List', the number of
    entries, then ID, offset and size of each). There is no 'Cont' chunk:
    JUCE's edit controller keeps no state of its own. */
class Vst3PresetFile
{
public:
    /** The file for a processor state (getStateInformation's chunk). */
    static juce::MemoryBlock create (const juce::MemoryBlock& processorState);

    /** Writes one "<preset name>.vstpreset" per factory preset into
        presetsRoot/<manufacturer>/<plug-in name>, the folder layout of the
        VST3 preset locations, after removing the .vstpreset files an earlier
        run left there. False, with the reason in error, when a file cannot
        be written. */
    static bool writeFactorySet (const juce::File& presetsRoot, juce::String& error);

private:
    static juce::MemoryBlock componentStateOf (const juce::MemoryBlock& processorState);
    static void appendWrapperData (juce::MemoryBlock& chunk);
};
