/*
 * Replaces the C allocation functions, every form of global operator new and delete, and pthread
 * mutex lock and trylock with versions that forward to the C library or the next definition. Each
 * replacement counts only while the calling thread's flag is set. countDuring clears the three
 * counters, sets that flag, runs the work and clears it again. LargeAllocationsFail sets a
 * process-wide size threshold above which malloc, calloc and realloc return null. In sanitized
 * builds none of the replacements are compiled and available reports false.
 */
#include "AudioThreadProbe.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if ! ONDREL_SANITIZED
#include <dlfcn.h>
#include <pthread.h>
#endif

namespace
{
// thread_local, so allocations and locks on other threads are never counted, even while
// countDuring runs.
thread_local bool counting = false;
std::atomic<int> allocations { 0 };
std::atomic<int> frees { 0 };
std::atomic<int> mutexLocks { 0 };
std::atomic<std::size_t> failingSize { 0 }; // 0: nothing fails

inline bool mustFail (std::size_t size) noexcept
{
    const auto limit = failingSize.load (std::memory_order_relaxed);
    // With a limit of 1024, a 1024-byte request fails and a 1023-byte request succeeds; a limit of
    // 0 lets every size through.
    return limit != 0 && size >= limit;
}

inline void noteAllocation() noexcept
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}
inline void noteFree (const void* p) noexcept
{
    // free (nullptr) releases nothing and is not counted.
    if (counting && p != nullptr)
        frees.fetch_add (1, std::memory_order_relaxed);
}
}

#if ! ONDREL_SANITIZED

//==============================================================================
// The C allocator, which JUCE's HeapBlock and much of the C++ library use.
extern "C"
{
    // These glibc entry points let the replacements reach the real allocator without calling
    // themselves recursively.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        noteAllocation();
        return mustFail (size) ? nullptr : __libc_malloc (size);
    }
    void* calloc (size_t n, size_t size)
    {
        noteAllocation();
        return mustFail (n * size) ? nullptr : __libc_calloc (n, size);
    }
    void* realloc (void* p, size_t size)
    {
        noteAllocation();
        // Every realloc counts as one allocation, whatever p is.
        return mustFail (size) ? nullptr : __libc_realloc (p, size);
    }
    void free (void* p)
    {
        noteFree (p);
        __libc_free (p);
    }

    void* __libc_memalign (size_t, size_t);

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }
    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        // The alignment must be a power of two and a multiple of the pointer size: on a 64-bit
        // build 16 passes, while 4 or 24 return EINVAL. The call is counted before this check.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }

    // Mutexes: std::mutex, juce::CriticalSection and the C library's own
    // locks all come down to these. The next definitions are looked up
    // before main (and on first use, should a lock come first), so looking
    // them up is never counted.
    using MutexFunction = int (*) (pthread_mutex_t*);

    static std::atomic<MutexFunction> nextLock { nullptr };
    static std::atomic<MutexFunction> nextTryLock { nullptr };

    // The first call finds the next definition with RTLD_NEXT and caches it, so later calls skip
    // dlsym; threads racing here store the same pointer.
    static MutexFunction resolve (std::atomic<MutexFunction>& slot, const char* name) noexcept
    {
        auto function = slot.load (std::memory_order_acquire);
        if (function == nullptr)
        {
            function = reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
            slot.store (function, std::memory_order_release);
        }
        return function;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (counting)
            mutexLocks.fetch_add (1, std::memory_order_relaxed);
        // The lock is counted before it is forwarded, so a trylock that fails to acquire still
        // counts.
        return resolve (nextLock, "pthread_mutex_lock") (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        if (counting)
            mutexLocks.fetch_add (1, std::memory_order_relaxed);
        return resolve (nextTryLock, "pthread_mutex_trylock") (mutex);
    }
}

namespace
{
// This namespace-scope initialiser runs during static initialisation, before main, so both lookups
// happen while no thread is counting.
[[maybe_unused]] const bool mutexFunctionsResolved = resolve (nextLock, "pthread_mutex_lock") != nullptr && resolve (nextTryLock, "pthread_mutex_trylock") != nullptr;
}

//==============================================================================
// The C++ allocator, replaced in full so that no form escapes the count.
void* operator new (std::size_t size)
{
    // A zero-size request becomes 1 byte so each new returns its own non-null pointer; going
    // through malloc keeps it counted and subject to the size threshold.
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;
    // A null from malloc, including one forced by the threshold, becomes std::bad_alloc.
    throw std::bad_alloc();
}

// The array, nothrow and sized forms all route to the same malloc and free, so each form is
// counted once.
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, std::size_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t) noexcept { free (p); }

#endif

bool AudioThreadProbe::available() noexcept
{
#if ONDREL_SANITIZED
    return false;
#else
    return true;
#endif
}

AudioThreadProbe::Counts AudioThreadProbe::countDuring (const std::function<void()>& work)
{
    // The counters are reset at the start, so the result reflects only this call's work.
    allocations = 0;
    frees = 0;
    mutexLocks = 0;

    counting = true;
    work();
    counting = false;

    return { allocations.load(), frees.load(), mutexLocks.load() };
}

AudioThreadProbe::LargeAllocationsFail::LargeAllocationsFail (std::size_t bytes) noexcept
{
    // The threshold applies to every thread, not only the one that sets it.
    failingSize.store (bytes, std::memory_order_relaxed);
}

// Storing 0 switches failures off once the guard leaves scope.
AudioThreadProbe::LargeAllocationsFail::~LargeAllocationsFail() { failingSize.store (0, std::memory_order_relaxed); }
