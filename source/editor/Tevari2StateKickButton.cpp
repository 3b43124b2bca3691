/*
 * Paints a momentary two-frame image button whose frame follows only whether it is held down.
 */
#include "editor/Tevari2StateKickButton.h"

#include "editor/Filmstrip.h"

Tevari2StateKickButton::Tevari2StateKickButton (const juce::String& name)
    : juce::Button (name)
{
    // The button never latches, so a click only notifies listeners and the picture returns to
    // frame 0 on release.
    setClickingTogglesState (false);
}

void Tevari2StateKickButton::setImage (const SkinPicture& newImage)
{
    image = newImage;
    frameWidth = image.isValid() ? image.getWidth() : 0;
    frameHeight = Filmstrip::frameHeightOf (image.getStandard(), 2);
    repaint();
}

void Tevari2StateKickButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    image.drawFrame (g, frameFor (isButtonDown), 2, getLocalBounds());
}
