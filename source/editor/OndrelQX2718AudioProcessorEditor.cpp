/*
 * Builds the skinned editor window from EditorLayout, binds each control to its parameter and
 * keeps the two in step in both directions. Controls write through EditorGestures so host
 * automation sees one gesture per touch; the processor's state comes back on a timer, which polls
 * the atomic flags parametersChanged, channelChanged and presetChanged (the editor raises them too
 * after its own changes) and refreshes meters, controls, the A/B button and the preset label.
 * Overlay dialogs (about, save browser, overwrite question, alert) are hidden children covering
 * the window, brought to the front and shown on demand. The file menu runs asynchronously and
 * reaches back through a safe pointer.
 */
#include "editor/OndrelQX2718AudioProcessorEditor.h"

#include "editor/SkinImages.h"
#include "editor/TevariAlertComponent.h"
#include "editor/TevariOndrelQX2718OverwriteComponent.h"
#include "editor/TevariOndrelQX2718PresetBrowser.h"
#include "editor/TevariOndrelQX2718PresetMenu.h"
#include "editor/TevariSplashScreen.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "shell/PluginIdentity.h"
#include "shell/PresetFolder.h"

namespace
{
/** The build's word size, shown after the version on the about panel. */
juce::String wordSizeSuffix()
{
    return sizeof (void*) == 8 ? " (64bit)" : " (32bit)";
}

/** Meter frame: ceiling of (frames - 1) x level in single precision (the
    level's own), so 0.1 lights exactly one segment; silence and NaN show
    frame 0, anything at or above full scale the last frame. */
int meterFrameFor (float level, int frameCount)
{
    // ! (level > 0.0f) is true for zero, negatives and NaN alike, so all of them show frame 0; a
    // strip of one frame has nothing else to show.
    if (frameCount <= 1 || ! (level > 0.0f))
        return 0;

    // Example with 11 frames: 0.15 gives ceil (10 x 0.15) = 2; 0.5 gives 5; 1.3 gives 13, clamped
    // to frame 10.
    return juce::jmin (frameCount - 1, (int) std::ceil ((float) (frameCount - 1) * level));
}

/** The selector's position for a fuzzType value: that of the circuit that
    plays (the index rule's ceiling), not the nearest step, which the
    selector's own snapping would pick. */
double selectorValueFor (float fuzzType)
{
    // For example, with five circuits an index of 2 maps to 2 / 4 = 0.5, exactly one of the
    // selector's 0.25 steps.
    return Parameters::circuitIndexOf (fuzzType) / (double) (Parameters::numCircuits - 1);
}
}

