// AVX2 loops for runs inside the band, compiled for x86-64 and used only when
// set-up found the processor to have AVX2.
#pragma once

#include <cstdint>

#include "raster/simd_choice.h"

namespace bevel {

// Bytes a table read by gathering needs past its last entry: each lane reads
// four bytes from its position on.
inline constexpr int kGatherPadding = 3;

#if defined(BEVEL_SPAN_AVX2)
// A run of count pixels, all inside the band, starting at pos: eight pixels
// per step with their intensities gathered from table (1024 entries plus
// kGatherPadding), the last count % 8 one at a time.
void writeInsideRunGatheredAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                                const uint8_t* table);
#endif

}  // namespace bevel
