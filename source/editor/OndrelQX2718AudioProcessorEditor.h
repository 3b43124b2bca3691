/*
 * Declares the plug-in window, which the processor creates and the editor refers to. The
 * constructor builds the skin controls. Gestures on buttons, sliders and labels reach the
 * processor through the listener callbacks, and a repeating timer reads the processor's state back
 * into the controls so that changes made elsewhere show up. The preset browser, the overwrite
 * prompt, the alert and the about splash are owned panels that sit over the controls. Everything
 * runs on the message thread.
 */
#pragma once

#include "editor/EditorGestures.h"
#include "editor/EditorLayout.h"
#include "editor/Tevari2StateButton.h"
#include "editor/Tevari2StateKickButton.h"
#include "editor/Tevari4StateButton3PDT.h"
#include "editor/TevariImage.h"
#include "editor/TevariKnob.h"
#include "editor/TevariOndrelKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

/* These types are held only through unique_ptr members, so forward declarations are enough in this
   header. */
class OndrelQX2718AudioProcessor;
class TevariAlertComponent;
class TevariOndrelQX2718OverwriteComponent;
class TevariOndrelQX2718PresetBrowser;
class TevariOndrelQX2718PresetMenu;
class TevariSplashScreen;

/** The plug-in window: a fixed 325 x 500 skin whose controls write straight
    into the processor, and a 50 ms timer that pulls the processor's state
    (meter, parameters, A/B channel, preset label) back into the controls.
    It owns no audio state. Message thread only. */
class OndrelQX2718AudioProcessorEditor : public juce::AudioProcessorEditor,
                                         public juce::Timer,
                                         public juce::Button::Listener,
                                         public juce::Slider::Listener,
                                         public juce::Label::Listener
{
public:
    explicit OndrelQX2718AudioProcessorEditor (OndrelQX2718AudioProcessor& processor);
    /* The destructor is declared here and defined out of line, so the unique_ptr members of
       forward-declared types are destroyed where those types are complete. */
    ~OndrelQX2718AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    /** File menu item ids. */
    enum FileMenuItem
    {
        /* Ids start at 1 because a popup menu reports 0 when it is dismissed without a choice, and
           performFileMenuItem treats 0 as nothing to do. */
        savePresetItem = 1,
        savePresetAsItem = 2,
        userManualItem = 3,
        websiteItem = 4
    };

    /** Does what the file menu item id stands for (0: nothing chosen). */
    void performFileMenuItem (int itemId);

    /** The message of a preset saved by a newer version. */
    static juce::String newerVersionMessage (const juce::String& presetName);

    static juce::File getUserManual();
    static constexpr int refreshIntervalMs = 50;
    static constexpr int presetRefreshTicks = 3;
    static constexpr const char* websiteAddress = "https://tevari.example.com";
    static constexpr const char* downloadAddress = "https://tevari.example.com/downloads/OndrelQX2718";

private:
    void createChildren();
    void readControlsFromProcessor();
    void refreshMeter();
    void refreshChannel();
    void showCopyPictureForChannel (int channel);
    void writeOversampling (juce::Button* button);
    void switchChannel();
    void copyChannel();
    void runPresetLoad();
    void quickSave();
    void showSaveBrowser();
    void openUserManual();
    void showFileMenu();
    void showAbout();
    void place (juce::Component& component, const EditorLayout::Entry& entry);
    static SkinPicture imageOf (const EditorLayout::Entry& entry);
    TevariKnob* knobFor (int parameterIndex) const;
    int parameterOf (const juce::Slider* slider) const;

    /* This is a reference, not ownership: the processor owns the editor and deletes it before
       itself, so the reference stays valid for the editor's whole life. */
    OndrelQX2718AudioProcessor& processor;
    EditorGestures gestures;
    SkinPicture background;
    /* Members are destroyed in reverse order, so every child pointer declared below is gone before
       this look-and-feel is. */
    juce::LookAndFeel_V3 lookAndFeel;
    bool presetRefreshPending = true;
    int presetRefreshCount = 0;

    std::unique_ptr<Tevari2StateKickButton> fileButton_;
    std::unique_ptr<Tevari2StateKickButton> presetDecButton_;
    std::unique_ptr<Tevari2StateKickButton> presetIncButton_;
    std::unique_ptr<TevariOndrelQX2718PresetMenu> presetMenu_;
    std::unique_ptr<TevariImage> inputMeter_;
    std::unique_ptr<TevariImage> inputPeak_;
    std::unique_ptr<Tevari2StateButton> abButton_;
    std::unique_ptr<Tevari2StateKickButton> abCopyButton_;
    std::unique_ptr<Tevari4StateButton3PDT> bypassButton_;
    std::unique_ptr<TevariKnob> inputVolKnob_;
    std::unique_ptr<TevariKnob> fuzzKnob_;
    std::unique_ptr<TevariKnob> toneKnob_;
    std::unique_ptr<TevariKnob> levelKnob_;
    std::unique_ptr<TevariKnob> dryWetKnob_;
    std::unique_ptr<TevariOndrelKnob> fuzzTypeKnob_;
    /* There is one button per oversampling choice, and the array is sized by the parameter set's
       choice count. */
    std::array<std::unique_ptr<Tevari2StateButton>, Parameters::numOversamplingChoices> oversamplingButtons_;
    std::unique_ptr<Tevari2StateKickButton> aboutShowButton_;
    /* Overlay panels are declared last, so they are destroyed before the controls above them. */
    std::unique_ptr<TevariSplashScreen> aboutContainer_;
    std::unique_ptr<TevariOndrelQX2718PresetBrowser> savePresetBrowser_;
    std::unique_ptr<TevariOndrelQX2718OverwriteComponent> overwritePresetComponent_;
    std::unique_ptr<TevariAlertComponent> alert_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrelQX2718AudioProcessorEditor)
};