OndrelQX2718AudioProcessorEditor::OndrelQX2718AudioProcessorEditor (OndrelQX2718AudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      gestures (p),
      background (SkinImages::picture ("background_png"))
{
    // Cleared again at the end of the destructor, before the lookAndFeel member goes away.
    setLookAndFeel (&lookAndFeel);
    createChildren();
    setSize (EditorLayout::width, EditorLayout::height);

    // Every control takes its value with dontSendNotification, so building the window writes
    // nothing to the host.
    readControlsFromProcessor();

    // Raising all three flags makes the first tick do a full refresh: controls again, the A/B
    // button and copy picture, and a fresh run of the preset label's re-reads.
    processor.presetChanged.store (true);
    processor.parametersChanged.store (true);
    processor.channelChanged.store (true);
    presetRefreshPending = true;
    presetRefreshCount = 0;
    startTimer (refreshIntervalMs);
}

OndrelQX2718AudioProcessorEditor::~OndrelQX2718AudioProcessorEditor()
{
    // Stopped first so no tick runs against children that are being torn down.
    stopTimer();

    // A drag still in progress ends its gesture here; the knobs, destroyed
    // later, must not call back into a window that is going away.
    for (int index = 0; index < Parameters::count; ++index)
        if (auto* knob = knobFor (index))
            knob->removeListener (this);

    gestures.endAll();
    // Released here, before any member is destroyed, so the two preset dialogs, which were handed
    // presetMenu_, never outlive it.
    alert_.reset();
    overwritePresetComponent_.reset();
    savePresetBrowser_.reset();
    aboutContainer_.reset();
    setLookAndFeel (nullptr);
}

SkinPicture OndrelQX2718AudioProcessorEditor::imageOf (const EditorLayout::Entry& entry)
{
    // Entries without a resource name get an empty picture instead of a lookup.
    return entry.image != nullptr ? SkinImages::picture (entry.image) : SkinPicture();
}

void OndrelQX2718AudioProcessorEditor::place (juce::Component& component, const EditorLayout::Entry& entry)
{
    // Bounds come straight from the layout entry, in window coordinates.
    component.setBounds (entry.x, entry.y, entry.width, entry.height);
    addAndMakeVisible (component);
}

void OndrelQX2718AudioProcessorEditor::createChildren()
{
    namespace L = EditorLayout;

    // The three factories differ in what they wire: kick buttons and knobs report to this editor,
    // plain images do not; knobs also get their frame count and double-click value.
    const auto makeKick = [this] (const L::Entry& entry)
    {
        auto button = std::make_unique<Tevari2StateKickButton> (entry.name);
        button->setImage (imageOf (entry));
        place (*button, entry);
        button->addListener (this);
        return button;
    };

    const auto makeImage = [this] (const L::Entry& entry)
    {
        auto image = std::make_unique<TevariImage> (entry.name);
        image->setImage (imageOf (entry), entry.frameCount);
        place (*image, entry);
        return image;
    };

    const auto makeKnob = [this] (const L::Entry& entry, double doubleClickValue)
    {
        auto knob = std::make_unique<TevariKnob> (entry.name);
        knob->setImage (imageOf (entry), entry.frameCount);
        knob->setDoubleClickReturnValue (true, doubleClickValue);
        place (*knob, entry);
        knob->addListener (this);
        return knob;
    };

    fileButton_ = makeKick (L::fileButton);
    presetDecButton_ = makeKick (L::presetDecButton);
    presetIncButton_ = makeKick (L::presetIncButton);

    // Built by hand: it needs the preset root, file pattern and current path, and reports a new
    // selection through labelTextChanged.
    presetMenu_ = std::make_unique<TevariOndrelQX2718PresetMenu> (L::presetMenu.name);
    presetMenu_->setRootFolder (PresetFolder::getRoot());
    presetMenu_->setFilePattern (PresetFolder::filePattern);
    presetMenu_->setCurrentPreset (processor.getPresetPath());
    presetMenu_->setColour (juce::Label::textColourId, juce::Colours::black);
    presetMenu_->addListener (this);
    place (*presetMenu_, L::presetMenu);

    inputMeter_ = makeImage (L::inputMeter);
    inputPeak_ = makeImage (L::inputPeak);

    // A two-state toggle whose on state means channel B; switchChannel and refreshChannel both use
    // that mapping.
    abButton_ = std::make_unique<Tevari2StateButton> (L::abButton.name);
    abButton_->setImage (imageOf (L::abButton));
    place (*abButton_, L::abButton);
    abButton_->addListener (this);

    abCopyButton_ = makeKick (L::abCopyButton);

    bypassButton_ = std::make_unique<Tevari4StateButton3PDT> (L::bypassButton.name);
    bypassButton_->setImage (imageOf (L::bypassButton));
    place (*bypassButton_, L::bypassButton);
    bypassButton_->addListener (this);

    inputVolKnob_ = makeKnob (L::inputVolKnob, L::centreDoubleClickValue);
    fuzzKnob_ = makeKnob (L::fuzzKnob, L::centreDoubleClickValue);
    toneKnob_ = makeKnob (L::toneKnob, L::centreDoubleClickValue);
    levelKnob_ = makeKnob (L::levelKnob, L::centreDoubleClickValue);
    dryWetKnob_ = makeKnob (L::dryWetKnob, L::dryWetDoubleClickValue);

    fuzzTypeKnob_ = std::make_unique<TevariOndrelKnob> (L::fuzzTypeKnob.name);
    // Range 0 to 1 in numCircuits - 1 steps so each circuit sits on a step; with five circuits the
    // steps are 0, 0.25, 0.5, 0.75 and 1.
    fuzzTypeKnob_->setRange (0.0, 1.0, 1.0 / (Parameters::numCircuits - 1));
    const auto* area = L::selectorImageArea;
    fuzzTypeKnob_->setImage (imageOf (L::fuzzTypeKnob), L::fuzzTypeKnob.frameCount, area[0], area[1], area[2], area[3]);

    for (int i = 0; i < Parameters::numCircuits; ++i)
    {
        const auto* r = L::selectorLegends[i];
        // Legend i is the hit area of position i, which gives the selector its legend jumps.
        fuzzTypeKnob_->setHitArea (i, { r[0], r[1], r[2], r[3] });
    }

    place (*fuzzTypeKnob_, L::fuzzTypeKnob);
    fuzzTypeKnob_->addListener (this);

    for (size_t k = 0; k < oversamplingButtons_.size(); ++k)
    {
        auto& button = oversamplingButtons_[k];
        button = std::make_unique<Tevari2StateButton> (L::oversamplingButtons[k].name);
        button->setImage (imageOf (L::oversamplingButtons[k]));
        // Same group id on all four, so the framework keeps only one lit and reports both the
        // button turned on and the one turned off.
        button->setRadioGroupId (L::oversamplingRadioGroup);
        place (*button, L::oversamplingButtons[k]);
        button->addListener (this);
    }

    aboutShowButton_ = makeKick (L::aboutShowButton);

    // Overlays are added hidden with addChildComponent and only become visible when shown.
    aboutContainer_ = std::make_unique<TevariSplashScreen> (L::aboutContainer.name);
    aboutContainer_->setTopLeftPosition (L::aboutContainer.x, L::aboutContainer.y);
    addChildComponent (*aboutContainer_);

    // The save browser and the overwrite dialog below keep references to the processor and to
    // presetMenu_, which is why the destructor releases them early.
    savePresetBrowser_ = std::make_unique<TevariOndrelQX2718PresetBrowser> (L::savePresetBrowser.name, "Save", PresetFolder::getRoot(),
                                                                            PresetFolder::filePattern, processor, *presetMenu_);
    savePresetBrowser_->setBounds (0, 0, L::width, L::height);
    addChildComponent (*savePresetBrowser_);

    overwritePresetComponent_ = std::make_unique<TevariOndrelQX2718OverwriteComponent> (L::overwritePresetComponent.name,
                                                                                        processor, *presetMenu_);
    overwritePresetComponent_->setBounds (0, 0, L::width, L::height);
    addChildComponent (*overwritePresetComponent_);

    alert_ = std::make_unique<TevariAlertComponent> (L::alert.name);
    alert_->setBounds (0, 0, L::width, L::height);
    addChildComponent (*alert_);
}

// Only the six slider-bound parameters map to a knob; bypass, oversampling and any other index
// give nullptr.
TevariKnob* OndrelQX2718AudioProcessorEditor::knobFor (int parameterIndex) const
{
    switch (parameterIndex)
    {
        case Parameters::fuzzType: return fuzzTypeKnob_.get();
        case Parameters::inputVol: return inputVolKnob_.get();
        case Parameters::fuzz: return fuzzKnob_.get();
        case Parameters::tone: return toneKnob_.get();
        case Parameters::level: return levelKnob_.get();
        case Parameters::dryWet: return dryWetKnob_.get();
        default: return nullptr;
    }
}

// Linear search through knobFor; -1 for a null pointer or a slider that is no knob.
int OndrelQX2718AudioProcessorEditor::parameterOf (const juce::Slider* slider) const
{
    for (int index = 0; index < Parameters::count; ++index)
        if (slider != nullptr && knobFor (index) == slider)
            return index;

    return -1;
}

void OndrelQX2718AudioProcessorEditor::readControlsFromProcessor()
{
    // Any bypass value above 0 shows the footswitch as on.
    bypassButton_->setToggleState (processor.getParameter (Parameters::onBypass) > 0.0f, juce::dontSendNotification);
    fuzzTypeKnob_->setValue (selectorValueFor (processor.getParameter (Parameters::fuzzType)), juce::dontSendNotification);

    // The plain knobs take the parameter value as it is; only the selector goes through a
    // conversion.
    for (int index : { Parameters::inputVol, Parameters::fuzz, Parameters::tone, Parameters::level, Parameters::dryWet })
        knobFor (index)->setValue (processor.getParameter (index), juce::dontSendNotification);

    // Only the button whose position equals the parameter's index is lit; the rest are turned off.
    const int oversampling = Parameters::oversamplingIndexOf (processor.getParameter (Parameters::oversampling));

    for (size_t k = 0; k < oversamplingButtons_.size(); ++k)
        oversamplingButtons_[k]->setToggleState ((int) k == oversampling, juce::dontSendNotification);
}

void OndrelQX2718AudioProcessorEditor::paint (juce::Graphics& g)
{
    // At a scale above 1 (a host's content scale, a HiDPI desktop) the
    // background and every control draw their 2x art into the same bounds.
    if (background.isValid())
        background.draw (g, juce::Rectangle<int> (EditorLayout::width, EditorLayout::height).toFloat());
    else
        g.fillAll (juce::Colours::darkgrey);
}

//==============================================================================
void OndrelQX2718AudioProcessorEditor::refreshMeter()
{
    // Repaints only when the frame changes, so a steady meter costs no redraw per tick.
    const auto show = [] (TevariImage& image, int frame)
    {
        if (frame != image.getFrame())
        {
            image.setFrame (frame);
            image.repaint();
        }
    };

    // Both levels are read with load() on every tick, independent of the change flags.
    show (*inputMeter_, meterFrameFor (processor.inputLevel.load(), EditorLayout::inputMeter.frameCount));
    // Any positive clip value lights frame 1 of the peak light.
    show (*inputPeak_, processor.clipIndicator.load() > 0.0f ? 1 : 0);
}

void OndrelQX2718AudioProcessorEditor::showCopyPictureForChannel (int channel)
{
    abCopyButton_->setImage (SkinImages::picture (channel != 0 ? EditorLayout::copyBToAImage : EditorLayout::abCopyButton.image));
}

void OndrelQX2718AudioProcessorEditor::refreshChannel()
{
    const int channel = processor.getActiveChannel();
    // Channel 0 is A with the button off; any other channel is B with it on.
    abButton_->setToggleState (channel != 0, juce::dontSendNotification);
    showCopyPictureForChannel (channel);
}

void OndrelQX2718AudioProcessorEditor::timerCallback()
{
    refreshMeter();

    // The flag is cleared before the values are read, so a change that lands
    // while they are being read raises it again for the next tick.
    if (processor.parametersChanged.exchange (false))
    {
        readControlsFromProcessor();

        // channelChanged is read only on a tick where parametersChanged was also raised; raised
        // alone, it waits for the next parameter change.
        if (processor.channelChanged.exchange (false))
            refreshChannel();

        if (processor.presetChanged.exchange (false))
        {
            // A new preset restarts the count, even midway through an earlier run of re-reads.
            presetRefreshPending = true;
            presetRefreshCount = 0;
        }
        else
        {
            // A parameter change without a preset change marks the label modified.
            presetMenu_->markModified();
        }
    }

    // The preset label is re-read on three ticks after a preset change, so a
    // load that lands a little later still shows its name and its "*".
    if (presetRefreshPending && presetRefreshCount < presetRefreshTicks)
    {
        presetMenu_->setCurrentPreset (processor.getPresetPath());
        presetMenu_->checkModified (&processor);
        ++presetRefreshCount;
    }
}

//==============================================================================
void OndrelQX2718AudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    // Only user moves arrive here: readControlsFromProcessor sets values without notification, so
    // host changes are never written back.
    gestures.write (parameterOf (slider), (float) slider->getValue());
}

