#pragma once

// The hot loops are written with SSE2 pairs, which every x86-64 processor
// runs. Where the processor also has AVX, the same loops compiled for it
// encode each operation in three-operand form: no register copies around
// the destructive two-operand SSE2 forms, and more of the loop's work per
// cycle. The arithmetic is the same operation for operation (no fused
// multiply-add, no reordering), so the results are the same bit for bit.
//
// A loop offers both forms by wrapping its entry in a function marked
// ONDREL_WIDE_ENTRY, which compiles the entry for AVX and inlines everything
// it calls into it, and choosing between the two at run time by
// WideRegisters::available(). Other compilers and processors keep the one form.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    #define ONDREL_WIDE_REGISTERS 1
    #define ONDREL_WIDE_ENTRY __attribute__ ((target ("avx"), flatten))
#else
    #define ONDREL_WIDE_REGISTERS 0
#endif

namespace WideRegisters
{
    /** Whether the processor and the operating system run AVX code. Cheap;
        takes no lock, so any thread may ask. */
    bool available() noexcept;
}
