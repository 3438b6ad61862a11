// Whether the span loops use SSE2.  Every x86 build has it (32-bit builds are
// compiled with -msse2); four pixels per step pay off wherever a run is longer
// than a few pixels.  BEVEL_SCALAR_ONLY forces the plain path everywhere.
// Wider vectors were left out: the loops are bound by the pixel loads and
// stores, and a runtime dispatch would cost a branch per span.
#pragma once

#if !defined(BEVEL_SCALAR_ONLY) && defined(__SSE2__)
#define BEVEL_SPAN_SSE2 1
#include <emmintrin.h>
#endif
