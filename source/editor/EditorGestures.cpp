/*
 * Keeps two flags per parameter index, drag running and gesture opened, and routes each editor
 * write: outside a drag through setParameterInGesture, inside one through
 * setParameterNotifyingHost, opening the gesture on the first sanitised value that differs from
 * the stored one. dragEnded closes an opened gesture; endAll does so for every index.
 */
#include "editor/EditorGestures.h"

#include "shell/OndrelQX2718AudioProcessor.h"

EditorGestures::EditorGestures (OndrelQX2718AudioProcessor& p)
    : processor (p)
{
}

void EditorGestures::dragStarted (int index)
{
    if (Parameters::isValidIndex (index))
        dragging[(size_t) index] = true;
}

void EditorGestures::dragEnded (int index)
{
    if (! Parameters::isValidIndex (index))
        return;

    dragging[(size_t) index] = false;

    if (open[(size_t) index])
    {
        open[(size_t) index] = false;
        processor.endParameterGesture (index);
    }
}

void EditorGestures::write (int index, float value)
{
    if (! Parameters::isValidIndex (index))
        return;

    const auto k = (size_t) index;
    const float previous = processor.getParameter (index);

    if (! dragging[k])
    {
        processor.setParameterInGesture (index, value, previous);
        return;
    }

    // A drag whose values all equal the stored one never opens a gesture, so its end sends nothing
    // either.
    if (! open[k] && Parameters::sanitise (value) != previous)
    {
        open[k] = true;
        processor.beginParameterGesture (index);
    }

    processor.setParameterNotifyingHost (index, value);
}

void EditorGestures::endAll()
{
    for (int index = 0; index < Parameters::count; ++index)
        dragEnded (index);
}
