#pragma once

#include "circuits/StageList.h"
#include "circuits/StageRoles.h"
#include "dsp/DspBase.h"
#include "dsp/FrameChain.h"
#include "dsp/OversamplingBase2.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

/** A circuit's stages, held by value in signal order, declared once with
    their roles; everything the model does with its stages follows from
    this one declaration:
    - setSampleRate, clearState and initialise visit the stages in signal
      order (the chain list);
    - updateCoefficients visits them by Rank;
    - restart recomputes the Restart stages by their place, and
      re-initialises the Clips stages in signal order; the oversampling
      factor goes to the Clips stages;
    - setParameter for a knob writes through the Follows roles, and
      applyParameter recomputes the stages that follow it;
    - processing runs the stages in signal order, frame by frame (FrameChain)
      when every stage can and is ready, block by block otherwise, then
      applies the circuit's fixed output gain.
    Stage gains belong to the stages themselves (PrototypeStage,
    DiodeClippingStage), so both processing paths apply them. */
template <typename... Slots>
class CircuitStages
{
public:
    static constexpr std::size_t count = sizeof...(Slots);

    /** outputGainToUse multiplies every sample after the last stage. */
    explicit CircuitStages (float outputGainToUse = 1.0f) noexcept : outputGain (outputGainToUse) {}

    CircuitStages (const CircuitStages&) = delete;
    CircuitStages& operator= (const CircuitStages&) = delete;

    /** The stage at position i in signal order. */
    template <std::size_t i>
    auto& get() noexcept
    {
        return std::get<i> (stages);
    }

    /** The stage of a type that occurs once in the chain. */
    template <typename StageType>
    StageType& get() noexcept
    {
        return std::get<StageType> (stages);
    }

    /** The k-th clipper in signal order. */
    template <std::size_t k>
    auto& clipper() noexcept
    {
        return std::get<positionOfClipper (k)> (stages);
    }

    /** Fills a model's stage lists (see the class comment). Constructor only. */
    template <std::size_t chainCapacity, std::size_t clipperCapacity, std::size_t knobCapacity>
    void fillLists (StageList<DspBase, chainCapacity>& chain,
                    StageList<DspBase, chainCapacity>& coefficientOrder,
                    StageList<DspBase, chainCapacity>& restartFilters,
                    StageList<DspBase, clipperCapacity>& clippingStages,
                    StageList<OversamplingBase2, clipperCapacity>& clippingFilters,
                    StageList<DspBase, knobCapacity> (&knobStages)[3])
    {
        static_assert (count <= chainCapacity && numClippers <= clipperCapacity);
        static_assert (followers (circuit_roles::Knob::fuzz) <= knobCapacity && followers (circuit_roles::Knob::tone) <= knobCapacity && followers (circuit_roles::Knob::level) <= knobCapacity);

        forEach ([&] (auto& stage, auto slot)
                 {
                     using Slot = decltype (slot);
                     chain.add (stage);

                     if constexpr (Slot::clips)
                     {
                         clippingStages.add (stage);
                         clippingFilters.add (stage);
                     }

                     for (int knob = 1; knob <= 3; ++knob)
                         if ((Slot::knobs & (1u << knob)) != 0)
                             knobStages[knob - 1].add (stage); });

        for (int place = 0; place < (int) count; ++place)
            forEach ([&] (auto& stage, auto slot)
                     {
                         if (decltype (slot)::rank == place)
                             coefficientOrder.add (stage);
                         if (decltype (slot)::restart == place)
                             restartFilters.add (stage); });
    }

    /** Sets the knob of model parameter index (1..3) on the stages that
        follow it. Any thread. */
    void routeKnob (int index, float value) noexcept
    {
        std::apply ([=] (auto&... stage)
                    { (Slots::route (stage, index, value), ...); },
                    stages);
    }

    /** The chain and the output gain on both channels in place. Audio thread. */
    void processStereo (float* left, float* right, int numSamples)
    {
        if constexpr (framesPossible)
            frames.processStereo (left, right, numSamples);
        else
            frames.processStagesStereo (left, right, numSamples);

        if (outputGain != 1.0f)
            for (int i = 0; i < numSamples; ++i)
            {
                left[i] *= outputGain;
                right[i] *= outputGain;
            }
    }

    /** One-channel form of processStereo. Audio thread. */
    void processMono (float* samples, int numSamples)
    {
        if constexpr (framesPossible)
            frames.processMono (samples, numSamples);
        else
            frames.processStagesMono (samples, numSamples);

        if (outputGain != 1.0f)
            for (int i = 0; i < numSamples; ++i)
                samples[i] *= outputGain;
    }

private:
    static constexpr std::size_t numClippers = ((Slots::clips ? 1u : 0u) + ... + 0u);
    static constexpr bool framesPossible = (circuit_roles::RunsFrameByFrame<typename Slots::Type>::value && ...);

    static constexpr std::size_t followers (circuit_roles::Knob knob)
    {
        return (((Slots::knobs >> (int) knob) & 1u) + ... + 0u);
    }

    static constexpr bool ranksArePlaces()
    {
        const int ranks[] = { Slots::rank... };
        const int restarts[] = { Slots::restart... };
        int numRestarts = 0;
        for (int r : restarts)
            numRestarts += r >= 0 ? 1 : 0;

        for (int place = 0; place < (int) count; ++place)
        {
            int atRank = 0, atRestart = 0;
            for (std::size_t i = 0; i < count; ++i)
            {
                atRank += ranks[i] == place ? 1 : 0;
                atRestart += restarts[i] == place ? 1 : 0;
            }

            if (atRank != 1 || atRestart != (place < numRestarts ? 1 : 0))
                return false;
        }

        return true;
    }

    static_assert (ranksArePlaces(), "Rank places are 0 .. stages - 1 and Restart places 0 .. restarts - 1, each once");

    static constexpr std::size_t positionOfClipper (std::size_t k)
    {
        const bool clips[] = { Slots::clips... };
        for (std::size_t i = 0; i < count; ++i)
            if (clips[i] && k-- == 0)
                return i;
        return count;
    }

    template <typename Visit>
    void forEach (Visit&& visit)
    {
        forEach (visit, std::index_sequence_for<Slots...> {});
    }

    template <typename Visit, std::size_t... i>
    void forEach (Visit& visit, std::index_sequence<i...>)
    {
        (visit (std::get<i> (stages), Slots {}), ...);
    }

    std::tuple<typename Slots::Type...> stages;
    FrameChain<typename Slots::Type...> frames = std::apply ([] (auto&... stage)
                                                             { return FrameChain<typename Slots::Type...> (stage...); },
                                                             stages);
    const float outputGain;
};
