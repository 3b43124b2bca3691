/*
 * Checks the embedded skin images and the rendered editor: each image has its listed size and a
 * twin at double size, the whole window renders with many colours over an opaque background, and
 * each knob's region visibly changes between parameter values 0 and 1. Snapshots are taken after
 * the editor's timer callback, so they show the values just set.
 */
#include "EditorTestSupport.h"
#include "PresetFolderFixture.h"

#include "editor/OndrelQX2718AudioProcessorEditor.h"
#include "editor/SkinImages.h"

using namespace EditorTest;

namespace
{
/** Pixels whose colour differs between two same-sized images. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;

    // Walks only the dimensions of a; callers pass two snapshots of the same area.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    return count;
}

int distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;

    // Samples every second pixel in each direction, a quarter of the image.
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert (image.getPixelAt (x, y).getARGB());

    return (int) colours.size();
}

struct ExpectedImage
{
    const char* name;
    int width, height;
};

const ExpectedImage skinImages[] = {
    { "background_png", 325, 500 },
    { "file_button_png", 58, 52 },
    { "preset_dec_png", 29, 52 },
    { "preset_inc_png", 29, 52 },
    { "input_meter_png", 70, 176 },
    { "clip_light_png", 7, 32 },
    { "ab_switch_png", 62, 46 },
    { "copy_a_to_b_png", 75, 50 },
    { "copy_b_to_a_png", 75, 50 },
    { "footswitch_png", 90, 396 },
    { "knob_small_png", 41, 4242 },
    { "knob_large_png", 96, 9595 },
    { "selector_png", 113, 625 },
    { "oversampling_button_png", 21, 28 },
    { "about_panel_png", 325, 500 },
    { "dialog_message_panel_png", 325, 500 },
    { "dialog_browser_panel_png", 325, 500 },
    { "title_save_as_png", 325, 500 },
    { "title_load_png", 325, 500 },
    { "icon_warning_png", 326, 500 },
    { "icon_error_png", 325, 500 },
    { "button_ok_png", 132, 102 },
    { "button_cancel_png", 132, 102 },
    { "button_save_png", 132, 102 },
    { "button_new_folder_png", 132, 102 },
};

struct RenderFixture : PresetFolderFixture
{
    RenderFixture() : editor (processor) { editor.setVisible (true); }

    juce::Image renderWith (int parameter, float value, juce::Rectangle<int> area)
    {
        processor.setParameter (parameter, value);
        // The window shows a parameter only once its timer callback has run, so the callback runs
        // before the snapshot.
        editor.timerCallback();
        // Clipped to area at scale 1, so the snapshot has the area's size in pixels.
        return editor.createComponentSnapshot (area, true, 1.0f);
    }

    OndrelQX2718AudioProcessorEditor editor;
};
}

TEST (SkinImages, EveryImageIsEmbeddedWithItsSizeAndFrameLayout)
{
    for (const auto& e : skinImages)
    {
        // Looked up by resource name; an invalid image stops that row before its size is read.
        const auto image = SkinImages::get (e.name);
        ASSERT_TRUE (image.isValid()) << e.name;
        EXPECT_EQ (image.getWidth(), e.width) << e.name;
        EXPECT_EQ (image.getHeight(), e.height) << e.name;
    }
}

TEST (SkinImages, EveryImageHasATwinOfExactlyTwiceItsSize)
{
    for (const auto& e : skinImages)
    {
        const auto name = SkinImages::doubledNameOf (e.name);
        // doubledNameOf gives the name of the twin, which is looked up the same way as the base
        // image.
        const auto twin = SkinImages::get (name.toRawUTF8());
        ASSERT_TRUE (twin.isValid()) << name;
        EXPECT_EQ (twin.getWidth(), 2 * e.width) << name;
        EXPECT_EQ (twin.getHeight(), 2 * e.height) << name;
    }
}

TEST_F (RenderFixture, RenderedEditorIsNotBlank)
{
    const auto shot = snapshot (editor);
    constexpr int minimumColours = 500; // a skinned pedal, not a flat fill

    // Counted over the quarter of the pixels that distinctColours samples.
    EXPECT_GT (distinctColours (shot), minimumColours);
    EXPECT_EQ (shot.getPixelAt (2, 250).getAlpha(), 255) << "the background covers the window";
}

TEST_F (RenderFixture, EachKnobRegionChangesBetweenZeroAndOne)
{
    struct Knob
    {
        const char* name;
        int parameter;
    };

    const Knob knobs[] = { { "inputVolKnob_", Parameters::inputVol }, { "fuzzKnob_", Parameters::fuzz }, { "toneKnob_", Parameters::tone }, { "levelKnob_", Parameters::level }, { "dryWetKnob_", Parameters::dryWet }, { "fuzzTypeKnob_", Parameters::fuzzType } };
    constexpr double minimumChangedShare = 0.02; // the pointer moves visibly, not a pixel or two

    for (const auto& knob : knobs)
    {
        auto* component = findChild<juce::Component> (editor, knob.name);
        ASSERT_NE (component, nullptr) << knob.name;
        const auto area = component->getBounds();

        // The parameter is set in its 0-to-1 form at both ends of the range.
        const auto atZero = renderWith (knob.parameter, 0.0f, area);
        const auto atOne = renderWith (knob.parameter, 1.0f, area);
        // Worked: for a 100 by 100 region, more than 200 pixels, so at least 201, must differ
        // between the two snapshots.
        EXPECT_GT (differingPixels (atZero, atOne), minimumChangedShare * area.getWidth() * area.getHeight()) << knob.name;
    }
}
