// The run loops of raster/lane_runs.h built for AVX2's eight lanes.
#include "raster/span_runs_avx2.h"

#if defined(BEVEL_SPAN_AVX2)
// Everything the run loops use from elsewhere comes first, built for the
// baseline: the linker keeps one copy of each inline function, and that copy
// must run on every processor.  Only the templates over the lane type, made
// for eight lanes here and nowhere else, take AVX2 from the region below.
#include "common/position32.h"
#include "common/wrapping.h"
#include "raster/pixel_access.h"
#include "raster/pixel_runs.h"
#include "raster/span_shaders.h"
#include "raster/wide_lanes.h"
#include "shading/band_shading.h"
#include "tables/tables.h"

#if defined(BEVEL_RASTER_LANE_RUNS_H) || defined(BEVEL_RASTER_INTENSITY_LANES_H)
#error "the run loops must first be included inside the AVX2 region"
#endif

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "raster/lane_runs.h"

namespace bevel {

void writeInsideRunAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const PlaneShader& shader) {
    writeInsideRunWithLanes<I32x8>(pixel, count, pos, stepX, shader);
}

void writeInsideRunAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const BandRunShader& shader) {
    writeInsideRunWithLanes<I32x8>(pixel, count, pos, stepX, shader);
}

void writeInsideRunAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const TableShader& shader) {
    writeInsideRunWithLanes<I32x8>(pixel, count, pos, stepX, shader);
}

void writeShortSpanAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const TableShader& shader) {
    writeClampedShortSpan<I32x8, I32x4InAvx2>(pixel, count, pos, stepX, shader);
}

void tabulateInsideAvx2(const LinearProfileShader& shader, uint8_t* table) {
    tabulateInsideLanes<I32x8>(shader, table);
}

void tabulateInsideAvx2(const SlopeProfileShader& shader, uint8_t* table) {
    tabulateInsideLanes<I32x8>(shader, table);
}

void writeShortSpanAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const PlaneShader& shader) {
    writeClampedShortSpan<I32x8, I32x4InAvx2>(pixel, count, pos, stepX, shader);
}

void writeShortSpanAvx2(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                        const BandRunShader& shader) {
    if (shader.runs->count == 2) {
        writeClampedShortSpan<I32x8, I32x4InAvx2>(pixel, count, pos, stepX,
                                                  TwoRunBandShader{shader});
        return;
    }
    writeClampedShortSpan<I32x8, I32x4InAvx2>(pixel, count, pos, stepX, shader);
}

}  // namespace bevel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
