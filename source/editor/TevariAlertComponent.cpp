/*
 * Builds the modal message panel once and keeps it hidden, with its label and two picture buttons
 * wired to the panel. show lays out one or two buttons and enters the modal overlay. Each button
 * leads through okPressed or cancelPressed to hide; both are virtual, so subclasses can act before
 * closing.
 */
#include "editor/TevariAlertComponent.h"

#include "editor/EditorColours.h"
#include "editor/ModalOverlay.h"
#include "editor/SkinImages.h"

TevariAlertComponent::TevariAlertComponent (const juce::String& name)
    : juce::Component (name),
      background (SkinImages::picture ("dialog_message_panel_png")),
      icon (SkinImages::icon (iconId))
{
    // The panel takes its artwork's size, or 325 x 500 when the image is missing.
    setSize (background.isValid() ? background.getWidth() : 325, background.isValid() ? background.getHeight() : 500);

    titleText_.setJustificationType (juce::Justification::centred);
    titleText_.setColour (juce::Label::textColourId, EditorColours::lightGrey);
    addAndMakeVisible (titleText_);

    okButton_.setImage (SkinImages::buttonPicture (okPictureId));
    cancelButton_.setImage (SkinImages::buttonPicture (cancelPictureId));
    addAndMakeVisible (okButton_);
    addAndMakeVisible (cancelButton_);
    okButton_.addListener (this);
    cancelButton_.addListener (this);

    setVisible (false);
}

TevariAlertComponent::~TevariAlertComponent()
{
    // Leaving any modal state here keeps no modal loop pointing at a destroyed panel.
    exitModalState (0);
}

void TevariAlertComponent::setMessage (const juce::String& text)
{
    titleText_.setText (text, juce::dontSendNotification);
}

void TevariAlertComponent::show (int buttons, int newIconId)
{
    // Any other button value returns before anything changes, so the panel stays hidden.
    if (buttons != okOnly && buttons != okAndCancel)
        return;

    ModalOverlay::show (*this, parentModal);

    if (newIconId != iconId)
    {
        iconId = newIconId;
        icon = SkinImages::icon (iconId);
    }

    titleText_.setBoundsRelative (0.1f, 0.3f, 0.8f, 0.4f);

    // Two buttons sit side by side. A single OK is centred: 97 is close to (325 - 132) / 2 = 96.5.
    if (buttons == okAndCancel)
    {
        okButton_.setBounds (16, 328, 132, 51);
        cancelButton_.setBounds (179, 328, 132, 51);
        cancelButton_.setVisible (true);
    }
    else
    {
        okButton_.setBounds (97, 328, 132, 51);
        cancelButton_.setVisible (false);
    }

    setVisible (true);
    repaint();
}

void TevariAlertComponent::hide()
{
    ModalOverlay::hide (*this, parentModal);
}

void TevariAlertComponent::okPressed() { hide(); }

void TevariAlertComponent::cancelPressed() { hide(); }

void TevariAlertComponent::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds().toFloat());

    if (icon.isValid())
    {
        // This centres the icon horizontally; on a 324-wide panel with a 64-wide icon, left = 162
        // - 32 = 130.
        const int left = juce::roundToInt (getWidth() * 0.5f) - icon.getWidth() / 2;
        icon.draw (g, juce::Rectangle<int> (left, iconTop, icon.getWidth(), icon.getHeight()).toFloat());
    }
}

void TevariAlertComponent::buttonClicked (juce::Button* button)
{
    if (button == &okButton_)
        okPressed();
    else if (button == &cancelButton_)
        cancelPressed();
}
