/*
 * The editor's whole skin as constant data: one Entry per child with its name, filmstrip resource
 * and frame count, bounds in the 325 by 500 window and bound parameter, plus the circuit
 * selector's geometry, the values the oversampling buttons write and the knobs' double-click
 * values. The editor reads these while it builds and places its children; nothing here changes at
 * run time.
 */
#pragma once

#include "shell/ParameterTable.h"

/** The editor's skin as data: for every child, its name, the embedded image
    (resource name, frame count), its bounds and the parameter it is bound to
    (-1 for none). The control classes hold no coordinates. */
namespace EditorLayout
{
/* image is a resource name, or nullptr for a child drawn without a filmstrip (the editor then
   gives it an empty picture), in which case frameCount is 0. */
struct Entry
{
    const char* name;
    const char* image;
    int frameCount;
    int x, y, width, height;
    int parameter;
};

inline constexpr int width = 325;
inline constexpr int height = 500;
/* Parameter index of children bound to nothing. */
inline constexpr int none = -1;

inline constexpr Entry fileButton { "fileButton_", "file_button_png", 2, 6, 3, 58, 26, none };
inline constexpr Entry presetDecButton { "presetDecButton_", "preset_dec_png", 2, 263, 3, 29, 26, none };
inline constexpr Entry presetIncButton { "presetIncButton_", "preset_inc_png", 2, 292, 3, 29, 26, none };
inline constexpr Entry presetMenu { "presetMenu_", nullptr, 0, 67, 3, 192, 26, none };
inline constexpr Entry inputMeter { "inputMeter_", "input_meter_png", 11, 5, 36, 77, 16, none };
inline constexpr Entry inputPeak { "inputPeak_", "clip_light_png", 2, 75, 36, 7, 16, none };
inline constexpr Entry abButton { "abButton_", "ab_switch_png", 2, 92, 35, 62, 23, none };
inline constexpr Entry abCopyButton { "abCopyButton_", "copy_a_to_b_png", 2, 163, 30, 75, 25, none };
/* Picture the copy button shows while channel B is active; abCopyButton's own image is the one
   shown for channel A. */
inline constexpr const char* copyBToAImage = "copy_b_to_a_png";
inline constexpr Entry bypassButton { "bypassButton_", "footswitch_png", 4, 222, 400, 90, 99, Parameters::onBypass };
inline constexpr Entry inputVolKnob { "inputVolKnob_", "knob_small_png", 101, 22, 66, 41, 42, Parameters::inputVol };
inline constexpr Entry fuzzKnob { "fuzzKnob_", "knob_large_png", 101, 17, 176, 96, 95, Parameters::fuzz };
inline constexpr Entry toneKnob { "toneKnob_", "knob_large_png", 101, 113, 176, 96, 95, Parameters::tone };
inline constexpr Entry levelKnob { "levelKnob_", "knob_large_png", 101, 209, 176, 96, 95, Parameters::level };
inline constexpr Entry dryWetKnob { "dryWetKnob_", "knob_small_png", 101, 263, 66, 41, 42, Parameters::dryWet };
inline constexpr Entry fuzzTypeKnob { "fuzzTypeKnob_", "selector_png", 5, 16, 288, 180, 136, Parameters::fuzzType };
/* All four bind the same parameter: the button at position k writes oversamplingValues[k], and the
   one lit is the one at the position the parameter reads back as. */
inline constexpr Entry oversamplingButtons[] {
    { "oversampling1xButton_", "oversampling_button_png", 2, 100, 107, 21, 14, Parameters::oversampling },
    { "oversampling2xButton_", "oversampling_button_png", 2, 135, 107, 21, 14, Parameters::oversampling },
    { "oversampling4xButton_", "oversampling_button_png", 2, 170, 107, 21, 14, Parameters::oversampling },
    { "oversampling8xButton_", "oversampling_button_png", 2, 205, 107, 21, 14, Parameters::oversampling },
};
/* Placed like the other buttons but drawn without a filmstrip; pressing it opens the about panel. */
inline constexpr Entry aboutShowButton { "aboutShowButton_", nullptr, 0, 15, 425, 109, 58, none };
/* The editor uses only this entry's position; the about panel keeps its own size. */
inline constexpr Entry aboutContainer { "aboutContainer_", nullptr, 0, 3, 0, 325, 500, none };
/* The three dialogs below cover the whole window; the editor sets their bounds to the full width
   and height. */
inline constexpr Entry savePresetBrowser { "savePresetBrowser_", nullptr, 0, 0, 0, 325, 500, none };
inline constexpr Entry overwritePresetComponent { "overwritePresetComponent_", nullptr, 0, 0, 0, 325, 500, none };
inline constexpr Entry alert { "alert_", nullptr, 0, 0, 0, 325, 500, none };

/** The circuit selector's picture area and its legends (selector coordinates), by position. */
inline constexpr int selectorImageArea[4] { -4, 13, 113, 125 };
/* One clickable legend rectangle per circuit as x, y, width, height in selector coordinates, each
   11 high and stepping down 17 or 18 pixels; the editor hands row i to setHitArea (i, ...). */
inline constexpr int selectorLegends[Parameters::numCircuits][4] {
    { 114, 0, 24, 11 }, { 114, 17, 68, 11 }, { 114, 35, 41, 11 }, { 114, 52, 58, 11 }, { 114, 70, 30, 11 }
};

/** What the oversampling buttons write: read back through the index rule as 0, 1, 2, 3. */
inline constexpr float oversamplingValues[Parameters::numOversamplingChoices] { 0.0f, 0.33333334f, 0.6666667f, 1.0f };
/* Shared radio group id of the four oversampling buttons, so turning one on turns the others off. */
inline constexpr int oversamplingRadioGroup = 40;

/** Double-click values of the knobs; the circuit selector has none. */
inline constexpr double centreDoubleClickValue = 0.5;
/* Dry/wet returns to 1.0 on double-click instead of the centre value the other knobs use. */
inline constexpr double dryWetDoubleClickValue = 1.0;
}
