// The run loops, written once for any lane width W (raster/wide_lanes.h):
// built for SSE2's four lanes in the span compositor, and for AVX2's eight in
// raster/span_runs_avx2.cpp.
//
// A step loads W::kLanes pixels, makes the position test for all of them at
// once and stores them back, unwritten pixels and byte 2 with the values just
// read, which is the same result as one pixel at a time.
//
// Everything here is a template over W, so that the AVX2 build of it is code
// of its own; what it uses from other headers is built for the baseline.
#ifndef BEVEL_RASTER_LANE_RUNS_H
#define BEVEL_RASTER_LANE_RUNS_H

#include <cstdint>

#include "common/position32.h"
#include "common/wrapping.h"
#include "raster/intensity_lanes.h"
#include "raster/pixel_access.h"
#include "raster/pixel_runs.h"
#include "raster/span_shaders.h"
#include "raster/wide_lanes.h"

namespace bevel {

// Pixels before the next W::kBytes boundary, at most count; none for a row
// that is not 4-byte aligned, which never reaches one.
template <class W>
int32_t pixelsToAlignment(const uint8_t* pixel, int32_t count) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(pixel);
    if (address % 4 != 0) return 0;
    const int32_t toBoundary =
        static_cast<int32_t>((W::kBytes - address % W::kBytes) % W::kBytes / 4);
    return toBoundary < count ? toBoundary : count;
}

// The pixels to write one at a time before the first step: up to the next
// W::kBytes boundary, so that steps do not straddle cache lines (a step across
// a line boundary halved the speed of large fills); none in a run shorter than
// two steps, where they would cost more than they save.
template <class W>
int32_t headBeforeSteps(const uint8_t* pixel, int32_t count) {
    return count >= 2 * W::kLanes ? pixelsToAlignment<W>(pixel, count) : 0;
}

// W::kLanes pixels after the position test: lanes whose word is not smaller
// than q take q (0 to 1023) and the intensity bits, qBits being q | intensity
// bits; the others keep every byte, and all keep byte 2.
template <class W>
typename W::V compositeLanes(typename W::V old, typename W::V q, typename W::V qBits) {
    const typename W::V held = W::bitsAnd(old, W::splat(0xFFFF));
    // Both sides lie in 0..65535, so the signed compare is the unsigned one.
    const typename W::V keep = W::greater(q, held);
    return W::select(W::bitsOr(keep, W::splat(0x00FF0000)), old, qBits);
}

// Every pixel of the run gets word q and the intensity where it holds q or
// more.
template <class W>
void writeUniformRunLanes(uint8_t* pixel, int32_t count, int32_t q, uint8_t intensity) {
    const int32_t head = headBeforeSteps<W>(pixel, count);
    writeUniformRunScalar(pixel, head, q, intensity);
    pixel += 4 * head;
    count -= head;
    const typename W::V qLanes = W::splat(q);
    const typename W::V qBits = W::bitsOr(qLanes, intensityBits<W>(intensity));
    const int32_t steps = count / W::kLanes;
    for (int32_t i = 0; i < steps; ++i, pixel += W::kBytes)
        W::store(pixel, compositeLanes<W>(W::load(pixel), qLanes, qBits));
    writeUniformRunScalar(pixel, count - W::kLanes * steps, q, intensity);
}

// The first count pixels (1 to W::kLanes) of a run inside the band in one
// masked step: lanes past them are neither read nor written.  Their
// positions may lie anywhere, so they read the intensity of position 0.
template <class W, class Lanes>
void writeInsideLanesMasked(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                            const Lanes& lanes) {
    const typename W::V mask = W::firstLanes(count);
    const typename W::V q = W::bitsAnd(typename W::Positions(pos, stepX).q(), mask);
    W::maskedStore(pixel, mask,
                   compositeLanes<W>(W::maskedLoad(pixel, mask), q, W::bitsOr(q, lanes.bits(q))));
}

