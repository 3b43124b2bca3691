#include "dsp/DiodeTableStore.h"

#include "dsp/DiodeTableFormat.h"
#include "dsp/DiodeTableImages.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace
{
/** Everything the store shares between threads, behind one lock. */
struct StoreState
{
    ~StoreState()
    {
        // Normally the last Use has stopped the builder already.
        {
            const std::lock_guard<std::mutex> guard (lock);
            giveUp.store (true, std::memory_order_relaxed);
        }
        changed.notify_all();

        if (builder.joinable())
            builder.join();
    }

    std::mutex lock;

    // Notified when an entry stops being made (made, failed or given up),
    // when work is queued, when a hold ends and when the builder must stop.
    std::condition_variable changed;

    std::map<std::pair<std::string, float>, std::unique_ptr<DiodeTableStore::Entry>> entries; // under lock
    std::deque<DiodeTableStore::Entry*> queue;                                                // under lock
    std::thread builder;                                                                      // started and joined under lifecycle or lock
    bool builderRunning = false;                                                              // under lock
    int holds = 0;                                                                            // under lock

    // Raised (under lock) to make the builder give up; the builder polls
    // it while making an image.
    std::atomic<bool> giveUp { false };

    // Uses come and go under this lock, so that the last one's join of the
    // builder never overlaps a new first one.
    std::mutex lifecycle;
    int uses = 0; // under lifecycle
};

StoreState& shared()
{
    static StoreState state;
    return state;
}

/** The key of an entry: the curve has one image whatever the rate. */
bool keyOf (const char* prefix, float rate, std::pair<std::string, float>& key)
{
    const auto* circuit = prefix != nullptr ? DiodeTableFormat::findCircuit (prefix) : nullptr;

    if (circuit == nullptr)
        return false;

    const bool curve = DiodeTableFormat::isCurve (*circuit);

    if (! curve && ! (rate > 0.0f))
        return false;

    key = { circuit->prefix, curve ? 0.0f : rate };
    return true;
}

/** Finds or creates an entry; under the lock. nullptr when it cannot be created. */
// keyOf for the noexcept entry points: a key that cannot be made is no key.
bool keyOfNoThrow (const char* prefix, float rate, std::pair<std::string, float>& key) noexcept
{
    try
    {
        return keyOf (prefix, rate, key);
    }
    catch (...)
    {
        return false;
    }
}

DiodeTableStore::Entry* entryFor (StoreState& state, const std::pair<std::string, float>& key) noexcept
{
    try
    {
        auto& slot = state.entries[key];

        if (slot == nullptr)
            slot = std::make_unique<DiodeTableStore::Entry> (key.first, key.second);

        return slot.get();
    }
    catch (...)
    {
        return nullptr;
    }
}
}

//==============================================================================
const DiodeTableStore::Entry* DiodeTableStore::lookUp (const char* prefix, float rate) noexcept
{
    std::pair<std::string, float> key;

    if (! keyOfNoThrow (prefix, rate, key))
        return nullptr;

    auto& state = shared();
    const std::lock_guard<std::mutex> guard (state.lock);
    return entryFor (state, key);
}

const DiodeTableStore::Entry* DiodeTableStore::request (const char* prefix, float rate) noexcept
{
    std::pair<std::string, float> key;

    if (! keyOfNoThrow (prefix, rate, key))
        return nullptr;

    auto& state = shared();
    const std::lock_guard<std::mutex> guard (state.lock);
    auto* entry = entryFor (state, key);

    if (entry == nullptr)
        return nullptr;

    if (entry->state.load (std::memory_order_relaxed) == Entry::failed)
        entry->state.store (Entry::idle, std::memory_order_relaxed);

    if (entry->state.load (std::memory_order_relaxed) != Entry::idle || entry->queued)
        return entry;

    try
    {
        state.queue.push_back (entry);
        entry->queued = true;

        if (! state.builderRunning)
        {
            // A builder that ran out of work has ended; collect it first.
            if (state.builder.joinable())
                state.builder.join();

            state.builder = std::thread (runBuilder);
            state.builderRunning = true;
        }
    }
    catch (...)
    {
        // No queue space or no thread: what waits for the builder now
        // would wait forever, so it fails instead.
        for (auto* waiting : state.queue)
        {
            waiting->queued = false;
            waiting->state.store (Entry::failed, std::memory_order_release);
        }

        state.queue.clear();
        entry->queued = false;
        entry->state.store (Entry::failed, std::memory_order_release);
        state.changed.notify_all();
        return entry;
    }

    state.changed.notify_all();
    return entry;
}

