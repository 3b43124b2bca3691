// ondrel-render: runs the Ondrel QX2718 processor offline on a file, or on a
// built-in riff through every circuit.
#include "OfflineRenderer.h"
#include "PluckedRiff.h"
#include "RenderOptions.h"

#include "shell/ParameterTable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Writes a 24-bit WAV and creates the parent folder if needed. The old file is deleted first
// because a JUCE file output stream opened on an existing file writes after its current end.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 24, {}, 0));

    if (writer == nullptr)
        return false;

    // On success the writer owns and deletes the stream. If createWriterFor fails, the unique_ptr
    // above still holds the stream and deletes it.
    stream.release(); // owned by the writer now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// Renders at the file's own sample rate, not --rate. A mono file stays mono, and any file with
// more than two channels is cut to its first two. Returns 1 on read or write failure.
int renderFile (const RenderOptions& options)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));

    if (reader == nullptr)
    {
        std::cerr << "ondrel-render: cannot read " << options.input.getFullPathName() << " as audio\n";
        return 1;
    }

    const int channels = juce::jlimit (1, 2, (int) reader->numChannels);
    juce::AudioBuffer<float> audio (channels, (int) reader->lengthInSamples);
    // The reader's right channel is requested only when a second output channel exists.
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, channels > 1);

    OfflineRenderer renderer (reader->sampleRate, options.blockSize, options.settings);
    renderer.process (audio, true);

    if (! writeWav (options.output, audio, reader->sampleRate))
    {
        std::cerr << "ondrel-render: cannot write " << options.output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << options.output.getFullPathName() << "\n";
    return 0;
}

// Writes the dry riff, then one stereo render per circuit into the output folder, and stops with 1
// at the first file that cannot be written.
int renderDemo (const RenderOptions& options)
{
    const auto riff = PluckedRiff::render (options.sampleRate);

    if (! writeWav (options.outputFolder.getChildFile ("riff-dry.wav"), riff, options.sampleRate))
    {
        std::cerr << "ondrel-render: cannot write into " << options.outputFolder.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << options.outputFolder.getChildFile ("riff-dry.wav").getFullPathName() << "\n";

    for (int circuit = 0; circuit < Parameters::numCircuits; ++circuit)
    {
        auto settings = options.settings;
        // Appended after the user's settings, so it is applied last and overrides any fuzzType
        // given with --set. Circuits sit 0.25 apart, e.g. circuit 2 gets 0.5.
        settings.emplace_back (Parameters::fuzzType, (float) circuit * 0.25f);

        // The mono riff is copied into both channels so each circuit is rendered through the
        // stereo layout.
        juce::AudioBuffer<float> audio (2, riff.getNumSamples());
        audio.copyFrom (0, 0, riff, 0, 0, riff.getNumSamples());
        audio.copyFrom (1, 0, riff, 0, 0, riff.getNumSamples());
        OfflineRenderer (options.sampleRate, options.blockSize, settings).process (audio, true);

        // Circuit name lowercased with spaces turned into hyphens, so a name such as "X Y" gives
        // riff-x-y.wav.
        const auto name = juce::String (Parameters::circuitName (circuit)).toLowerCase().replaceCharacter (' ', '-');
        const auto file = options.outputFolder.getChildFile ("riff-" + name + ".wav");

        if (! writeWav (file, audio, options.sampleRate))
        {
            std::cerr << "ondrel-render: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        // The two-argument getMagnitude takes the peak over all channels, printed to three
        // decimals.
        std::cout << "wrote " << file.getFullPathName() << "  (" << Parameters::circuitName (circuit)
                  << ", peak " << juce::String (audio.getMagnitude (0, audio.getNumSamples()), 3) << ")\n";
    }

    return 0;
}
}

int main (int argc, char** argv)
{
    // Sets up JUCE's message manager for the lifetime of main, ahead of any JUCE work.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto options = RenderOptions::parse (arguments);

    if (options.showHelp)
    {
        std::cout << RenderOptions::usage();
        return 0;
    }

    if (options.error.isNotEmpty())
    {
        std::cerr << "ondrel-render: " << options.error << "\n\n"
                  << RenderOptions::usage();
        // Exit codes: 0 for help or success, 2 for bad arguments, 1 for read or write failures.
        return 2;
    }

    // A default-constructed File means --in was not given.
    return options.input == juce::File() ? renderDemo (options) : renderFile (options);
}
