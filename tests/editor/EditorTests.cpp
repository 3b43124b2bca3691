/*
 * Drives the plug-in editor headless and checks it against its processor, with controls worked
 * through synthetic clicks, slider writes and menu commands. Most tests go in one of two
 * directions. Some act on a control and read the processor's parameters back. Others set a
 * parameter on the processor and call the fixture's tick() so the editor reads the new values.
 * ParameterLog records which parameters the processor announced to its listeners.
 * ProcessorWithLateChange writes one parameter while the editor is still reading the others, to
 * test the refresh flag's order of clearing and reading.
 */
#include "EditorFixture.h"

#include "editor/TevariOndrelKnob.h"
#include "editor/TevariOndrelQX2718OverwriteComponent.h"
#include "editor/TevariOndrelQX2718PresetBrowser.h"
#include "editor/TevariOndrelQX2718PresetMenu.h"
#include "editor/TevariSplashScreen.h"

using namespace EditorTest;

namespace
{
// Listener that collects every parameter index the processor announces, with the last value for
// each, so a test can tell a write that was announced from one that was only stored.
struct ParameterLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // A SortedSet keeps each index once, however often it is announced, so indices.size()
        // counts distinct parameters.
        indices.add (index);
        values.set (index, value);
    }

    // Required because the base declares it pure virtual; whole-processor changes are of no
    // interest here.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::SortedSet<int> indices;
    juce::HashMap<int, float> values;
};

// In oversampling index order (0 = 1x ... 3 = 8x), so names[k] is the button for index k.
const char* const oversamplingButtonNames[] = { "oversampling1xButton_", "oversampling2xButton_", "oversampling4xButton_",
                                                "oversampling8xButton_" };

/** Host automation that lands while the window reads the values: once
    armed, the read of dryWet (which comes after tone's) moves tone. */
struct ProcessorWithLateChange : OndrelQX2718AudioProcessor
{
    float getParameter (int index) override
    {
        // Cleared before the write so one arming injects exactly one change. The dryWet value is
        // still returned, so the editor's read goes on as normal after tone has moved.
        if (armed && index == Parameters::dryWet)
        {
            armed = false;
            setParameter (Parameters::tone, lateTone);
        }

        return OndrelQX2718AudioProcessor::getParameter (index);
    }

    // Different from the 0.5 the editor shows first, so the test can tell whether the late value
    // was picked up.
    static constexpr float lateTone = 0.75f;
    bool armed = false;
};

// The editor is built on the subclass so that its reads go through the overriding getParameter.
// host is declared before editor, so it is built first and destroyed last.
struct LateChangeFixture : PresetFolderFixture
{
    ProcessorWithLateChange host;
    OndrelQX2718AudioProcessorEditor editor { host };
};
}

TEST_F (EditorFixture, ChildrenHaveTheirNamesAndBoundsInCreationOrder)
{
    struct Expected
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };

    // Listed in child order: the twenty controls first, then the four full-window overlays.
    const Expected table[] = {
        { "fileButton_", { 6, 3, 58, 26 } },
        { "presetDecButton_", { 263, 3, 29, 26 } },
        { "presetIncButton_", { 292, 3, 29, 26 } },
        { "presetMenu_", { 67, 3, 192, 26 } },
        { "inputMeter_", { 5, 36, 77, 16 } },
        { "inputPeak_", { 75, 36, 7, 16 } },
        { "abButton_", { 92, 35, 62, 23 } },
        { "abCopyButton_", { 163, 30, 75, 25 } },
        { "bypassButton_", { 222, 400, 90, 99 } },
        { "inputVolKnob_", { 22, 66, 41, 42 } },
        { "fuzzKnob_", { 17, 176, 96, 95 } },
        { "toneKnob_", { 113, 176, 96, 95 } },
        { "levelKnob_", { 209, 176, 96, 95 } },
        { "dryWetKnob_", { 263, 66, 41, 42 } },
        { "fuzzTypeKnob_", { 16, 288, 180, 136 } },
        { "oversampling1xButton_", { 100, 107, 21, 14 } },
        { "oversampling2xButton_", { 135, 107, 21, 14 } },
        { "oversampling4xButton_", { 170, 107, 21, 14 } },
        { "oversampling8xButton_", { 205, 107, 21, 14 } },
        { "aboutShowButton_", { 15, 425, 109, 58 } },
        { "aboutContainer_", { 3, 0, 325, 500 } },
        { "savePresetBrowser_", { 0, 0, 325, 500 } },
        { "overwritePresetComponent_", { 0, 0, 325, 500 } },
        { "alert_", { 0, 0, 325, 500 } },
    };

    EXPECT_EQ (editor->getBounds().getWidth(), 325);
    EXPECT_EQ (editor->getBounds().getHeight(), 500);
    // An ASSERT, so the loop below never asks for a child index that does not exist.
    ASSERT_EQ (editor->getNumChildComponents(), (int) std::size (table));

    for (int i = 0; i < (int) std::size (table); ++i)
    {
        auto* c = editor->getChildComponent (i);
        EXPECT_EQ (c->getName(), table[i].name) << "child " << i;
        EXPECT_EQ (c->getBounds(), table[i].bounds) << table[i].name;
        // Indices 0 to 19 are the controls up to aboutShowButton_; 20 to 23 are the overlays,
        // which stay hidden until opened.
        EXPECT_EQ (c->isVisible(), i < 20) << table[i].name << ": overlays start hidden";
    }
}

