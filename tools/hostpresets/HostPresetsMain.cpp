// ondrel-hostpresets: writes the factory presets in the forms hosts list
// them in. The build runs it after linking each plug-in format.
//
//   ondrel-hostpresets --lv2-bundle DIR     presets and plug-in class into a
//                                           built LV2 bundle (after JUCE's helper)
//   ondrel-hostpresets --vst3-presets DIR   one .vstpreset per factory preset
//                                           into DIR/Tevari/Ondrel QX2718
#include "Lv2PresetBundle.h"
#include "Vst3PresetFile.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    // The processor that makes each state runs timers.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (argc != 3)
    {
        std::cerr << "usage: ondrel-hostpresets --lv2-bundle DIR | --vst3-presets DIR\n";
        return 2;
    }

    const juce::String option (argv[1]);
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2])));
    juce::String error;
    bool written = false;

    if (option == "--lv2-bundle")
        written = Lv2PresetBundle::write (folder, error);
    else if (option == "--vst3-presets")
        written = Vst3PresetFile::writeFactorySet (folder, error);
    else
        error = "unknown option " + option;

    if (! written)
    {
        std::cerr << "ondrel-hostpresets: " << error << "\n";
        return 1;
    }

    return 0;
}
