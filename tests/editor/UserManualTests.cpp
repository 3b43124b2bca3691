// The user manual from installation to the desktop: tools/install-manual.sh
// (what tools/ondrel.sh demo runs) puts the built PDF into the documents
// folder, and the file menu's "User Manual" hands exactly that file to the
// desktop's opener. The opener is a recording stand-in for xdg-open, first on
// PATH, so nothing is opened for real.

#include "EditorTestSupport.h"

#include "editor/OndrelQX2718AudioProcessorEditor.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "shell/PresetFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#ifndef ONDREL_SOURCE_DIR
#error "the test program is built with ONDREL_SOURCE_DIR"
#endif

#ifndef ONDREL_MANUAL_PDF
#error "the test program is built with ONDREL_MANUAL_PDF"
#endif

namespace
{
constexpr int openerTimeoutMs = 10000;

/** An environment variable set for the lifetime of the object. */
struct ScopedEnvironment
{
    ScopedEnvironment (const char* variableName, const juce::String& value)
        : name (variableName)
    {
        if (const auto* old = std::getenv (name))
            previous = juce::String (old);

        setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironment()
    {
        if (previous.has_value())
            setenv (name, previous->toRawUTF8(), 1);
        else
            unsetenv (name);
    }

    const char* name;
    std::optional<juce::String> previous;
};

/** Where a user's desktop names the documents folder, if anywhere. */
struct DocumentsCase
{
    const char* description;
    const char* userDirs;          // ~/.config/user-dirs.dirs, or nullptr for none
    const char* existingFolder;    // made below the home folder first, or nullptr
    const char* expectedDocuments; // below the home folder
};

const DocumentsCase documentsCases[] = {
    { "NoDesktopSettings", nullptr, nullptr, "Documents" },
    { "DesktopDocumentsFolder", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "Dokumente", "Dokumente" },
    { "DesktopFolderThatDoesNotExist", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", nullptr, "Documents" },
};

/** A scratch home folder made the process's HOME, and a recording xdg-open
    first on PATH. */
struct UserManualFixture : ::testing::TestWithParam<DocumentsCase>
{
    UserManualFixture()
    {
        home = juce::File::createTempFile ("ondrel-home");
        home.createDirectory();
        record = home.getChildFile ("opened.txt");

        const auto bin = home.getChildFile ("bin");
        const auto opener = bin.getChildFile ("xdg-open");
        bin.createDirectory();
        const auto part = (record.getFullPathName() + ".part").quoted();
        opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" > " + part + "\nmv " + part + " " + record.getFullPathName().quoted() + "\n",
                                false, false, "\n");
        opener.setExecutePermission (true);

        homeVariable = std::make_unique<ScopedEnvironment> ("HOME", home.getFullPathName());
        pathVariable = std::make_unique<ScopedEnvironment> ("PATH", bin.getFullPathName() + ":" + juce::String (std::getenv ("PATH")));
        PresetFolder::setDocumentsFolderForTesting ({});
    }

    ~UserManualFixture() override
    {
        pathVariable.reset();
        homeVariable.reset();
        home.deleteRecursively();
    }

    /** Runs the install script as tools/ondrel.sh does; the path it printed. */
    juce::String install()
    {
        juce::ChildProcess script;
        const juce::StringArray command { "bash", ONDREL_SOURCE_DIR "/tools/install-manual.sh", ONDREL_MANUAL_PDF };

        if (! script.start (command))
            return {};

        const auto output = script.readAllProcessOutput().trim();
        return script.waitForProcessToFinish (openerTimeoutMs) && script.getExitCode() == 0 ? output : juce::String();
    }

    /** The arguments the opener was started with, one per line; "" if it was not started in time. */
    juce::String waitForOpener()
    {
        for (const auto start = juce::Time::getMillisecondCounter(); juce::Time::getMillisecondCounter() - start < (juce::uint32) openerTimeoutMs;)
        {
            if (record.existsAsFile())
                return record.loadFileAsString().trimEnd();

            juce::Thread::sleep (20);
        }

        return {};
    }

    juce::File home;
    juce::File record;
    std::unique_ptr<ScopedEnvironment> homeVariable, pathVariable;
};
}

TEST_P (UserManualFixture, FileMenuOpensTheManualWhereTheInstallPutIt)
{
    const auto& c = GetParam();

    if (c.existingFolder != nullptr)
        home.getChildFile (c.existingFolder).createDirectory();

    if (c.userDirs != nullptr)
    {
        const auto settings = home.getChildFile (".config/user-dirs.dirs");
        settings.getParentDirectory().createDirectory();
        settings.replaceWithText (c.userDirs, false, false, "\n");
    }

    const auto expected = home.getChildFile (c.expectedDocuments).getChildFile ("Tevari/User Manuals/OndrelQX2718 Manual.pdf");
    const auto installed = install();
    ASSERT_EQ (installed, expected.getFullPathName());
    ASSERT_TRUE (expected.hasIdenticalContentTo (juce::File (ONDREL_MANUAL_PDF)));
    EXPECT_EQ (OndrelQX2718AudioProcessorEditor::getUserManual(), expected);

    OndrelQX2718AudioProcessor processor;
    OndrelQX2718AudioProcessorEditor editor (processor);
    editor.setVisible (true);
    editor.performFileMenuItem (OndrelQX2718AudioProcessorEditor::userManualItem);

    EXPECT_EQ (waitForOpener(), installed);
    auto* alert = EditorTest::findChild<juce::Component> (editor, "alert_");
    ASSERT_NE (alert, nullptr);
    EXPECT_FALSE (alert->isVisible()) << "no \"not available\" message";
}

INSTANTIATE_TEST_SUITE_P (EditorUserManual, UserManualFixture, ::testing::ValuesIn (documentsCases),
                          [] (const ::testing::TestParamInfo<DocumentsCase>& p)
                          { return std::string (p.param.description); });
