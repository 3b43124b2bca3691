/*
 * Loads the built VST3 or LV2 binary of the plug-in into a JUCE host instance for the host tests
 * and gives them small helpers around it. describe scans each format once per process and caches
 * the result; load creates an instance from that description, sets a matching mono or stereo bus
 * pair and prepares it. prepareDisplayForEditors opens one X11 connection for the whole run before
 * editors are shown, and closeEditor takes LV2 editors off screen and runs the message loop before
 * destroying them. OutputTally accumulates peak and non-finite counts over output blocks, and
 * PluckedSignal writes one generated sample to every channel.
 */
#include "host/HostedPlugin.h"
#include "support/GuitarSignal.h"
#include "support/IsolatedLv2Format.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>

namespace
{
juce::LV2PluginFormat& lv2Format() { return isolatedLv2Format (ONDREL_LV2_BUNDLE); }

juce::PluginDescription findDescription (HostedFormat format)
{
    juce::OwnedArray<juce::PluginDescription> found;

    if (format == HostedFormat::vst3)
    {
        juce::VST3PluginFormat vst3;
        vst3.findAllTypesForFile (found, juce::File (ONDREL_VST3_BUNDLE).getFullPathName());
    }
    else
    {
        lv2Format().findAllTypesForFile (found, ONDREL_LV2_URI);
    }

    // Only the first type found is used; an empty description, whose fileOrIdentifier is empty,
    // means nothing was found, and load checks for that.
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}
}

std::ostream& operator<< (std::ostream& stream, HostedFormat format)
{
    return stream << (format == HostedFormat::vst3 ? "VST3" : "LV2");
}

juce::PluginDescription HostedPlugin::describe (HostedFormat format)
{
    // These function-local statics run the scan once per format, on first use; an empty result is
    // cached too and returned on every later call.
    static const auto vst3 = findDescription (HostedFormat::vst3);
    static const auto lv2 = findDescription (HostedFormat::lv2);
    return format == HostedFormat::vst3 ? vst3 : lv2;
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::load (HostedFormat format, double rate, int blockSize, int channels)
{
    const auto description = describe (format);
    // EXPECT rather than ASSERT records the failure but lets the function return nullptr to its
    // caller.
    EXPECT_TRUE (description.fileOrIdentifier.isNotEmpty()) << "the built " << format << " binary was not found";

    if (description.fileOrIdentifier.isEmpty())
        return nullptr;

    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    if (format == HostedFormat::vst3)
    {
        juce::VST3PluginFormat vst3;
        plugin = vst3.createInstanceFromDescription (description, rate, blockSize, error);
    }
    else
    {
        plugin = lv2Format().createInstanceFromDescription (description, rate, blockSize, error);
    }

    EXPECT_NE (plugin, nullptr) << format << ": " << error;

    if (plugin == nullptr)
        return nullptr;

    // Any count other than 1 selects stereo, so channels of 2 or 6 both give a stereo pair on
    // input and output.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    // A refused layout returns nullptr without recording a failure here.
    if (! plugin->setBusesLayout (layout))
        return nullptr;

    plugin->setRateAndBufferSizeDetails (rate, blockSize);
    plugin->prepareToPlay (rate, blockSize);
    return plugin;
}

juce::AudioProcessorParameter* HostedPlugin::parameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    // The name, cut to 64 characters, is compared with the id; the first match wins, and nullptr
    // means no parameter has that name.
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == id)
            return p;

    return nullptr;
}

namespace
{
// Held here, for the life of the run, so the connection stays reachable.
void* openConnection = nullptr;
}

bool HostedPlugin::prepareDisplayForEditors()
{
    // The lambda runs once, and every later call returns its cached result without reopening
    // anything.
    static const bool prepared = []
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            return false;

        // X11 is loaded at run time, so the tests need not link against it; RTLD_GLOBAL makes its
        // symbols visible to libraries loaded after it.
        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (x11 == nullptr)
            return false;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        // A null name makes XOpenDisplay use the DISPLAY variable checked above.
        void* display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;

        if (display == nullptr || internAtom == nullptr)
            return false;

        // The connection stays open for the whole run: atoms live as long as
        // the server has a client.
        openConnection = display;

        // A last argument of 0 (only_if_exists false) makes the server create each atom that does
        // not exist yet.
        for (const char* name : { "WM_STATE", "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE",
                                  "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE", "_NET_FRAME_EXTENTS" })
            internAtom (display, name, 0);

        return true;
    }();

    return prepared;
}

void HostedPlugin::closeEditor (HostedFormat format, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    // Only LV2 editors are hidden, removed from the desktop and given 100 ms of message loop
    // before destruction; VST3 editors are reset directly.
    if (format == HostedFormat::lv2)
    {
        editor->setVisible (false);
        editor->removeFromDesktop();
        pumpMessages (100);
    }

    editor.reset();
}

void HostedPlugin::pumpMessages (int milliseconds)
{
    runMessageLoopFor (milliseconds);
}

//==============================================================================
void OutputTally::add (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const float* channel = buffer.getReadPointer (c);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Non-finite samples are counted and kept out of the peak: a block holding one NaN and
            // -0.8 adds 1 to nonFinite and raises peak to at least 0.8.
            if (! std::isfinite (channel[i]))
                ++nonFinite;
            else
                peak = std::max (peak, std::abs (channel[i]));
        }
    }

    // samples counts channel-samples, so a 2-channel, 512-sample buffer adds 1024; the cast makes
    // the product 64-bit.
    samples += (juce::int64) buffer.getNumChannels() * buffer.getNumSamples();
}

std::ostream& operator<< (std::ostream& stream, const OutputTally& tally)
{
    return stream << tally.samples << " samples, " << tally.nonFinite << " not finite, peak " << tally.peak;
}

//==============================================================================
void PluckedSignal::fill (juce::AudioBuffer<float>& buffer, juce::int64 start, int numSamples) const
{
    for (int i = 0; i < numSamples; ++i)
    {
        // Adding start to i lets consecutive calls continue the same signal, and every channel
        // receives the identical sample.
        const float x = GuitarSignal::at (rate, start + i);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, i, x);
    }
}
