// The VST3 host's name, read through the SDK's host interface. Kept apart so
// that only this file compiles the SDK headers.

#include "shell/OndrelQX2718AudioProcessor.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

void OndrelQX2718AudioProcessor::setIHostApplication (Steinberg::FUnknown* host)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application (host);
    Steinberg::Vst::String128 name {};

    if (application == nullptr || application->getName (name) != Steinberg::kResultOk)
        return;

    using Utf16 = juce::CharPointer_UTF16;
    noteVst3HostName (juce::String (Utf16 (reinterpret_cast<const Utf16::CharType*> (name))));
}
