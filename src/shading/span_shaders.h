// The per-pixel intensity rule of each style group, in the form the span
// compositor takes: inside(q), outer() and inner().  PlaneShader, BandShader
// and ProfileShader follow the rules as written and serve the plain path; the
// others give the same intensities with their per-facet work hoisted, and
// some offer lanes(): four intensities at once for the SSE2 span loops.
#pragma once

#include <cstdint>

#include "raster/pixel_runs_avx2.h"
#include "raster/simd_choice.h"
#include "shading/intensity.h"
#include "shading/shading_state.h"

namespace bevel {

#if defined(BEVEL_SPAN_SSE2)
// One intensity for every lane.
struct UniformLanes {
    __m128i intensityBits;
    __m128i bits(__m128i) const { return intensityBits; }
};
#endif

// Style 0: one intensity for the whole facet, overshoot included.
struct PlaneShader {
    uint8_t value;
    uint8_t inside(int32_t) const { return value; }
    uint8_t outer() const { return value; }
    uint8_t inner() const { return value; }
#if defined(BEVEL_SPAN_SSE2)
    UniformLanes lanes(int32_t, int32_t) const {
        return {_mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(value) << 24))};
    }
#endif
};

// Band styles: the facet's BandTable, whose ends stand for the overshoots.
struct BandShader {
    const uint8_t* table;
    uint8_t inside(int32_t q) const { return table[q]; }
    uint8_t outer() const { return table[0]; }
    uint8_t inner() const { return table[tables::kPositionCount - 1]; }
};

#if defined(BEVEL_SPAN_SSE2)
// The band runs that a range of positions crosses: the intensity of the first
// one, and for each later one its first position and the change of intensity.
// The masks of the later runs nest, so XOR-ing in every change that a lane has
// reached leaves the intensity of its own run.
struct BandLanes {
    __m128i firstBits;
    int count;
    __m128i lastBefore[kMaxBandRuns];  // start - 1 of each later run
    __m128i change[kMaxBandRuns];      // intensity bits XOR those of the run before

    __m128i bits(__m128i q) const {
        __m128i v = firstBits;
        for (int i = 0; i < count; ++i) {
            v = _mm_xor_si128(v, _mm_and_si128(_mm_cmpgt_epi32(q, lastBefore[i]), change[i]));
        }
        return v;
    }
};
#endif

// Band styles with the table's runs at hand, for the SSE2 loops.
struct BandRunShader {
    const uint8_t* table;
    const BandRuns* runs;
    uint8_t inside(int32_t q) const { return table[q]; }
    uint8_t outer() const { return table[0]; }
    uint8_t inner() const { return table[tables::kPositionCount - 1]; }
#if defined(BEVEL_SPAN_SSE2)
    BandLanes lanes(int32_t qLow, int32_t qHigh) const {
        BandLanes l;
        int run = 0;
        while (run + 1 < runs->count && runs->start[run + 1] <= qLow) ++run;
        l.firstBits = bitsOf(runs->value[run]);
        l.count = 0;
        for (++run; run < runs->count && runs->start[run] <= qHigh; ++run) {
            l.lastBefore[l.count] = _mm_set1_epi32(runs->start[run] - 1);
            l.change[l.count] = bitsOf(runs->value[run] ^ runs->value[run - 1]);
            ++l.count;
        }
        return l;
    }

  private:
    static __m128i bitsOf(uint32_t intensity) {
        return _mm_set1_epi32(static_cast<int32_t>(intensity << 24));
    }
#endif
};

// Any style whose inside intensities were tabulated for the facet.
#if defined(BEVEL_SPAN_SSE2)
// Four table reads; positions are below 1024, so 16-bit extracts reach them.
struct TableLanes {
    const uint8_t* table;
    __m128i bits(__m128i q) const {
        const uint32_t i0 = table[_mm_cvtsi128_si32(q)];
        const uint32_t i1 = table[_mm_extract_epi16(q, 2)];
        const uint32_t i2 = table[_mm_extract_epi16(q, 4)];
        const uint32_t i3 = table[_mm_extract_epi16(q, 6)];
        return _mm_set_epi32(static_cast<int32_t>(i3 << 24), static_cast<int32_t>(i2 << 24),
                             static_cast<int32_t>(i1 << 24), static_cast<int32_t>(i0 << 24));
    }
};
#endif

