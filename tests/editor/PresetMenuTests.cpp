/*
 * Tests the preset menu against a scratch preset folder. The fixture writes three presets and one
 * text file that is not a preset, then points the menu at the folder, and each test drives the
 * menu and checks what it shows. flatten turns the JUCE popup menu into a depth-first list of Item
 * records, so expectItems can check the whole menu tree against one expected vector. Item ids run
 * from 1 over the listed files, and getListedName and getListedPath take the zero-based index id -
 * 1. root, processor, documents and writePreset come from PresetFolderFixture; the load, save and
 * modified-check tests use them to write and read real files.
 */
#include "PresetFolderFixture.h"

#include "editor/TevariOndrelQX2718PresetMenu.h"
#include "shell/FactoryPresets.h"

namespace
{
// One visible menu entry, reduced to what the tests compare: its text, its id, whether it is
// ticked, and how deep it is nested.
struct Item
{
    juce::String text;
    int id; // 0 for a submenu
    bool ticked;
    // 0 for entries in the root menu, 1 for entries inside a first-level submenu, and so on.
    int depth;
};

// MenuItemIterator walks only one level, so the function recurses into each submenu right after
// pushing the submenu's own entry. The result is in top-to-bottom order as displayed, e.g. s(0),
// c(1), a(0), b(0) for the fixture's folder.
void flatten (const juce::PopupMenu& menu, int depth, std::vector<Item>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // A submenu entry is recorded with id 0 whatever its itemID is, so expected lists can use
        // a fixed value for folders.
        out.push_back ({ item.text, item.subMenu != nullptr ? 0 : item.itemID, item.isTicked, depth });

        if (item.subMenu != nullptr)
            flatten (*item.subMenu, depth + 1, out);
    }
}

// Root with files a and b and a subfolder s holding c.
struct PresetMenuFixture : PresetFolderFixture
{
    // b is written before a, so an a-before-b listing shows that the menu sorts the files and does
    // not follow creation order. notes.txt does not match the preset pattern; the tests expect
    // exactly four entries, so listing it would fail them.
    PresetMenuFixture()
    {
        writePreset ("b.tqxp");
        writePreset ("a.tqxp");
        writePreset ("s/c.tqxp");
        root.getChildFile ("notes.txt").replaceWithText ("not a preset");
        menu.setRootFolder (root);
        menu.setFilePattern (PresetFolder::filePattern);
    }

    // Rebuilds the flat list from getRootMenu on every call, so each call sees the menu's current
    // ticks.
    std::vector<Item> items()
    {
        std::vector<Item> out;
        flatten (menu.getRootMenu(), 0, out);
        return out;
    }

    TevariOndrelQX2718PresetMenu menu { "presetMenu_" };
};

// ASSERT_EQ stops the test on a size mismatch before the loop indexes actual, which could be
// shorter than expected. Each message names the expected entry so a failure points at the item.
void expectItems (const std::vector<Item>& actual, const std::vector<Item>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (actual[i].text, expected[i].text) << "item " << i;
        EXPECT_EQ (actual[i].id, expected[i].id) << expected[i].text;
        EXPECT_EQ (actual[i].ticked, expected[i].ticked) << expected[i].text;
        EXPECT_EQ (actual[i].depth, expected[i].depth) << expected[i].text;
    }
}

// Each labelTextChanged notification counts as one load; the choose test relies on this to tell a
// real load from a no-op.
struct LoadCounter : juce::Label::Listener
{
    void labelTextChanged (juce::Label*) override { ++loads; }
    int loads = 0;
};
}

// The subfolder s comes first and its file c takes id 1; the root files follow as a = 2 and b = 3,
// and only the current preset is ticked. Index 3 is past the three listed files, so its path is
// empty, and the next free id is 4.
TEST_F (PresetMenuFixture, ListsSubfoldersFirstAndNumbersTheirFilesFirst)
{
    menu.setCurrentPreset ("a.tqxp");

    expectItems (items(), { { "s", 0, false, 0 }, { "c.tqxp", 1, false, 1 }, { "a.tqxp", 2, true, 0 }, { "b.tqxp", 3, false, 0 } });
    EXPECT_EQ (menu.getListedName (0), "c");
    EXPECT_EQ (menu.getListedPath (1), root.getChildFile ("a.tqxp").getFullPathName());
    EXPECT_EQ (menu.getListedPath (3), "");
    EXPECT_EQ (menu.getNextItemId(), 4);
}

