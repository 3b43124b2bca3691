#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** One skin image at the two densities the skin is drawn at: the 1x image,
    whose size is the picture's size in editor pixels, and its 2x twin (the
    same drawing with twice the pixels in each direction).

    Painting picks the image at paint time from the graphics context: the twin
    wherever one editor pixel covers more than one device pixel (a host's
    content scale, a HiDPI desktop, a snapshot taken at scale 2), the 1x image
    otherwise. Either is drawn into the same editor-pixel rectangle, so bounds,
    hit areas and frame rules never depend on the density.

    The twin of an embedded image is decoded the first time a paint needs it:
    the large filmstrips take tens of megabytes decoded, which a window on a
    1x screen never spends. Message thread only. */
class SkinPicture
{
public:
    SkinPicture() = default;

    /** A picture with its twin at hand; a juce::Image alone is a picture at
        1x only, drawn scaled at any density. */
    SkinPicture (juce::Image standardImage, juce::Image doubledImage = {});

    /** A picture whose twin is loaded on first use; the loader may give an
        empty image, and then the 1x image is drawn at every density. */
    SkinPicture (juce::Image standardImage, std::function<juce::Image()> doubledLoader);

    bool isValid() const { return standard.isValid(); }
    int getWidth() const { return standard.getWidth(); }
    int getHeight() const { return standard.getHeight(); }
    const juce::Image& getStandard() const { return standard; }

    /** The density-2 image, loaded if it was not yet; empty when there is none. */
    const juce::Image& getDoubled() const;

    /** Device pixels per editor pixel of a graphics context. */
    static float densityOf (juce::Graphics& g);

    /** True when a context of that density draws from the twin: any density above 1. */
    static bool wantsDoubled (float density) { return density > 1.0f; }

    /** The image to draw at a density: the twin above 1 when there is one. */
    const juce::Image& imageFor (float density) const;

    /** Draws the whole picture into destination (editor pixels). */
    void draw (juce::Graphics& g, juce::Rectangle<float> destination) const;

    /** Draws frame k of frameCount equal frames stacked vertically (frame 0
        on top) into destination (editor pixels); nothing without frames. */
    void drawFrame (juce::Graphics& g, int frame, int frameCount, juce::Rectangle<int> destination) const;

private:
    juce::Image standard;
    mutable juce::Image doubled;
    mutable std::function<juce::Image()> loadDoubled;

    JUCE_LEAK_DETECTOR (SkinPicture)
};