void OndrelQX2718AudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    gestures.dragStarted (parameterOf (slider));
}

void OndrelQX2718AudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    gestures.dragEnded (parameterOf (slider));
}

void OndrelQX2718AudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Matched button by button; any button not listed is handed to writeOversampling.
    if (button == fileButton_.get())
        showFileMenu();
    else if (button == presetDecButton_.get())
    {
        // The menu's selection moves first; runPresetLoad then reads it back as the current
        // preset.
        presetMenu_->selectPrevious();
        runPresetLoad();
    }
    else if (button == presetIncButton_.get())
    {
        presetMenu_->selectNext();
        runPresetLoad();
    }
    else if (button == abButton_.get())
        switchChannel();
    else if (button == abCopyButton_.get())
        copyChannel();
    else if (button == bypassButton_.get())
        gestures.write (Parameters::onBypass, bypassButton_->getToggleState() ? 1.0f : 0.0f);
    else if (button == aboutShowButton_.get())
        showAbout();
    else
        writeOversampling (button);
}

void OndrelQX2718AudioProcessorEditor::writeOversampling (juce::Button* button)
{
    // The radio group also reports the button it turns off. Only the one
    // turned on writes: the other would first write the factor the window
    // last showed, which host automation may have changed since.
    for (size_t k = 0; k < oversamplingButtons_.size(); ++k)
        if (button == oversamplingButtons_[k].get() && button->getToggleState())
            gestures.write (Parameters::oversampling, EditorLayout::oversamplingValues[k]);
}