TEST_F (PresetMenuFixture, ShowsNamesAndMarksWhatIsNotAListedFile)
{
    // itemId 0 means the path is not a listed file. For those the shown text is the file's base
    // name with "*" appended, e.g. "Init.tqxp" shows "Init*".
    struct Case
    {
        const char* path;
        const char* text;
        int itemId;
    };

    // Backslash paths come from projects saved on Windows.
    const Case cases[] = { { "s/c.tqxp", "c", 1 }, { "s\\c.tqxp", "c", 1 }, { "b.tqxp", "b", 3 }, { "Init.tqxp", "Init*", 0 }, { "s/missing.tqxp", "missing*", 0 }, { "../outside.tqxp", "outside*", 0 }, { "/etc/passwd", "passwd*", 0 } };

    for (const auto& c : cases)
    {
        menu.setCurrentPreset (c.path);
        EXPECT_EQ (menu.getText(), c.text) << c.path;
        EXPECT_EQ (menu.getCurrentItemId(), c.itemId) << c.path;
        // The menu counts as modified exactly when the path matched no listed file; a backslash
        // path to c still matches item 1.
        EXPECT_EQ (menu.isModified(), c.itemId == 0) << c.path;
    }
}

// Next from b, the last id (3), wraps to id 1, and the current preset becomes c's path relative to
// the root. Previous from 1 wraps back to 3 and then steps down to 2.
TEST_F (PresetMenuFixture, NextAndPreviousWrapAround)
{
    menu.setCurrentPreset ("b.tqxp");
    menu.selectNext();
    EXPECT_EQ (menu.getCurrentItemId(), 1);
    EXPECT_EQ (menu.getCurrentPreset(), "s/c.tqxp");
    EXPECT_EQ (menu.getText(), "c");

    menu.selectPrevious();
    EXPECT_EQ (menu.getCurrentItemId(), 3);
    EXPECT_EQ (menu.getText(), "b");

    menu.selectPrevious();
    EXPECT_EQ (menu.getCurrentItemId(), 2);
}

// 0, a negative id and 4 (one past the last id, 3) leave the selection on a.
TEST_F (PresetMenuFixture, SelectItemIgnoresIdsOutsideTheList)
{
    menu.setCurrentPreset ("a.tqxp");

    for (int id : { 0, -1, 4 })
    {
        menu.selectItem (id);
        EXPECT_EQ (menu.getCurrentItemId(), 2) << id;
        EXPECT_EQ (menu.getText(), "a") << id;
    }
}

// Marking twice still gives a single "*". Selecting another item clears both the mark and the
// modified state.
TEST_F (PresetMenuFixture, ModifiedMarkIsAppendedOnce)
{
    menu.setCurrentPreset ("a.tqxp");
    menu.markModified();
    menu.markModified();
    EXPECT_EQ (menu.getText(), "a*");

    menu.selectItem (3);
    EXPECT_EQ (menu.getText(), "b");
    EXPECT_FALSE (menu.isModified());
}

// The order matters. Choosing b from a loads once. Choosing b again while it is current and
// unmodified does not load. After markModified it reloads and clears the mark. An id of 0, which
// is what a dismissed JUCE popup menu returns, does nothing.
TEST_F (PresetMenuFixture, ChoosingAFileLoadsItOnlyWhenSomethingChanges)
{
    LoadCounter counter;
    menu.addListener (&counter);
    menu.setCurrentPreset ("a.tqxp");

    menu.chooseItem (3);
    EXPECT_EQ (counter.loads, 1) << "a new file loads";
    EXPECT_EQ (menu.getText(), "b");

    // After rebuild the tick has moved from a to b.
    menu.rebuild();
    expectItems (items(), { { "s", 0, false, 0 }, { "c.tqxp", 1, false, 1 }, { "a.tqxp", 2, false, 0 }, { "b.tqxp", 3, true, 0 } });

    menu.chooseItem (3);
    EXPECT_EQ (counter.loads, 1) << "the unchanged current preset again does nothing";

    menu.markModified();
    menu.chooseItem (3);
    EXPECT_EQ (counter.loads, 2) << "the same file reloads when it was marked modified";
    EXPECT_EQ (menu.getText(), "b");
    EXPECT_FALSE (menu.isModified());

    menu.chooseItem (0);
    EXPECT_EQ (counter.loads, 2) << "a dismissed menu does nothing";
    menu.removeListener (&counter);
}

