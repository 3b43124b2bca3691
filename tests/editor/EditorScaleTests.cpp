// The editor at a host's content scale of 2: the window keeps its 325 x 500
// layout in editor pixels, hosts see it twice as large, and every picture is
// drawn from the skin's 2x art instead of the 1x art enlarged.

#include "EditorTestSupport.h"
#include "PresetFolderFixture.h"

#include "editor/EditorLayout.h"
#include "editor/OndrelQX2718AudioProcessorEditor.h"
#include "editor/SkinImages.h"
#include "editor/TevariKnob.h"
#include "editor/TevariOndrelKnob.h"

#include <gtest/gtest.h>

using namespace EditorTest;

namespace
{
constexpr float hostScale = 2.0f;

// Mean differences per channel between a painting and a candidate picture:
// the art it was drawn from matches up to rounding; enlarged 1x art differs
// by 0.6 (the smooth lower part of the message panel) to 7.9 (the file
// button's legend) on the pictures checked here.
constexpr double sameArt = 0.05;
constexpr double enlargedArt = 0.3;

/** Mean absolute difference per channel (0 ... 255) of two images over an
    area of both, colours compared as stored (premultiplied ARGB). */
double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y);
            const auto cb = pb.getPixelColour (x, y);
            sum += std::abs (ca.getAlpha() - cb.getAlpha()) + std::abs (ca.getRed() - cb.getRed()) + std::abs (ca.getGreen() - cb.getGreen()) + std::abs (ca.getBlue() - cb.getBlue());
        }
    }

    return sum / (4.0 * juce::jmax (1, area.getWidth() * area.getHeight()));
}

/** Mean gradient magnitude of the luminance (|dx| + |dy|, 0 ... 510): how much
    fine detail a picture holds. Enlarging a picture spreads each edge over
    more pixels and lowers it. */
double meanGradient (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto luma = [&] (int x, int y)
    { return pixels.getPixelColour (x, y).getPerceivedBrightness() * 255.0f; };
    double sum = 0.0;

    for (int y = 0; y + 1 < image.getHeight(); ++y)
        for (int x = 0; x + 1 < image.getWidth(); ++x)
            sum += std::abs (luma (x + 1, y) - luma (x, y)) + std::abs (luma (x, y + 1) - luma (x, y));

    return sum / ((image.getWidth() - 1) * (image.getHeight() - 1));
}

/** Frame k of a strip drawn into destination of an image of size, as the
    framework draws any picture into a rectangle (stretched to fit, the
    default resampling). */
juce::Image frameDrawnInto (const juce::Image& strip, int frameCount, int frame, juce::Rectangle<int> size,
                            juce::Rectangle<int> destination)
{
    juce::Image out (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (out);
    const auto frameHeight = strip.getHeight() / frameCount;
    g.drawImage (strip, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 0, frame * frameHeight, strip.getWidth(), frameHeight);
    return out;
}

/** The smallest mean difference between a painted control and any frame of
    a strip drawn into the control's picture area. */
double closestFrame (const juce::Image& painted, const juce::Image& strip, int frameCount,
                     juce::Rectangle<int> pictureArea)
{
    const auto compared = pictureArea.getIntersection (painted.getBounds());
    auto best = std::numeric_limits<double>::max();

    for (int k = 0; k < frameCount; ++k)
        best = std::min (best, meanDifference (painted, frameDrawnInto (strip, frameCount, k, painted.getBounds(), pictureArea), compared));

    return best;
}

/** The editor inside a window the way the plug-in wrappers hold it: the host
    applies its content scale through AudioProcessorEditor::setScaleFactor
    and sizes the window to the scaled editor. */
struct ScaledEditorFixture : PresetFolderFixture
{
    ScaledEditorFixture()
    {
        window.addAndMakeVisible (editor);
        window.setVisible (true);
        setHostScale (1.0f);
    }

    void setHostScale (float scale)
    {
        editor.setScaleFactor (scale);
        window.setSize (juce::roundToInt (scale * (float) editor.getWidth()),
                        juce::roundToInt (scale * (float) editor.getHeight()));
    }

    juce::Image windowPicture() { return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f); }

    OndrelQX2718AudioProcessorEditor editor { processor };
    juce::Component window;
};

/** A skinned control of the editor and the strip it draws. */
struct SkinnedControl
{
    const EditorLayout::Entry* entry;
};

