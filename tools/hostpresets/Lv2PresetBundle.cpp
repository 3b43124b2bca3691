#include "Lv2PresetBundle.h"

#include "HostPresetState.h"

namespace
{
const juce::String pluginUri (JucePlugin_LV2URI);

// JUCE's LV2 wrapper saves and restores the whole state under this key,
// as an atom:String holding the processor's chunk in JUCE's base-64 form
// (its state interface: store, and retrieve for presets that name no
// program). A plain Turtle literal reads back as an atom:String.
const juce::String stateKey = pluginUri + ":StateString";

// Everything from this line on in manifest.ttl is ours. JUCE's helper
// rewrites the manifest on every link; a second run on a manifest that
// already has our part replaces the part instead of adding it again.
constexpr const char* manifestMarker = "# Factory presets and plug-in class, added by ondrel-hostpresets";

constexpr const char* prefixes = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                                 "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                                 "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                 "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                 "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";

juce::String quoted (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n") + "\"";
}

juce::String uriRef (const juce::String& uri) { return "<" + uri + ">"; }

/** "Big Fuzz - Wall Of Sustain" -> "big-fuzz-wall-of-sustain". */
juce::String slugOf (const juce::String& name)
{
    juce::String slug;

    for (const auto c : name.toLowerCase())
    {
        if (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128)
            slug << juce::String::charToString (c);
        else if (slug.isNotEmpty() && ! slug.endsWithChar ('-'))
            slug << "-";
    }

    return slug.trimCharactersAtEnd ("-");
}

/** Named rather than numbered, so that a project that refers to a
    preset keeps finding it when presets are added or reordered. */
juce::String presetUriOf (const FactoryPresets::Preset& preset)
{
    return pluginUri + ":factory-" + slugOf (preset.name);
}

/** The statements the manifest and the presets file both make about a
    preset, up to its last property. */
juce::String presetHead (const FactoryPresets::Preset& preset)
{
    juce::String text;
    text << "\n"
         << uriRef (presetUriOf (preset)) << "\n"
         << "\ta pset:Preset ;\n"
         << "\tlv2:appliesTo " << uriRef (pluginUri) << " ;\n"
         << "\trdfs:label " << quoted (preset.name) << " ;\n";
    return text;
}
}

bool Lv2PresetBundle::write (const juce::File& bundle, juce::String& error)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl");

    if (! manifest.existsAsFile())
    {
        error = "no manifest.ttl in " + bundle.getFullPathName() + " (run JUCE's LV2 helper first)";
        return false;
    }

    const auto jucePart = manifest.loadFileAsString().upToFirstOccurrenceOf (manifestMarker, false, false).trimEnd();
    const std::pair<juce::File, juce::String> files[] {
        { bundle.getChildFile (presetsFileName), presetsTurtle() },
        { bundle.getChildFile (classFileName), classTurtle() },
        { manifest, jucePart + "\n\n" + manifestAddition() },
    };

    for (const auto& [file, text] : files)
    {
        if (! file.replaceWithText (text, false, false, "\n"))
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }
    }

    return true;
}

juce::String Lv2PresetBundle::presetsTurtle()
{
    // The key is declared so that validators know it; JUCE's own program
    // presets use a key of the wrapper's that is not declared anywhere.
    juce::String text (prefixes);
    text << "\n"
         << uriRef (stateKey) << "\n"
         << "\ta rdf:Property ;\n"
         << "\trdfs:label \"plug-in state\" ;\n"
         << "\trdfs:comment \"The plug-in's whole state, as its LV2 wrapper stores and restores it.\" .\n";

    for (const auto& preset : FactoryPresets::all())
    {
        text << presetHead (preset)
             << "\tstate:state [\n"
             << "\t\t" << uriRef (stateKey) << " " << quoted (HostPresetState::of (preset).toBase64Encoding()) << " ;\n"
             << "\t] .\n";
    }

    return text;
}

juce::String Lv2PresetBundle::classTurtle()
{
    juce::String text (prefixes);
    text << "\n"
         << uriRef (pluginUri) << "\n"
         << "\ta lv2:DistortionPlugin .\n";
    return text;
}

juce::String Lv2PresetBundle::manifestAddition()
{
    // The presets are listed here with their names, so that hosts find them
    // with the plug-in; their state is read from their own file when loaded.
    juce::String text;
    text << manifestMarker << "\n"
         << prefixes << "\n"
         << uriRef (pluginUri) << "\n"
         << "\trdfs:seeAlso <" << classFileName << "> .\n";

    for (const auto& preset : FactoryPresets::all())
        text << presetHead (preset) << "\trdfs:seeAlso <" << presetsFileName << "> .\n";

    return text;
}