// loud.tqxp is written with fuzz at 0.9 and fuzz is then set back to 0.1, so a load shows up as
// fuzz returning to 0.9. The outside file is a real preset document, so the refusals below depend
// on its location and not on its content. None of the four refused calls changes fuzz.
TEST_F (PresetMenuFixture, LoadsThroughTheProcessorAndRefusesPathsOutsideTheFolder)
{
    processor.setParameter (Parameters::fuzz, 0.9f);
    writePreset ("loud.tqxp");
    processor.setParameter (Parameters::fuzz, 0.1f);

    const auto outside = documents.getChildFile ("outside.tqxp");
    processor.createDocument (OndrelQX2718AudioProcessor::DocumentForm::preset)->writeTo (outside);

    EXPECT_EQ (menu.loadPreset (&processor, "../../../outside.tqxp"), PresetLoadStatus::notAPreset);
    EXPECT_EQ (menu.loadPreset (&processor, outside.getFullPathName()), PresetLoadStatus::notAPreset);
    EXPECT_EQ (menu.loadPreset (&processor, "gone.tqxp"), PresetLoadStatus::notAPreset);
    EXPECT_EQ (menu.loadPreset (nullptr, "loud.tqxp"), PresetLoadStatus::notAPreset);
    EXPECT_FLOAT_EQ (processor.getParameter (Parameters::fuzz), 0.1f);

    EXPECT_EQ (menu.loadPreset (&processor, "loud.tqxp"), PresetLoadStatus::applied);
    EXPECT_FLOAT_EQ (processor.getParameter (Parameters::fuzz), 0.9f);
}

// The first check leaves the name plain, so the stored a.tqxp matches the processor as it stands.
// Changing tone then makes the same check append "*".
TEST_F (PresetMenuFixture, CheckModifiedMarksADifferenceFromTheStoredFile)
{
    menu.setCurrentPreset ("a.tqxp");
    menu.checkModified (&processor);
    EXPECT_EQ (menu.getText(), "a");

    processor.setParameter (Parameters::tone, 0.8f);
    menu.checkModified (&processor);
    EXPECT_EQ (menu.getText(), "a*");
}

// The sibling folder's name begins with the root's own name, so a comparison of path strings as
// prefixes would accept it; the save must still be refused and write nothing. A save inside the
// root creates the missing subfolder "new" and records the path relative to the root.
TEST_F (PresetMenuFixture, SavesOnlyInsideThePresetFolder)
{
    const auto sibling = root.getSiblingFile (root.getFileName() + " old").getChildFile ("x.tqxp");
    EXPECT_FALSE (menu.savePreset (&processor, sibling));
    EXPECT_FALSE (sibling.exists());

    const auto file = root.getChildFile ("new/y.tqxp");
    EXPECT_TRUE (menu.savePreset (&processor, file));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (menu.getCurrentPreset(), "new/y.tqxp");
    EXPECT_EQ (menu.getText(), "y");

    const auto saved = juce::parseXML (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->hasTagName ("tevariPatch"));
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// The root is deleted and refilled with the factory presets only, so every listed id from 1 to
// getNumListed is a factory preset. Each one must record "Factory", the platform separator, its
// name and ".tqxp".
TEST_F (PresetMenuFixture, ChoosingAFactoryPresetRecordsItsFactoryPresetPath)
{
    // Host presets store this path for the preset they were made from.
    root.deleteRecursively();
    ASSERT_TRUE (PresetFolder::installFactoryPresetsIfMissing());
    menu.setRootFolder (root);
    menu.rebuild();
    ASSERT_EQ (menu.getNumListed(), (int) FactoryPresets::all().size());

    for (int id = 1; id <= menu.getNumListed(); ++id)
    {
        menu.chooseItem (id);
        const auto name = menu.getListedName (id - 1);
        EXPECT_EQ (menu.getCurrentPreset(), PresetFolder::factoryPresetPathOf (name)) << name;
        EXPECT_EQ (menu.getCurrentPreset(), "Factory" + juce::File::getSeparatorString() + name + ".tqxp") << name;
    }
}
