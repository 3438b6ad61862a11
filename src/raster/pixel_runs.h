// Loops over a run of pixels that all lie in one position class, so that the
// class test is made once per run rather than per pixel.  The SSE2 versions
// take four pixels per step: they load them, decide the word test for all
// four at once and store them back, unwritten pixels and byte 2 with the
// values just read, which is the same result as one pixel at a time.
#pragma once

#include <cstdint>

#include "common/wrapping.h"
#include "raster/pixel_access.h"
#include "raster/simd_choice.h"

namespace bevel {

#if defined(BEVEL_SPAN_SSE2)
namespace sse2 {

inline __m128i loadPixels(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void storePixels(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Four pixels after the word test: written lanes take q (0 to 1023 per lane)
// and the intensity bits (intensity << 24), the others stay as they were.
// qBits is q | intensityBits.
inline __m128i compositeFour(__m128i old, __m128i q, __m128i qBits) {
    const __m128i held = _mm_and_si128(old, _mm_set1_epi32(0xFFFF));
    // Both sides lie in 0..65535, so the signed compare is the unsigned one.
    const __m128i keep = _mm_cmpgt_epi32(q, held);
    // Kept lanes keep every byte, written ones byte 2.
    const __m128i kept = _mm_and_si128(old, _mm_or_si128(keep, _mm_set1_epi32(0x00FF0000)));
    return _mm_or_si128(kept, _mm_andnot_si128(keep, qBits));
}

// Pixels before the next 16-byte boundary, at most count; none for a row
// that is not 4-byte aligned, which never reaches one.
inline int32_t pixelsToAlignment(const uint8_t* pixel, int32_t count) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(pixel);
    if (address % 4 != 0) return 0;
    const int32_t toBoundary = static_cast<int32_t>((16 - address % 16) % 16 / 4);
    return toBoundary < count ? toBoundary : count;
}

inline __m128i intensityBits(uint8_t intensity) {
    return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(intensity) << 24));
}

// The positions of four consecutive pixels, two 64-bit lanes per register.
struct FourPositions {
    __m128i low, high;  // pixels 0-1 and 2-3
    __m128i step;       // 4 stepX

    FourPositions(int64_t pos, int64_t stepX)
        : low(_mm_set_epi64x(wrapAdd64(pos, stepX), pos)),
          high(_mm_set_epi64x(wrapAdd64(pos, wrapMul64(stepX, 3)),
                              wrapAdd64(pos, wrapMul64(stepX, 2)))),
          step(_mm_set1_epi64x(wrapMul64(stepX, 4))) {}

    // p of the four pixels: the upper halves of the 64-bit lanes.
    __m128i positions() const {
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high), _MM_SHUFFLE(3, 1, 3, 1)));
    }
    void advance() {
        low = _mm_add_epi64(low, step);
        high = _mm_add_epi64(high, step);
    }
};

}  // namespace sse2
#endif

// Every pixel of the run gets word q and the intensity where it holds q or
// more.  With q = 0 that is every pixel.
inline void writeUniformRun(uint8_t* pixel, int32_t count, int32_t q, uint8_t intensity) {
    int32_t i = 0;
#if defined(BEVEL_SPAN_SSE2)
    if (count >= 8) {
        for (const int32_t head = sse2::pixelsToAlignment(pixel, count); i < head;
             ++i, pixel += 4) {
            writeIfNotLarger(pixel, q, intensity);
        }
    }
    const __m128i qLanes = _mm_set1_epi32(q);
    const __m128i bits = sse2::intensityBits(intensity);
    for (; i + 4 <= count; i += 4, pixel += 16) {
        sse2::storePixels(pixel, sse2::compositeFour(sse2::loadPixels(pixel), qLanes,
                                                     _mm_or_si128(qLanes, bits)));
    }
#endif
    for (; i < count; ++i, pixel += 4) writeIfNotLarger(pixel, q, intensity);
}

// A run inside the band (0 <= p <= 1023 for every pixel), one pixel at a time.
template <class Shader>
void writeInsideRunScalar(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                          const Shader& shader) {
    for (int32_t i = 0; i < count; ++i, pixel += 4) {
        const int32_t p = positionOf(pos);
        if (readPositionWord(pixel) >= p) writePixel(pixel, p, shader.inside(p));
        pos = wrapAdd64(pos, stepX);
    }
}

#if defined(BEVEL_SPAN_SSE2)
// A run inside the band, four pixels per step.  lanes.bits(p) gives the
// intensity bits of four positions; the last pixels go one at a time.
template <class Lanes, class Shader>
void writeInsideRunLanes(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                         const Lanes& lanes, const Shader& shader) {
    // Pixels one at a time up to the next 16-byte boundary, so that the four
    // pixel steps do not straddle cache lines.
    const int32_t head = count >= 8 ? sse2::pixelsToAlignment(pixel, count) : 0;
    writeInsideRunScalar(pixel, head, pos, stepX, shader);
    pixel += 4 * head;
    pos = wrapAdd64(pos, wrapMul64(stepX, head));
    count -= head;
    const int32_t groups = count / 4;
    if (groups > 0) {
        sse2::FourPositions positions(pos, stepX);
        for (int32_t g = 0; g < groups; ++g, pixel += 16) {
            const __m128i p = positions.positions();
            const __m128i qBits = _mm_or_si128(p, lanes.bits(p));
            sse2::storePixels(pixel, sse2::compositeFour(sse2::loadPixels(pixel), p, qBits));
            positions.advance();
        }
        pos = wrapAdd64(pos, wrapMul64(stepX, 4 * groups));
    }
    writeInsideRunScalar(pixel, count - 4 * groups, pos, stepX, shader);
}
#endif

}  // namespace bevel
