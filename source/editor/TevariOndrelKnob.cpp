/*
 * Implements a stepped selector on top of the filmstrip knob. It draws into its own image area
 * instead of the whole bounds and rounds frames down. Presses on per-position legend rectangles
 * jump straight to that position. mouseDown decides once per press whether the press began on the
 * picture, and only then forwards down, drag and up to the slider. Presses outside the picture
 * cannot start a drag.
 */
#include "editor/TevariOndrelKnob.h"

TevariOndrelKnob::TevariOndrelKnob (const juce::String& name)
    : TevariKnob (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

void TevariOndrelKnob::setImage (const SkinPicture& newImage, int numFrames, int x, int y, int w, int h)
{
    // The area is stored before the base setImage triggers its repaint.
    imageArea = { x, y, w, h };
    TevariKnob::setImage (newImage, numFrames);
}

void TevariOndrelKnob::setHitArea (int position, juce::Rectangle<int> area)
{
    // An index past the end is ignored as well, so legends must be added in order. With 2 legends
    // stored, position 2 appends and position 3 does nothing.
    if (position < 0 || position > (int) hitAreas.size())
        return;

    if (position == (int) hitAreas.size())
        hitAreas.push_back (area);
    else
        hitAreas[(size_t) position] = area;
}

int TevariOndrelKnob::getFrameIndex() const
{
    if (frameCount <= 0)
        return 0;

    // With 5 frames, 0.9 gives 3.6, which floors to frame 3. The knob therefore shows a position
    // only once the value has reached it.
    const auto frame = (int) std::floor (proportionOfRange() * (frameCount - 1));
    return juce::jlimit (0, frameCount - 1, frame);
}

void TevariOndrelKnob::paint (juce::Graphics& g)
{
    image.drawFrame (g, getFrameIndex(), frameCount, imageArea);
}

bool TevariOndrelKnob::containsInclusive (juce::Rectangle<int> area, juce::Point<int> p)
{
    const auto inSpan = [] (int v, int start, int size)
    {
        // The span covers both edges whatever the sign of size. Start 10 with size -4 spans 6 to
        // 10.
        return juce::jmin (start, start + size) <= v && v <= juce::jmax (start, start + size);
    };

    return inSpan (p.x, area.getX(), area.getWidth()) && inSpan (p.y, area.getY(), area.getHeight());
}

int TevariOndrelKnob::positionAt (juce::Point<int> p) const
{
    int match = -1;

    // Legends without a matching frame are skipped. When legends overlap, the higher position
    // wins.
    for (int i = 0; i < frameCount && i < (int) hitAreas.size(); ++i)
        if (containsInclusive (hitAreas[(size_t) i], p))
            match = i;

    return match;
}

void TevariOndrelKnob::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position.roundToInt();
    const auto position = positionAt (p);

    // Requiring more than one frame avoids dividing by zero. In a 0 to 1 range with 5 frames,
    // position 2 sets 0.5.
    if (position >= 0 && frameCount > 1)
    {
        setValue ((getMaximum() - getMinimum()) * position / (frameCount - 1) + getMinimum(),
                  juce::sendNotificationAsync);
        repaint();
    }

    // The flag is decided anew on every press, so a legend press cannot inherit a drag from an
    // earlier picture press.
    dragFromPicture = containsInclusive (imageArea, p);

    if (dragFromPicture)
        juce::Slider::mouseDown (e);
}

void TevariOndrelKnob::mouseDrag (const juce::MouseEvent& e)
{
    // The slider keeps its drag state from the previous press, so a press on a
    // legend must stop the drag here as well.
    if (dragFromPicture)
        juce::Slider::mouseDrag (e);
}

void TevariOndrelKnob::mouseUp (const juce::MouseEvent& e)
{
    if (dragFromPicture)
        juce::Slider::mouseUp (e);

    // The flag is cleared so that later events without a press are not forwarded.
    dragFromPicture = false;
}
