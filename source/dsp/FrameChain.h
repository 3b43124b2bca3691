#pragma once

#include "dsp/DoublePair.h"
#include "dsp/Inlining.h"

#include <cstddef>
#include <tuple>
#include <utility>

/** Stages in series, taken frame by frame whenever they all can be, and
    block by block (each stage over the whole block in turn) otherwise.

    Block by block, each stage's loop waits on its own recursion (a filter's
    last output, a diode table's last state) frame after frame, and the
    stages' waits add up. Here each step of the loop gives every stage a
    frame: stage k takes frame t - k at step t, from what stage k - 1 made of
    it at step t - 1. The stage evaluations of a step are then independent of
    one another and the processor overlaps their recursions. Every stage still
    takes its frames in order with the arithmetic of its block path, so the
    output is bit for bit that of running the stages one after another.

    A stage offers `processStereo` and `processMono` (its block path),
    `runsFrameByFrame()` (whether it can go frame by frame, now) and
    `frameByFrame<Value>()`, a run whose `tick` takes one frame (the sample as
    its block path reads it, giving the sample as it writes it, both widened
    single-precision values) and whose `finish` keeps the stage's state. */
template <typename... Stages>
class FrameChain
{
public:
    explicit FrameChain (Stages&... stagesToRun) noexcept : stages (stagesToRun...) {}

    /** Whether every stage can run frame by frame now (no coefficient glide,
        no oversampling). */
    bool isReady() const noexcept
    {
        return std::apply ([] (const auto&... stage)
                           { return (stage.runsFrameByFrame() && ...); },
                           stages);
    }

    /** Both channels in place, frame by frame when isReady(). Audio thread. */
    void processStereo (float* left, float* right, int numSamples)
    {
        if (isReady())
            run<DoublePair> (Stereo { left, right }, numSamples);
        else
            processStagesStereo (left, right, numSamples);
    }

    /** One channel in place (each stage's channel 0), frame by frame when
        isReady(). Audio thread. */
    void processMono (float* samples, int numSamples)
    {
        if (isReady())
            run<double> (Mono { samples }, numSamples);
        else
            processStagesMono (samples, numSamples);
    }

    /** Each stage over the whole block in turn, whatever isReady() says. */
    void processStagesStereo (float* left, float* right, int numSamples)
    {
        std::apply ([=] (auto&... stage)
                    { (stage.processStereo (left, right, numSamples), ...); },
                    stages);
    }

    void processStagesMono (float* samples, int numSamples)
    {
        std::apply ([=] (auto&... stage)
                    { (stage.processMono (samples, numSamples), ...); },
                    stages);
    }

private:
    static constexpr std::size_t count = sizeof...(Stages);
    static constexpr int last = (int) count - 1; // the last stage, and how far it trails the first
    using Order = std::make_index_sequence<sizeof...(Stages)>;

    struct Mono
    {
        float* samples;
        double read (int i) const noexcept { return (double) samples[i]; }
        void write (int i, double v) const noexcept { samples[i] = (float) v; }
    };

    struct Stereo
    {
        float* left;
        float* right;
        DoublePair read (int i) const noexcept { return DoublePair::of ((double) left[i], (double) right[i]); }
        void write (int i, DoublePair v) const noexcept { v.storeFloats (left + i, right + i); }
    };

    template <typename Value, typename Block>
    void run (Block block, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        auto runs = std::apply ([] (auto&... stage)
                                { return std::make_tuple (stage.template frameByFrame<Value>()...); },
                                stages);

        // waiting[k] holds the frame stage k takes next; waiting[count] the
        // frame the last stage finished.
        Value waiting[count + 1] {};

        const int steps = numSamples + last;
        int t = 0;

        // The first steps, until every stage has a frame, and the last, while
        // the chain empties, give frames to some stages only.
        for (; t < last && t < steps; ++t)
            partialStep (block, runs, waiting, t, numSamples, Order {});

        for (; t < numSamples; ++t)
            fullStep (block, runs, waiting, t, Order {});

        for (; t < steps; ++t)
            partialStep (block, runs, waiting, t, numSamples, Order {});

        std::apply ([] (auto&... stageRun)
                    { (stageRun.finish(), ...); },
                    runs);
    }

    // The stages go last to first, so each takes the frame the stage before
    // it finished at the previous step before that stage moves on.
    template <typename Block, typename Runs, typename Value, std::size_t... k>
    ONDREL_ALWAYS_INLINE static void fullStep (Block block, Runs& runs, Value (&waiting)[count + 1], int t,
                                               std::index_sequence<k...>) noexcept
    {
        waiting[0] = block.read (t);
        ((waiting[count - k] = std::get<count - 1 - k> (runs).tick (waiting[count - 1 - k])), ...);
        block.write (t - last, waiting[count]);
    }

    template <typename Block, typename Runs, typename Value, std::size_t... k>
    static void partialStep (Block block, Runs& runs, Value (&waiting)[count + 1], int t, int numSamples,
                             std::index_sequence<k...>) noexcept
    {
        if (t < numSamples)
            waiting[0] = block.read (t);

        const auto busy = [t, numSamples] (int stage)
        { return t - stage >= 0 && t - stage < numSamples; };
        ((busy (last - (int) k) ? (void) (waiting[count - k] = std::get<count - 1 - k> (runs).tick (waiting[count - 1 - k]))
                                : (void) 0),
         ...);

        if (busy (last))
            block.write (t - last, waiting[count]);
    }

    std::tuple<Stages&...> stages;
};
