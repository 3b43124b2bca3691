#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

/** The process-wide store of diode table images. Every image is made once,
    from its closed rule, and then kept unchanged for the life of the
    process; every reader of every plug-in instance reads that one copy.

    An image is made either by the store's background builder (one thread,
    started when a request is queued and ending when the queue is empty), or
    by a thread that waits for it and finds no one making it. So a real-time
    instance can ask for its tables at preparation and go on, while offline
    rendering, tools and tests wait and get the same bytes.

    Threads: request, lookUp and wait run on the message thread, during
    preparation or on an offline rendering thread, never on the audio
    thread (they take a lock, and wait may take a few hundred milliseconds).
    Entry::isReady may be polled from any thread. Nothing here throws: a
    build that runs out of memory, or a builder that cannot be started,
    leaves its entry failed. */
class DiodeTableStore
{
public:
    /** One image, its state published with release/acquire ordering. */
    class Entry
    {
    public:
        Entry (std::string prefixToUse, float rateToUse) : prefix (std::move (prefixToUse)),
                                                           rate (rateToUse) {}

        /** Whether the image is made; once true, image() may be read from any thread. */
        bool isReady() const noexcept { return state.load (std::memory_order_acquire) == ready; }

        /** Whether the last attempt to make the image failed (it may be
            asked for again). */
        bool hasFailed() const noexcept { return state.load (std::memory_order_acquire) == failed; }

        /** The image: header and values. Only once isReady() is true. */
        const std::vector<unsigned char>& image() const noexcept { return bytes; }

        const std::string& getPrefix() const noexcept { return prefix; }
        float getRate() const noexcept { return rate; }

    private:
        friend class DiodeTableStore;

        enum State
        {
            idle,     // not made, no one making it
            building, // a thread is making it
            ready,
            failed
        };

        const std::string prefix;
        const float rate;
        std::vector<unsigned char> bytes; // written once, by the thread that makes it, before `ready`

        // Written under the store's lock, read with acquire by any thread.
        std::atomic<int> state { idle };
        bool queued = false; // under the store's lock
    };

    /** The entry for a prefix at a processing rate (ignored for the curve),
        queued for the background builder unless it is made or being made.
        A failed entry is tried again. Never waits for a build. nullptr for
        an unknown prefix, a rate that is not positive, or when the store
        cannot grow. */
    static const Entry* request (const char* prefix, float rate) noexcept;

    /** The same entry without queuing it (a failed one is tried again by
        the next wait). */
    static const Entry* lookUp (const char* prefix, float rate) noexcept;

    /** Waits until the entry is made, making it on the calling thread when
        no other thread is at it. True when it is ready, false when making
        it failed. */
    static bool wait (const Entry& entry) noexcept;

    /** Every reader holds one: when the last one goes (the last plug-in
        instance closing), the background builder gives up what it is making
        and its thread is joined, so no thread of ours outlives the
        instances that might need it. Message thread. */
    class Use
    {
    public:
        Use() noexcept;
        Use (const Use&) noexcept;
        Use& operator= (const Use&) noexcept { return *this; }
        ~Use();
    };

    /** While one exists, the background builder starts no new build
        (threads that wait still make what they wait for). For tests that
        need a table to stay unmade for a while. */
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold (const Hold&) = delete;
        Hold& operator= (const Hold&) = delete;
    };

private:
    static void runBuilder();
    static void make (Entry& entry, const std::atomic<bool>* giveUp) noexcept;
};