TEST_F (EditorFixture, MeterShowsTheCeilingFrameAndTheClipLightAnyValueAboveZero)
{
    struct Case
    {
        float level;
        int meterFrame;
        float clip;
        int clipFrame;
    };

    // Meter frame is level × 10 rounded up and capped at 10: 1e-6 gives frame 1, 0.1 gives 1, 0.11
    // gives 2, 0.95 gives 10, and 3.0 still gives 10. The clip light shows frame 1 for any clip
    // value above zero, so 0.5 lights it too.
    const Case cases[] = { { 0.0f, 0, 0.0f, 0 }, { 1.0e-6f, 1, 1.0f, 1 }, { 0.1f, 1, 0.0f, 0 }, { 0.11f, 2, 0.5f, 1 }, { 0.95f, 10, 0.0f, 0 }, { 1.0f, 10, 1.0f, 1 }, { 3.0f, 10, 0.0f, 0 } };

    auto& meter = child<TevariImage> ("inputMeter_");
    auto& peak = child<TevariImage> ("inputPeak_");

    for (const auto& c : cases)
    {
        processor.inputLevel.store (c.level);
        processor.clipIndicator.store (c.clip);
        // The values are stored in the processor's atomics and only reach the images when the
        // editor reads them on a tick.
        tick();
        EXPECT_EQ (meter.getFrame(), c.meterFrame) << "level " << c.level;
        EXPECT_EQ (peak.getFrame(), c.clipFrame) << "clip " << c.clip;
    }
}

TEST_F (EditorFixture, OversamplingButtonsAreOneRadioGroupWritingTheFourValues)
{
    const auto* names = oversamplingButtonNames;

    // The final click repeats index 0 on the button already lit. The radio group must keep it lit
    // and leave the value at index 0.
    for (int k : { 2, 3, 1, 0, 0 }) // the last click is on the lit button again
    {
        click (child<juce::Button> (names[k]));
        EXPECT_EQ (Parameters::oversamplingIndexOf (processor.getParameter (Parameters::oversampling)), k);

        for (int j = 0; j < 4; ++j)
            EXPECT_EQ (child<juce::Button> (names[j]).getToggleState(), j == k) << names[j] << " after clicking " << names[k];
    }
}

