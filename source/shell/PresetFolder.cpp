/*
 * Maps stored preset paths to files under a fixed sub-folder of the user's documents folder, and
 * refuses any path that would leave it. normaliseComponents folds "." and ".." as text, and both
 * contains and resolve use it before a path is trusted. relativePathOf and factoryPresetPathOf
 * build on contains. installFactoryPresetsIfMissing writes the factory documents only when it
 * creates the folder, and a static override can redirect the documents folder.
 */
#include "shell/PresetFolder.h"

#include "shell/FactoryPresets.h"

namespace
{
// A function-local static holds the override; an empty juce::File here means no override is set.
juce::File& documentsOverride()
{
    static juce::File folder;
    return folder;
}

/** The components of a path with "." dropped and ".." applied; false when
    ".." would climb above the first component. */
bool normaliseComponents (const juce::String& path, juce::StringArray& components)
{
    juce::StringArray parts;
    // Backslashes become slashes first, so paths stored on Windows split the same way; empty
    // tokens from doubled or leading separators are skipped below.
    parts.addTokens (path.replaceCharacter ('\\', '/'), "/", {});

    for (const auto& part : parts)
    {
        if (part.isEmpty() || part == ".")
            continue;

        if (part == "..")
        {
            // For example, "a/../.." removes "a", then finds nothing left to climb out of and
            // fails.
            if (components.isEmpty())
                return false;

            components.remove (components.size() - 1);
            continue;
        }

        components.add (part);
    }

    return true;
}

bool looksAbsolute (const juce::String& path)
{
    const auto first = path[0];
    // A drive prefix such as "C:" is caught through the second character.
    return first == '/' || first == '\\' || first == '~' || (path.length() > 1 && path[1] == ':');
}
}

juce::File PresetFolder::getDocumentsFolder()
{
    if (documentsOverride() != juce::File())
        return documentsOverride();

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File PresetFolder::getRoot()
{
    return getDocumentsFolder().getChildFile ("Tevari").getChildFile ("Presets").getChildFile ("OndrelQX2718");
}

bool PresetFolder::contains (const juce::File& file)
{
    juce::StringArray components;

    // Normalising the full path first catches a path such as "Root/../Other", which would pass a
    // plain prefix test.
    if (! normaliseComponents (file.getFullPathName(), components) || components.isEmpty())
        return false;

    const juce::File normalised (juce::File::getSeparatorString() + components.joinIntoString (juce::File::getSeparatorString()));
    return normalised.isAChildOf (getRoot());
}

juce::File PresetFolder::resolve (const juce::String& presetPath)
{
    // Empty and absolute paths are rejected before normalising, so only relative labels are ever
    // appended to the root.
    if (presetPath.isEmpty() || looksAbsolute (presetPath))
        return {};

    juce::StringArray components;

    // An empty component list, as from "." or "a/..", would name the root itself, and that is
    // refused.
    if (! normaliseComponents (presetPath, components) || components.isEmpty())
        return {};

    auto file = getRoot();

    for (const auto& component : components)
        file = file.getChildFile (component);

    return file;
}

juce::String PresetFolder::relativePathOf (const juce::File& file)
{
    return contains (file) ? file.getRelativePathFrom (getRoot()) : juce::String();
}

juce::String PresetFolder::displayNameOf (const juce::String& presetPath)
{
    const auto fileName = presetPath.replaceCharacter ('\\', '/').fromLastOccurrenceOf ("/", false, false);
    const int dot = fileName.lastIndexOfChar ('.');
    // dot > 0 keeps a name that starts with a dot whole; "Factory/Init.tqxp" gives "Init".
    return dot > 0 ? fileName.substring (0, dot) : fileName;
}

juce::File PresetFolder::factoryFileOf (const juce::String& presetName)
{
    return getRoot().getChildFile (factoryFolderName).getChildFile (presetName + fileExtension);
}

juce::String PresetFolder::factoryPresetPathOf (const juce::String& presetName)
{
    return relativePathOf (factoryFileOf (presetName));
}

bool PresetFolder::installFactoryPresetsIfMissing()
{
    const auto root = getRoot();

    // Any existing root, even an empty one, blocks installation.
    if (root.exists())
        return false;

    const auto factory = root.getChildFile (factoryFolderName);

    // createDirectory creates the missing root folders along with the Factory folder.
    if (! factory.createDirectory())
        return false;

    for (const auto& preset : FactoryPresets::all())
        StateDocument::writePresetFile (*FactoryPresets::createDocument (preset), factoryFileOf (preset.name));

    return true;
}

void PresetFolder::setDocumentsFolderForTesting (const juce::File& folder)
{
    documentsOverride() = folder;
}
