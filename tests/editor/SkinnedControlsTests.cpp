/*
 * Tests how the skinned knobs, buttons and image draw frames from a strip of images, and how the
 * selector knob turns presses on its legend areas into positions. Helpers from EditorTestSupport
 * make the strips and read back which frame appears at a point; -1 there means nothing was drawn.
 * SelectorFixture sets up the five-position selector with its picture offset inside its bounds and
 * a hit area per legend. The button tests set toggle and button states directly and compare the
 * frame drawn.
 */
#include "EditorTestSupport.h"

#include "editor/Tevari2StateButton.h"
#include "editor/Tevari2StateKickButton.h"
#include "editor/Tevari4StateButton.h"
#include "editor/Tevari4StateButton3PDT.h"
#include "editor/TevariImage.h"
#include "editor/TevariKnob.h"
#include "editor/TevariOndrelKnob.h"

#include <gtest/gtest.h>

using namespace EditorTest;

namespace
{
// 101 frames cover values 0 to 1 in steps of 0.01.
constexpr int knobFrames = 101;
// Five positions, matching the selector's range 0 to 1 in steps of 0.25.
constexpr int selectorFrames = 5;

struct ValueAndFrame
{
    double value;
    int frame;
};

// The selector as the editor sets it up: five positions, picture drawn at
// (-4, 13, 113, 125), one legend per circuit name.
struct SelectorFixture : ::testing::Test
{
    SelectorFixture()
    {
        // The bounds are wider than the picture, which spans x -4 to 109, so the legend areas at x
        // 114 and beyond lie inside the selector but outside its picture.
        selector.setBounds (0, 0, 180, 136);
        selector.setRange (0.0, 1.0, 0.25);
        selector.setImage (makeStrip (selectorFrames, 113, 125), selectorFrames, -4, 13, 113, 125);

        // Legend i selects position i, that is the value i * 0.25.
        const juce::Rectangle<int> legends[] = { { 114, 0, 24, 11 }, { 114, 17, 68, 11 }, { 114, 35, 41, 11 }, { 114, 52, 58, 11 }, { 114, 70, 30, 11 } };
        for (int i = 0; i < selectorFrames; ++i)
            selector.setHitArea (i, legends[i]);

        selector.setVisible (true);
    }

    void press (juce::Point<float> p) { selector.mouseDown (mouseEvent (selector, p)); }

    void pressDragRelease (juce::Point<float> from, juce::Point<float> to)
    {
        selector.mouseDown (mouseEvent (selector, from));
        selector.mouseDrag (mouseEvent (selector, to, from));
        selector.mouseUp (mouseEvent (selector, to, from));
    }

    TevariOndrelKnob selector { "fuzzTypeKnob_" };
};
}

// The frame is the value times 100 rounded up, so 0.001 already shows frame 1 and 0.505 shows 51.
// Only exactly 0 shows frame 0.
TEST (TevariKnob, ShowsFrameZeroOnlyAtMinimumAndTheLastFrameAtMaximum)
{
    TevariKnob knob ("fuzzKnob_");
    knob.setBounds (0, 0, 40, 40);
    knob.setImage (makeStrip (knobFrames, 40, 40), knobFrames);

    const ValueAndFrame cases[] = { { 0.0, 0 }, { 0.001, 1 }, { 0.5, 50 }, { 0.505, 51 }, { 1.0, 100 } };

    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (frameAtCentre (knob), c.frame) << "value " << c.value;
    }
}

// With no strip set, nothing is drawn at the centre.
TEST (TevariKnob, WithoutAnImageDrawsNothing)
{
    TevariKnob knob ("toneKnob_");
    knob.setBounds (0, 0, 40, 40);
    knob.setValue (0.7);
    EXPECT_EQ (frameAtCentre (knob), -1);
}