const SkinnedControl skinnedControls[] = {
    { &EditorLayout::fileButton },
    { &EditorLayout::presetDecButton },
    { &EditorLayout::presetIncButton },
    { &EditorLayout::inputMeter },
    { &EditorLayout::inputPeak },
    { &EditorLayout::abButton },
    { &EditorLayout::abCopyButton },
    { &EditorLayout::bypassButton },
    { &EditorLayout::inputVolKnob },
    { &EditorLayout::fuzzKnob },
    { &EditorLayout::toneKnob },
    { &EditorLayout::levelKnob },
    { &EditorLayout::dryWetKnob },
    { &EditorLayout::fuzzTypeKnob },
    { &EditorLayout::oversamplingButtons[0] },
    { &EditorLayout::oversamplingButtons[1] },
    { &EditorLayout::oversamplingButtons[2] },
    { &EditorLayout::oversamplingButtons[3] },
};
}

TEST_F (ScaledEditorFixture, WindowBoundsAndEveryChildsScreenBoundsAreTheUnscaledOnesDoubled)
{
    std::vector<juce::Rectangle<int>> unscaled;

    for (auto* child : editor.getChildren())
        unscaled.push_back (child->getScreenBounds());

    const auto editorUnscaled = editor.getScreenBounds();
    setHostScale (hostScale);

    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (EditorLayout::width, EditorLayout::height)) << "the layout stays in editor pixels";
    EXPECT_EQ (editor.getScreenBounds(), editorUnscaled * hostScale);
    EXPECT_EQ (window.getLocalBounds(), juce::Rectangle<int> (650, 1000));

    constexpr int tolerancePx = 1;

    for (size_t i = 0; i < unscaled.size(); ++i)
    {
        const auto* child = editor.getChildComponent ((int) i);
        const auto expected = unscaled[i] * hostScale;
        const auto actual = child->getScreenBounds();
        EXPECT_LE (std::abs (actual.getX() - expected.getX()), tolerancePx) << child->getName();
        EXPECT_LE (std::abs (actual.getY() - expected.getY()), tolerancePx) << child->getName();
        EXPECT_LE (std::abs (actual.getRight() - expected.getRight()), tolerancePx) << child->getName();
        EXPECT_LE (std::abs (actual.getBottom() - expected.getBottom()), tolerancePx) << child->getName();
    }
}

TEST_F (ScaledEditorFixture, EveryPointHitsTheSameControlAsTheUnscaledPointHalfWayThere)
{
    // A grid over the whole window: what the mouse finds at (x, y) on a 100 %
    // window it finds at (2x, 2y) on a 200 % window. (A device pixel between
    // two grid points maps onto a boundary and may go either way: 1 px.)
    constexpr int step = 3;
    std::vector<std::pair<juce::Point<float>, juce::Component*>> unscaled;

    for (int y = 0; y < EditorLayout::height; y += step)
        for (int x = 0; x < EditorLayout::width; x += step)
            unscaled.push_back ({ juce::Point<float> ((float) x, (float) y), window.getComponentAt (juce::Point<float> ((float) x, (float) y)) });

    setHostScale (hostScale);
    int mismatches = 0;

    for (const auto& [p, hit] : unscaled)
    {
        const auto* scaledHit = window.getComponentAt (p * hostScale);

        if (scaledHit != hit && ++mismatches <= 10)
            ADD_FAILURE() << "at " << p.toString() << ": " << (hit != nullptr ? hit->getName() : "nothing")
                          << " unscaled, " << (scaledHit != nullptr ? scaledHit->getName() : "nothing") << " scaled";
    }

    EXPECT_EQ (mismatches, 0);
}

TEST_F (ScaledEditorFixture, EachCircuitLegendStillSelectsItsCircuit)
{
    setHostScale (hostScale);
    auto& selector = *findChild<TevariOndrelKnob> (editor, EditorLayout::fuzzTypeKnob.name);

    for (int position = Parameters::numCircuits; --position >= 0;)
    {
        const auto* r = EditorLayout::selectorLegends[position];
        const auto legendCentre = juce::Rectangle<int> (r[0], r[1], r[2], r[3]).getCentre() + selector.getPosition();
        const auto onScreen = (legendCentre.toFloat() * hostScale).roundToInt();

        ASSERT_EQ (window.getComponentAt (onScreen), &selector) << "legend " << position;
        const auto local = selector.getLocalPoint (&window, onScreen).toFloat();
        selector.mouseDown (mouseEvent (selector, local));
        selector.mouseUp (mouseEvent (selector, local));
        deliverPostedMessages();

        EXPECT_EQ (Parameters::circuitIndexOf (processor.getParameter (Parameters::fuzzType)), position);
    }
}

