// Whether the span loops use SSE2, and whether AVX2 loops are compiled for
// processors found to have it at set-up.
//
// Every x86 build has SSE2 (32-bit builds are compiled with -msse2); four
// pixels per step pay off wherever a run is longer than a few pixels.  AVX2
// pays off only where SSE2 has no instruction: the table reads of tabulated
// facets, which AVX2 gathers eight at a time.  It is compiled on x86-64 only.
// BEVEL_SCALAR_ONLY forces the plain path everywhere.
#pragma once

#if !defined(BEVEL_SCALAR_ONLY) && defined(__SSE2__)
#define BEVEL_SPAN_SSE2 1
#include <emmintrin.h>
#if defined(__x86_64__) && defined(__GNUC__)
#define BEVEL_SPAN_AVX2 1
#endif
#endif
