/*
 * Shared drawing helpers for the skin. Each builds a common detail out of a few layered fills:
 * fonts in the required typeface, legends with a drop line, screws, LEDs, recesses, button caps,
 * grain noise, blurred shadows and arrowheads. Most helpers paint a dark base first and lighter
 * shading over it, so the order of their fill calls decides the look. Grain and shadow work in
 * device pixels, so the @2x renders keep full detail.
 */
#include "SkinStyle.h"

namespace SkinStyle
{
bool typefaceIsInstalled()
{
    // Every style named in typefaceStyles must be present. An empty style list counts as
    // installed.
    const auto installed = juce::Font::findAllTypefaceStyles (typefaceName);

    for (const auto& style : typefaceStyles)
        if (! installed.contains (style))
            return false;

    return true;
}

juce::Font boldFont (float height)
{
    // The style names here must be among those typefaceIsInstalled checks, or the font falls back
    // to another face.
    return juce::Font (typefaceName, "Bold", height);
}

juce::Font plainFont (float height)
{
    return juce::Font (typefaceName, "Book", height);
}

juce::Font wordmarkFont (float height)
{
    return juce::Font (typefaceName, "Bold Oblique", height);
}

void drawLegend (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                 juce::Justification justification, const juce::Font& font, juce::Colour colour)
{
    g.setFont (font);
    g.setColour (Colours::legendShadow);
    // The shadow copy goes one pixel lower and is drawn first, so the text colour covers it except
    // along the lower edge.
    g.drawText (text, area.translated (0.0f, 1.0f), justification, false);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}

float heightToFit (const juce::String& text, float width, float maxHeight, bool bold)
{
    // Steps down 0.25 at a time from maxHeight until the text fits the width. Text that fits at
    // 10.5 with a maxHeight of 12 returns after six shrinks. If nothing fits above 4, or maxHeight
    // is at most 4, the result is 4 without a final check.
    for (float height = maxHeight; height > 4.0f; height -= 0.25f)
    {
        const auto font = bold ? boldFont (height) : plainFont (height);

        if (font.getStringWidthFloat (text) <= width)
            return height;
    }

    return 4.0f;
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto head = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The dark disc sits one pixel lower and slightly larger, so it shows as a shadow under the
    // lower rim of the head.
    g.fillEllipse (head.translated (0.0f, 1.0f).expanded (0.6f));

    g.setGradientFill (juce::ColourGradient (Colours::chromeLight, head.getX(), head.getY(),
                                             Colours::chromeDark, head.getRight(), head.getBottom(), false));
    g.fillEllipse (head);

    juce::Path slot;
    // The slot is built centred on the origin, 1.6 radii long and 0.32 wide, so the rotation turns
    // it about the screw's centre.
    slot.addRectangle (-radius * 0.8f, -radius * 0.16f, radius * 1.6f, radius * 0.32f);
    slot.applyTransform (juce::AffineTransform::rotation (slotAngle).translated (centre));
    g.setColour (juce::Colour (0xff2c2c30));
    g.fillPath (slot);
}

void drawLed (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour lit, juce::Colour dim, bool isLit)
{
    if (isLit)
    {
        // The halo reaches 0.8 of the LED's width beyond each side and fades out radially. It is
        // drawn only when lit.
        const auto halo = area.expanded (area.getWidth() * 0.8f);
        g.setGradientFill (juce::ColourGradient (lit.withAlpha (0.55f), halo.getCentreX(), halo.getCentreY(),
                                                 lit.withAlpha (0.0f), halo.getRight(), halo.getCentreY(), true));
        g.fillEllipse (halo);
    }

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A one-pixel dark rim is drawn before the body, so the LED looks set into the panel in both
    // states.
    g.fillEllipse (area.expanded (1.0f));

    const auto body = isLit ? lit : dim;
    g.setGradientFill (juce::ColourGradient (isLit ? body.brighter (0.9f) : body.brighter (0.4f),
                                             area.getCentreX(), area.getY() + area.getHeight() * 0.3f,
                                             body.darker (0.3f), area.getRight(), area.getBottom(), true));
    g.fillEllipse (area);

    g.setColour (juce::Colours::white.withAlpha (isLit ? 0.75f : 0.25f));
    // A small specular spot in the upper-left part of the lens is drawn brighter when lit.
    g.fillEllipse (area.getX() + area.getWidth() * 0.28f, area.getY() + area.getHeight() * 0.16f,
                   area.getWidth() * 0.3f, area.getHeight() * 0.24f);
}

void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour inside)
{
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    // The white copy one pixel lower leaves a light lip along the bottom edge once the black fill
    // covers the rest.
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), corner);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (area, corner);
    g.setGradientFill (juce::ColourGradient (inside.darker (0.5f), 0.0f, area.getY(),
                                             inside, 0.0f, area.getY() + juce::jmin (8.0f, area.getHeight()), false));
    // Inset by 1, the inner fill leaves a black border. It darkens towards the top over at most 8
    // pixels, and the corner is clamped so it does not go below zero.
    g.fillRoundedRectangle (area.reduced (1.0f), juce::jmax (0.0f, corner - 1.0f));
}