TEST_F (EditorFixture, OpensWithTheProcessorsValuesAndFollowsItOnTheNextTick)
{
    // The old editor is removed first so the new one's constructor sees these values. That shows
    // the opening state with no tick. 0.6666667 is index 2 (4x) in the oversampling table further
    // down.
    editor.reset();
    processor.setParameter (Parameters::oversampling, 0.6666667f);
    processor.setParameter (Parameters::fuzz, 0.25f);
    processor.setParameter (Parameters::onBypass, 0.0f);
    editor = std::make_unique<OndrelQX2718AudioProcessorEditor> (processor);

    EXPECT_TRUE (child<juce::Button> ("oversampling4xButton_").getToggleState());
    EXPECT_FALSE (child<juce::Button> ("oversampling1xButton_").getToggleState());
    EXPECT_DOUBLE_EQ (child<juce::Slider> ("fuzzKnob_").getValue(), 0.25);
    EXPECT_FALSE (child<juce::Button> ("bypassButton_").getToggleState());

    // The first tick takes in the changes made before construction. Tone set after it must then
    // appear on the next tick, and the preset name gains "*" because the values no longer match
    // the preset.
    tick();
    processor.setParameter (Parameters::tone, 0.75f); // as host automation would
    tick();
    EXPECT_DOUBLE_EQ (child<juce::Slider> ("toneKnob_").getValue(), 0.75);
    EXPECT_TRUE (presetMenu().getText().endsWith ("*"));
}

TEST_F (EditorFixture, KnobsWriteTheirParametersThroughTheHost)
{
    struct Case
    {
        const char* knob;
        int parameter;
    };

    const Case cases[] = { { "inputVolKnob_", Parameters::inputVol }, { "fuzzKnob_", Parameters::fuzz }, { "toneKnob_", Parameters::tone }, { "levelKnob_", Parameters::level }, { "dryWetKnob_", Parameters::dryWet }, { "fuzzTypeKnob_", Parameters::fuzzType } };

    ParameterLog log;
    processor.addListener (&log);

    for (const auto& c : cases)
    {
        // A synchronous notification makes the slider's listener write the parameter before the
        // checks below.
        child<juce::Slider> (c.knob).setValue (0.75, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor.getParameter (c.parameter), 0.75f) << c.knob;
        // A log entry proves the write was announced to the processor's listeners, as a host would
        // see it, and not just stored.
        EXPECT_TRUE (log.indices.contains (c.parameter)) << c.knob;
    }

    processor.removeListener (&log);
}

TEST_F (EditorFixture, SwitchingChannelsResendsAllEightParametersAndCopiesInTheShownDirection)
{
    // Channel A is given its own fuzz value and preset path so that the later copies and switches
    // can be traced.
    processor.setParameter (Parameters::fuzz, 0.2f);
    processor.setPresetPath ("a-preset.tqxp");
    auto& ab = child<juce::Button> ("abButton_");

    ParameterLog log;
    processor.addListener (&log);
    click (ab);
    processor.removeListener (&log);

    EXPECT_EQ (processor.getActiveChannel(), 1);
    // A switch announces every one of the Parameters::count parameters, since the whole channel's
    // values change at once.
    EXPECT_EQ (log.indices.size(), Parameters::count);
    EXPECT_EQ (presetMenu().getText(), "Init*") << "channel B's own preset";

    // B is active: the copy goes B onto A.
    processor.setParameter (Parameters::fuzz, 0.9f);
    // The copy follows the channel shown. With B active it overwrites A, so switching back finds A
    // holding B's 0.9 under A's own preset name, marked modified.
    click (child<juce::Button> ("abCopyButton_"));
    click (ab);
    EXPECT_EQ (processor.getActiveChannel(), 0);
    EXPECT_FLOAT_EQ (processor.getParameter (Parameters::fuzz), 0.9f);
    EXPECT_EQ (presetMenu().getText(), "a-preset*");

    // A is active: the copy goes A onto B.
    processor.setParameter (Parameters::fuzz, 0.4f);
    // Now A is active, so the copy goes onto B, and switching to B shows 0.4.
    click (child<juce::Button> ("abCopyButton_"));
    click (ab);
    EXPECT_FLOAT_EQ (processor.getParameter (Parameters::fuzz), 0.4f);
}

TEST_F (EditorFixture, FootswitchWritesTheMasterSwitch)
{
    auto& footswitch = child<juce::Button> ("bypassButton_");
    // The footswitch starts lit, matching onBypass 1.0; each click flips the parameter between 1
    // and 0.
    ASSERT_TRUE (footswitch.getToggleState());

    click (footswitch);
    EXPECT_FLOAT_EQ (processor.getParameter (Parameters::onBypass), 0.0f);
    click (footswitch);
    EXPECT_FLOAT_EQ (processor.getParameter (Parameters::onBypass), 1.0f);
}

