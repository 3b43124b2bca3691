/*
 * Shows one frame of a filmstrip that the owner picks through setFrame. setImage stores the strip
 * and its frame count, and paint keeps the stored frame within range.
 */
#include "editor/TevariImage.h"

#include "editor/Filmstrip.h"

TevariImage::TevariImage (const juce::String& name)
    : juce::Component (name)
{
    setInterceptsMouseClicks (false, false);
}

void TevariImage::setImage (const SkinPicture& newImage, int numFrames)
{
    image = newImage;
    // An invalid picture or a negative count gives zero frames, and then paint draws nothing.
    frameCount = image.isValid() ? juce::jmax (0, numFrames) : 0;
    frameWidth = image.isValid() ? image.getWidth() : 0;
    frameHeight = Filmstrip::frameHeightOf (image.getStandard(), frameCount);
    repaint();
}

void TevariImage::paint (juce::Graphics& g)
{
    // The stored frame is clamped, so frame 7 of a 5-frame strip draws frame 4.
    if (frameCount > 0)
        image.drawFrame (g, juce::jlimit (0, frameCount - 1, currentFrame), frameCount, getLocalBounds());
}
