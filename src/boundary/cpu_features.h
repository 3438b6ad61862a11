// What the processor offers beyond the SSE2 that every build assumes.
// Asked with cpuid at the first set-up; the answer lives in the context.
#pragma once

namespace bevel {

// AVX2 with the operating system saving the YMM registers.  Only x86-64
// builds use it; 32-bit Windows does not keep the stack aligned for YMM
// spills.  Always false with BEVEL_SCALAR_ONLY.
bool processorHasAvx2();

}  // namespace bevel
