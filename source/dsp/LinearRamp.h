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

/** Counts its length in steps; the last step sets the value to the target
    itself, so whatever the increments sum to, the ramp lands exactly. */
struct SnapToTarget
{
};

/** Runs, whatever its length, until a step finds the value at or above 1;
    that step sets it to exactly 1 and ends the ramp. */
struct ReachUnit
{
};
} // namespace RampEnd

/** A per-sample linear ramp. Start it with rampTo (from where the value is)
    or startFrom, then call advance once per sample. Counter is the integer
    type that counts the steps; Value is float, or any type with += (a set of
    filter coefficients gliding together). Real-time safe; one thread. */
template <typename EndRule, typename Counter = int, typename Value = float>
class LinearRamp
{
public:
    /** Below this a ramp counts as silent. */
    static constexpr float floor = 1e-15f;

    /** Steps of one ramp; the ramp in progress, if any, ends early or late. */
    void setLength (int numSteps) noexcept { length = (Counter) numSteps; }
    int getLength() const noexcept { return (int) length; }

    /** Holds value with no ramp running. */
    void settleAt (const Value& value) noexcept
    {
        current = target = value;
        step = Value {};
        count = endCount();
    }

    /** Ends the ramp where it is; the target stays. */
    void stop() noexcept { count = endCount(); }

    /** Ramps from the present value to newTarget over the length. */
    void rampTo (float newTarget) noexcept
    {
        count = 0;
        step = (float) ((float) (newTarget - current) / (float) length);
        target = newTarget;
    }

    /** Ramps from the present value to newTarget with the increment the
        caller rounded (it is not worked out again here). */
    void rampTo (const Value& newTarget, const Value& increment) noexcept
    {
        count = 0;
        step = increment;
        target = newTarget;
    }

    /** Starts from value with a fixed increment per step. */
    void startFrom (const Value& value, const Value& increment) noexcept
    {
        current = value;
        step = increment;
        count = 0;
    }

    /** A new increment for the ramp in progress (its length changed). */
    void setIncrement (const Value& increment) noexcept { step = increment; }

    bool isRunning() const noexcept
    {
        if constexpr (std::is_same_v<EndRule, RampEnd::SnapToZeroAtFloor>)
            return current > floor;
        else if constexpr (std::is_same_v<EndRule, RampEnd::ReachUnit>)
            return count == 0;
        else
            return count < length;
    }

    /** One step if the ramp runs; returns the value. */
    const Value& advance() noexcept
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
        else if constexpr (std::is_same_v<EndRule, RampEnd::SnapToTarget>)
        {
            if (++count == length)
                current = target;
            else
                current += step;
        }
        else if constexpr (std::is_same_v<EndRule, RampEnd::ReachUnit>)
        {
            if (current < 1.0f)
            {
                current += step;
            }
            else
            {
                current = 1.0f;
                count = endCount();
            }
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

    const Value& getValue() const noexcept { return current; }
    const Value& getTarget() const noexcept { return target; }

private:
    // The count at which the ramp has ended.
    Counter endCount() const noexcept
    {
        if constexpr (std::is_same_v<EndRule, RampEnd::ReachUnit>)
            return 1;
        else
            return length;
    }

    Value current {}, target {}, step {};
    Counter count = 0, length = 0;
};