bool DiodeTableStore::wait (const Entry& constEntry) noexcept
{
    auto& entry = const_cast<Entry&> (constEntry);
    auto& state = shared();
    std::unique_lock<std::mutex> guard (state.lock);

    if (entry.state.load (std::memory_order_relaxed) == Entry::failed)
        entry.state.store (Entry::idle, std::memory_order_relaxed);

    for (;;)
    {
        switch (entry.state.load (std::memory_order_relaxed))
        {
            case Entry::ready:
                return true;

            case Entry::failed:
                return false;

            case Entry::building:
                state.changed.wait (guard);
                break;

            default:
                // No one is at it: make it here (the builder skips an entry
                // it finds no longer idle).
                entry.state.store (Entry::building, std::memory_order_relaxed);
                guard.unlock();
                make (entry, nullptr);
                guard.lock();
                state.changed.notify_all();
                break;
        }
    }
}

void DiodeTableStore::make (Entry& entry, const std::atomic<bool>* giveUp) noexcept
{
    int outcome = Entry::failed;

    try
    {
        auto image = DiodeTableImages::generate (entry.prefix.c_str(), entry.rate, giveUp);

        if (! image.empty())
        {
            entry.bytes = std::move (image);
            outcome = Entry::ready;
        }
        else if (giveUp != nullptr && giveUp->load (std::memory_order_relaxed))
        {
            outcome = Entry::idle;
        }
    }
    catch (...)
    {
        // Out of memory: the entry fails; asking for it again tries again.
    }

    auto& state = shared();
    const std::lock_guard<std::mutex> guard (state.lock);
    entry.state.store (outcome, std::memory_order_release);
}

void DiodeTableStore::runBuilder()
{
    auto& state = shared();
    std::unique_lock<std::mutex> guard (state.lock);

    while (! state.giveUp.load (std::memory_order_relaxed))
    {
        if (state.queue.empty())
            break;

        if (state.holds > 0)
        {
            state.changed.wait (guard);
            continue;
        }

        auto* entry = state.queue.front();
        state.queue.pop_front();
        entry->queued = false;

        if (entry->state.load (std::memory_order_relaxed) != Entry::idle)
            continue;

        entry->state.store (Entry::building, std::memory_order_relaxed);
        guard.unlock();
        make (*entry, &state.giveUp);
        guard.lock();

        // Given up half made: back in front, for a builder started later.
        if (entry->state.load (std::memory_order_relaxed) == Entry::idle && ! entry->queued)
        {
            try
            {
                state.queue.push_front (entry);
                entry->queued = true;
            }
            catch (...)
            {
            }
        }

        state.changed.notify_all();
    }

    state.builderRunning = false;
}

//==============================================================================
DiodeTableStore::Use::Use() noexcept
{
    auto& state = shared();
    const std::lock_guard<std::mutex> guard (state.lifecycle);
    ++state.uses;
}

DiodeTableStore::Use::Use (const Use&) noexcept : Use() {}

DiodeTableStore::Use::~Use()
{
    auto& state = shared();
    const std::lock_guard<std::mutex> life (state.lifecycle);

    if (--state.uses > 0)
        return;

    {
        const std::lock_guard<std::mutex> guard (state.lock);

        if (! state.builder.joinable())
            return;

        state.giveUp.store (true, std::memory_order_relaxed);
    }

    state.changed.notify_all();
    state.builder.join();

    const std::lock_guard<std::mutex> guard (state.lock);
    state.giveUp.store (false, std::memory_order_relaxed);
    state.builderRunning = false;
}

DiodeTableStore::Hold::Hold()
{
    auto& state = shared();
    const std::lock_guard<std::mutex> guard (state.lock);
    ++state.holds;
}

DiodeTableStore::Hold::~Hold()
{
    auto& state = shared();
    {
        const std::lock_guard<std::mutex> guard (state.lock);
        --state.holds;
    }
    state.changed.notify_all();
}