TEST_F (EditorFixture, StepsThroughPresetsAndWarnsAboutNewerOnes)
{
    // Both presets are saved with level 0.3. two.tqxp is then edited to claim a newer
    // presetVersion, and level is moved to 0.5 so that a successful load shows up as 0.3 again.
    processor.setParameter (Parameters::level, 0.3f);
    writePreset ("one.tqxp");
    const auto newer = writePreset ("two.tqxp");
    auto document = juce::parseXML (newer);
    document->getChildByName ("Properties")->setAttribute ("presetVersion", "2.0");
    document->getChildByName ("Properties")->getChildElement (5)->setAttribute ("property", "level");
    document->writeTo (newer);
    processor.setParameter (Parameters::level, 0.5f);

    presetMenu().setCurrentPreset ("one.tqxp");
    click (child<juce::Button> ("presetIncButton_"));
    EXPECT_EQ (processor.getPresetPath(), "two.tqxp");
    EXPECT_TRUE (alert().isVisible());
    EXPECT_TRUE (alert().getMessage().startsWith ("\"two.tqxp\"\nwas made using a newer version of Ondrel QX2718.\n"));
    EXPECT_FLOAT_EQ (processor.getParameter (Parameters::level), 0.3f) << "a newer preset still loads";
    alert().okPressed();

    // The next step lands on one.tqxp, whose version is not newer, so no warning appears.
    click (child<juce::Button> ("presetIncButton_"));
    EXPECT_EQ (processor.getPresetPath(), "one.tqxp");
    EXPECT_FALSE (alert().isVisible());
}

TEST_F (EditorFixture, SavePresetAsksBeforeOverwritingAndFallsBackToTheBrowser)
{
    auto& overwrite = child<TevariOndrelQX2718OverwriteComponent> ("overwritePresetComponent_");
    auto& browser = child<TevariOndrelQX2718PresetBrowser> ("savePresetBrowser_");

    // The current preset path Init.tqxp has no file in the folder, so saving opens the browser
    // instead of the overwrite prompt.
    editor->performFileMenuItem (OndrelQX2718AudioProcessorEditor::savePresetItem);
    EXPECT_TRUE (browser.isVisible()) << "Init.tqxp does not exist";
    browser.cancelPressed();

    writePreset ("s/mine.tqxp");
    processor.setPresetPath ("s/mine.tqxp");
    editor->performFileMenuItem (OndrelQX2718AudioProcessorEditor::savePresetItem);
    EXPECT_TRUE (overwrite.isVisible());
    EXPECT_EQ (overwrite.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"s/mine.tqxp\"");

    // Tone is changed after the prompt opens. A file that matches the current state after OK
    // therefore proves it was written at confirmation.
    processor.setParameter (Parameters::tone, 0.1f);
    overwrite.okPressed();
    EXPECT_FALSE (overwrite.isVisible());
    EXPECT_FALSE (processor.presetDiffersFromCurrent (juce::parseXML (root.getChildFile ("s/mine.tqxp"))));

    // The ".." steps lead out of the preset folder. The overwrite prompt must stay closed; the
    // browser is cancelled afterwards so no overlay stays open.
    processor.setPresetPath ("../../escape.tqxp");
    editor->performFileMenuItem (OndrelQX2718AudioProcessorEditor::savePresetItem);
    EXPECT_FALSE (overwrite.isVisible()) << "a stored path outside the folder is never written";
    browser.cancelPressed();
}

TEST_F (EditorFixture, MissingManualIsReportedWithTheErrorIcon)
{
    editor->performFileMenuItem (OndrelQX2718AudioProcessorEditor::userManualItem);
    EXPECT_TRUE (alert().isVisible());
    EXPECT_EQ (alert().getIconId(), 4);
    EXPECT_EQ (alert().getMessage(), "User manual on: \"" + OndrelQX2718AudioProcessorEditor::getUserManual().getFullPathName() + "\" is not available.");
    EXPECT_TRUE (OndrelQX2718AudioProcessorEditor::getUserManual().isAChildOf (documents));
    alert().okPressed();
}

