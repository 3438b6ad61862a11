#include "raster/pixel_runs_avx2.h"

#if defined(BEVEL_SPAN_AVX2)
#include <immintrin.h>

#include "common/wrapping.h"
#include "raster/pixel_access.h"

namespace bevel {

namespace {

__attribute__((target("avx2"))) inline __m256i loadEight(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline void storeEight(uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

}  // namespace

__attribute__((target("avx2"))) void writeInsideRunGatheredAvx2(uint8_t* pixel, int32_t count,
                                                                int64_t pos, int64_t stepX,
                                                                const uint8_t* table) {
    const int32_t groups = count / 8;
    if (groups > 0) {
        auto at = [&](int i) {
            return static_cast<long long>(wrapAdd64(pos, wrapMul64(stepX, i)));
        };
        // Pixels 0, 1, 4, 5 in one register and 2, 3, 6, 7 in the other, so
        // that one in-lane shuffle of their upper halves lists p in order.
        __m256i a = _mm256_set_epi64x(at(5), at(4), at(1), at(0));
        __m256i b = _mm256_set_epi64x(at(7), at(6), at(3), at(2));
        const __m256i step = _mm256_set1_epi64x(wrapMul64(stepX, 8));
        const __m256i wordMask = _mm256_set1_epi32(0xFFFF);
        const __m256i byte2 = _mm256_set1_epi32(0x00FF0000);
        const int* base = reinterpret_cast<const int*>(table);
        for (int32_t g = 0; g < groups; ++g, pixel += 32) {
            const __m256i q = _mm256_castps_si256(_mm256_shuffle_ps(
                _mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
            // Four bytes from each position on; the shift keeps the first.
            const __m256i bits = _mm256_slli_epi32(_mm256_i32gather_epi32(base, q, 1), 24);
            const __m256i old = loadEight(pixel);
            // Both sides lie in 0..65535, so the signed compare is the unsigned one.
            const __m256i keep = _mm256_cmpgt_epi32(q, _mm256_and_si256(old, wordMask));
            const __m256i kept = _mm256_and_si256(old, _mm256_or_si256(keep, byte2));
            storeEight(pixel,
                       _mm256_or_si256(kept, _mm256_andnot_si256(keep, _mm256_or_si256(q, bits))));
            a = _mm256_add_epi64(a, step);
            b = _mm256_add_epi64(b, step);
        }
        pos = wrapAdd64(pos, wrapMul64(stepX, 8 * groups));
    }
    for (int32_t i = 8 * groups; i < count; ++i, pixel += 4) {
        const int32_t p = positionOf(pos);
        if (readPositionWord(pixel) >= p) writePixel(pixel, p, table[p]);
        pos = wrapAdd64(pos, stepX);
    }
}

}  // namespace bevel
#endif
