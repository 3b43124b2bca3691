// Host state, the A/B channels of a program, and presets applied to the live
// parameters.
#include "shell/OndrelQX2718AudioProcessor.h"

#include "shell/PresetFolder.h"
#include "shell/StateDocument.h"

namespace
{
// Copies every parameter value of one channel of a record into the array form that StateDocument
// writes.
StateDocument::Values valuesOf (const ProgramRecord& record, int channel)
{
    StateDocument::Values values {};

    for (int k = 0; k < Parameters::count; ++k)
        values[(size_t) k] = record.value (channel, k);

    return values;
}

// Clamps any channel number into 0 ... numChannels - 1, so a stored or caller value out of range
// picks the nearest channel.
int channelFrom (int integer) { return juce::jlimit (0, ProgramRecord::numChannels - 1, integer); }

void addChannelElement (juce::XmlElement& parent, const ProgramRecord& record, int channel)
{
    // Each channel becomes a "Channel" child that holds its index, its preset path and its value
    // elements.
    auto* element = parent.createNewChildElement ("Channel");
    element->setAttribute ("channel", channel);
    element->setAttribute ("presetPath", record.presetPath[channel]);
    StateDocument::addValueElements (*element, valuesOf (record, channel));
}

/** Reads one "Channel" element (attributes and children by position) into
    a channel of a record. */
void readChannelElement (const juce::XmlElement& element, ProgramRecord& record, int channel)
{
    // Position 1 is the second attribute addChannelElement sets, presetPath.
    record.presetPath[channel] = StateDocument::attributeAt (element, 1);
    StateDocument::forEachValue (element, [&] (int index, float value)
                                 { record.setValue (channel, index, value); });
}
}

//==============================================================================
std::unique_ptr<juce::XmlElement> OndrelQX2718AudioProcessor::createDocument (DocumentForm form) const
{
    juce::XmlElement* properties = nullptr;
    // createRoot sets properties to the element that the form-specific content goes into.
    auto document = StateDocument::createRoot (properties);
    const auto& current = currentRecord();

    switch (form)
    {
        // Full state holds every program with both of its channels and its active channel, plus
        // which program is current.
        case DocumentForm::fullState:
            properties->setAttribute ("activePreset", currentProgram.load (std::memory_order_relaxed));

            for (int p = 0; p < PluginIdentity::numPrograms; ++p)
            {
                const auto& record = programs[(size_t) p];
                auto* preset = properties->createNewChildElement ("Preset");
                preset->setAttribute ("preset", p);
                preset->setAttribute ("activeChannel", record.channel());

                for (int c = 0; c < ProgramRecord::numChannels; ++c)
                    addChannelElement (*preset, record, c);
            }
            break;

        // The current-program form holds only that program's channels and its active channel,
        // written straight into properties.
        case DocumentForm::currentProgram:
            properties->setAttribute ("activeChannel", current.channel());

            for (int c = 0; c < ProgramRecord::numChannels; ++c)
                addChannelElement (*properties, current, c);
            break;

        // A preset holds only the active channel's values, with no channel or path data.
        case DocumentForm::preset:
            StateDocument::addValueElements (*properties, valuesOf (current, current.channel()));
            break;
    }

    return document;
}

void OndrelQX2718AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateDocument::toChunk (*createDocument (DocumentForm::fullState), destData);
}

void OndrelQX2718AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    StateDocument::toChunk (*createDocument (DocumentForm::currentProgram), destData);
}

void OndrelQX2718AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = StateDocument::fromChunk (data, sizeInBytes);

    if (! StateDocument::isDocument (document.get()))
        return;

    for (const auto* properties : document->getChildIterator())
    {
        if (! StateDocument::isProperties (*properties))
            continue;

        // Position 3 is where createDocument's "activePreset" lands after the attributes
        // createRoot writes.
        const int activePreset = StateDocument::integerAt (*properties, 3);
        int selectedProgram = 0, selectedChannel = 0;
        // Programs are matched by child order, not by their "preset" attribute. Children past
        // numPrograms are ignored, and programs with no child keep their records.
        int p = 0;

        for (const auto* presetElement : properties->getChildIterator())
        {
            if (p >= PluginIdentity::numPrograms)
                break;

            auto& record = programs[(size_t) p];
            // "activeChannel" is read at position 1 and clamped, so a bad number cannot index past
            // the channels.
            const int activeChannel = channelFrom (StateDocument::integerAt (*presetElement, 1));
            record.activeChannel.store (activeChannel, std::memory_order_relaxed);
            int c = 0;

            for (const auto* channelElement : presetElement->getChildIterator())
            {
                if (c >= ProgramRecord::numChannels)
                    break;

                // The selection starts at program 0, channel 0, and changes only when the stored
                // active program has a child at its active channel. Otherwise program 0 is
                // selected with its active channel forced to 0 below.
                if (activePreset == p && activeChannel == c)
                {
                    selectedProgram = p;
                    selectedChannel = c;
                }

                readChannelElement (*channelElement, record, c++);
            }

            ++p;
        }

        currentProgram.store (selectedProgram, std::memory_order_relaxed);
        programs[(size_t) selectedProgram].activeChannel.store (selectedChannel, std::memory_order_relaxed);
        // Called last, once every record and the selection have been stored.
        setCurrentProgram (selectedProgram);
    }
}

