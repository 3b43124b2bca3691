#pragma once

#include "shell/ParameterTable.h"

#include <array>

class OndrelQX2718AudioProcessor;

/** Brackets the editor's writes in host change gestures, so that Touch and
    Latch automation record a control's movement as one touch.

    A drag (a control's drag start to its drag end) is one gesture, opened by
    its first change: a press that moves nothing, such as the first two clicks
    of a double-click, tells the host nothing. A change outside a drag (a
    button, a legend jump) is one gesture of its own. Message thread. */
class EditorGestures
{
public:
    explicit EditorGestures (OndrelQX2718AudioProcessor& processor);

    void dragStarted (int index);
    void dragEnded (int index);

    /** Writes a value through the host, inside the running drag's gesture or
        inside one of its own; a value that is already there gets no gesture. */
    void write (int index, float value);

    /** Ends the gestures of drags still in progress (the window is closing). */
    void endAll();

private:
    OndrelQX2718AudioProcessor& processor;
    std::array<bool, Parameters::count> dragging {};
    std::array<bool, Parameters::count> open {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorGestures)
};
