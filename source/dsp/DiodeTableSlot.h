#pragma once

#include "dsp/DiodeTableStore.h"

/** The table a reader uses and the one it is about to use. Tables are
    never copied: both point into images of the process-wide store, which
    stay unchanged for the life of the process.

    A load names the table that the next commit makes active, so a load
    never changes the table being read. A table that is still being made is
    a load in flight; it is completed (checked, then pending) once the store
    has made it. Loading and committing run on the message thread while the
    owning model keeps audio away (or during preparation); the audio thread
    reads the active table only. */
class DiodeTableSlot
{
public:
    /** The rate the table is processed at for a host rate and oversampling
        index: the factor is capped at 4x above 68100 Hz and 2x above 136200 Hz. */
    static float effectiveRate (float hostRate, int oversamplingIndex) noexcept
    {
        int factor = 1 << oversamplingIndex;

        if (hostRate > 68100.0f && factor > 4)
            factor = 4;
        if (hostRate > 136200.0f && factor > 2)
            factor = 2;

        return (float) factor * hostRate;
    }

    /** Whether a table for this effective rate has not been tried yet. */
    bool needsLoad (float rate) const noexcept { return rate != loadedRate; }

    /** Starts a load for this rate whose table the store is still making:
        the table in use stays, and any earlier pending one is dropped. */
    void beginLoad (float rate, const DiodeTableStore::Entry* entry) noexcept
    {
        loadedRate = rate;
        inFlight = entry;
        pendingTable = nullptr;
        swapPending = false;
    }

    /** Starts a background load from the store's entry; a store that could
        not even keep the request (entry null) fails the load at once, since
        the calling thread must not make the table itself. True when the
        load is in flight. */
    bool beginLoadFromStore (float rate, const DiodeTableStore::Entry* entry) noexcept
    {
        if (entry == nullptr)
        {
            recordLoad (rate, nullptr, false);
            return false;
        }

        beginLoad (rate, entry);
        return true;
    }

    /** Takes up the load in flight: waits for its table when asked, then
        hands a made table to complete (with the loaded rate) or records a
        failed one. False while the table is still being made. */
    template <typename Complete>
    bool finishLoad (bool wait, Complete&& complete)
    {
        const auto* entry = inFlight;

        if (entry == nullptr)
            return true;

        if (wait)
            DiodeTableStore::wait (*entry);

        if (entry->isReady())
            complete (loadedRate);
        else if (entry->hasFailed())
            recordLoad (loadedRate, nullptr, false);
        else
            return false;

        return true;
    }

    /** The entry a load in flight waits for, or nullptr. */
    const DiodeTableStore::Entry* loadInFlight() const noexcept { return inFlight; }

    /** Records a finished load attempt: values becomes active at the next
        commit when the load succeeded. A failed one is not retried for the
        same rate. */
    void recordLoad (float rate, const float* values, bool loaded) noexcept
    {
        loadedRate = rate;
        inFlight = nullptr;
        pendingTable = loaded ? values : nullptr;
        swapPending = loaded;
    }

    /** Makes a freshly loaded table the active one; true when it did. */
    bool commit() noexcept
    {
        if (! swapPending)
            return false;

        activeTable = pendingTable;
        pendingTable = nullptr;
        swapPending = false;
        return true;
    }

    void cancelPending() noexcept { swapPending = false; }

    /** Makes a table of zeros (up to four values) active: every lookup gives 0. */
    void installSilence() noexcept
    {
        static constexpr float silence[4] {};
        activeTable = silence;
        pendingTable = nullptr;
        swapPending = false;
        inFlight = nullptr;
    }

    /** The table in use, or nullptr before the first commit. Audio thread. */
    const float* active() const noexcept { return activeTable; }

    float getLoadedRate() const noexcept { return loadedRate; }

private:
    const float* activeTable = nullptr;
    const float* pendingTable = nullptr;
    const DiodeTableStore::Entry* inFlight = nullptr;
    bool swapPending = false;
    float loadedRate = -1.0f;
};