// Frames are value times 4 rounded down, e.g. 0.3 gives 1.2 and frame 1, and 0.99 gives 3.96 and
// frame 3. Only 1.0 reaches frame 4.
TEST (TevariOndrelKnob, ShowsTheFloorFrameSoItNeverRoundsUpToTheNextPosition)
{
    TevariOndrelKnob selector ("selector");
    selector.setBounds (0, 0, 50, 50);
    selector.setImage (makeStrip (selectorFrames, 50, 50), selectorFrames, 0, 0, 50, 50);

    const ValueAndFrame cases[] = { { 0.0, 0 }, { 0.3, 1 }, { 0.5, 2 }, { 0.99, 3 }, { 1.0, 4 } };

    for (const auto& c : cases)
    {
        selector.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (frameAtCentre (selector), c.frame) << "value " << c.value;
    }
}

// (50, 70) lies inside the picture's area and shows the frame for 0.5. (150, 70) lies in the
// legend column, where the selector draws nothing.
TEST_F (SelectorFixture, DrawsItsPictureIntoItsOwnAreaAtTheSteppedPosition)
{
    selector.setValue (0.5, juce::dontSendNotification);
    const auto shot = snapshot (selector);

    EXPECT_EQ (frameAt (shot, { 50, 70 }), 2);
    EXPECT_EQ (frameAt (shot, { 150, 70 }), -1) << "the legends are the background's, not the selector's";
}

// Both edges count: (138, 11) is legend 0's far corner (114 + 24, 0 + 11), and (182, 28) is legend
// 1's (114 + 68, 17 + 11). Each case starts from 0.5, or from 1.0 when 0.5 is expected, so the
// value must change.
TEST_F (SelectorFixture, PressOnALegendJumpsToItsPositionWithInclusiveEdges)
{
    struct Case
    {
        juce::Point<float> press;
        double expected;
    };

    // Corners and far edges of the legends (x + w, y + h) count; the first
    // press starts from another position so every jump is visible.
    const Case cases[] = { { { 114, 0 }, 0.0 }, { { 138, 11 }, 0.0 }, { { 182, 28 }, 0.25 }, { { 114, 17 }, 0.25 }, { { 155, 46 }, 0.5 }, { { 172, 63 }, 0.75 }, { { 144, 81 }, 1.0 }, { { 114, 70 }, 1.0 } };

    for (const auto& c : cases)
    {
        selector.setValue (c.expected == 0.5 ? 1.0 : 0.5, juce::dontSendNotification);
        press (c.press);
        EXPECT_DOUBLE_EQ (selector.getValue(), c.expected) << "press at " << c.press.toString();
    }
}

// Each miss lies one pixel outside a legend or in the gap between two. For example 139 is just
// past legend 0's right edge at 138, (150, 14) falls between y 11 and 17, and (175, 90) is below
// the last legend, which ends at y 81.
TEST_F (SelectorFixture, PressBesideEveryLegendChangesNothing)
{
    const juce::Point<float> misses[] = { { 139, 5 }, { 150, 14 }, { 113, 40 }, { 183, 20 }, { 175, 90 } };

    for (const auto& p : misses)
    {
        selector.setValue (0.5, juce::dontSendNotification);
        press (p);
        EXPECT_DOUBLE_EQ (selector.getValue(), 0.5) << "press at " << p.toString();
    }
}

TEST_F (SelectorFixture, DragFromALegendNeverTurnsTheKnob)
{
    // A drag on the picture first leaves the slider armed for dragging.
    selector.setValue (0.0, juce::dontSendNotification);
    // Dragging upward on the picture raises the value from 0, so the slider has been set up for
    // dragging before the legend drag below.
    pressDragRelease ({ 50, 80 }, { 50, -20 });
    ASSERT_GT (selector.getValue(), 0.0) << "a drag on the picture turns the knob";

    // The drag starts on legend 3 and moves far down, yet the value stays at that legend's 0.75.
    pressDragRelease ({ 172, 60 }, { 172, 300 });
    EXPECT_DOUBLE_EQ (selector.getValue(), 0.75);
}

