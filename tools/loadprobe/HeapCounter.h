#pragma once

#include <cstdint>

/** Counts the bytes the C and C++ allocators hand out, on every thread,
    while counting is on. The program's allocation functions are replaced
    for this, so only a tool that needs the figure links it. */
namespace HeapCounter
{
struct Figures
{
    std::int64_t bytes = 0;
    std::int64_t allocations = 0;
};

void start() noexcept;
Figures stop() noexcept;
}