namespace
{
/** The editor's own look with one change: popups open inside a component
    instead of as desktop windows, which need a window manager's atoms. */
struct InWindowMenus : juce::LookAndFeel_V3
{
    // Every popup the window's look opens becomes a child of parent, so counting parent's children
    // shows which look created a menu.
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override { return &parent; }

    juce::Component parent;
};
}

TEST_F (EditorFixture, WindowHasTheClassicLookAndBothMenusPopUpInTheWindowsLook)
{
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V3*> (&editor->getLookAndFeel()), nullptr);

    // The window gets a stand-in of its look; a popup that ignored it would
    // fall back to the framework's default, here a second stand-in.
    InWindowMenus look, fallback;
    // Both parents get a real area so that a popup has room to be placed inside them.
    look.parent.setBounds (0, 0, 800, 800);
    fallback.parent.setBounds (0, 0, 800, 800);
    auto* const windowsOwnLook = &editor->getLookAndFeel();
    // Restores the window's look and clears the default even when an ASSERT below ends the test
    // early.
    const juce::ScopeGuard restore { [&]
                                     {
                                         editor->setLookAndFeel (windowsOwnLook);
                                         juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
                                     } };
    editor->setLookAndFeel (&look);
    juce::LookAndFeel::setDefaultLookAndFeel (&fallback);
    writePreset ("Mine.tqxp");
    auto& fileButton = child<juce::Button> ("fileButton_");
    auto& presets = presetMenu();

    struct Menu
    {
        const char* name;
        std::function<void()> open;
    };

    const Menu menus[] = {
        { "file menu", [&]
          { click (fileButton); } },
        { "preset menu", [&]
          { static_cast<juce::Component&> (presets).mouseDown (mouseEvent (presets, { 20.0f, 10.0f })); } },
    };

    std::vector<juce::Colour> backgrounds;

    for (const auto& menu : menus)
    {
        menu.open();
        EXPECT_EQ (fallback.parent.getNumChildComponents(), 0) << menu.name << " opened in the default look";
        ASSERT_EQ (look.parent.getNumChildComponents(), 1) << menu.name << " opened through the window's look";
        auto& popup = *look.parent.getChildComponent (0);
        EXPECT_EQ (&popup.getLookAndFeel(), &look) << menu.name;
        // A pixel on the popup's second row, at mid-width, stands for its background colour.
        backgrounds.push_back (snapshot (popup).getPixelAt (popup.getWidth() / 2, 1));

        juce::PopupMenu::dismissAllActiveMenus();
        // Dismissal goes through posted messages, so they are delivered before checking that the
        // popup has left parent.
        deliverPostedMessages();
        EXPECT_EQ (look.parent.getNumChildComponents(), 0) << menu.name;
    }

    EXPECT_EQ (backgrounds[0], backgrounds[1]) << "both popups are painted alike";
    // Compared with LookAndFeel_V4's popup background, so a popup that kept the framework's
    // default colours fails.
    EXPECT_NE (backgrounds[1], juce::LookAndFeel_V4().findColour (juce::PopupMenu::backgroundColourId))
        << "not the framework's dark menu";
}

TEST_F (EditorFixture, AboutPanelOpensModallyWithTheVersionAndAnyClickClosesIt)
{
    auto& about = child<TevariSplashScreen> ("aboutContainer_");
    auto& footswitch = child<juce::Button> ("bypassButton_");

    click (child<juce::Button> ("aboutShowButton_"));
    // The second click must not register another modal component, so the modal count below must be
    // exactly 1.
    click (child<juce::Button> ("aboutShowButton_")); // a second opening must not stack
    EXPECT_TRUE (about.isVisible());
    EXPECT_TRUE (about.getVersionText().startsWith ("1.0.6 ("));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    // While the panel is modal, the click must not reach the footswitch, so it stays lit.
    click (footswitch);
    EXPECT_TRUE (footswitch.getToggleState()) << "controls behind the panel take no clicks";

    // A press anywhere on the panel closes it and ends its modal state, after which the footswitch
    // responds again.
    about.mouseDown (mouseEvent (about, { 200, 300 }));
    EXPECT_FALSE (about.isVisible());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    click (footswitch);
    EXPECT_FALSE (footswitch.getToggleState());
}

