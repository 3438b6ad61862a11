// Whether the span loops use SSE2, and whether AVX2 loops are compiled for
// processors found to have it at set-up.
//
// Every x86 build has SSE2 (32-bit builds are compiled with -msse2); four
// pixels per step pay off wherever a run is longer than a few pixels.  AVX2,
// eight pixels per step, measured a fifth faster on large plane and band
// facets and a quarter on tabulated profile facets, whose table reads it
// gathers where SSE2 reads them one by one.  It is compiled on x86-64 only:
// 32-bit Windows does not align the stack for its registers.
// BEVEL_SCALAR_ONLY forces the plain path everywhere.
#pragma once

#if !defined(BEVEL_SCALAR_ONLY) && defined(__SSE2__)
#define BEVEL_SPAN_SSE2 1
#include <emmintrin.h>
#if defined(__x86_64__) && defined(__GNUC__)
#define BEVEL_SPAN_AVX2 1
#endif
#endif
