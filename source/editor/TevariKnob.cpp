/*
 * Turns a slider value into one frame of a filmstrip and draws that frame over the whole
 * component. setImage stores the strip, getFrameIndex maps the value to a frame, and paint draws
 * it. Subclasses can change the mapping by overriding getFrameIndex.
 */
#include "editor/TevariKnob.h"

#include "editor/Filmstrip.h"

TevariKnob::TevariKnob (const juce::String& name)
    : juce::Slider (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // An interval of 0 keeps the value continuous instead of stepping it.
    setRange (0.0, 1.0, 0.0);
}

void TevariKnob::setImage (const SkinPicture& newImage, int numFrames)
{
    image = newImage;
    frameCount = image.isValid() ? juce::jmax (0, numFrames) : 0;
    frameWidth = image.isValid() ? image.getWidth() : 0;
    frameHeight = Filmstrip::frameHeightOf (image.getStandard(), frameCount);
    repaint();
}

double TevariKnob::proportionOfRange() const
{
    const auto span = getMaximum() - getMinimum();
    // An empty or inverted range counts as position 0, which avoids a division by zero.
    return span > 0.0 ? (getValue() - getMinimum()) / span : 0.0;
}

int TevariKnob::getFrameIndex() const
{
    if (frameCount <= 0)
        return 0;

    // Rounding up means a value just above the minimum never draws frame 0. With 5 frames, 0.1
    // gives 0.4 and ceil gives 1, and 0.5 gives 2.0, which stays frame 2.
    const auto frame = (int) std::ceil (proportionOfRange() * (frameCount - 1));
    return juce::jlimit (0, frameCount - 1, frame);
}

void TevariKnob::paint (juce::Graphics& g)
{
    image.drawFrame (g, getFrameIndex(), frameCount, getLocalBounds());
}
