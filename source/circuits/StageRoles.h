#pragma once

#include "dsp/OversamplingBase2.h"

#include <algorithm>
#include <atomic>
#include <type_traits>
#include <utility>

/** The roles a stage plays in its circuit, as a circuit declares them in its
    CircuitStages (the circuit models reach these names through CircuitModel). */
namespace circuit_roles
{
/** The knobs a stage can follow, by their model parameter index. */
enum class Knob
{
    fuzz = 1,
    tone = 2,
    level = 3
};

/** Role: the stage follows a knob. The model's setParameter writes the
    knob's value through Member (a std::atomic<float> member of the stage,
    or a member function taking the value) and its applyParameter for that
    knob recomputes the stage. */
template <Knob knob, auto Member>
struct Follows
{
};

/** Role: the stage's place (0 first) in the model's updateCoefficients. */
template <int place>
struct Rank
{
};

/** Role: restart recomputes the stage's coefficients, at this place (0
    first) among the stages it recomputes. */
template <int place>
struct Restart
{
};

/** Role: an oversampled clipper. It takes the requested oversampling factor,
    and restart and the oversampling change re-initialise it (clippers in
    chain order). */
struct Clips
{
};

// What each role says, read by Stage below.
template <typename Role>
struct Of
{
    static constexpr int rank = -1, restart = -1;
    static constexpr bool clips = false;
    static constexpr unsigned knobs = 0;

    template <typename StageType>
    static void route (StageType&, int, float) noexcept
    {
    }
};

template <int place>
struct Of<Rank<place>> : Of<void>
{
    static constexpr int rank = place;
};

template <int place>
struct Of<Restart<place>> : Of<void>
{
    static constexpr int restart = place;
};

template <>
struct Of<Clips> : Of<void>
{
    static constexpr bool clips = true;
};

template <Knob knob, auto Member>
struct Of<Follows<knob, Member>> : Of<void>
{
    static constexpr unsigned knobs = 1u << (int) knob;

    template <typename StageType>
    static void route (StageType& stage, int index, float value) noexcept
    {
        if (index != (int) knob)
            return;

        if constexpr (std::is_member_function_pointer_v<decltype (Member)>)
            (stage.*Member) (value);
        else
            (stage.*Member).store (value, std::memory_order_relaxed);
    }
};

// Whether a stage can be taken frame by frame (FrameChain).
template <typename T, typename = void>
struct RunsFrameByFrame : std::false_type
{
};

template <typename T>
struct RunsFrameByFrame<T, std::void_t<decltype (std::declval<const T&>().runsFrameByFrame())>> : std::true_type
{
};

/** One stage of a circuit, by type, with its roles: exactly one Rank, at
    most one Restart, Clips for a clipper, and a Follows for each knob it
    follows. */
template <typename StageType, typename... Roles>
struct Stage
{
    using Type = StageType;

    static constexpr int rank = std::max ({ -1, Of<Roles>::rank... });
    static constexpr int restart = std::max ({ -1, Of<Roles>::restart... });
    static constexpr bool clips = (Of<Roles>::clips || ...);
    static constexpr unsigned knobs = (Of<Roles>::knobs | ... | 0u);

    static_assert (((Of<Roles>::rank >= 0 ? 1 : 0) + ... + 0) == 1, "a stage has exactly one Rank");
    static_assert (((Of<Roles>::restart >= 0 ? 1 : 0) + ... + 0) <= 1, "a stage has at most one Restart");
    static_assert (! clips || std::is_base_of_v<OversamplingBase2, StageType>, "a clipper is an oversampled stage");
    static_assert (! clips || restart < 0, "restart re-initialises clippers; it does not recompute them");

    /** Writes a knob value (index 1..3) through the Follows roles of that knob. */
    static void route (StageType& stage, int index, float value) noexcept
    {
        (Of<Roles>::route (stage, index, value), ...);
    }
};
}
