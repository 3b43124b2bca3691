/*
 * Opens a visible editor on the preset folder fixture's processor and hands tests its children by
 * component name, and the test fails when a name is not found.
 */
#pragma once

#include "EditorTestSupport.h"
#include "PresetFolderFixture.h"

#include "editor/OndrelQX2718AudioProcessorEditor.h"
#include "editor/TevariAlertComponent.h"
#include "editor/TevariOndrelQX2718PresetMenu.h"

/** A visible editor on the fixture's processor, with its children found by name. */
struct EditorFixture : PresetFolderFixture
{
    EditorFixture()
    {
        editor = std::make_unique<OndrelQX2718AudioProcessorEditor> (processor);
        editor->setVisible (true);
    }

    /* Destroys the editor first, while the processor it was built on still exists. */
    ~EditorFixture() override { editor.reset(); }

    template <typename T>
    T& child (const char* name)
    {
        auto* c = EditorTest::findChild<T> (*editor, name);
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    /* Runs the editor's timer callback directly, so the test decides when the window catches up
       with the processor. */
    void tick() { editor->timerCallback(); }

    TevariOndrelQX2718PresetMenu& presetMenu() { return child<TevariOndrelQX2718PresetMenu> ("presetMenu_"); }
    TevariAlertComponent& alert() { return child<TevariAlertComponent> ("alert_"); }

    std::unique_ptr<OndrelQX2718AudioProcessorEditor> editor;
};
