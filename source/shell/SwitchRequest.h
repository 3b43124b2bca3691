#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

/** The pending circuit / oversampling switch.

    Every change of fuzzType or oversampling stamps a new request with its
    deadline; the switch runs once a request is due. A request is taken back
    only if it is still the one that was found due, so a change that lands
    between "due" and "taken" is never swallowed: it stays pending and waits
    its own delay.

    Deadlines are kept on one of two clocks: the wall-clock millisecond
    counter in real time, or the rendered-sample position while the host
    renders offline. A request stamped on the other clock is due at once.

    Threads: any thread stamps (host automation, editor, state restore);
    one thread at a time looks for a due request and takes it. Lock-free. */
class SwitchRequest
{
public:
    enum class Clock
    {
        milliseconds,
        samples
    };

    /** A due request, as found; take() succeeds only while it is unchanged. */
    struct Ticket
    {
        std::uint64_t word;
    };

    /** Stamps a new pending request due at deadline (on clock). Any thread. */
    void stamp (Clock clock, std::uint32_t deadline) noexcept
    {
        auto word = state.load (std::memory_order_relaxed);
        std::uint64_t next;

        do
        {
            const auto sequence = ((word & sequenceMask) + sequenceUnit) & sequenceMask;
            next = pendingBit | (clock == Clock::samples ? samplesBit : 0) | sequence | deadline;
        } while (! state.compare_exchange_weak (word, next, std::memory_order_release, std::memory_order_relaxed));
    }

    bool isPending() const noexcept { return (state.load (std::memory_order_acquire) & pendingBit) != 0; }

    /** The pending request if it is due at now (read on clock). */
    std::optional<Ticket> findDue (Clock clock, std::uint32_t now) const noexcept
    {
        const auto word = state.load (std::memory_order_acquire);

        if ((word & pendingBit) == 0)
            return std::nullopt;

        if (clockOf (word) != clock || remaining (word, now) <= 0)
            return Ticket { word };

        return std::nullopt;
    }

    /** How long (on clock) until the pending request is due; 0 when it is
        due now, -1 when nothing is pending. */
    std::int64_t timeUntilDue (Clock clock, std::uint32_t now) const noexcept
    {
        const auto word = state.load (std::memory_order_acquire);

        if ((word & pendingBit) == 0)
            return -1;

        if (clockOf (word) != clock)
            return 0;

        const auto left = remaining (word, now);
        return left > 0 ? left : 0;
    }

    /** Clears the request found due, unless a newer one was stamped since. */
    bool take (Ticket ticket) noexcept
    {
        auto expected = ticket.word;
        return state.compare_exchange_strong (expected, expected & sequenceMask, std::memory_order_acq_rel);
    }

    /** Drops any pending request (a full reset brings everything in line). */
    void clear() noexcept { state.fetch_and (sequenceMask, std::memory_order_acq_rel); }

private:
    static constexpr std::uint64_t pendingBit = 1ull << 63;
    static constexpr std::uint64_t samplesBit = 1ull << 62;
    static constexpr std::uint64_t sequenceUnit = 1ull << 32;
    static constexpr std::uint64_t sequenceMask = ((1ull << 62) - 1) & ~0xffffffffull;

    static Clock clockOf (std::uint64_t word) noexcept { return (word & samplesBit) != 0 ? Clock::samples : Clock::milliseconds; }

    // Both clocks wrap around; the signed difference stays right for
    // deadlines within two billion ticks.
    static std::int32_t remaining (std::uint64_t word, std::uint32_t now) noexcept
    {
        return (std::int32_t) ((std::uint32_t) word - now);
    }

    // Bit 63: pending; bit 62: deadline in samples; bits 32-61: sequence;
    // bits 0-31: deadline.
    std::atomic<std::uint64_t> state { 0 };
};
