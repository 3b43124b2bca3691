#include "HostPresetState.h"

#include "shell/OndrelQX2718AudioProcessor.h"
#include "shell/PresetFolder.h"

juce::MemoryBlock HostPresetState::of (const FactoryPresets::Preset& preset)
{
    // A new processor holds twelve default programs, the first one and its
    // channel A current. The preset is chosen on channel B, then on A, the
    // way the editor loads a preset chosen from its menu: path, then values.
    OndrelQX2718AudioProcessor processor;
    const auto path = PresetFolder::factoryPresetPathOf (preset.name);

    for (int channel : { 1, 0 })
    {
        processor.selectChannel (channel);
        processor.setPresetPath (path);
        processor.applyPresetDocument (FactoryPresets::createDocument (preset));
    }

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