void OndrelQX2718AudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    const auto document = StateDocument::fromChunk (data, sizeInBytes);

    if (! StateDocument::isDocument (document.get()))
        return;

    for (const auto* properties : document->getChildIterator())
    {
        if (! StateDocument::isProperties (*properties))
            continue;

        auto& record = currentRecord();
        // Here the active channel is read at position 3 of properties, the place "activeChannel"
        // takes in the current-program form, and it is clamped.
        record.activeChannel.store (channelFrom (StateDocument::integerAt (*properties, 3)), std::memory_order_relaxed);
        int c = 0;

        for (const auto* channelElement : properties->getChildIterator())
        {
            if (c >= ProgramRecord::numChannels)
                break;

            readChannelElement (*channelElement, record, c++);
        }

        // Re-selects the same program after its record has been rewritten.
        setCurrentProgram (currentProgram.load (std::memory_order_relaxed));
    }
}

//==============================================================================
juce::String OndrelQX2718AudioProcessor::getPresetPath() const { return currentRecord().presetPath[currentRecord().channel()]; }

juce::String OndrelQX2718AudioProcessor::getChannelPresetPath (int channel) const
{
    // A channel out of range is clamped, not refused.
    return currentRecord().presetPath[channelFrom (channel)];
}

void OndrelQX2718AudioProcessor::setPresetPath (const juce::String& path) { currentRecord().presetPath[currentRecord().channel()] = path; }

int OndrelQX2718AudioProcessor::getActiveChannel() const { return currentRecord().channel(); }

void OndrelQX2718AudioProcessor::selectChannel (int channel)
{
    auto& record = currentRecord();
    // Both channels are clamped; selecting the channel already active marks no value as differing.
    const int from = record.channel(), to = channelFrom (channel);
    std::array<bool, Parameters::count> differs {};

    // Each value the other channel changes gets its gesture while the host
    // still sees the old one.
    for (int k = 0; k < Parameters::count; ++k)
    {
        differs[(size_t) k] = record.value (to, k) != record.value (from, k);

        if (differs[(size_t) k])
            beginParameterGesture (k);
    }

    // After this store, the values re-sent below come from the new channel.
    record.activeChannel.store (to, std::memory_order_relaxed);

    // Re-sending every value moves the live set and the host to the channel
    // that is now active.
    for (int k = 0; k < Parameters::count; ++k)
        setParameterNotifyingHost (k, getParameter (k));

    // Gestures close only after every value has been re-sent, for the same indices that opened
    // them.
    for (int k = 0; k < Parameters::count; ++k)
        if (differs[(size_t) k])
            endParameterGesture (k);
}

void OndrelQX2718AudioProcessor::copyChannel (int destination, int source)
{
    auto& record = currentRecord();
    const int to = channelFrom (destination), from = channelFrom (source);

    // Writes the record's values directly; no gesture is opened here.
    for (int k = 0; k < Parameters::count; ++k)
        record.setValue (to, k, record.value (from, k));
}

//==============================================================================
PresetLoadStatus OndrelQX2718AudioProcessor::applyPresetDocument (std::unique_ptr<juce::XmlElement> document)
{
    // Returned both for a null or foreign root and for a document with no properties child.
    if (! StateDocument::isDocument (document.get()))
        return PresetLoadStatus::notAPreset;

    const juce::XmlElement* properties = nullptr;

    // Only the first properties child is used.
    for (const auto* child : document->getChildIterator())
    {
        if (StateDocument::isProperties (*child))
        {
            properties = child;
            break;
        }
    }

    if (properties == nullptr)
        return PresetLoadStatus::notAPreset;

    // Position 0 holds the product ID; on a mismatch nothing is changed.
    if (StateDocument::attributeAt (*properties, 0) != StateDocument::productId)
        return PresetLoadStatus::otherProduct;

    // setParameterInGesture opens a gesture only when the sanitised value differs from the current
    // one.
    StateDocument::forEachValue (*properties, [this] (int index, float value)
                                 { setParameterInGesture (index, value, getParameter (index)); });

    // The version is read at position 2. Anything above 1.0 is still applied but reports the
    // newer-version status; text that does not parse reads as 0 and counts as applied.
    const double version = StateDocument::attributeAt (*properties, 2).getDoubleValue();
    return version > 1.0 ? PresetLoadStatus::appliedFromNewerVersion : PresetLoadStatus::applied;
}

bool OndrelQX2718AudioProcessor::presetDiffersFromCurrent (std::unique_ptr<juce::XmlElement> document)
{
    if (! StateDocument::isDocument (document.get()))
        return false;

    // Unlike applyPresetDocument, every properties child is checked and the product ID is not
    // compared.
    for (const auto* properties : document->getChildIterator())
    {
        if (! StateDocument::isProperties (*properties))
            continue;

        bool differs = false;

        StateDocument::forEachValue (*properties, [&] (int index, float stored)
                                     {
            float current = getParameter (index);

            // Bypass is compared as 0 or 1, so any positive live value matches a stored 1.
            if (index == Parameters::onBypass)
                current = current > 0.0f ? 1.0f : 0.0f;

            // Other values differ only at 1e-5 or more; a live 0.500004 against a stored 0.5
            // counts as equal.
            differs = differs || std::abs (current - stored) >= 1.0e-5f; });

        if (differs)
            return true;
    }

    return false;
}

juce::File OndrelQX2718AudioProcessor::getPresetFolder() { return PresetFolder::getRoot(); }

const juce::String OndrelQX2718AudioProcessor::getProgramName (int index)
{
    // Program indices out of range give an empty name.
    if (index < 0 || index >= PluginIdentity::numPrograms)
        return {};

    const auto& record = programs[(size_t) index];
    // The name is the file name, without extension, of the active channel's preset path; an empty
    // path gives an empty name.
    return PresetFolder::displayNameOf (record.presetPath[record.channel()]);
}