void OndrelQX2718AudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    if (label == presetMenu_.get())
        runPresetLoad();
}

void OndrelQX2718AudioProcessorEditor::switchChannel()
{
    const int channel = abButton_->getToggleState() ? 1 : 0;

    // selectChannel writes the active channel and re-sends all eight values to
    // the host, each one that changes inside a gesture of its own.
    processor.selectChannel (channel);
    // The label shows the path stored for the chosen channel, and the raised flags make the next
    // tick re-read the controls and restart the label's re-reads.
    presetMenu_->setCurrentPreset (processor.getChannelPresetPath (channel));
    showCopyPictureForChannel (channel);
    processor.presetChanged.store (true);
    processor.parametersChanged.store (true);
    processor.updateHostDisplay();
}

void OndrelQX2718AudioProcessorEditor::copyChannel()
{
    if (abButton_->getToggleState())
        processor.copyChannel (0, 1);
    else
        processor.copyChannel (1, 0);
}

void OndrelQX2718AudioProcessorEditor::runPresetLoad()
{
    // The menu's name is stored as the processor's path first, and the load uses the path read
    // back from the processor.
    const auto name = presetMenu_->getCurrentPreset();
    processor.setPresetPath (name);

    // Of the load statuses only appliedFromNewerVersion raises the alert; the others show nothing
    // here.
    if (presetMenu_->loadPreset (&processor, processor.getPresetPath()) == PresetLoadStatus::appliedFromNewerVersion)
    {
        alert_->setMessage (newerVersionMessage (name));
        alert_->show (TevariAlertComponent::okOnly, SkinImages::warningIcon);
    }

    // Raised whatever the load returned, so the next tick re-reads controls and label either way.
    processor.presetChanged.store (true);
    processor.parametersChanged.store (true);
    processor.updateHostDisplay();
}

