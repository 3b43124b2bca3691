#include "Vst3ClassId.h"

#include <cstring>

namespace
{
juce::String hexDigits (juce::uint32 value, int numDigits)
{
    return juce::String::toHexString ((juce::int64) value).toUpperCase().paddedLeft ('0', numDigits);
}
}

juce::String Vst3ClassId::ofComponent()
{
    // 'T' marks the component; the edit controller's ID has an 'E' there.
    constexpr juce::uint32 componentTag = ('V' << 16) | ('S' << 8) | 'T';
    constexpr size_t nameBytes = 9;
    const char* name = JucePlugin_Name;
    const auto length = std::strlen (name);

    auto id = hexDigits (componentTag, 6) + hexDigits ((juce::uint32) JucePlugin_VSTUniqueID, 8);

    for (size_t i = 0; i < nameBytes; ++i)
    {
        auto c = i < length ? (juce::uint8) name[i] : (juce::uint8) 0;

        if (c >= 'A' && c <= 'Z')
            c = (juce::uint8) (c + 'a' - 'A');

        id << hexDigits (c, 2);
    }

    // The wrapper reads these digits into the ID's 16 bytes in order, and
    // the SDK writes a preset's class ID back the same way on every
    // platform, so the text is the ID as the header carries it.
    return id;
}
