/*
 * Lists every skin image with its file name, frame size, frame count and a painter. It also
 * renders an entry into one vertical strip of frames at a chosen pixel density. Small factories
 * adapt the art painters to the common per-frame signature. Two-state buttons become two frames,
 * knobs get one angle per frame, and full panels become one 325-wide by 500-high frame. The
 * catalogue's sizes must agree with the separate expected-size table checked by the generator's
 * main.
 */
#include "SkinCatalogue.h"

#include "ControlArt.h"
#include "DialogArt.h"
#include "EnclosureArt.h"
#include "KnobArt.h"
#include "SkinGeometry.h"

namespace
{
using Painter = std::function<void (juce::Graphics&, int)>;

/** A two-frame button: frame 0 normal, frame 1 pressed (or on). */
Painter twoState (std::function<void (juce::Graphics&, bool)> paint)
{
    // Only frame 1 maps to true. Any other frame index paints the normal state.
    return [paint] (juce::Graphics& g, int frame)
    { paint (g, frame == 1); };
}

Painter knob (int w, int h)
{
    // The size is captured, so each frame is drawn into the knob's full frame at the angle of that
    // frame index.
    return [w, h] (juce::Graphics& g, int frame)
    { KnobArt::paintKnob (g, juce::Rectangle<float> ((float) w, (float) h), KnobArt::angleOfFrame (frame)); };
}

SkinImage dialogButton (const juce::String& fileName, const juce::String& label)
{
    // Every dialog button is a 132×51 frame pressed in frame 1, giving a 132×102 strip.
    return { fileName, 132, 51, 2, twoState ([label] (juce::Graphics& g, bool pressed)
                                             { DialogArt::paintDialogButton (g, 132, 51, label, pressed); }) };
}

SkinImage fullPanel (const juce::String& fileName, int w, std::function<void (juce::Graphics&, int, int)> paint)
{
    // The frame index is ignored: each panel is a single editor-sized frame. The width is passed
    // on as well as captured, so painters can lay out to it.
    return { fileName, w, 500, 1, [paint, w] (juce::Graphics& g, int)
             { paint (g, w, 500); } };
}
} // namespace

std::vector<SkinImage> skinCatalogue()
{
    using namespace ControlArt;
    using DialogArt::Icon;

    // The order here does not matter to the generator, which looks each expected name up. Every
    // height still has to equal frame height times frame count. For example, the footswitch gives
    // 99 × 4 = 396, and the selector's 625 requires 5 frames of 125, one per circuit legend.
    return {
        fullPanel ("background.png", 325, [] (juce::Graphics& g, int, int)
                   { EnclosureArt::paintBackground (g); }),
        { "file_button.png", 58, 26, 2, twoState ([] (juce::Graphics& g, bool p)
                                                  { paintFileButton (g, 58, 26, p); }) },
        { "preset_dec.png", 29, 26, 2, twoState ([] (juce::Graphics& g, bool p)
                                                 { paintPresetStep (g, 29, 26, -1, p); }) },
        { "preset_inc.png", 29, 26, 2, twoState ([] (juce::Graphics& g, bool p)
                                                 { paintPresetStep (g, 29, 26, 1, p); }) },
        { "input_meter.png", 70, 16, meterFrameCount, [] (juce::Graphics& g, int k)
          { paintInputMeter (g, 70, 16, k); } },
        { "clip_light.png", 7, 16, 2, twoState ([] (juce::Graphics& g, bool lit)
                                                { paintClipLight (g, 7, 16, lit); }) },
        { "ab_switch.png", 62, 23, 2, twoState ([] (juce::Graphics& g, bool b)
                                                { paintAbSwitch (g, 62, 23, b); }) },
        { "copy_a_to_b.png", 75, 25, 2, twoState ([] (juce::Graphics& g, bool p)
                                                  { paintCopyButton (g, 75, 25, SkinGeometry::copyCapTopInFrame(), true, p); }) },
        { "copy_b_to_a.png", 75, 25, 2, twoState ([] (juce::Graphics& g, bool p)
                                                  { paintCopyButton (g, 75, 25, SkinGeometry::copyCapTopInFrame(), false, p); }) },
        { "footswitch.png", 90, 99, 4, [] (juce::Graphics& g, int k)
          { paintFootswitch (g, 90, 99, k); } },
        { "knob_small.png", 41, 42, KnobArt::knobFrameCount, knob (41, 42) },
        { "knob_large.png", 96, 95, KnobArt::knobFrameCount, knob (96, 95) },
        { "selector.png", 113, 125, KnobArt::selectorFrameCount, [] (juce::Graphics& g, int k)
          { KnobArt::paintSelector (g, k); } },
        { "oversampling_button.png", 21, 14, 2, twoState ([] (juce::Graphics& g, bool on)
                                                          { paintOversamplingButton (g, 21, 14, on); }) },
        fullPanel ("about_panel.png", 325, DialogArt::paintAboutPanel),
        fullPanel ("dialog_message_panel.png", 325, DialogArt::paintMessagePanel),
        fullPanel ("dialog_browser_panel.png", 325, DialogArt::paintBrowserPanel),
        fullPanel ("title_save_as.png", 325, [] (juce::Graphics& g, int w, int h)
                   { DialogArt::paintTitle (g, w, h, "SAVE AS"); }),
        fullPanel ("title_load.png", 325, [] (juce::Graphics& g, int w, int h)
                   { DialogArt::paintTitle (g, w, h, "LOAD"); }),
        fullPanel ("icon_warning.png", 326, [] (juce::Graphics& g, int w, int h)
                   { DialogArt::paintIcon (g, w, h, Icon::warning); }),
        fullPanel ("icon_error.png", 325, [] (juce::Graphics& g, int w, int h)
                   { DialogArt::paintIcon (g, w, h, Icon::error); }),
        dialogButton ("button_ok.png", "OK"),
        dialogButton ("button_cancel.png", "CANCEL"),
        dialogButton ("button_save.png", "SAVE"),
        dialogButton ("button_new_folder.png", "NEW FOLDER"),
    };
}

juce::Image renderSkinImage (const SkinImage& entry, int density)
{
    // The final argument clears the image to transparent, so areas the painters leave untouched
    // stay see-through in the PNG.
    juce::Image image (juce::Image::ARGB, entry.width() * density, entry.height() * density, true);

    for (int frame = 0; frame < entry.frameCount; ++frame)
    {
        // A fresh context is made for each frame, so the scale, origin and clip of one frame do
        // not stack onto the next.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) density));
        // The origin is set after scaling, so it is in skin pixels. At density 2, frame 3 of the
        // large knob starts at y = 285 skin pixels, which is 570 device pixels.
        g.setOrigin ({ 0, frame * entry.frameHeight });
        // Clipping keeps any drawing that spills past a frame's edges out of the neighbouring
        // frames.
        g.reduceClipRegion (0, 0, entry.frameWidth, entry.frameHeight);
        entry.paintFrame (g, frame);
    }

    return image;
}

juce::String doubledFileName (const juce::String& fileName)
{
    // Splits at the last dot, so "knob_large.png" becomes "knob_large" + "@2x" + ".png", and dots
    // earlier in the name are kept.
    return fileName.upToLastOccurrenceOf (".", false, false) + "@2x" + fileName.fromLastOccurrenceOf (".", true, false);
}
