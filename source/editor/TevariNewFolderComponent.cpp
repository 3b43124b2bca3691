/*
 * Shows a dialog that creates a folder under the file browser's current root. show makes the
 * dialog modal, focuses the name box and starts a timer that enables OK only while the box has
 * text. OK, or Return through a triggered click, legalises the name and creates the folder. It
 * shows the child alert when the folder exists or cannot be made. On success it refreshes the
 * browser and hides itself; Cancel or Escape just hides it.
 */
#include "editor/TevariNewFolderComponent.h"

#include "editor/EditorColours.h"
#include "editor/ModalOverlay.h"
#include "editor/SkinImages.h"

namespace
{
constexpr int checkIntervalMs = 200;
constexpr float disabledAlpha = 0.5f;
}

TevariNewFolderComponent::TevariNewFolderComponent (const juce::String& name, juce::FileBrowserComponent& fileBrowser,
                                                    const juce::String& message)
    : juce::Component (name),
      background (SkinImages::picture ("dialog_message_panel_png")),
      browser (fileBrowser)
{
    // Without the panel picture the dialog falls back to 325 by 500, which matches the fixed child
    // layout below.
    setSize (background.isValid() ? background.getWidth() : 325, background.isValid() ? background.getHeight() : 500);

    titleText_.setText (message, juce::dontSendNotification);
    titleText_.setJustificationType (juce::Justification::centred);
    titleText_.setColour (juce::Label::textColourId, EditorColours::lightGrey);
    addAndMakeVisible (titleText_);
    titleText_.setBoundsRelative (0.0f, 0.3f, 1.0f, 0.3f);

    textEditor_.setMultiLine (false);
    // A password character of 0 shows the typed text as it is.
    textEditor_.setPasswordCharacter (0);
    textEditor_.setBounds (23, 250, 280, 24);
    textEditor_.addListener (this);
    addAndMakeVisible (textEditor_);

    okButton_.setImage (SkinImages::buttonPicture (SkinImages::okPicture));
    cancelButton_.setImage (SkinImages::buttonPicture (SkinImages::cancelPicture));
    okButton_.setBounds (16, 328, 132, 51);
    cancelButton_.setBounds (179, 328, 132, 51);
    okButton_.addListener (this);
    cancelButton_.addListener (this);
    addAndMakeVisible (okButton_);
    addAndMakeVisible (cancelButton_);

    // The alert covers the whole dialog, so while it is up the fields below cannot be reached.
    alertComponent_.setBounds (0, 0, 325, 500);
    alertComponent_.setParentModal (true);
    addChildComponent (alertComponent_);

    // The dialog starts hidden, and only show makes it visible.
    setVisible (false);
}

TevariNewFolderComponent::~TevariNewFolderComponent()
{
    // The timer stops first so that no enable check runs on a component being torn down.
    stopTimer();
    exitModalState (0);
}

void TevariNewFolderComponent::show()
{
    ModalOverlay::show (*this, parentModal);
    textEditor_.selectAll();
    textEditor_.grabKeyboardFocus();
    setVisible (true);
    // Calling the check at once sets OK correctly before the first 200 ms tick.
    timerCallback();
    startTimer (checkIntervalMs);
}

void TevariNewFolderComponent::hide()
{
    ModalOverlay::hide (*this, parentModal);
    stopTimer();
}

void TevariNewFolderComponent::timerCallback()
{
    // Only a completely empty box disables OK. Names that are not legal are handled later in
    // createFolder.
    const bool hasName = textEditor_.getText().isNotEmpty();
    okButton_.setEnabled (hasName);
    okButton_.setAlpha (hasName ? 1.0f : disabledAlpha);
}

void TevariNewFolderComponent::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds().toFloat());
}

void TevariNewFolderComponent::buttonClicked (juce::Button* button)
{
    if (button == &okButton_)
        createFolder();
    else if (button == &cancelButton_)
        hide();
}

void TevariNewFolderComponent::createFolder()
{
    // createLegalFileName strips characters that file names cannot contain. If nothing is left,
    // the dialog stays open and shows no message.
    const auto name = juce::File::createLegalFileName (textEditor_.getText());

    if (name.isEmpty())
        return;

    // The folder is created directly inside the browser's root.
    const auto folder = browser.getRoot().getChildFile (name);

    if (folder.exists())
    {
        alertComponent_.setMessage ("The folder name already exist! Try different name.");
        alertComponent_.show (TevariAlertComponent::okOnly, SkinImages::warningIcon);
        return;
    }

    if (! folder.createDirectory())
    {
        alertComponent_.setMessage ("Couldn't create the folder! Try different name.");
        alertComponent_.show (TevariAlertComponent::okOnly, SkinImages::warningIcon);
        return;
    }

    // The browser is refreshed so the new folder appears in its list before the dialog closes.
    browser.refresh();
    hide();
}

void TevariNewFolderComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Both keys go through the button, so they take the same buttonClicked path as a mouse click.
    okButton_.triggerClick();
}

void TevariNewFolderComponent::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancelButton_.triggerClick();
}
