// What a host hears when the user changes something in the window: each
// changed parameter inside exactly one begin/end gesture, begun before its
// value moves and ended after, never nested and never left open.
#include "EditorFixture.h"

#include "editor/TevariOndrelKnob.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace EditorTest;

namespace
{
/** Everything the host hears from the parameters, in order. */
struct HostEventLog : juce::AudioProcessorParameter::Listener
{
    enum class Kind
    {
        begin,
        end,
        value
    };

    struct Event
    {
        int index;
        Kind kind;
        float value; // the new value; for begin and end, the value the parameter has then
    };

    // Initial values are taken before any listener is added, so check can tell whether a first
    // begin came after the value had already moved.
    explicit HostEventLog (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
        {
            initial.push_back (parameter->getValue());
            parameter->addListener (this);
        }
    }

    ~HostEventLog() override
    {
        // Unregisters from every parameter so that no callback reaches a destroyed log.
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float value) override { events.push_back ({ index, Kind::value, value }); }

    void parameterGestureChanged (int index, bool starting) override
    {
        // The parameter is read at the moment of the gesture callback, which lets check see a
        // begin that arrives after its value changed.
        events.push_back ({ index, starting ? Kind::begin : Kind::end, processor.getParameters()[index]->getValue() });
    }

    juce::AudioProcessor& processor;
    std::vector<float> initial;
    std::vector<Event> events;
};

/** The complete gestures of a log per parameter, and every broken rule in words. */
struct GestureReport
{
    std::vector<int> pairs;
    std::vector<std::string> faults;
};

// Replays the log per parameter, tracking the last value heard, whether a gesture is open and
// whether it has seen a real change. A pair counts only when an end closes an open gesture that
// changed the value. Every other broken rule is recorded as text, and a gesture still open after
// the last event is a fault.
GestureReport check (const HostEventLog& log)
{
    const auto n = log.initial.size();
    GestureReport report { std::vector<int> (n, 0), {} };
    std::vector<float> heard = log.initial;
    std::vector<bool> open (n, false), changed (n, false);

    const auto fault = [&report] (int index, const char* what)
    {
        report.faults.push_back (std::string (Parameters::idOf (index)) + ": " + what);
    };

    for (const auto& e : log.events)
    {
        const auto k = (size_t) e.index;

        switch (e.kind)
        {
            case HostEventLog::Kind::begin:
                if (open[k])
                    fault (e.index, "begin inside a gesture");
                // A begin must find the value the log last heard; otherwise the value moved before
                // the gesture opened.
                if (e.value != heard[k])
                    fault (e.index, "begin after the value moved");
                open[k] = true;
                // A fresh begin forgets the changes of any earlier gesture, so each pair needs its
                // own change.
                changed[k] = false;
                break;

            case HostEventLog::Kind::end:
                if (! open[k])
                    fault (e.index, "end without a begin");
                else if (! changed[k])
                    fault (e.index, "gesture without a change");
                else
                    ++report.pairs[k];
                open[k] = false;
                break;

            case HostEventLog::Kind::value:
                // A notification that repeats the value already heard is neither a change nor a
                // fault.
                if (e.value != heard[k])
                {
                    if (! open[k])
                        fault (e.index, "change outside a gesture");
                    changed[k] = true;
                }
                heard[k] = e.value;
                break;
        }
    }

    for (size_t k = 0; k < n; ++k)
        if (open[k])
            fault ((int) k, "gesture left open");

    return report;
}

void expectGestures (const GestureReport& report, const std::vector<int>& gestured)
{
    for (const auto& f : report.faults)
        ADD_FAILURE() << f;

    for (int k = 0; k < (int) report.pairs.size(); ++k)
    {
        // Exactly one complete pair for each listed parameter and none for any other; two gestures
        // on one parameter would count 2 and fail.
        const bool expected = std::find (gestured.begin(), gestured.end(), k) != gestured.end();
        EXPECT_EQ (report.pairs[(size_t) k], expected ? 1 : 0) << Parameters::idOf (k);
    }
}

struct GestureFixture : EditorFixture
{
    juce::Slider& knob (const char* name) { return child<juce::Slider> (name); }

    static juce::Point<float> centreOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