void drawButtonCap (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool pressed,
                    juce::Colour top, juce::Colour bottom)
{
    // Unpressed, the cap rises one pixel above a dark base. Pressed, it drops one pixel, showing
    // the base along the top instead.
    auto cap = pressed ? area.withTrimmedTop (1.0f) : area.withTrimmedBottom (1.0f);

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRoundedRectangle (area, corner);

    const auto shade = pressed ? 0.35f : 0.0f;
    g.setGradientFill (juce::ColourGradient (top.darker (shade), 0.0f, cap.getY(),
                                             bottom.darker (shade), 0.0f, cap.getBottom(), false));
    g.fillRoundedRectangle (cap.reduced (1.0f), corner - 1.0f);

    g.setColour (juce::Colours::white.withAlpha (pressed ? 0.06f : 0.18f));
    g.drawRoundedRectangle (cap.reduced (1.5f), corner - 1.0f, 1.0f);
}

void addGrain (juce::Image& image, juce::Rectangle<int> area, float strength, juce::uint32 seed)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    auto state = seed;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            // The state advances for every pixel, including transparent ones. That keeps the
            // pattern fixed by position and seed alone, whatever the image's alpha.
            state = state * 1664525u + 1013904223u; // fixed LCG: the same grain on every run
            // The top 8 bits give noise in ±strength/2: a byte of 255 brightens by 0.5 × strength
            // and a byte of 0 darkens by the same amount.
            const auto noise = ((float) (state >> 24) / 255.0f - 0.5f) * strength;
            const auto colour = pixels.getPixelColour (x, y);

            if (colour.getAlpha() == 0)
                continue;

            pixels.setPixelColour (x, y, noise > 0.0f ? colour.brighter (noise) : colour.darker (-noise));
        }
    }
}

int pixelDensity (juce::Graphics& g)
{
    // The scale factor is rounded and never below 1, so a scale of 1.4 counts as density 1.
    return juce::jmax (1, juce::roundToInt (g.getInternalContext().getPhysicalPixelScaleFactor()));
}

void drawShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius, juce::Point<int> offset)
{
    // juce::DropShadow blurs an image in the units of the context it is
    // given. Handing it device pixels (the path scaled up, the context scaled
    // back down) blurs at full resolution instead of enlarging a 1x blur.
    const auto density = pixelDensity (g);
    auto devicePath = path;
    // The path and offset are scaled up to device pixels, and the context is scaled down by the
    // same factor. The net placement is unchanged, and the saved state restores the transform
    // afterwards.
    devicePath.applyTransform (juce::AffineTransform::scale ((float) density));

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / (float) density));
    juce::DropShadow (colour, radius * density, offset * density).drawForPath (g, devicePath);
}

juce::Path arrowHead (juce::Point<float> centre, float size, int direction)
{
    const auto half = size * 0.5f;
    const auto d = (float) direction;
    juce::Path arrow;
    // With direction +1 and size 10, the tip is at (cx + 4, cy) and the base at cx − 3 spans cy ±
    // 5. Direction −1 mirrors it to point left.
    arrow.addTriangle (centre.x + d * half * 0.8f, centre.y,
                       centre.x - d * half * 0.6f, centre.y - half,
                       centre.x - d * half * 0.6f, centre.y + half);
    return arrow;
}
} // namespace SkinStyle
