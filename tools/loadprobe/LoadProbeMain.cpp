// ondrel-loadprobe: what a host sees while an instance gets ready. The
// instance is made through the host entry point (createPluginFilter), as a
// plug-in wrapper makes it, and run on a real-time schedule.
//
//   ondrel-loadprobe --cold FACTOR   a first instance in this fresh process
//   ondrel-loadprobe --heap          bytes one more instance allocates
//
// --cold (FACTOR 1, 2, 4 or 8) times construction and prepareToPlay on the
// message thread, then feeds 512-sample blocks at 48 kHz from an audio thread
// in real time while a 1 ms probe timer watches the message thread: it prints
// the longest stall of the message thread, and when the output first carried
// sound after prepareToPlay began. Then it changes the oversampling factor
// (to 1x, or to 8x from 1x) and prints the longest stall and how long the
// circuit was silent around the change. Run it in a fresh process for each
// figure: a process keeps every table it made.
//
// --heap prepares a first instance at 48 kHz, 512-sample blocks, 8x, makes
// sure every table it uses exists, then counts the heap bytes that
// constructing and preparing a second instance like it allocate (every
// thread counts).

#include "HeapCounter.h"

#include "dsp/DiodeTableFormat.h"
#include "dsp/DiodeTableImages.h"
#include "shell/OndrelQX2718AudioProcessor.h"
#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

using Processor = OndrelQX2718AudioProcessor;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float silenceLevel = 1.0e-6f;

double millisecondsBetween (Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli> (to - from).count();
}

float oversamplingValue (int factor)
{
    const int index = factor >= 8 ? 3 : (factor >= 4 ? 2 : (factor >= 2 ? 1 : 0));
    return (float) index / 3.0f;
}

/** Watches the message thread: a 1 ms timer notes the longest gap between
    two of its callbacks, which is the longest time anything else held the
    message thread (plus the timer's own period). The gap is taken on the
    wall clock and on the message thread's own processor-time clock: on a
    busy machine the wall-clock gap also holds the time the thread waited
    for a processor, the processor-time gap only the work done on it. */
class StallProbe : private juce::Timer
{
public:
    struct Stall
    {
        double wall = 0.0, processor = 0.0; // milliseconds
    };

    void begin()
    {
        lastWall = Clock::now();
        lastProcessor = threadProcessorTime();
        longest = {};
        startTimer (1);
    }

    /** The longest gaps since begin. */
    Stall end()
    {
        stopTimer();
        return longest;
    }

    /** The calling thread's processor time in milliseconds. */
    static double threadProcessorTime()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec * 1.0e-6;
    }

private:
    void timerCallback() override
    {
        const auto wall = Clock::now();
        const double processor = threadProcessorTime();
        longest.wall = std::max (longest.wall, millisecondsBetween (lastWall, wall));
        longest.processor = std::max (longest.processor, processor - lastProcessor);
        lastWall = wall;
        lastProcessor = processor;
    }

    Clock::time_point lastWall;
    double lastProcessor = 0.0;
    Stall longest;
};

/** Feeds stereo blocks of a guitar-level tone in real time and keeps, for
    every block, when it came back and whether it carried sound. */
class PacedAudio
{
public:
    struct Block
    {
        Clock::time_point done;
        bool sounding;
    };

    explicit PacedAudio (juce::AudioProcessor& processorToRun)
        : processor (processorToRun)
    {
        blocks.reserve (maxBlocks);
    }

    ~PacedAudio() { stop(); }

    void start()
    {
        running.store (true);
        worker = std::thread ([this]
                              { run(); });
    }

    void stop()
    {
        running.store (false);
        if (worker.joinable())
            worker.join();
    }

    /** Only after stop. */
    const std::vector<Block>& getBlocks() const { return blocks; }

private:
    static constexpr size_t maxBlocks = 2000;

    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
        auto due = Clock::now();
        double phase = 0.0;

        while (running.load() && blocks.size() < maxBlocks)
        {
            for (int i = 0; i < blockSize; ++i, phase += 2.0 * M_PI * 220.0 / sampleRate)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.3f * (float) std::sin (phase));

            processor.processBlock (buffer, midi);
            blocks.push_back ({ Clock::now(), buffer.getMagnitude (0, blockSize) > silenceLevel });

            due += period;
            std::this_thread::sleep_until (due);
        }
    }

    juce::AudioProcessor& processor;
    std::vector<Block> blocks;
    std::atomic<bool> running { false };
    std::thread worker;
};

void runMessageLoop (int milliseconds)
{
    runMessageLoopFor (milliseconds);
}

