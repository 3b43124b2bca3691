// The VST3 host's name, read through the SDK's host interface. Kept apart so
// that only this file compiles the SDK headers.
//
// The plug-in links no hosting code, so the SDK's IID objects
// (IHostApplication::iid) exist in the VST3 binary only, where the wrapper
// defines them. This file is linked into every format and program, so it asks
// for the interface by the 16 bytes the SDK header itself declares, which
// every file that includes it holds.

#include "shell/OndrelQX2718AudioProcessor.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

void OndrelQX2718AudioProcessor::setIHostApplication (Steinberg::FUnknown* host)
{
    using Steinberg::Vst::IHostApplication;

    IHostApplication* application = nullptr;
    const auto found = host != nullptr ? host->queryInterface (Steinberg::Vst::IHostApplication_iid, reinterpret_cast<void**> (&application))
                                       : Steinberg::kNoInterface;

    if (found != Steinberg::kResultOk || application == nullptr)
        return;

    // The query took a reference for us.
    Steinberg::IPtr<IHostApplication> owned (application, false);
    Steinberg::Vst::String128 name {};

    if (owned->getName (name) != Steinberg::kResultOk)
        return;

    using Utf16 = juce::CharPointer_UTF16;
    noteVst3HostName (juce::String (Utf16 (reinterpret_cast<const Utf16::CharType*> (name))));
}
