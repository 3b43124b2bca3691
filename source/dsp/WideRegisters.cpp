#include "dsp/WideRegisters.h"

bool WideRegisters::available() noexcept
{
#if ONDREL_WIDE_REGISTERS
    // Idempotent, and needed when this runs before the runtime's own
    // detection (from a constructor). AVX is reported only when the
    // operating system also saves the wider registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
#else
    return false;
#endif
}
