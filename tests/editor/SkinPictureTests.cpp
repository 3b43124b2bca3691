/*
 * Checks which image a SkinPicture draws at each display density, and when it makes its twin.
 * centreAtDensity paints the picture as a one-frame TevariImage of 40 x 30 and snapshots it at the
 * given scale. Because the two solid images have different colours, the pixel at the centre shows
 * which of them was drawn. The last test counts calls to a twin loader to see when, and how often,
 * the twin is decoded.
 */
#include "EditorTestSupport.h"

#include "editor/SkinPicture.h"
#include "editor/TevariImage.h"

#include <gtest/gtest.h>

using namespace EditorTest;

namespace
{
// Two distinct opaque colours, one per image, so a single pixel tells the two apart.
const juce::Colour oneTimesColour { 0xff2040c0 };
const juce::Colour twoTimesColour { 0xffc04020 };

juce::Image solid (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The colour at the centre of a 40 x 30 display of a picture painted at a density. */
juce::Colour centreAtDensity (const SkinPicture& picture, float density)
{
    TevariImage display ("display");
    display.setBounds (0, 0, 40, 30);
    // One frame, shown as frame 0, so the whole picture fills the display.
    display.setImage (picture, 1);
    display.setFrame (0);
    // At density 2 the snapshot is 80 x 60 pixels and its centre is (40, 30); the centre stays
    // inside the solid image at every density.
    const auto shot = display.createComponentSnapshot (display.getLocalBounds(), true, density);
    return shot.getPixelAt (shot.getWidth() / 2, shot.getHeight() / 2);
}
}

TEST (SkinPicture, DrawsItsTwinAtEveryDensityAboveOneAndTheOneTimesImageAtOne)
{
    // The twin is exactly twice the size of the one-times image.
    const SkinPicture picture (solid (40, 30, oneTimesColour), solid (80, 60, twoTimesColour));

    struct Case
    {
        float density;
        juce::Colour expected;
    };

    const Case cases[] = {
        { 1.0f, oneTimesColour }, { 1.25f, twoTimesColour }, { 1.5f, twoTimesColour }, { 2.0f, twoTimesColour }, { 3.0f, twoTimesColour }
    };

    for (const auto& c : cases)
        EXPECT_EQ (centreAtDensity (picture, c.density), c.expected) << "density " << c.density;
}

TEST (SkinPicture, WithoutATwinDrawsTheOneTimesImageAtEveryDensity)
{
    // A loader that returns an empty image must behave like having no twin at all.
    const auto noTwin = []
    { return juce::Image(); };
    const SkinPicture pictures[] = { SkinPicture (solid (40, 30, oneTimesColour)),
                                     SkinPicture (solid (40, 30, oneTimesColour), std::function<juce::Image()> (noTwin)) };

    for (const auto& picture : pictures)
        for (const auto density : { 1.0f, 2.0f })
            EXPECT_EQ (centreAtDensity (picture, density), oneTimesColour) << "density " << density;
}

// A 1x snapshot must not call the loader. Two 2x snapshots call it once, so the decoded twin is
// kept after the first use.
TEST (SkinPicture, DecodesItsTwinOnlyWhenAPaintNeedsItAndOnlyOnce)
{
    int loads = 0;
    const auto loadTwin = [&loads]
    {
        ++loads;
        return solid (80, 60, twoTimesColour);
    };

    TevariImage display ("display");
    display.setBounds (0, 0, 40, 30);
    display.setImage (SkinPicture (solid (40, 30, oneTimesColour), std::function<juce::Image()> (loadTwin)), 1);

    display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (loads, 0) << "a 1x screen never decodes the twin";

    display.createComponentSnapshot (display.getLocalBounds(), true, 2.0f);
    display.createComponentSnapshot (display.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (loads, 1);
}