TEST_F (ScaledEditorFixture, EachControlIsDrawnFromItsTwoTimesArtNotTheEnlargedOneTimesArt)
{
    // Each control painted at density 2 against every frame of its 2x strip
    // and every frame of its 1x strip enlarged into the same area: the 2x
    // art lands on device pixels one for one, the enlarged 1x art does not.

    for (const auto& control : skinnedControls)
    {
        auto* component = findChild<juce::Component> (editor, control.entry->name);
        ASSERT_NE (component, nullptr) << control.entry->name;

        const auto* selector = dynamic_cast<TevariOndrelKnob*> (component);
        const auto area = (selector != nullptr ? selector->getImageArea() : component->getLocalBounds()) * hostScale;
        const auto painted = component->createComponentSnapshot (component->getLocalBounds(), true, hostScale);

        const auto strip1x = SkinImages::get (control.entry->image);
        const auto strip2x = SkinImages::get (SkinImages::doubledNameOf (control.entry->image).toRawUTF8());
        ASSERT_TRUE (strip2x.isValid()) << control.entry->image;

        const auto from2x = closestFrame (painted, strip2x, control.entry->frameCount, area);
        const auto from1x = closestFrame (painted, strip1x, control.entry->frameCount, area);
        EXPECT_LE (from2x, sameArt) << control.entry->name;
        EXPECT_GE (from1x, enlargedArt) << control.entry->name;
    }
}

TEST_F (ScaledEditorFixture, DialogPanelsAreDrawnFromTheirTwoTimesArt)
{
    struct Panel
    {
        const char* component;
        const char* image;
        juce::Rectangle<int> plainArea; // holds nothing but the panel's own picture
    };

    const Panel panels[] = {
        { "aboutContainer_", "about_panel_png", { 0, 0, 325, 130 } },
        { "alert_", "dialog_message_panel_png", { 0, 390, 325, 110 } },
        { "overwritePresetComponent_", "dialog_message_panel_png", { 0, 390, 325, 110 } },
        { "savePresetBrowser_", "dialog_browser_panel_png", { 0, 460, 325, 40 } },
    };

    for (const auto& panel : panels)
    {
        auto* component = findChild<juce::Component> (editor, panel.component);
        ASSERT_NE (component, nullptr) << panel.component;

        const auto painted = component->createComponentSnapshot (component->getLocalBounds(), true, hostScale);
        const auto whole = component->getLocalBounds() * hostScale;
        const auto area = panel.plainArea * hostScale;
        const auto picture1x = SkinImages::get (panel.image);
        const auto picture2x = SkinImages::get (SkinImages::doubledNameOf (panel.image).toRawUTF8());

        EXPECT_LE (meanDifference (painted, frameDrawnInto (picture2x, 1, 0, whole, whole), area), sameArt) << panel.component;
        EXPECT_GE (meanDifference (painted, frameDrawnInto (picture1x, 1, 0, whole, whole), area), enlargedArt) << panel.component;
    }
}

TEST_F (ScaledEditorFixture, WindowAtTwiceTheSizeIsTheSameLayoutAndSharperThanTheUnscaledPictureEnlarged)
{
    const auto unscaled = windowPicture();
    setHostScale (hostScale);
    const auto scaled = windowPicture();
    ASSERT_EQ (scaled.getBounds(), unscaled.getBounds() * hostScale);

    juce::Image enlarged (juce::Image::RGB, scaled.getWidth(), scaled.getHeight(), true);
    {
        juce::Graphics g (enlarged);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (unscaled, enlarged.getBounds().toFloat());
    }

    juce::Image reduced (juce::Image::RGB, unscaled.getWidth(), unscaled.getHeight(), true);
    {
        juce::Graphics g (reduced);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (scaled, reduced.getBounds().toFloat());
    }

    // Measured: 1.8 times the detail, and 2.7 levels per channel between the
    // two pictures at the same size (edges and grain resampled); the 1x
    // picture against itself moved by one pixel gives 6.3, by two 9.4.
    constexpr double minimumSharpnessGain = 1.4;
    constexpr double sameLayout = 4.0;

    EXPECT_GE (meanGradient (scaled) / meanGradient (enlarged), minimumSharpnessGain);
    EXPECT_LE (meanDifference (reduced, unscaled, unscaled.getBounds()), sameLayout);
}
