// The run loops built for AVX2, eight pixels per step, for x86-64 processors
// that set-up found to have it.  Each writes a run of count pixels inside the
// band, starting at pos; the pixels before the first aligned step and after
// the last go one at a time.
#pragma once

#include <cstdint>

#include "common/position32.h"
#include "raster/simd_choice.h"
#include "raster/span_shaders.h"

namespace bevel {

#if defined(BEVEL_SPAN_AVX2)
void writeInsideRunAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const PlaneShader& shader);
void writeInsideRunAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const BandRunShader& shader);
// The table has kTablePadding readable bytes past its end.
void writeInsideRunAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const TableShader& shader);
// Every position's inside intensity, eight at a time; the table needs no
// padding.
void tabulateInsideAvx2(const LinearProfileShader& shader, uint8_t* table);
void tabulateInsideAvx2(const SlopeProfileShader& shader, uint8_t* table);
// A short span whose pixels may lie in any class, in whole steps of four or
// eight pixels, the last one overlapping the one before.
void writeShortSpanAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const PlaneShader& shader);
void writeShortSpanAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const BandRunShader& shader);
void writeShortSpanAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const TableShader& shader);
#endif

}  // namespace bevel
