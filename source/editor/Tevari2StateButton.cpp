/*
 * Paints a two-frame image button whose frame follows the toggle state, or the press when toggling
 * is off.
 */
#include "editor/Tevari2StateButton.h"

#include "editor/Filmstrip.h"

Tevari2StateButton::Tevari2StateButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
}

void Tevari2StateButton::setImage (const SkinPicture& newImage)
{
    image = newImage;
    frameWidth = image.isValid() ? image.getWidth() : 0;
    // The frame split is measured on the 1x image, so the height is in editor pixels.
    frameHeight = Filmstrip::frameHeightOf (image.getStandard(), 2);
    repaint();
}

void Tevari2StateButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const bool lit = getClickingTogglesState() ? getToggleState() : isButtonDown;
    image.drawFrame (g, lit ? 1 : 0, 2, getLocalBounds());
}