struct TableShader {
    const uint8_t* table;  // tables::kPositionCount entries
    uint8_t outerValue, innerValue;
    uint8_t inside(int32_t q) const { return table[q]; }
    uint8_t outer() const { return outerValue; }
    uint8_t inner() const { return innerValue; }
#if defined(BEVEL_SPAN_SSE2)
    TableLanes lanes(int32_t, int32_t) const { return {table}; }
#endif
};

#if defined(BEVEL_SPAN_AVX2)
// The shaders above with their inside runs written by the AVX2 loops, for
// processors that have AVX2.
struct Avx2PlaneShader : PlaneShader {
    void writeInsideRunAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX, int32_t,
                            int32_t) const {
        writeInsideRunUniformAvx2(pixel, count, pos, stepX, value);
    }
};

struct Avx2BandShader : BandRunShader {
    void writeInsideRunAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX, int32_t qLow,
                            int32_t qHigh) const {
        writeInsideRunBandsAvx2(pixel, count, pos, stepX, runs->count, runs->start, runs->value,
                                qLow, qHigh);
    }
};

// The table has kGatherPadding readable bytes past its end.
struct GatheredTableShader : TableShader {
    void writeInsideRunAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX, int32_t,
                            int32_t) const {
        writeInsideRunGatheredAvx2(pixel, count, pos, stepX, table);
    }
};
#endif

// The inside intensity of every position, for a TableShader.
template <class Shader>
void tabulateInside(const Shader& shader, uint8_t* table) {
    for (int32_t q = 0; q < tables::kPositionCount; ++q) table[q] = shader.inside(q);
}

// Profile styles: the index formula per pixel; the overshoots do not depend
// on the position and are worked out once per facet.
struct ProfileShader {
    const ProfileStyle* style;
    const int32_t* normalTable;
    int32_t k;
    uint8_t outerValue, innerValue;
    uint8_t inside(int32_t q) const {
        return intensityForIndex(profileInsideIndex(*style, normalTable, k, q));
    }
    uint8_t outer() const { return outerValue; }
    uint8_t inner() const { return innerValue; }
};

// Profile styles whose A(q) is linear, aAtZero + aStep q: A(q) K becomes
// aAtZero K + (aStep K) q, the same value in wrapping arithmetic.
struct LinearProfileShader {
    const int32_t* normalTable;
    int32_t kAtZero;  // aAtZero K
    int32_t kStep;    // aStep K
    int shift;
    uint8_t outerValue, innerValue;

    static LinearProfileShader of(const ProfileShader& s) {
        return {s.normalTable,
                wrapMul32(s.style->aAtZero, s.k),
                wrapMul32(s.style->aStep, s.k),
                s.style->shift,
                s.outerValue,
                s.innerValue};
    }
    uint8_t inside(int32_t q) const {
        const int32_t sum = wrapAdd32(wrapAdd32(kAtZero, wrapMul32(kStep, q)), normalTable[q]);
        return intensityForIndex(sum >> shift);
    }
    uint8_t outer() const { return outerValue; }
    uint8_t inner() const { return innerValue; }
};

// Profile styles whose A(q) comes from a SlopeTable.
struct SlopeProfileShader {
    const int32_t* normalTable;
    const int32_t* slope;
    int32_t k;
    int shift;
    uint8_t outerValue, innerValue;

    static SlopeProfileShader of(const ProfileShader& s) {
        return {s.normalTable, s.style->slope, s.k, s.style->shift, s.outerValue, s.innerValue};
    }
    uint8_t inside(int32_t q) const {
        return intensityForIndex(wrapAdd32(wrapMul32(slope[q], k), normalTable[q]) >> shift);
    }
    uint8_t outer() const { return outerValue; }
    uint8_t inner() const { return innerValue; }
};

}  // namespace bevel