TEST_F (EditorFixture, SelectorShowsTheCircuitThatPlays)
{
    struct Case
    {
        float fuzzType;
        int circuit;
    };

    // Five circuits over 0 to 1. 0 gives circuit 0, (0, 0.25] gives 1, (0.25, 0.5] gives 2, (0.5,
    // 0.75] gives 3 and (0.75, 1] gives 4; the cases sit on each side of the bounds.
    const Case cases[] = { { 0.0f, 0 }, { 0.1f, 1 }, { 0.25f, 1 }, { 0.26f, 2 }, { 0.5f, 2 }, { 0.74f, 3 }, { 0.75f, 3 }, { 0.9f, 4 }, { 1.0f, 4 } };

    processor.prepareToPlay (48000.0, 512);
    auto& selector = child<TevariOndrelKnob> ("fuzzTypeKnob_");

    for (const auto& c : cases)
    {
        processor.setParameter (Parameters::fuzzType, c.fuzzType);
        processor.applySwitch();
        tick();
        EXPECT_EQ (processor.getTargetModelIndex(), c.circuit) << "fuzzType " << c.fuzzType;
        // Compared with the processor's target model, the circuit it actually switched to, not
        // with the raw parameter.
        EXPECT_EQ (selector.getFrameIndex(), processor.getTargetModelIndex()) << "fuzzType " << c.fuzzType;
    }
}

TEST_F (EditorFixture, LitOversamplingButtonIsTheFactorThatPlays)
{
    struct Case
    {
        float oversampling;
        int factorIndex;
    };

    // 0 gives index 0, (0, 1/3] gives 1, (1/3, 2/3] gives 2 and anything above gives 3.
    const Case cases[] = { { 0.0f, 0 }, { 0.1f, 1 }, { 0.33333334f, 1 }, { 0.34f, 2 }, { 0.6666667f, 2 }, { 0.67f, 3 }, { 1.0f, 3 } };

    processor.prepareToPlay (48000.0, 512);

    for (const auto& c : cases)
    {
        processor.setParameter (Parameters::oversampling, c.oversampling);
        processor.applySwitch();
        tick();
        EXPECT_EQ (processor.getOversamplingIndex(), c.factorIndex) << "oversampling " << c.oversampling;

        for (int j = 0; j < Parameters::numOversamplingChoices; ++j)
            EXPECT_EQ (child<juce::Button> (oversamplingButtonNames[j]).getToggleState(), j == processor.getOversamplingIndex())
                << oversamplingButtonNames[j] << " at " << c.oversampling;
    }
}

TEST_F (EditorFixture, TickClearsTheRefreshFlagAndAChangeAfterItShowsOnTheNextTick)
{
    auto& tone = child<juce::Slider> ("toneKnob_");

    processor.setParameter (Parameters::tone, 0.75f);
    tick();
    EXPECT_FALSE (processor.parametersChanged.load());
    EXPECT_DOUBLE_EQ (tone.getValue(), 0.75);

    processor.setParameter (Parameters::tone, 0.25f);
    // setParameter raises the flag again, and the next tick must both show the value and clear the
    // flag.
    EXPECT_TRUE (processor.parametersChanged.load());
    tick();
    EXPECT_DOUBLE_EQ (tone.getValue(), 0.25);
    EXPECT_FALSE (processor.parametersChanged.load());
}

TEST_F (LateChangeFixture, ChangeLandingWhileTheWindowReadsShowsOnTheNextTick)
{
    auto* tone = findChild<juce::Slider> (editor, "toneKnob_");
    ASSERT_NE (tone, nullptr);

    // timerCallback is called directly in place of the timer, so the late change lands inside one
    // known tick.
    host.armed = true;
    editor.timerCallback();
    ASSERT_FALSE (host.armed) << "the change landed during the tick";
    // Tone was read before the dryWet read moved it, so this tick still shows 0.5.
    EXPECT_DOUBLE_EQ (tone->getValue(), 0.5) << "tone was read before it landed";

    // The late write raised the flag again after this tick's clearing, so the next tick shows
    // 0.75; clearing after the reads would lose it.
    editor.timerCallback();
    EXPECT_DOUBLE_EQ (tone->getValue(), ProcessorWithLateChange::lateTone);
}
