/*
 * Mirrors a folder tree as a popup menu attached to a label. rebuild clears the lists and walks
 * the root recursively. Subfolders become submenus first, and each matching file gets the next
 * item id plus an entry in the parallel path and name arrays. Item id minus one indexes those
 * arrays. It also ticks the file that matches currentPreset. setCurrentPreset, mouseDown and the
 * stepping methods all read those arrays. Choosing an item notifies the change listeners only for
 * a file that differs from the last one chosen.
 */
#include "editor/TevariOptionMenuTree.h"

namespace
{
juce::Array<juce::File> childrenInNameOrder (const juce::File& folder, int kind, const juce::String& wildcard)
{
    // The search is not recursive, because buildFolder handles recursion itself so that it can
    // enforce the depth limit.
    auto children = folder.findChildFiles (kind | juce::File::ignoreHiddenFiles, false, wildcard);
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compareNatural (b.getFileName()) < 0; });
    return children;
}
}

TevariOptionMenuTree::TevariOptionMenuTree (const juce::String& name)
    : juce::Label (name, {})
{
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, juce::Colours::white);
    setEditable (false, false, false);
    setWantsKeyboardFocus (false);
    // Until setRootFolder is called, the user's documents folder is the root.
    rootFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void TevariOptionMenuTree::setRootFolder (const juce::File& folder)
{
    rootFolder = folder;
}

juce::File TevariOptionMenuTree::fileOf (const juce::String& relativePath) const
{
    const auto normalised = relativePath.replaceCharacter ('\\', '/');

    // Empty and absolute paths are refused, so only paths relative to the root can name a file.
    if (normalised.isEmpty() || juce::File::isAbsolutePath (normalised))
        return {};

    const auto file = rootFolder.getChildFile (normalised);
    // getChildFile resolves "..", so "../x" ends up outside the root and yields an empty file.
    return file.isAChildOf (rootFolder) ? file : juce::File();
}

juce::String TevariOptionMenuTree::relativePathOf (const juce::File& file) const
{
    return file.getRelativePathFrom (rootFolder);
}

juce::String TevariOptionMenuTree::relativePathOfItem (int itemId) const
{
    // Ids start at 1 and the arrays at 0.
    return relativePathOf (juce::File (presetPaths[itemId - 1]));
}

juce::String TevariOptionMenuTree::getListedPath (int index) const { return presetPaths[index]; }

juce::String TevariOptionMenuTree::getListedName (int index) const { return presetNames[index]; }

bool TevariOptionMenuTree::rebuild()
{
    // The target is resolved before the lists are cleared; currentItemId stays 0 unless listFile
    // ticks a file.
    const auto target = fileOf (currentPreset);
    bool found = false;

    presetPaths.clear();
    presetNames.clear();
    nextItemId = 1;
    currentItemId = 0;
    rootMenu = buildFolder (rootFolder, target, 0, found);
    return found;
}

juce::PopupMenu TevariOptionMenuTree::buildFolder (const juce::File& folder, const juce::File& target, int depth, bool& found)
{
    juce::PopupMenu menu;

    // Subfolders are walked before this folder's files, so their files take the lower ids.
    // Recursion stops at maximumDepth.
    if (includeSubfolders && depth < maximumDepth)
        for (const auto& subfolder : childrenInNameOrder (folder, juce::File::findDirectories, "*"))
            menu.addSubMenu (subfolder.getFileName(), buildFolder (subfolder, target, depth + 1, found));

    for (const auto& file : childrenInNameOrder (folder, juce::File::findFiles, filePattern))
        listFile (menu, file, target, found);

    return menu;
}

void TevariOptionMenuTree::listFile (juce::PopupMenu& menu, const juce::File& file, const juce::File& target, bool& found)
{
    // A refused path gives an empty target, which never ticks an item.
    const bool ticked = target != juce::File() && file == target;

    if (ticked)
    {
        found = true;
        currentItemId = nextItemId;
    }

    // The id, path and name are added together, so the menu id and the array index stay in step.
    menu.addItem (nextItemId, file.getFileName(), true, ticked);
    presetPaths.add (file.getFullPathName());
    presetNames.add (file.getFileNameWithoutExtension());
    ++nextItemId;
}

void TevariOptionMenuTree::setCurrentPreset (const juce::String& relativePath)
{
    currentPreset = relativePath.replaceCharacter ('\\', '/');

    // An unlisted path still shows a name. The leading "/" makes it an absolute path for
    // createFileWithoutCheckingPath, so "Bass/Deep.xml" shows "Deep".
    if (rebuild())
        setText (presetNames[currentItemId - 1], juce::dontSendNotification);
    else
        setText (juce::File::createFileWithoutCheckingPath ("/" + currentPreset).getFileNameWithoutExtension(),
                 juce::dontSendNotification);
}

void TevariOptionMenuTree::selectItem (int itemId)
{
    if (itemId < 1 || itemId > presetPaths.size())
        return;

    currentItemId = itemId;
    currentPreset = relativePathOfItem (itemId);
    setText (presetNames[itemId - 1], juce::dontSendNotification);
}

void TevariOptionMenuTree::selectNext()
{
    const int count = presetPaths.size();
    // The step wraps from the last item to 1. With no current item, currentItemId is 0 and the
    // step goes to 1.
    selectItem (currentItemId < count ? currentItemId + 1 : 1);
}

void TevariOptionMenuTree::selectPrevious()
{
    const int count = presetPaths.size();
    // From item 1, or from no current item, the step wraps to the last item. With an empty list
    // this asks for 0, which selectItem ignores.
    selectItem (currentItemId > 1 ? currentItemId - 1 : count);
}

void TevariOptionMenuTree::mouseDown (const juce::MouseEvent&)
{
    // Rebuilding on each click makes the menu reflect files added or removed since the last
    // reading.
    rebuild();

    // The popup takes the label's look (the window's, which the label
    // inherits), as the window's other menus do, not the framework's default.
    rootMenu.setLookAndFeel (&getLookAndFeel());

    // The menu answers asynchronously, so the SafePointer stops the callback from reaching a label
    // that was deleted in the meantime.
    juce::Component::SafePointer<TevariOptionMenuTree> safeThis (this);
    rootMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                            [safeThis] (int itemId)
                            {
                                if (safeThis != nullptr)
                                    safeThis->chooseItem (itemId);
                            });
}

void TevariOptionMenuTree::chooseItem (int itemId)
{
    if (itemId < 1 || itemId > presetPaths.size())
        return;

    currentItemId = itemId;
    currentPreset = relativePathOfItem (itemId);
    const auto name = presetNames[itemId - 1];

    // Comparing with lastChosen and not with currentPreset tells a real new pick from a repeat,
    // because currentPreset was already overwritten above.
    if (currentPreset != lastChosen)
    {
        // A new file: the listeners load it, then the label shows its name.
        callChangeListeners();
        lastChosen = currentPreset;
        setText (name, juce::dontSendNotification);
    }
    else
    {
        // The same file again: the listeners reload it only when the label
        // carried the modified mark, i.e. when the text really changes.
        setText (name, juce::sendNotificationSync);
    }
}