// (120, 75) is on legend 4. The jump does not call listeners during the press; it reaches them
// once, after the posted messages are delivered.
TEST_F (SelectorFixture, LegendJumpTellsListenersOnTheMessageLoop)
{
    struct Counter : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override { ++calls; }
        int calls = 0;
    } counter;

    selector.addListener (&counter);
    press ({ 120, 75 });
    EXPECT_EQ (counter.calls, 0);
    deliverPostedMessages();
    EXPECT_EQ (counter.calls, 1);
    selector.removeListener (&counter);
}

//==============================================================================
namespace
{
struct ButtonCase
{
    bool toggledOn;
    juce::Button::ButtonState state;
    int frame;
};

// Sets a 30 x 20 strip of the given frame count, then for each case sets the toggle and button
// state without notification and compares the frame at the centre.
template <typename ButtonType>
void expectFrames (ButtonType& button, int frames, std::initializer_list<ButtonCase> cases, const char* what)
{
    button.setBounds (0, 0, 30, 20);
    button.setImage (makeStrip (frames, 30, 20));

    for (const auto& c : cases)
    {
        button.setToggleState (c.toggledOn, juce::dontSendNotification);
        button.setState (c.state);
        EXPECT_EQ (frameAtCentre (button), c.frame)
            << what << ": on " << c.toggledOn << ", state " << (int) c.state;
    }
}

using S = juce::Button::ButtonState;
}

// Kick: only a press shows frame 1. 2-state toggle: the frame follows the toggle state alone.
// 4-state: off and on each have a normal and a hover frame, in the order 0, 1, 2, 3. Footswitch:
// off 0, off pressed 1, on 2, on pressed 3. The momentary footswitch shows 0 both when pressed and
// when on.
TEST (SkinnedButtons, ShowTheFramesOfTheirStates)
{
    Tevari2StateKickButton kick ("kick");
    expectFrames (kick, 2, { { false, S::buttonNormal, 0 }, { false, S::buttonOver, 0 }, { false, S::buttonDown, 1 } }, "kick");

    Tevari2StateButton toggle ("toggle");
    expectFrames (toggle, 2, { { false, S::buttonNormal, 0 }, { false, S::buttonDown, 0 }, { true, S::buttonNormal, 1 }, { true, S::buttonOver, 1 } }, "2-state toggle");

    Tevari2StateButton momentary ("momentary");
    momentary.setClickingTogglesState (false);
    expectFrames (momentary, 2, { { false, S::buttonNormal, 0 }, { false, S::buttonDown, 1 } }, "2-state momentary");

    Tevari4StateButton four ("four");
    expectFrames (four, 4, { { false, S::buttonNormal, 0 }, { false, S::buttonOver, 1 }, { true, S::buttonOver, 2 }, { true, S::buttonNormal, 3 } }, "4-state toggle");

    Tevari4StateButton fourMomentary ("fourMomentary");
    fourMomentary.setClickingTogglesState (false);
    expectFrames (fourMomentary, 4, { { false, S::buttonNormal, 0 }, { false, S::buttonOver, 1 }, { false, S::buttonDown, 2 } }, "4-state momentary");

    Tevari4StateButton3PDT footswitch ("footswitch");
    expectFrames (footswitch, 4, { { false, S::buttonNormal, 0 }, { false, S::buttonOver, 0 }, { false, S::buttonDown, 1 }, { true, S::buttonNormal, 2 }, { true, S::buttonDown, 3 } }, "footswitch");

    Tevari4StateButton3PDT momentaryFootswitch ("momentaryFootswitch");
    momentaryFootswitch.setClickingTogglesState (false);
    expectFrames (momentaryFootswitch, 4, { { false, S::buttonDown, 0 }, { true, S::buttonNormal, 0 } }, "momentary footswitch");
}

