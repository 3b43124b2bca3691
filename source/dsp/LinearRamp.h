#pragma once

#include <type_traits>

/** How a LinearRamp ends. The rule is part of the ramp's type, so a reader
    sees at the declaration what the last step does. */
namespace RampEnd
{
/** Counts its length in steps; the value is the sum of the increments,
    wherever rounding leaves it. */
struct KeepSum
{
};

/** Counts its length in steps; a value above 1 is held at 1 and one below
    the floor becomes 0, so a mix never overshoots or leaves a residue. */
struct ClampToUnit
{
};

/** Runs, whatever its length, until the value reaches the floor; then it is
    exactly 0. */
struct SnapToZeroAtFloor
{
};

/** Counts its length in steps; the value is the exact fraction of steps
    taken (no sum is accumulated). */
struct FractionOfSteps
{
};
} // namespace RampEnd

/** A per-sample linear ramp of a float. Start it with rampTo (from where the
    value is) or startFrom, then call advance once per sample. Counter is the
    integer type that counts the steps. Real-time safe; one thread. */
template <typename EndRule, typename Counter = int>
class LinearRamp
{
public:
    /** Below this a ramp counts as silent. */
    static constexpr float floor = 1e-15f;

    /** Steps of one ramp; the ramp in progress, if any, ends early or late. */
    void setLength (int numSteps) noexcept { length = (Counter) numSteps; }
    int getLength() const noexcept { return (int) length; }

    /** Holds value with no ramp running. */
    void settleAt (float value) noexcept
    {
        current = target = value;
        step = 0.0f;
        count = length;
    }

    /** Ends the ramp where it is; the target stays. */
    void stop() noexcept { count = length; }

    /** Ramps from the present value to newTarget over the length. */
    void rampTo (float newTarget) noexcept
    {
        count = 0;
        step = (float) ((float) (newTarget - current) / (float) length);
        target = newTarget;
    }

    /** Starts from value with a fixed increment per step. */
    void startFrom (float value, float increment) noexcept
    {
        current = value;
        step = increment;
        count = 0;
    }

    bool isRunning() const noexcept
    {
        if constexpr (std::is_same_v<EndRule, RampEnd::SnapToZeroAtFloor>)
            return current > floor;
        else
            return count < length;
    }

    /** One step if the ramp runs; returns the value. */
    float advance() noexcept
    {
        if (! isRunning())
            return current;

        if constexpr (std::is_same_v<EndRule, RampEnd::FractionOfSteps>)
        {
            ++count;
            current = (float) count / (float) length;
        }
        else if constexpr (std::is_same_v<EndRule, RampEnd::SnapToZeroAtFloor>)
        {
            current += step;

            if (current <= floor)
                current = 0.0f;
        }
        else
        {
            ++count;
            current += step;

            if constexpr (std::is_same_v<EndRule, RampEnd::ClampToUnit>)
            {
                if (current > 1.0f)
                    current = 1.0f;
                else if (current < floor)
                    current = 0.0f;
            }
        }

        return current;
    }

    float getValue() const noexcept { return current; }
    float getTarget() const noexcept { return target; }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    Counter count = 0, length = 0;
};
