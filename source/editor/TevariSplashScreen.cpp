/*
 * Shows the about panel with a version label as a modal component that any click dismisses. show
 * enters the modal state at most once and reveals the panel. hide leaves the modal state and hides
 * it, and a mouse press anywhere calls hide.
 */
#include "editor/TevariSplashScreen.h"

#include "editor/EditorColours.h"
#include "editor/SkinImages.h"

TevariSplashScreen::TevariSplashScreen (const juce::String& name)
    : juce::Component (name),
      picture (SkinImages::picture ("about_panel_png"))
{
    // Without the panel picture the splash falls back to 325 by 500.
    setSize (picture.isValid() ? picture.getWidth() : 325, picture.isValid() ? picture.getHeight() : 500);

    versionLabel_.setJustificationType (juce::Justification::bottomLeft);
    versionLabel_.setColour (juce::Label::textColourId, EditorColours::lightGrey);
    versionLabel_.setBounds (versionX, versionY, versionWidth, versionHeight);
    // The label passes clicks through, so a press on the version text also reaches mouseDown and
    // closes the splash.
    versionLabel_.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (versionLabel_);

    setVisible (false);
}

void TevariSplashScreen::setVersionText (const juce::String& text)
{
    versionLabel_.setText (text, juce::dontSendNotification);
}

void TevariSplashScreen::show()
{
    // The check keeps a second show from entering the modal state again.
    if (! isCurrentlyModal())
        enterModalState (true);

    setVisible (true);
}

void TevariSplashScreen::hide()
{
    exitModalState (0);
    setVisible (false);
}

void TevariSplashScreen::mouseDown (const juce::MouseEvent&)
{
    hide();
}

void TevariSplashScreen::paint (juce::Graphics& g)
{
    picture.draw (g, getLocalBounds().toFloat());
}
