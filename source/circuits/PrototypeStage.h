#pragma once

#include "circuits/AnalogPrototype.h"

#include <atomic>
#include <tuple>
#include <type_traits>

/** Whether a filter stage's knobs return to 0 when it is initialised. */
enum class KnobsOnInitialise
{
    kept,
    cleared
};

/** What every filter stage shares: a section of order N (FxSZBase2, 3 or 4)
    running the analog prototype the stage derives from its knobs.

    Derived supplies
    - `static auto knobs()`: a tuple of pointers to its knob members
      (std::atomic<float>, positions 0..1), in the order analogFor takes
      them; an empty tuple for a fixed network;
    - `static AnalogPrototype<N> analogFor (float...)`, one argument per knob;
    - optionally `static constexpr double inputGain`, applied to each sample
      entering the filter, and `static constexpr float outputGain`, applied
      to each sample written (the filter's own history stays unscaled).

    The block path and the frame-by-frame path both take the gains from
    here, so a chain runs a stage with the same gains either way. */
template <typename Derived, typename Section, KnobsOnInitialise onInitialise = KnobsOnInitialise::kept>
class PrototypeStage : public Section
{
public:
    /** Clears the knobs if the stage's law says so, then the section's
        coefficients and glide. */
    void initialise() override
    {
        if constexpr (onInitialise == KnobsOnInitialise::cleared)
            std::apply ([this] (auto... knob)
                        { ((derived().*knob).store (0.0f, std::memory_order_relaxed), ...); },
                        Derived::knobs());

        Section::initialise();
    }

    /** The analog prototype for the knobs as they are now. Any thread. */
    AnalogPrototype<Section::order> prototype() const noexcept
    {
        return std::apply ([this] (auto... knob)
                           { return Derived::analogFor ((derived().*knob).load (std::memory_order_relaxed)...); },
                           Derived::knobs());
    }

    /** Recomputes the filter from the knobs. Audio or message thread. */
    void updateCoefficients() override
    {
        const auto p = prototype();
        this->setAnalogCoefficients (p.denominator.data(), p.numerator.data());
    }

    /** Filters one channel in place with the stage's gains. Audio thread. */
    void processMono (float* samples, int numSamples) override
    {
        this->filterMono (samples, numSamples, stageInputGain(), stageOutputGain());
    }

    /** Stereo form of processMono. Audio thread. */
    void processStereo (float* left, float* right, int numSamples) override
    {
        this->filterStereo (left, right, numSamples, stageInputGain(), stageOutputGain());
    }

    /** Frames one at a time with the stage's gains (see FxSZSection).
        Only while runsFrameByFrame(). */
    template <typename Value>
    typename Section::template Frames<Value> frameByFrame() noexcept
    {
        return { *this, stageInputGain(), stageOutputGain() };
    }

    /** The gain applied to each sample entering the filter. */
    static constexpr double stageInputGain() noexcept
    {
        if constexpr (HasInputGain<Derived>::value)
            return Derived::inputGain;
        else
            return 1.0;
    }

    /** The gain applied to each sample written. */
    static constexpr float stageOutputGain() noexcept
    {
        if constexpr (HasOutputGain<Derived>::value)
            return Derived::outputGain;
        else
            return 1.0f;
    }

private:
    template <typename T, typename = void>
    struct HasInputGain : std::false_type
    {
    };

    template <typename T>
    struct HasInputGain<T, std::void_t<decltype (T::inputGain)>> : std::true_type
    {
    };

    template <typename T, typename = void>
    struct HasOutputGain : std::false_type
    {
    };

    template <typename T>
    struct HasOutputGain<T, std::void_t<decltype (T::outputGain)>> : std::true_type
    {
    };

    Derived& derived() noexcept { return static_cast<Derived&> (*this); }
    const Derived& derived() const noexcept { return static_cast<const Derived&> (*this); }
};