int coldStart (int factor)
{
    StallProbe probe;

    const auto constructStart = Clock::now();
    const double constructProcessorStart = StallProbe::threadProcessorTime();
    std::unique_ptr<Processor> processor (dynamic_cast<Processor*> (createPluginFilter()));
    const double constructProcessorTime = StallProbe::threadProcessorTime() - constructProcessorStart;
    const auto constructEnd = Clock::now();

    processor->setParameter (Parameters::oversampling, oversamplingValue (factor));
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);

    const auto prepareStart = Clock::now();
    const double prepareProcessorStart = StallProbe::threadProcessorTime();
    processor->prepareToPlay (sampleRate, blockSize);
    const double prepareProcessorTime = StallProbe::threadProcessorTime() - prepareProcessorStart;
    const auto prepareEnd = Clock::now();

    PacedAudio audio (*processor);
    audio.start();
    probe.begin();
    runMessageLoop (1500);
    const auto startStall = probe.end();

    const int newFactor = factor == 1 ? 8 : 1;
    probe.begin();
    const auto changeTime = Clock::now();
    processor->setParameter (Parameters::oversampling, oversamplingValue (newFactor));
    runMessageLoop (2500);
    const auto changeStall = probe.end();
    audio.stop();

    const auto& blocks = audio.getBlocks();
    double firstSound = -1.0, silentFrom = -1.0, soundAgain = -1.0;

    for (const auto& block : blocks)
    {
        if (block.sounding && firstSound < 0.0)
            firstSound = millisecondsBetween (prepareStart, block.done);

        if (block.done < changeTime)
            continue;

        if (! block.sounding && silentFrom < 0.0)
            silentFrom = millisecondsBetween (changeTime, block.done);
        else if (block.sounding && silentFrom >= 0.0 && soundAgain < 0.0)
            soundAgain = millisecondsBetween (changeTime, block.done);
    }

    std::printf ("cold instance, 48 kHz, %d-sample blocks, %dx\n", blockSize, factor);
    std::printf ("  construction (message thread)        %8.1f ms wall, %.1f ms processor time\n",
                 millisecondsBetween (constructStart, constructEnd), constructProcessorTime);
    std::printf ("  prepareToPlay (message thread)       %8.1f ms wall, %.1f ms processor time\n",
                 millisecondsBetween (prepareStart, prepareEnd), prepareProcessorTime);
    std::printf ("  longest message-thread stall after   %8.1f ms wall, %.1f ms processor time (1.5 s)\n",
                 startStall.wall, startStall.processor);
    std::printf ("  first sound after prepareToPlay began %7.1f ms\n", firstSound);
    std::printf ("change to %dx\n", newFactor);
    std::printf ("  longest message-thread stall         %8.1f ms wall, %.1f ms processor time (2.5 s)\n",
                 changeStall.wall, changeStall.processor);
    std::printf ("  circuit silent from / sound again at %8.1f / %.1f ms after the change\n", silentFrom, soundAgain);
    std::printf ("  blocks processed                     %8d\n", (int) blocks.size());
    return firstSound >= 0.0 ? 0 : 1;
}

std::unique_ptr<Processor> preparedInstance()
{
    std::unique_ptr<Processor> processor (dynamic_cast<Processor*> (createPluginFilter()));
    processor->setParameter (Parameters::oversampling, oversamplingValue (8));
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

int heapOfOneMoreInstance()
{
    auto first = preparedInstance();

    // Every table the instance uses, made now if it is not already there.
    for (const auto& circuit : DiodeTableFormat::circuits)
        if (DiodeTableImages::find (circuit.prefix, 8.0f * (float) sampleRate) == nullptr)
            return 1;

    runMessageLoop (200);

    HeapCounter::start();
    auto second = preparedInstance();
    const auto figures = HeapCounter::stop();

    std::printf ("one more instance, 48 kHz, %d-sample blocks, 8x: %lld bytes in %lld allocations (%.2f MB)\n",
                 blockSize, (long long) figures.bytes, (long long) figures.allocations,
                 (double) figures.bytes / (1024.0 * 1024.0));

    second.reset();
    first.reset();
    runMessageLoop (50);
    return 0;
}

int usage()
{
    std::fprintf (stderr, "usage: ondrel-loadprobe --cold FACTOR\n"
                          "       ondrel-loadprobe --heap\n");
    return 2;
}
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const std::vector<std::string> args (argv + 1, argv + argc);

    if (args.size() == 2 && args[0] == "--cold")
        return coldStart (std::atoi (args[1].c_str()));

    if (args.size() == 1 && args[0] == "--heap")
        return heapOfOneMoreInstance();

    return usage();
}
