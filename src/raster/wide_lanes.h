// Four and eight 32-bit lanes, one pixel each: the operations the run loops
// need, so that the processor differences stay in here and the loops
// (raster/lane_runs.h) are written once for both widths.
//
// I32x4 is SSE2, which every x86 build has.  I32x8 is AVX2: its operations
// carry the target attribute, and only code built for AVX2 may call them
// (raster/span_runs_avx2.cpp).
#pragma once

#include <cstdint>

#include "common/position32.h"
#include "common/wrapping.h"
#include "raster/simd_choice.h"

#if defined(BEVEL_SPAN_AVX2)
#include <immintrin.h>
#define BEVEL_AVX2 __attribute__((target("avx2")))
#endif

namespace bevel {

#if defined(BEVEL_SPAN_SSE2)
struct I32x4 {
    using V = __m128i;
    static constexpr int32_t kLanes = 4;
    static constexpr int32_t kBytes = 16;
    static constexpr bool kMaskedSteps = false;  // SSE2 has no masked loads

    static V load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V splat(int32_t v) { return _mm_set1_epi32(v); }
    static V greater(V a, V b) { return _mm_cmpgt_epi32(a, b); }  // signed
    static V bitsAnd(V a, V b) { return _mm_and_si128(a, b); }
    static V bitsOr(V a, V b) { return _mm_or_si128(a, b); }
    static V bitsXor(V a, V b) { return _mm_xor_si128(a, b); }
    // a where the mask's bytes are all ones, b where they are zero.
    static V select(V mask, V a, V b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }
    // table[q] of each lane in its top byte.  Positions are below 1024, so
    // 16-bit extracts reach them.
    static V tableBytesHigh(const uint8_t* table, V q) {
        const uint32_t i0 = table[_mm_cvtsi128_si32(q)];
        const uint32_t i1 = table[_mm_extract_epi16(q, 2)];
        const uint32_t i2 = table[_mm_extract_epi16(q, 4)];
        const uint32_t i3 = table[_mm_extract_epi16(q, 6)];
        return _mm_set_epi32(static_cast<int32_t>(i3 << 24), static_cast<int32_t>(i2 << 24),
                             static_cast<int32_t>(i1 << 24), static_cast<int32_t>(i0 << 24));
    }

    // The positions of four consecutive pixels, two 64-bit lanes per register.
    struct Positions {
        V low, high;  // pixels 0-1 and 2-3
        V step;       // 4 stepX

        Positions(Position32 pos, Position32 stepX)
            : low(_mm_set_epi64x(wrapAdd64(pos, stepX), pos)),
              high(_mm_set_epi64x(positionAfter(pos, stepX, 3), positionAfter(pos, stepX, 2))),
              step(_mm_set1_epi64x(wrapMul64(stepX, 4))) {}

        // p of the four pixels: the upper halves of the 64-bit lanes.
        V q() const {
            return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high),
                                                   _MM_SHUFFLE(3, 1, 3, 1)));
        }
        void advance() {
            low = _mm_add_epi64(low, step);
            high = _mm_add_epi64(high, step);
        }
        // Moves every lane on by delta (a multiple of stepX).
        void skip(Position32 delta) {
            const V d = _mm_set1_epi64x(delta);
            low = _mm_add_epi64(low, d);
            high = _mm_add_epi64(high, d);
        }
    };
};
#endif

#if defined(BEVEL_SPAN_AVX2)
struct I32x8 {
    using V = __m256i;
    static constexpr int32_t kLanes = 8;
    static constexpr int32_t kBytes = 32;
    static constexpr bool kMaskedSteps = true;

