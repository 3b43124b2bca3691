// Change gestures around the writes the editor, the A/B channels and presets
// make through the host.
#include "shell/OndrelQX2718AudioProcessor.h"

#include "shell/ProcessorParameter.h"

void OndrelQX2718AudioProcessor::beginParameterGesture (int index)
{
    if (Parameters::isValidIndex (index))
        hostParameters[(size_t) index]->beginChangeGesture();
}

void OndrelQX2718AudioProcessor::endParameterGesture (int index)
{
    if (Parameters::isValidIndex (index))
        hostParameters[(size_t) index]->endChangeGesture();
}

void OndrelQX2718AudioProcessor::setParameterInGesture (int index, float value, float previous)
{
    const bool changes = Parameters::sanitise (value) != previous;

    if (changes)
        beginParameterGesture (index);

    setParameterNotifyingHost (index, value);

    if (changes)
        endParameterGesture (index);
}
