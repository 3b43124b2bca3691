/*
 * Synthesises a mono test clip of plucked-string notes, each made by the Karplus-Strong method: a
 * noise burst circulates in a delay line and loses energy on each pass. Every entry of the note
 * table is mixed into one float vector at its start time, and the vector is then copied into a
 * one-channel buffer. A fixed seed feeds all the noise, so every call yields the same samples.
 */
#include "PluckedRiff.h"

#include <cmath>
#include <vector>

namespace
{
// Times are in seconds from the start of the clip; pitch is in hertz.
struct Note
{
    double startSeconds;
    double lengthSeconds;
    double frequencyHz;
};

// A palm-muted riff on the low strings, then a held power chord.
const Note riff[] = {
    { 0.00, 0.22, 82.41 },
    { 0.25, 0.22, 82.41 },
    { 0.50, 0.22, 98.00 },
    { 0.75, 0.22, 110.00 },
    { 1.00, 0.22, 82.41 },
    { 1.25, 0.22, 82.41 },
    { 1.50, 0.22, 123.47 },
    { 1.75, 0.22, 110.00 },
    { 2.00, 1.90, 82.41 },
    { 2.00, 1.90, 123.47 },
    { 2.00, 1.90, 164.81 },
};

// The last notes end at 3.9 s, so the clip leaves 0.3 s of silence after them.
constexpr double totalSeconds = 4.2;
constexpr float pickupLevel = 0.3f;

/** One plucked string: a noise burst circulating in a damped delay line. */
void addPluck (std::vector<float>& out, double sampleRate, const Note& note, juce::Random& random)
{
    // The loop length sets the pitch. Example: 48000 / 82.41 is about 582.45, which rounds to 582
    // samples. A minimum of two keeps the averaging loop meaningful.
    const int period = juce::jmax (2, (int) std::round (sampleRate / note.frequencyHz));
    std::vector<float> line ((size_t) period);

    for (auto& sample : line)
        sample = random.nextFloat() * 2.0f - 1.0f;

    const int start = (int) (note.startSeconds * sampleRate);
    const int length = (int) (note.lengthSeconds * sampleRate);
    const int releaseSamples = (int) (0.02 * sampleRate);
    const float damping = 0.996f;
    float previous = 0.0f;

    for (int i = 0; i < length && start + i < (int) out.size(); ++i)
    {
        auto& slot = line[(size_t) (i % period)];
        const float current = slot;
        // Averaging each sample with the one before it, scaled by the damping factor, low-passes
        // the loop on every cycle, so the tone darkens and dies away like a real string.
        slot = damping * 0.5f * (current + previous);
        previous = current;

        // Linear fade over the last 20 ms, which stops the cut-off from clicking. Example at 48
        // kHz: a 0.22 s note has 10560 samples and 960 release samples, so from i = 9601 the gain
        // falls from 959/960 to 1/960.
        const float release = i > length - releaseSamples ? (float) (length - i) / (float) releaseSamples : 1.0f;
        out[(size_t) (start + i)] += pickupLevel * current * release;
    }
}
}

juce::AudioBuffer<float> PluckedRiff::render (double sampleRate)
{
    std::vector<float> samples ((size_t) (totalSeconds * sampleRate), 0.0f);
    // A single generator is shared by all notes in table order, so each note gets different noise,
    // and the fixed seed repeats the whole sequence on every call.
    juce::Random random (2718);

    for (const auto& note : riff)
        addPluck (samples, sampleRate, note, random);

    juce::AudioBuffer<float> buffer (1, (int) samples.size());
    buffer.copyFrom (0, 0, samples.data(), (int) samples.size());
    return buffer;
}
