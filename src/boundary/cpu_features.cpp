/*
 * Decides whether AVX2 code may run, from the processor's feature bits and the register state the
 * system saves.
 */
#include "boundary/cpu_features.h"

#include "raster/simd_choice.h"

#if defined(BEVEL_SPAN_AVX2)
#include <cpuid.h>
#endif

namespace bevel {

bool processorHasAvx2() {
#if defined(BEVEL_SPAN_AVX2)
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    constexpr unsigned kOsxsave = 1u << 27, kAvx = 1u << 28;
    // XGETBV is an invalid instruction unless OSXSAVE is set, so this test must come before it.
    if ((ecx & (kOsxsave | kAvx)) != (kOsxsave | kAvx)) return false;
    // XCR0 bits 1 and 2: the system saves the XMM and YMM state.
    unsigned xcr0Low, xcr0High;
    __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    if ((xcr0Low & 6u) != 6u) return false;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    constexpr unsigned kAvx2 = 1u << 5;
    return (ebx & kAvx2) != 0;
#else
    return false;
#endif
}

}  // namespace bevel