// The press shows frame 1 while the toggle is still off. Only the release latches the switch on
// and shows frame 2.
TEST (SkinnedButtons, FootswitchShowsThePressThenLatchesOnRelease)
{
    Tevari4StateButton3PDT footswitch ("bypassButton_");
    footswitch.setBounds (0, 0, 90, 99);
    footswitch.setImage (makeStrip (4, 90, 99));
    footswitch.setVisible (true);
    const auto centre = footswitch.getLocalBounds().getCentre().toFloat();

    // Button declares its mouse handlers protected; calling them through Component, where they are
    // public, still reaches the button's overrides by virtual dispatch.
    auto& component = static_cast<juce::Component&> (footswitch);
    component.mouseDown (mouseEvent (footswitch, centre));
    EXPECT_EQ (frameAtCentre (footswitch), 1);
    EXPECT_FALSE (footswitch.getToggleState());

    component.mouseUp (mouseEvent (footswitch, centre));
    EXPECT_TRUE (footswitch.getToggleState());
    EXPECT_EQ (frameAtCentre (footswitch), 2);
}

// A 40% opacity is 102 of 255, checked with a tolerance of 2. A disabled parent must dim the
// button just as disabling the button itself does.
TEST (SkinnedButtons, DisabledFourStateButtonsAreDrawnAtFortyPercent)
{
    struct Case
    {
        bool selfEnabled, parentEnabled;
        float opacity;
    };

    const Case cases[] = { { true, true, 1.0f }, { false, true, 0.4f }, { true, false, 0.4f } };
    constexpr int alphaTolerance = 2;

    for (const auto& c : cases)
    {
        // A fresh parent and button for each case, so no enabled state carries over between cases.
        juce::Component parent;
        parent.setBounds (0, 0, 90, 99);
        Tevari4StateButton3PDT footswitch ("footswitch");
        footswitch.setBounds (parent.getLocalBounds());
        footswitch.setImage (makeStrip (4, 90, 99));
        footswitch.setVisible (true);
        parent.addChildComponent (footswitch);

        footswitch.setEnabled (c.selfEnabled);
        parent.setEnabled (c.parentEnabled);

        const auto alpha = snapshot (footswitch).getPixelAt (45, 50).getAlpha();
        EXPECT_NEAR (alpha, c.opacity * 255.0f, alphaTolerance) << "self " << c.selfEnabled << ", parent " << c.parentEnabled;
    }
}

// With no strip, nothing is drawn, yet a click still runs onClick once and the toggle stays off.
TEST (SkinnedButtons, KickButtonWithoutAnImageIsInvisibleButClickable)
{
    Tevari2StateKickButton hotSpot ("aboutShowButton_");
    hotSpot.setBounds (0, 0, 109, 58);
    int clicks = 0;
    hotSpot.onClick = [&clicks]
    { ++clicks; };

    EXPECT_EQ (frameAtCentre (hotSpot), -1);
    click (hotSpot);
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (hotSpot.getToggleState()) << "a kick button springs back";
}

// The strip's 70-pixel frames sit in 77-pixel bounds. Frames 0, 4 and the last one, 10, are each
// drawn as chosen.
TEST (TevariImage, ShowsTheChosenFrameAndLeavesClicksToWhatIsBehind)
{
    TevariImage meter ("inputMeter_");
    meter.setBounds (0, 0, 77, 16);
    meter.setImage (makeStrip (11, 70, 16), 11);

    for (int frame : { 0, 4, 10 })
    {
        meter.setFrame (frame);
        EXPECT_EQ (frameAtCentre (meter), frame);
    }

    // Both start as true, so reading false shows the getter wrote it.
    bool interceptsClicks = true, interceptsChildClicks = true;
    meter.getInterceptsMouseClicks (interceptsClicks, interceptsChildClicks);
    EXPECT_FALSE (interceptsClicks);
}
