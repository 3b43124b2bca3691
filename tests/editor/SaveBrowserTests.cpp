/*
 * Tests the save-preset browser and its new-folder box. Both are driven directly through their
 * button handlers, and the files they write are checked. The fixture builds a preset menu on the
 * scratch root and a browser tied to that menu and the fixture's processor, then shows the
 * browser. typeName sets the name field and runs the browser's timer callback at once, so the
 * button states are updated without waiting for a timer. The destructor hides the overwrite
 * question, the new-folder box and the browser, closing each dialog that a test may have left
 * open.
 */
#include "EditorTestSupport.h"
#include "PresetFolderFixture.h"

#include "editor/TevariNewFolderComponent.h"
#include "editor/TevariOndrelQX2718OverwriteComponent2.h"
#include "editor/TevariOndrelQX2718PresetBrowser.h"
#include "editor/TevariOndrelQX2718PresetMenu.h"

using namespace EditorTest;

namespace
{
struct SaveBrowserFixture : PresetFolderFixture
{
    SaveBrowserFixture()
    {
        menu.setRootFolder (root);
        menu.setFilePattern (PresetFolder::filePattern);
        // Hidden first, then brought up through show(), which the tests rely on; later tests check
        // that the browser is modal.
        browser.setVisible (false);
        browser.show();
    }

    // The dialogs that sit over the browser are hidden before the browser itself.
    ~SaveBrowserFixture() override
    {
        browser.getOverwriteComponent().hide();
        browser.getNewFolderComponent()->hide();
        browser.hide();
    }

    // The JUCE file browser inside the save browser; setRoot on it changes the folder the preset
    // is saved into.
    juce::FileBrowserComponent& list() { return *browser.getFileBrowser(); }

    void typeName (const juce::String& name)
    {
        list().setFileName (name);
        browser.timerCallback();
    }

    TevariOndrelQX2718PresetMenu menu { "presetMenu_" };
    TevariOndrelQX2718PresetBrowser browser { "savePresetBrowser_", "Save", root, PresetFolder::filePattern, processor, menu };
};
}

// The extension check ignores case, so "LOUD.TQXP" and "mixed.TqXp" are kept as typed. "v1.2" ends
// in ".2", so ".tqxp" is appended. Each save closes the browser, which is why every case calls
// show() first.
TEST_F (SaveBrowserFixture, AppendsTheExtensionOnlyWhenItIsMissing)
{
    struct Case
    {
        const char* typed;
        const char* saved;
    };

    const Case cases[] = { { "clean", "clean.tqxp" }, { "crunch.tqxp", "crunch.tqxp" }, { "LOUD.TQXP", "LOUD.TQXP" }, { "mixed.TqXp", "mixed.TqXp" }, { "v1.2", "v1.2.tqxp" } };

    for (const auto& c : cases)
    {
        browser.show();
        typeName (c.typed);
        browser.okPressed();
        EXPECT_TRUE (root.getChildFile (c.saved).existsAsFile()) << c.typed;
        EXPECT_EQ (processor.getPresetPath(), c.saved) << c.typed;
        EXPECT_FALSE (browser.isVisible()) << c.typed;
    }
}

// fuzz is changed after solo.tqxp is written, so an overwrite changes the file's text. The
// question shows the path below the root with a forward slash. CANCEL leaves the file untouched
// and returns input to the modal browser. A second SAVE followed by OK writes the current state,
// so the stored file no longer differs from the processor.
TEST_F (SaveBrowserFixture, AsksBeforeOverwritingAndShowsThePathBelowThePresetFolder)
{
    writePreset ("live/solo.tqxp");
    const auto before = root.getChildFile ("live/solo.tqxp").loadFileAsString();
    list().setRoot (root.getChildFile ("live"));
    typeName ("solo");
    processor.setParameter (Parameters::fuzz, 0.95f);

    browser.okPressed();
    auto& question = browser.getOverwriteComponent();
    ASSERT_TRUE (question.isVisible());
    EXPECT_EQ (question.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"live/solo.tqxp\"");
    EXPECT_EQ (root.getChildFile ("live/solo.tqxp").loadFileAsString(), before) << "nothing written before OK";

    question.cancelPressed();
    EXPECT_TRUE (browser.isVisible()) << "CANCEL returns to the browser";
    EXPECT_TRUE (browser.isCurrentlyModal());

    browser.okPressed();
    question.okPressed();
    EXPECT_FALSE (question.isVisible());
    EXPECT_FALSE (browser.isVisible()) << "OK closes the question and the browser";
    EXPECT_EQ (processor.getPresetPath(), "live/solo.tqxp");
    EXPECT_FALSE (processor.presetDiffersFromCurrent (juce::parseXML (root.getChildFile ("live/solo.tqxp"))));
}

