// AVX2 loops for runs inside the band, eight pixels per step, compiled for
// x86-64 and used only when set-up found the processor to have AVX2.  Each
// takes a run of count pixels, all inside the band, starting at pos, and does
// the last count % 8 pixels one at a time.
#pragma once

#include <cstdint>

#include "raster/simd_choice.h"

namespace bevel {

// Bytes a table read by gathering needs past its last entry: each lane reads
// four bytes from its position on.
inline constexpr int kGatherPadding = 3;

#if defined(BEVEL_SPAN_AVX2)
// One intensity for the whole run.
void writeInsideRunUniformAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                               uint8_t intensity);

// Intensities by runs of positions: runCount runs, run i starting at
// runStart[i] with runValue[i]; the run's positions lie in [qLow, qHigh].
void writeInsideRunBandsAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                             int32_t runCount, const int16_t* runStart, const uint8_t* runValue,
                             int32_t qLow, int32_t qHigh);

// Intensities gathered from table (1024 entries plus kGatherPadding).
void writeInsideRunGatheredAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                                const uint8_t* table);
#endif

}  // namespace bevel