    BEVEL_AVX2 static V load(const uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    BEVEL_AVX2 static void store(uint8_t* p, V v) {
        _mm256_storeu_si256(reinterpret_cast<V*>(p), v);
    }
    BEVEL_AVX2 static V splat(int32_t v) { return _mm256_set1_epi32(v); }
    // All ones in the first count lanes.
    BEVEL_AVX2 static V firstLanes(int32_t count) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count),
                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    // Loads and stores of the lanes a mask selects: the others are neither
    // read nor written, so a masked step may reach past the span, or the
    // buffer, without touching what lies there.
    BEVEL_AVX2 static V maskedLoad(const uint8_t* p, V mask) {
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
    }
    BEVEL_AVX2 static void maskedStore(uint8_t* p, V mask, V v) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
    }
    BEVEL_AVX2 static V greater(V a, V b) { return _mm256_cmpgt_epi32(a, b); }  // signed
    // Each lane's position clamped to the band: 0 for outer overshoot,
    // kBandLast for inner.
    BEVEL_AVX2 static V clampedToBand(V p) { return clamped(p, 0, kBandLast); }
    BEVEL_AVX2 static V bitsAnd(V a, V b) { return _mm256_and_si256(a, b); }
    BEVEL_AVX2 static V bitsOr(V a, V b) { return _mm256_or_si256(a, b); }
    BEVEL_AVX2 static V bitsXor(V a, V b) { return _mm256_xor_si256(a, b); }
    // a where the mask's bytes are all ones, b where they are zero.
    BEVEL_AVX2 static V select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
    BEVEL_AVX2 static V clamped(V v, int32_t low, int32_t high) {
        return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_set1_epi32(low)),
                                _mm256_set1_epi32(high));
    }
    // Wrapping 32-bit arithmetic, as wrapAdd32 and wrapMul32 do it.
    BEVEL_AVX2 static V wrapAdd(V a, V b) { return _mm256_add_epi32(a, b); }
    BEVEL_AVX2 static V wrapMul(V a, V b) { return _mm256_mullo_epi32(a, b); }
    // Arithmetic shift right, rounding toward minus infinity as >> does.
    BEVEL_AVX2 static V shiftRight(V a, int shift) {
        return _mm256_sra_epi32(a, _mm_cvtsi32_si128(shift));
    }
    // Eight consecutive 32-bit entries.
    BEVEL_AVX2 static V loadEntries(const int32_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    BEVEL_AVX2 static V firstPositions() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    // The top bytes of the eight lanes, in order, into eight bytes.
    BEVEL_AVX2 static void storeTopBytes(uint8_t* p, V bits) {
        const V picked = _mm256_shuffle_epi8(
            bits, _mm256_setr_epi8(3, 7, 11, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3,
                                   7, 11, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
        const uint32_t low = static_cast<uint32_t>(_mm256_cvtsi256_si32(picked));
        const uint32_t high = static_cast<uint32_t>(_mm256_extract_epi32(picked, 4));
        const uint64_t both = uint64_t{low} | (uint64_t{high} << 32);
        __builtin_memcpy(p, &both, 8);
    }
    // table[q] of each lane in its top byte: each lane gathers four bytes from
    // its position on, and the shift keeps the first.  The table needs three
    // readable bytes past its last entry.
    BEVEL_AVX2 static V tableBytesHigh(const uint8_t* table, V q) {
        return _mm256_slli_epi32(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), q, 1),
                                 24);
    }
    // The same where each half's four positions run in one direction and
    // span at most 16 entries: the 16 table bytes from each half's smallest
    // position, picked by one in-lane byte shuffle, cost far less than a
    // gather.  The table needs 15 readable bytes past its last entry.
    static constexpr Position32 kWindowStepLimit = 4 * kPosition32One;  // 3 steps: 12 entries
    BEVEL_AVX2 static V windowBytesHigh(const uint8_t* table, V q) {
        const V base = _mm256_min_epi32(_mm256_shuffle_epi32(q, _MM_SHUFFLE(0, 0, 0, 0)),
                                        _mm256_shuffle_epi32(q, _MM_SHUFFLE(3, 3, 3, 3)));
        const uint8_t* low = table + _mm256_cvtsi256_si32(base);
        const uint8_t* high = table + _mm256_extract_epi32(base, 4);
        const V window = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
        // Byte 3 of each lane picks its entry; bytes with the top bit set read 0.
        const V pick = _mm256_or_si256(_mm256_slli_epi32(_mm256_sub_epi32(q, base), 24),
                                       _mm256_set1_epi32(0x00808080));
        return _mm256_shuffle_epi8(window, pick);
    }

    // The positions of eight consecutive pixels: 0, 1, 4, 5 in one register
    // and 2, 3, 6, 7 in the other, so that one in-lane shuffle of their upper
    // halves lists p in order.
    struct Positions {
        V a, b;
        V step;  // 8 stepX

        // pos + i stepX for i = 0, 1, 4, 5 and 2, 3, 6, 7, by wrapping 64-bit
        // additions (as the walk one pixel at a time adds).
        BEVEL_AVX2 Positions(Position32 pos, Position32 stepX) {
            const V one = _mm256_set1_epi64x(stepX);
            const V two = _mm256_add_epi64(one, one);
            const V four = _mm256_add_epi64(two, two);
            // 0, 1, 4, 5 steps: one in the odd lanes, four in the upper half.
            const V offsets =
                _mm256_add_epi64(_mm256_blend_epi32(_mm256_setzero_si256(), one, 0xCC),
                                 _mm256_blend_epi32(_mm256_setzero_si256(), four, 0xF0));
            a = _mm256_add_epi64(_mm256_set1_epi64x(pos), offsets);
            b = _mm256_add_epi64(a, two);
            step = _mm256_add_epi64(four, four);
        }

        BEVEL_AVX2 V q() const {
            return _mm256_castps_si256(_mm256_shuffle_ps(
                _mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
        }
        BEVEL_AVX2 void advance() {
            a = _mm256_add_epi64(a, step);
            b = _mm256_add_epi64(b, step);
        }
        // Moves every lane on by delta (a multiple of stepX).
        BEVEL_AVX2 void skip(Position32 delta) {
            const V d = _mm256_set1_epi64x(delta);
            a = _mm256_add_epi64(a, d);
            b = _mm256_add_epi64(b, d);
        }
    };
};

// Four lanes inside AVX2 code: SSE2's operations with SSE4.1's clamp and
// blend.  A type of its own, so that the run loops built over it in the AVX2
// unit are code of their own, not copies of the baseline ones over I32x4.
struct I32x4InAvx2 : I32x4 {
    BEVEL_AVX2 static V select(V mask, V a, V b) { return _mm_blendv_epi8(b, a, mask); }
    BEVEL_AVX2 static V clampedToBand(V p) {
        return _mm_min_epi32(_mm_max_epi32(p, _mm_setzero_si128()), _mm_set1_epi32(kBandLast));
    }
};
#endif

}  // namespace bevel
