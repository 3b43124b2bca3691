#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

/** The pending circuit / oversampling switch.

    Every change of fuzzType or oversampling stamps a new request with its
    deadline on two clocks: the wall-clock millisecond counter, which the
    real-time switch timer reads, and the rendered-sample position, which the
    rendering thread reads while the host renders offline. Stamping both,
    whatever the mode at the time, keeps an offline render repeatable even
    when the host reports offline mode a little after its render began.

    A request is taken back only if it is still the one that was found due,
    so a change that lands between "due" and "taken" is never swallowed: it
    stays pending and waits its own delay.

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

    /** Stamps a new pending request. Any thread. */
    void stamp (std::uint32_t millisecondDeadline, std::uint32_t sampleDeadline) noexcept
    {
        const auto milliseconds = ((std::uint64_t) millisecondDeadline & millisecondMask) << 32;
        state.store (pendingBit | milliseconds | sampleDeadline, std::memory_order_release);
    }

    bool isPending() const noexcept { return (state.load (std::memory_order_acquire) & pendingBit) != 0; }

    /** The pending request if it is due at now on the given clock. */
    std::optional<Ticket> findDue (Clock clock, std::uint32_t now) const noexcept
    {
        const auto word = state.load (std::memory_order_acquire);

        if ((word & pendingBit) == 0 || remaining (word, clock, now) > 0)
            return std::nullopt;

        return Ticket { word };
    }

    /** How long (on clock) until the pending request is due; 0 when it is
        due now, -1 when nothing is pending. */
    std::int64_t timeUntilDue (Clock clock, std::uint32_t now) const noexcept
    {
        const auto word = state.load (std::memory_order_acquire);

        if ((word & pendingBit) == 0)
            return -1;

        const auto left = remaining (word, clock, now);
        return left > 0 ? left : 0;
    }

    /** Clears the request found due, unless a newer one was stamped since. */
    bool take (Ticket ticket) noexcept
    {
        auto expected = ticket.word;
        return state.compare_exchange_strong (expected, expected & ~pendingBit, std::memory_order_acq_rel);
    }

private:
    static constexpr std::uint64_t pendingBit = 1ull << 63;
    static constexpr std::uint64_t millisecondMask = 0x7fffffffull;

    // Both clocks wrap around; the signed difference (on 31 bits for the
    // milliseconds) stays right for deadlines within a billion ticks.
    static std::int64_t remaining (std::uint64_t word, Clock clock, std::uint32_t now) noexcept
    {
        if (clock == Clock::samples)
            return (std::int32_t) ((std::uint32_t) word - now);

        const auto deadline = (std::uint32_t) ((word >> 32) & millisecondMask);
        const auto difference = (deadline - now) & (std::uint32_t) millisecondMask;
        return difference >= 0x40000000u ? (std::int64_t) difference - 0x80000000ll : (std::int64_t) difference;
    }

    // Bit 63: pending; bits 32-62: deadline in milliseconds (31 bits);
    // bits 0-31: deadline in rendered samples. Two stamps with the same
    // deadlines on both clocks are the same request.
    std::atomic<std::uint64_t> state { 0 };
};