TEST_F (SaveBrowserFixture, OutsideThePresetFolderSaveAndNewFolderAreDisabledAndRefused)
{
    const auto sibling = root.getSiblingFile (root.getFileName() + " old");
    sibling.createDirectory();

    struct Case
    {
        juce::File folder;
        const char* typed;
        bool saveAllowed, newFolderAllowed;
    };

    constexpr float alphaStep = 1.0f / 255.0f; // components keep their alpha as a byte
    // Only a non-empty name inside the root allows saving, and only the root allows a new folder;
    // a disabled SAVE is drawn at half opacity. The last case types folders into the name while
    // the list shows the documents folder, and it is still refused.
    const Case cases[] = { { root, "", false, true }, { root, "name", true, true }, { root.getParentDirectory(), "x", false, false }, { sibling, "x", false, false }, { documents, "Tevari/Presets/OndrelQX2718/x", false, false } };

    for (const auto& c : cases)
    {
        list().setRoot (c.folder);
        typeName (c.typed);
        EXPECT_EQ (browser.getConfirmButton().isEnabled(), c.saveAllowed) << c.folder.getFullPathName() << " + " << c.typed;
        EXPECT_EQ (browser.getExtraButton().isEnabled(), c.newFolderAllowed) << c.folder.getFullPathName();
        EXPECT_NEAR (browser.getConfirmButton().getAlpha(), c.saveAllowed ? 1.0f : 0.5f, alphaStep);
    }

    // Pressing SAVE outside the root writes nothing and keeps the browser open.
    list().setRoot (sibling);
    typeName ("x");
    browser.okPressed();
    EXPECT_FALSE (sibling.getChildFile ("x.tqxp").exists()) << "refused again when SAVE is pressed anyway";
    EXPECT_TRUE (browser.isVisible());
}

// While the box is shown the browser is not modal. An empty name disables OK. A name made only of
// the characters in the second case creates nothing and shows no alert. An existing name alerts
// and keeps the box open. "a/b" creates "ab".
TEST_F (SaveBrowserFixture, NewFolderBoxValidatesTheName)
{
    auto& box = *browser.getNewFolderComponent();
    root.getChildFile ("taken").createDirectory();
    list().setRoot (root);

    browser.newFolderPressed();
    ASSERT_TRUE (box.isVisible());
    EXPECT_FALSE (browser.isCurrentlyModal()) << "the browser waits behind the box";

    struct Case
    {
        const char* typed;
        bool okEnabled;
        const char* alert;   // nullptr: no message
        const char* created; // nullptr: nothing created
    };

    const Case cases[] = { { "", false, nullptr, nullptr },
                           { "\"*?<>|:", true, nullptr, nullptr },
                           { "taken", true, "The folder name already exist! Try different name.", nullptr },
                           { "Fresh", true, nullptr, "Fresh" },
                           { "a/b", true, nullptr, "ab" } };

    for (const auto& c : cases)
    {
        // Reopened on each pass because a successful create closes the box.
        box.show();
        box.getTextEditor().setText (c.typed);
        // Run directly so OK's enabled state follows the typed text at once.
        box.timerCallback();
        EXPECT_EQ (box.getOkButton().isEnabled(), c.okEnabled) << c.typed;

        click (box.getOkButton());
        EXPECT_EQ (box.getAlert().isVisible(), c.alert != nullptr) << c.typed;

        if (c.alert != nullptr)
        {
            EXPECT_EQ (box.getAlert().getMessage(), c.alert);
            box.getAlert().okPressed();
            EXPECT_TRUE (box.isVisible()) << "the box stays open after the message";
        }

        if (c.created != nullptr)
        {
            EXPECT_TRUE (root.getChildFile (c.created).isDirectory()) << c.typed;
            EXPECT_FALSE (box.isVisible());
        }
    }

    // Closing is checked only after the posted messages are delivered. Input then goes back to the
    // browser.
    box.show();
    box.getCancelButton().triggerClick();
    deliverPostedMessages();
    EXPECT_FALSE (box.isVisible());
    EXPECT_TRUE (browser.isCurrentlyModal()) << "closing the box hands input back to the browser";
}

// Return with an empty name must not create a folder or close the box. Posted messages are
// delivered first, so any deferred action would already have run before the checks.
TEST_F (SaveBrowserFixture, ReturnInAnEmptyNameBoxDoesNothing)
{
    auto& box = *browser.getNewFolderComponent();
    list().setRoot (root);
    box.show();
    box.getTextEditor().setText ("");
    box.timerCallback();

    box.textEditorReturnKeyPressed (box.getTextEditor());
    deliverPostedMessages();
    EXPECT_TRUE (box.isVisible());
    EXPECT_EQ (root.findChildFiles (juce::File::findDirectories, false).size(), 0);
}
