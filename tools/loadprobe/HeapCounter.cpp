/*
 * Counts heap bytes and allocation calls by replacing the C allocation functions and every form of
 * operator new; each replacement notes the requested size and then forwards to glibc's internal
 * __libc_ allocator. start zeroes the totals and turns counting on, and stop turns it off and
 * returns them. The counters are atomics, so allocations on any thread are counted. Frees are not
 * counted.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> counting { false };
std::atomic<std::int64_t> bytes { 0 };
std::atomic<std::int64_t> allocations { 0 };

// Relaxed order is enough because each counter only needs its own total, and stop reads them after
// counting is off.
inline void note (std::size_t size) noexcept
{
    if (! counting.load (std::memory_order_relaxed))
        return;

    bytes.fetch_add ((std::int64_t) size, std::memory_order_relaxed);
    allocations.fetch_add (1, std::memory_order_relaxed);
}
}

namespace HeapCounter
{
void start() noexcept
{
    bytes.store (0);
    allocations.store (0);
    counting.store (true);
}

Figures stop() noexcept
{
    counting.store (false);
    return { bytes.load(), allocations.load() };
}
}

// The C allocator (JUCE's HeapBlock and much of the C++ library use it) and
// operator new, which glibc's operator new reaches through malloc.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)
    {
        note (size);
        return __libc_malloc (size);
    }

    void* calloc (size_t n, size_t size)
    {
        note (n * size);
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, size_t size)
    {
        // The new size counts in full, so growing a 100-byte block to 150 adds 150 bytes.
        note (size);
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        note (size);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        note (size);
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        // The alignment must be a power of two and a multiple of the pointer size: with 8-byte
        // pointers, 24 passes the first test but fails the second (24 & 23 = 16) and gets EINVAL.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        note (size);
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}

// The C++ allocator, replaced in full so that no form escapes the count.
void* operator new (std::size_t size)
{
    // A zero-byte request becomes one byte so that each new still returns a distinct pointer.
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, std::size_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t) noexcept { free (p); }