// A span of W::kLanes to 3 W::kLanes pixels, whatever the classes of its
// pixels: every pixel takes its position clamped to the band, and outer
// overshoot, clamped to 0, always wins.  Where the overshoots take the
// intensities of the band's ends (outer() is inside(0), inner() is
// inside(kBandLast)) the clamped positions pick the intensities too;
// OvershootLanes pick the overshoots' own by the unclamped ones.  Whole
// steps, not aligned, the last one ending with the span and overlapping the
// one before: a pixel written twice comes out the same, since a second test
// against what the first wrote keeps it.  All steps load before any stores,
// so that no load waits on an overlapping store.
//
// Both are inlined into the span's entry point: called, every step paid for
// the call and built its lanes' masks again (band style 8: 11 % of its time).
template <class W, class Lanes>
[[gnu::always_inline]] inline typename W::V clampedStep(typename W::V old, typename W::V p,
                                                        const Lanes& lanes) {
    const typename W::V q = W::clampedToBand(p);
    typename W::V bits;
    if constexpr (requires { lanes.bits(p, q); }) {
        bits = lanes.bits(p, q);
    } else {
        bits = lanes.bits(q);
    }
    return compositeLanes<W>(old, q, W::bitsOr(q, bits));
}

template <class W, class Lanes>
[[gnu::always_inline]] inline void writeClampedLanesOverlapping(uint8_t* pixel, int32_t count,
                                                                Position32 pos, Position32 stepX,
                                                                const Lanes& lanes) {
    const int32_t lastStart = count - W::kLanes;
    const bool middle = count > 2 * W::kLanes;
    uint8_t* const lastPixel = pixel + 4 * lastStart;
    const typename W::V first = W::load(pixel);
    const typename W::V second = middle ? W::load(pixel + W::kBytes) : first;
    const typename W::V last = W::load(lastPixel);
    typename W::Positions positions(pos, stepX);
    typename W::Positions lastPositions = positions;
    lastPositions.skip(wrapMul64(stepX, lastStart));
    W::store(pixel, clampedStep<W>(first, positions.q(), lanes));
    if (middle) {
        positions.advance();
        W::store(pixel + W::kBytes, clampedStep<W>(second, positions.q(), lanes));
    }
    if (lastStart > 0) W::store(lastPixel, clampedStep<W>(last, lastPositions.q(), lanes));
}

// The lanes of the shaders whose short spans the overlapping steps write.
template <class W>
UniformLanes<W> shortSpanLanes(const PlaneShader& shader) {
    return {intensityBits<W>(shader.value)};
}

template <class W>
AllBandRunLanes<W> shortSpanLanes(const BandRunShader& shader) {
    return {*shader.runs};
}

template <class W>
OvershootLanes<W, TableLanes<W>> shortSpanLanes(const TableShader& shader) {
    return {
        {shader.table}, intensityBits<W>(shader.outerValue), intensityBits<W>(shader.innerValue)};
}

// A BandRunShader whose runs have one boundary.
struct TwoRunBandShader : BandRunShader {};

template <class W>
OneBoundaryLanes<W> shortSpanLanes(const TwoRunBandShader& shader) {
    return OneBoundaryLanes<W>::of(*shader.runs);
}

// A short span of W::kLanes / 2 to 3 W::kLanes pixels: in steps of half as
// many lanes (Half) where it is shorter than one step.
template <class W, class Half, class Shader>
void writeClampedShortSpan(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                           const Shader& shader) {
    if (count < W::kLanes) {
        writeClampedLanesOverlapping<Half>(pixel, count, pos, stepX, shortSpanLanes<Half>(shader));
    } else {
        writeClampedLanesOverlapping<W>(pixel, count, pos, stepX, shortSpanLanes<W>(shader));
    }
}

