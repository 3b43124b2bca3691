/*
 * Turns the generic folder menu into the preset selector, with every path resolved through
 * PresetFolder. It tracks a modified flag that appends one "*" to the label. setCurrentPreset sets
 * the flag when the path is not listed, and checkModified or markModified set it when the
 * processor's settings differ from the file. selecting or choosing a listed item clears it.
 * Loading and saving hand files to the processor through StateDocument.
 */
#include "editor/TevariOndrelQX2718PresetMenu.h"

#include "shell/OndrelQX2718AudioProcessor.h"
#include "shell/PresetFolder.h"
#include "shell/StateDocument.h"

TevariOndrelQX2718PresetMenu::TevariOndrelQX2718PresetMenu (const juce::String& name)
    : TevariOptionMenuTree (name)
{
}

juce::File TevariOndrelQX2718PresetMenu::fileOf (const juce::String& relativePath) const
{
    return PresetFolder::resolve (relativePath);
}

juce::String TevariOndrelQX2718PresetMenu::relativePathOf (const juce::File& file) const
{
    return PresetFolder::relativePathOf (file);
}

void TevariOndrelQX2718PresetMenu::setCurrentPreset (const juce::String& relativePath)
{
    TevariOptionMenuTree::setCurrentPreset (relativePath);

    // An item id of 0 after the rebuild means the path matched no listed file. It still shows, but
    // marked.
    if (getCurrentItemId() == 0)
    {
        setText (PresetFolder::displayNameOf (relativePath) + "*", juce::dontSendNotification);
        modified = true;
    }
    else
    {
        modified = false;
    }
}

void TevariOndrelQX2718PresetMenu::selectItem (int itemId)
{
    // The range check comes first so that an invalid id also leaves the modified flag untouched.
    if (itemId < 1 || itemId > getNumListed())
        return;

    TevariOptionMenuTree::selectItem (itemId);
    modified = false;
}

void TevariOndrelQX2718PresetMenu::chooseItem (int itemId)
{
    if (itemId < 1 || itemId > getNumListed())
        return;

    TevariOptionMenuTree::chooseItem (itemId);
    modified = false;
}

void TevariOndrelQX2718PresetMenu::markModified()
{
    if (modified)
        return;

    // The flag stops a second call from adding "**".
    setText (getText() + "*", juce::dontSendNotification);
    modified = true;
}

void TevariOndrelQX2718PresetMenu::checkModified (OndrelQX2718AudioProcessor* processor)
{
    if (processor == nullptr)
        return;

    // If the file cannot be read, the label keeps its current mark.
    if (auto document = StateDocument::readPresetFile (fileOf (getCurrentPreset())))
        if (processor->presetDiffersFromCurrent (std::move (document)))
            markModified();
}

PresetLoadStatus TevariOndrelQX2718PresetMenu::loadPreset (OndrelQX2718AudioProcessor* processor, const juce::String& presetPath)
{
    const auto file = fileOf (presetPath);

    // With a missing file or no processor, the result is notAPreset and the processor is never
    // called.
    if (processor == nullptr || ! file.existsAsFile())
        return PresetLoadStatus::notAPreset;

    return processor->applyPresetDocument (StateDocument::readPresetFile (file));
}

bool TevariOndrelQX2718PresetMenu::savePreset (OndrelQX2718AudioProcessor* processor, const juce::File& file)
{
    // Files outside the preset folder are refused before any document is built.
    if (processor == nullptr || ! PresetFolder::contains (file))
        return false;

    const auto document = processor->createDocument (OndrelQX2718AudioProcessor::DocumentForm::preset);

    if (document == nullptr)
        return false;

    // The parent folder is created first, so saving into a new subfolder can succeed.
    file.getParentDirectory().createDirectory();
    const bool written = document->writeTo (file);
    // The saved file becomes current, and the label is re-read, whatever the write returned.
    setCurrentPreset (relativePathOf (file));
    return written;
}