    /** Press at from, move by pixelsDown (negative: up) in three steps, release. */
    static void drag (juce::Slider& slider, juce::Point<float> from, float pixelsDown)
    {
        slider.mouseDown (mouseEvent (slider, from));

        for (int step = 1; step <= 3; ++step)
            slider.mouseDrag (mouseEvent (slider, from.translated (0.0f, pixelsDown * (float) step / 3.0f), from));

        slider.mouseUp (mouseEvent (slider, from.translated (0.0f, pixelsDown), from));
    }
};

//==============================================================================
// What the user does to the control, and what was there before.
using Action = void (*) (GestureFixture&, const char* control);
using Arrangement = void (*) (GestureFixture&);

constexpr float knobDragPixels = 60.0f;
constexpr float selectorDragPixels = -100.0f; // up: the selector starts at its first position

void dragDown (GestureFixture& f, const char* control)
{
    auto& k = f.knob (control);
    GestureFixture::drag (k, GestureFixture::centreOf (k), knobDragPixels);
}

void dragPictureUp (GestureFixture& f, const char* control)
{
    auto& selector = f.child<TevariOndrelKnob> (control);
    // The selector is pressed at the centre of its picture, which need not be the centre of the
    // component.
    GestureFixture::drag (selector, selector.getImageArea().getCentre().toFloat(), selectorDragPixels);
}

void pressWithoutMoving (GestureFixture& f, const char* control)
{
    auto& k = f.knob (control);
    const auto c = GestureFixture::centreOf (k);
    k.mouseDown (mouseEvent (k, c));
    k.mouseUp (mouseEvent (k, c));
}

/** What the framework sends for a double-click: two presses, the second
    counted twice, then the double-click after its release. */
void doubleClick (GestureFixture& f, const char* control)
{
    auto& k = f.knob (control);
    const auto c = GestureFixture::centreOf (k);

    for (int clicks : { 1, 2 })
    {
        k.mouseDown (mouseEvent (k, c, c, clicks));
        k.mouseUp (mouseEvent (k, c, c, clicks));
    }

    k.mouseDoubleClick (mouseEvent (k, c, c, 2));
}

void wheel (GestureFixture& f, const char* control)
{
    auto& k = f.knob (control);
    const auto c = GestureFixture::centreOf (k);
    juce::MouseWheelDetails details {};
    details.deltaY = 0.1f;
    // One wheel event with deltaY 0.1 and no modifier keys held.
    k.mouseWheelMove (mouseEvent (k, c, c, 1, juce::ModifierKeys()), details);
}

/** A press on the legend of the fourth circuit; the jump arrives on the message loop. */
void legendClick (GestureFixture& f, const char* control)
{
    auto& selector = f.knob (control);
    const juce::Point<float> legend { 120.0f, 57.0f };
    selector.mouseDown (mouseEvent (selector, legend));
    selector.mouseUp (mouseEvent (selector, legend));
    // Without delivering the posted messages, the parameter would not yet have moved when the log
    // is checked.
    deliverPostedMessages();
}

void clickButton (GestureFixture& f, const char* control) { click (f.child<juce::Button> (control)); }

void nothing (GestureFixture&) {}

void fuzzAwayFromItsReset (GestureFixture& f)
{
    // Moves fuzz away from its reset value and lets the window show it, so a double-click reset is
    // a real change and its gesture has something in it.
    f.processor.setParameter (Parameters::fuzz, 0.3f);
    f.tick();
}

/** Host automation that the window has not shown yet (no tick). */
void hostMovedOversamplingTo8x (GestureFixture& f) { f.processor.setParameter (Parameters::oversampling, 1.0f); }

/** Channel A differs from B in fuzz and tone only. */
void channelsApart (GestureFixture& f)
{
    f.processor.setParameter (Parameters::fuzz, 0.2f);
    f.processor.setParameter (Parameters::tone, 0.7f);
}

/** On channel B, which differs from A in fuzz, tone and level. */
void onChannelBWithLevelApart (GestureFixture& f)
{
    channelsApart (f);
    click (f.child<juce::Button> ("abButton_"));
    // Level is changed after the switch, on channel B only, so switching back must restore level
    // as well.
    f.processor.setParameter (Parameters::level, 0.9f);
}

/** "one" holds the current values, "two" (the next) differs in level and dry/wet. */
void presetsOneAndTwo (GestureFixture& f)
{
    f.processor.setParameter (Parameters::level, 0.3f);
    f.processor.setParameter (Parameters::dryWet, 0.6f);
    // Each preset saves the values current when it is written, so "two" is written first with its
    // level and dry/wet, and then the values are set again for "one".
    f.writePreset ("two.tqxp");
    f.processor.setParameter (Parameters::level, 0.5f);
    f.processor.setParameter (Parameters::dryWet, 1.0f);
    f.writePreset ("one.tqxp");
    // With "one" current, the increment button steps to "two" and changes only level and dry/wet.
    f.presetMenu().setCurrentPreset ("one.tqxp");
}

struct Case
{
    const char* name;
    const char* control;
    Arrangement arrange;
    Action act;
    std::vector<int> gestured; // one pair each; every other parameter none
};

// Lets googletest print a case by its name rather than its bytes.
void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

// A case with an empty list checks that an action which changes nothing, such as a press without
// moving or a click on the button already lit, sends no gesture at all.
const Case cases[] = {
    { "InputVolumeDrag", "inputVolKnob_", nothing, dragDown, { Parameters::inputVol } },
    { "FuzzDrag", "fuzzKnob_", nothing, dragDown, { Parameters::fuzz } },
    { "ToneDrag", "toneKnob_", nothing, dragDown, { Parameters::tone } },
    { "LevelDrag", "levelKnob_", nothing, dragDown, { Parameters::level } },
    { "DryWetDrag", "dryWetKnob_", nothing, dragDown, { Parameters::dryWet } },
    { "SelectorDrag", "fuzzTypeKnob_", nothing, dragPictureUp, { Parameters::fuzzType } },
    { "DoubleClickReset", "fuzzKnob_", fuzzAwayFromItsReset, doubleClick, { Parameters::fuzz } },
    { "WheelStep", "toneKnob_", nothing, wheel, { Parameters::tone } },
    { "PressWithoutMoving", "levelKnob_", nothing, pressWithoutMoving, {} },
    { "LegendClick", "fuzzTypeKnob_", nothing, legendClick, { Parameters::fuzzType } },
    { "Footswitch", "bypassButton_", nothing, clickButton, { Parameters::onBypass } },
    { "OversamplingButton", "oversampling4xButton_", nothing, clickButton, { Parameters::oversampling } },
    { "OversamplingButtonAfterHostAutomation", "oversampling4xButton_", hostMovedOversamplingTo8x, clickButton, { Parameters::oversampling } },
    { "LitOversamplingButton", "oversampling1xButton_", nothing, clickButton, {} },
    { "ChannelSwitch", "abButton_", channelsApart, clickButton, { Parameters::fuzz, Parameters::tone } },
    { "ChannelSwitchBack", "abButton_", onChannelBWithLevelApart, clickButton, { Parameters::fuzz, Parameters::tone, Parameters::level } },
    { "PresetLoad", "presetIncButton_", presetsOneAndTwo, clickButton, { Parameters::level, Parameters::dryWet } },
};

struct EditorChange : GestureFixture, ::testing::WithParamInterface<Case>
{
};
}

TEST_P (EditorChange, ReachesTheHostAsOneGesturePerChangedParameter)
{
    const auto& c = GetParam();
    // The arrangement runs before the log exists, so its own parameter changes are not judged.
    c.arrange (*this);

    HostEventLog log (processor);
    c.act (*this, c.control);
    expectGestures (check (log), c.gestured);
}

INSTANTIATE_TEST_SUITE_P (Editor, EditorChange, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& p)
                          { return std::string (p.param.name); });

TEST_F (GestureFixture, ClosingTheWindowDuringADragEndsItsGesture)
{
    HostEventLog log (processor);
    auto& fuzz = knob ("fuzzKnob_");
    const auto from = centreOf (fuzz);
    fuzz.mouseDown (mouseEvent (fuzz, from));
    // The drag has already moved the value, so a gesture is open and holds a change when the
    // window goes.
    fuzz.mouseDrag (mouseEvent (fuzz, from.translated (0.0f, knobDragPixels), from));

    // Destroying the editor in the middle of the drag must still send the end; expectGestures then
    // finds one complete fuzz pair and no gesture left open.
    editor.reset();
    expectGestures (check (log), { Parameters::fuzz });
}
