// Writing one span of one facet: per pixel the position field, clamped to the
// band, is kept only where it is not larger than what the pixel holds.  Equal
// positions let the later facet win.
//
// Two paths give the same bytes.  The plain path goes one pixel at a time in
// column order and is the reference.  The default path splits the span into
// runs of one position class and writes each run with a loop made for it;
// BEVEL_SCALAR_ONLY makes it the plain path.
#pragma once

#include <cstdint>

#include "common/position32.h"
#include "common/wrapping.h"
#include "raster/pixel_access.h"
#include "raster/pixel_runs.h"
#include "raster/simd_choice.h"
#include "raster/span_classes.h"
#include "raster/span_runs_avx2.h"
#if defined(BEVEL_SPAN_SSE2)
#include "raster/lane_runs.h"
#endif

namespace bevel {

// Shader: inside(q) for 0 <= p <= 1023, outer() for p < 0, inner() for p >= 1024.
// The intensity is worked out only for pixels that are written.
template <class Shader>
[[gnu::always_inline]] inline void compositeSpanPlain(uint8_t* row, int32_t xs, int32_t xe,
                                                      Position32 pos, Position32 stepX,
                                                      const Shader& shader) {
    uint8_t* pixel = row + static_cast<intptr_t>(xs) * 4;
    for (int32_t x = xs; x < xe; ++x, pixel += 4) {
        const int32_t p = positionOf(pos);
        const uint16_t held = readPositionWord(pixel);
        if (p < 0) {
            writePixel(pixel, 0, shader.outer());  // q = 0 always wins
        } else if (p > kBandLast) {
            if (takesPosition(held, kBandLast)) writePixel(pixel, kBandLast, shader.inner());
        } else if (takesPosition(held, p)) {
            writePixel(pixel, p, shader.inside(p));
        }
        pos = wrapAdd64(pos, stepX);
    }
}

// A shader wrapped in this takes the plain path.
template <class Shader>
struct PlainSpans {
    Shader shader;
};

template <class Shader>
void compositeSpan(uint8_t* row, int32_t xs, int32_t xe, Position32 pos, Position32 stepX,
                   const PlainSpans<Shader>& plain) {
    compositeSpanPlain(row, xs, xe, pos, stepX, plain.shader);
}

// A shader wrapped in this has its inside runs written by the AVX2 loops
// (raster/span_runs_avx2.h), for processors that set-up found to have AVX2.
template <class Shader>
struct Avx2Spans : Shader {};

template <class Shader>
inline constexpr bool kTakesAvx2Runs = false;
template <class Shader>
inline constexpr bool kTakesAvx2Runs<Avx2Spans<Shader>> = true;

// Shaders whose short spans AVX2 writes in whole steps, overshoots and all
// (profile styles only once their intensities are tabulated: the formula's
// gathers cost more than the one-pixel loop).
template <class Shader>
inline constexpr bool kTakesAvx2ShortSpans = false;
template <>
inline constexpr bool kTakesAvx2ShortSpans<Avx2Spans<PlaneShader>> = true;
template <>
inline constexpr bool kTakesAvx2ShortSpans<Avx2Spans<BandRunShader>> = true;
template <>
inline constexpr bool kTakesAvx2ShortSpans<Avx2Spans<TableShader>> = true;

// Shaders whose inside runs the vector loops write (raster/lane_runs.h).
template <class Shader>
concept HasIntensityLanes = requires(const Shader& s, uint8_t* pixel) {
#if defined(BEVEL_SPAN_SSE2)
    writeInsideRunWithLanes<I32x4>(pixel, int32_t{0}, Position32{0}, Position32{0}, s);
#else
    requires false;
#endif
};
#if defined(BEVEL_SPAN_SSE2)
static_assert(HasIntensityLanes<PlaneShader> && HasIntensityLanes<BandRunShader> &&
              HasIntensityLanes<TableShader> && !HasIntensityLanes<ProfileShader>);
#endif

// Every pixel of the run gets word q and the intensity where it holds q or
// more.  With q = 0 that is every pixel.
inline void writeUniformRun(uint8_t* pixel, int32_t count, int32_t q, uint8_t intensity) {
#if defined(BEVEL_SPAN_SSE2)
    writeUniformRunLanes<I32x4>(pixel, count, q, intensity);
#else
    writeUniformRunScalar(pixel, count, q, intensity);
#endif
}

// A run of count pixels inside the band, starting at pos.
template <class Shader>
void writeInsideRun(uint8_t* pixel, int32_t count, Position32 pos, Position32 stepX,
                    const Shader& shader) {
    const int32_t qFirst = positionOf(pos);
    const int32_t qLast = positionOf(positionAfter(pos, stepX, count - 1));
    if (qFirst == qLast) {
        // One position for the whole run, so one intensity.
        writeUniformRun(pixel, count, qFirst, shader.inside(qFirst));
        return;
    }
#if defined(BEVEL_SPAN_AVX2)
    if constexpr (kTakesAvx2Runs<Shader>) {
        writeInsideRunAvx2(pixel, count, pos, stepX, shader);
        return;
    }
#endif
#if defined(BEVEL_SPAN_SSE2)
    if constexpr (HasIntensityLanes<Shader>) {
        if (count < I32x4::kLanes) return writeInsideRunScalar(pixel, count, pos, stepX, shader);
        writeInsideRunWithLanes<I32x4>(pixel, count, pos, stepX, shader);
        return;
    }
#endif
    writeInsideRunScalar(pixel, count, pos, stepX, shader);
}

// Spans shorter than this go one pixel at a time: below it, splitting into
// runs and setting up vector steps cost more instructions than they save (on
// the band workload, whose spans average 7 pixels, 4 and 12 did worse).
inline constexpr int32_t kShortSpan = 8;

// Spans that AVX2 writes in one or two steps of four pixels or up to three
// of eight, unaligned and overlapping, without splitting them by class:
// below the least, the call and the steps' set-up cost more than the plain
// loop; above the most, aligned steps pay (band workload: 3 and 32 did no
// better, tiny's 2-pixel spans worse).
inline constexpr int32_t kAvx2ShortSpanMin = 4;
inline constexpr int32_t kAvx2ShortSpanMax = 24;
static_assert(kAvx2ShortSpanMin >= 4 && kAvx2ShortSpanMax <= 24,
              "the short spans' steps cover one step of four lanes to three of eight");

// The class runs of a span that crosses a band end, in column order.  The walk
// does not wrap, so positionAfter gives its last position exactly.
template <class Shader>
void compositeMixedSpan(uint8_t* pixel, int32_t n, Position32 pos, Position32 stepX,
                        const Shader& shader) {
    const SpanClassRuns runs = splitSpanByClass(pos, stepX, positionAfter(pos, stepX, n - 1), n);
    // Rising positions meet the classes in the order outer, inside, inner;
    // falling ones in the reverse order.  Overshoot runs need no position.
    const bool rising = stepX >= 0;
    const int32_t firstRun = rising ? runs.outer : runs.inner;
    if (firstRun > 0) {
        if (rising) {
            writeUniformRun(pixel, firstRun, 0, shader.outer());
        } else {
            writeUniformRun(pixel, firstRun, kBandLast, shader.inner());
        }
        pixel += 4 * firstRun;
        pos = positionAfter(pos, stepX, firstRun);
    }
    if (runs.inside > 0) {
        writeInsideRun(pixel, runs.inside, pos, stepX, shader);
        pixel += 4 * runs.inside;
    }
    const int32_t lastRun = rising ? runs.inner : runs.outer;
    if (lastRun > 0) {
        if (rising) {
            writeUniformRun(pixel, lastRun, kBandLast, shader.inner());
        } else {
            writeUniformRun(pixel, lastRun, 0, shader.outer());
        }
    }
}

// A span of kShortSpan pixels or more.
template <class Shader>
[[gnu::noinline]] void compositeLongSpan(uint8_t* row, int32_t xs, int32_t xe, Position32 pos,
                                         Position32 stepX, const Shader& shader) {
    const int32_t n = xe - xs;
    Position32 last;
    if (!lastPositionOfWalk(pos, stepX, n, last)) {
        // A walk that wraps around the 64-bit range.
        compositeSpanPlain(row, xs, xe, pos, stepX, shader);
        return;
    }
    uint8_t* pixel = row + static_cast<intptr_t>(xs) * 4;
    // The walk is monotonic, so its ends decide whether all of it lies inside.
    if (pos >= 0 && last >= 0 && pos < kInnerOvershootStart && last < kInnerOvershootStart) {
        writeInsideRun(pixel, n, pos, stepX, shader);
    } else {
        compositeMixedSpan(pixel, n, pos, stepX, shader);
    }
}

// Short spans, most of them in bands of small facets, go one pixel at a
// time right where the walk is, without a call.
template <class Shader>
[[gnu::always_inline]] inline void compositeSpan(uint8_t* row, int32_t xs, int32_t xe,
                                                 Position32 pos, Position32 stepX,
                                                 const Shader& shader) {
#if defined(BEVEL_SCALAR_ONLY)
    compositeSpanPlain(row, xs, xe, pos, stepX, shader);
#else
#if defined(BEVEL_SPAN_AVX2)
    if constexpr (kTakesAvx2ShortSpans<Shader>) {
        if (xe - xs >= kAvx2ShortSpanMin && xe - xs <= kAvx2ShortSpanMax) {
            writeShortSpanAvx2(row + static_cast<intptr_t>(xs) * 4, xe - xs, pos, stepX, shader);
            return;
        }
    }
#endif
    if (xe - xs < kShortSpan) {
        compositeSpanPlain(row, xs, xe, pos, stepX, shader);
    } else {
        compositeLongSpan(row, xs, xe, pos, stepX, shader);
    }
#endif
}

}  // namespace bevel