// Pixels of an inside run outside the whole steps: one at a time, or in one
// masked step where the lanes have them.
template <class W, class Lanes, class Shader>
void writeInsidePart(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                     const Lanes& lanes, const Shader& shader) {
    if constexpr (W::kMaskedSteps) {
        if (count > 0) writeInsideLanesMasked<W>(pixel, count, pos, stepX, lanes);
    } else {
        writeInsideRunScalar(pixel, count, pos, stepX, shader);
    }
}

// A run inside the band: stepLanes.bits(q) gives the intensity bits of the
// W::kLanes positions of a whole step at once, partLanes.bits(q) those of a
// masked step, and shader.inside(q) those of the pixels one at a time.
template <class W, class StepLanes, class PartLanes, class Shader>
void writeInsideRunLanes(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                         const StepLanes& stepLanes, const PartLanes& partLanes,
                         const Shader& shader) {
    const int32_t head = headBeforeSteps<W>(pixel, count);
    writeInsidePart<W>(pixel, head, pos, stepX, partLanes, shader);
    pixel += 4 * head;
    pos = positionAfter(pos, stepX, head);
    count -= head;
    const int32_t steps = count / W::kLanes;
    if (steps > 0) {
        typename W::Positions positions(pos, stepX);
        for (int32_t i = 0; i < steps; ++i, pixel += W::kBytes) {
            const typename W::V q = positions.q();
            W::store(pixel, compositeLanes<W>(W::load(pixel), q, W::bitsOr(q, stepLanes.bits(q))));
            positions.advance();
        }
        pos = positionAfter(pos, stepX, W::kLanes * steps);
    }
    writeInsidePart<W>(pixel, count - W::kLanes * steps, pos, stepX, partLanes, shader);
}

template <class W, class Lanes, class Shader>
void writeInsideRunLanes(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                         const Lanes& lanes, const Shader& shader) {
    writeInsideRunLanes<W>(pixel, count, pos, stepX, lanes, lanes, shader);
}

// The inside runs of the shaders that have lanes.
template <class W>
void writeInsideRunWithLanes(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                             const PlaneShader& shader) {
    const UniformLanes<W> lanes{intensityBits<W>(shader.value)};
    writeInsideRunLanes<W>(pixel, count, pos, stepX, lanes, shader);
}

// Inline, so that the caller's first and last positions serve here too.
template <class W>
[[gnu::always_inline]] inline void writeInsideRunWithLanes(uint8_t* pixel, int32_t count,
                                                           Position32 pos, Position32 stepX,
                                                           const BandRunShader& shader) {
    const int32_t qFirst = positionOf(pos);
    const int32_t qLast = positionOf(positionAfter(pos, stepX, count - 1));
    const BandLanes<W> lanes = qFirst < qLast ? bandLanesOf<W>(*shader.runs, qFirst, qLast)
                                              : bandLanesOf<W>(*shader.runs, qLast, qFirst);
    // Most runs of a facet lie in one band or cross one band boundary.
    if (lanes.count == 0) {
        writeInsideRunLanes<W>(pixel, count, pos, stepX, UniformLanes<W>{lanes.firstBits}, shader);
    } else if (lanes.count == 1) {
        writeInsideRunLanes<W>(pixel, count, pos, stepX, OneBoundaryLanes<W>::of(lanes), shader);
    } else {
        writeInsideRunLanes<W>(pixel, count, pos, stepX, lanes, shader);
    }
}

template <class W>
void writeInsideRunWithLanes(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                             const TableShader& shader) {
    const TableLanes<W> gathered{shader.table};
    if constexpr (requires { W::kWindowStepLimit; }) {
        // Masked steps keep the gather: their lanes past the run read position 0.
        if (stepX <= W::kWindowStepLimit && stepX >= -W::kWindowStepLimit) {
            writeInsideRunLanes<W>(pixel, count, pos, stepX, TableWindowLanes<W>{shader.table},
                                   gathered, shader);
            return;
        }
    }
    writeInsideRunLanes<W>(pixel, count, pos, stepX, gathered, shader);
}

}  // namespace bevel

#endif