juce::String OndrelQX2718AudioProcessorEditor::newerVersionMessage (const juce::String& presetName)
{
    return "\"" + presetName + "\"\nwas made using a newer version of " + PluginIdentity::name + ".\nTo use this preset correctly, please install the newest version from: " + downloadAddress;
}

void OndrelQX2718AudioProcessorEditor::showAbout()
{
    // The version text is rebuilt each time the panel opens.
    aboutContainer_->setVersionText (juce::String (PluginIdentity::versionText) + wordSizeSuffix());
    aboutContainer_->toFront (false);
    aboutContainer_->show();
}

//==============================================================================
void OndrelQX2718AudioProcessorEditor::showFileMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel()); // the window's look, as the preset menu's popup
    menu.addItem (savePresetItem, "Save Preset");
    menu.addItem (savePresetAsItem, "Save Preset As...");
    menu.addSeparator();
    menu.addItem (userManualItem, "User Manual");
    menu.addSeparator();
    menu.addItem (websiteItem, "Tevari Website");

    // The menu returns at once and calls back later; the safe pointer becomes null if the window
    // is destroyed in between, and the callback then does nothing.
    juce::Component::SafePointer<OndrelQX2718AudioProcessorEditor> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (fileButton_.get()),
                        [safeThis] (int itemId)
                        {
                            if (safeThis != nullptr)
                                safeThis->performFileMenuItem (itemId);
                        });
}

void OndrelQX2718AudioProcessorEditor::performFileMenuItem (int itemId)
{
    // A dismissed menu reports item 0, which falls to default along with any unknown id.
    switch (itemId)
    {
        case savePresetItem: quickSave(); break;
        case savePresetAsItem: showSaveBrowser(); break;
        case userManualItem: openUserManual(); break;
        case websiteItem: juce::URL (websiteAddress).launchInDefaultBrowser(); break;
        default: break;
    }
}

void OndrelQX2718AudioProcessorEditor::showSaveBrowser()
{
    const auto root = PresetFolder::getRoot();

    // The root is created when missing, so the browser opens on a folder that exists.
    if (! root.isDirectory())
        root.createDirectory();

    savePresetBrowser_->toFront (false);
    savePresetBrowser_->show();
}

void OndrelQX2718AudioProcessorEditor::quickSave()
{
    // With no existing file behind the current preset path, Save falls back to Save As.
    const auto file = PresetFolder::resolve (processor.getPresetPath());

    if (! file.existsAsFile())
    {
        showSaveBrowser();
        return;
    }

    // Otherwise the overwrite question is asked first; the dialog's own buttons finish the save.
    overwritePresetComponent_->setFile (file);
    overwritePresetComponent_->setMessage (TevariOndrelQX2718OverwriteComponent::questionFor (file));
    overwritePresetComponent_->toFront (false);
    overwritePresetComponent_->show (TevariAlertComponent::okAndCancel, SkinImages::warningIcon);
}

juce::File OndrelQX2718AudioProcessorEditor::getUserManual()
{
    // Built from the documents folder, not from the preset root.
    return PresetFolder::getDocumentsFolder().getChildFile ("Tevari").getChildFile ("User Manuals").getChildFile ("OndrelQX2718 Manual.pdf");
}

void OndrelQX2718AudioProcessorEditor::openUserManual()
{
    const auto manual = getUserManual();

    if (manual.existsAsFile())
    {
        // startAsProcess opens the document with the system's default handler for it.
        manual.startAsProcess();
        return;
    }

    // A missing manual gives an error alert naming the full path that was looked for.
    alert_->setMessage ("User manual on: \"" + manual.getFullPathName() + "\" is not available.");
    alert_->toFront (false);
    alert_->show (TevariAlertComponent::okOnly, SkinImages::errorIcon);
}
