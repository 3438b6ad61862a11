#include "raster/pixel_runs_avx2.h"

#if defined(BEVEL_SPAN_AVX2)
#include <immintrin.h>

#include "common/wrapping.h"
#include "raster/pixel_access.h"

#define BEVEL_AVX2 __attribute__((target("avx2")))

namespace bevel {

namespace {

constexpr int kMaxRuns = 6;

BEVEL_AVX2 inline __m256i intensityBits8(uint32_t intensity) {
    return _mm256_set1_epi32(static_cast<int32_t>(intensity << 24));
}

struct UniformLanes8 {
    __m256i bitsAll;
    uint8_t value;
    BEVEL_AVX2 __m256i bits(__m256i) const { return bitsAll; }
    uint8_t at(int32_t) const { return value; }
};

// As the SSE2 BandLanes: XOR-ing in the change of every later run a lane has
// reached leaves the intensity of its own run, since the masks nest.
struct BandLanes8 {
    __m256i firstBits;
    int count;
    __m256i lastBefore[kMaxRuns];
    __m256i change[kMaxRuns];
    int32_t runCount;
    const int16_t* runStart;
    const uint8_t* runValue;

    BEVEL_AVX2 __m256i bits(__m256i q) const {
        __m256i v = firstBits;
        for (int i = 0; i < count; ++i) {
            v = _mm256_xor_si256(v,
                                 _mm256_and_si256(_mm256_cmpgt_epi32(q, lastBefore[i]), change[i]));
        }
        return v;
    }
    uint8_t at(int32_t q) const {
        int run = 0;
        while (run + 1 < runCount && runStart[run + 1] <= q) ++run;
        return runValue[run];
    }
};

// A BandLanes8 with exactly one later run.
struct OneBoundaryLanes8 {
    const BandLanes8& lanes;
    BEVEL_AVX2 __m256i bits(__m256i q) const {
        const __m256i reached = _mm256_cmpgt_epi32(q, lanes.lastBefore[0]);
        return _mm256_xor_si256(lanes.firstBits, _mm256_and_si256(reached, lanes.change[0]));
    }
    uint8_t at(int32_t q) const { return lanes.at(q); }
};

struct GatheredLanes8 {
    const uint8_t* table;
    BEVEL_AVX2 __m256i bits(__m256i q) const {
        // Four bytes from each position on; the shift keeps the first.
        return _mm256_slli_epi32(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), q, 1),
                                 24);
    }
    uint8_t at(int32_t q) const { return table[q]; }
};

BEVEL_AVX2 inline __m256i loadEight(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

BEVEL_AVX2 inline void storeEight(uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Eight pixels after the word test, as the SSE2 compositeFour.
BEVEL_AVX2 inline __m256i compositeEight(__m256i old, __m256i q, __m256i intensityBits) {
    // Both sides lie in 0..65535, so the signed compare is the unsigned one.
    const __m256i keep = _mm256_cmpgt_epi32(q, _mm256_and_si256(old, _mm256_set1_epi32(0xFFFF)));
    const __m256i byte2 = _mm256_and_si256(old, _mm256_set1_epi32(0x00FF0000));
    const __m256i written = _mm256_or_si256(byte2, _mm256_or_si256(q, intensityBits));
    return _mm256_blendv_epi8(written, old, keep);
}

template <class Lanes>
BEVEL_AVX2 inline void insidePixels(uint8_t*& pixel, int32_t count, int64_t& pos, int64_t stepX,
                                    const Lanes& lanes) {
    for (int32_t i = 0; i < count; ++i, pixel += 4) {
        const int32_t p = positionOf(pos);
        if (readPositionWord(pixel) >= p) writePixel(pixel, p, lanes.at(p));
        pos = wrapAdd64(pos, stepX);
    }
}

// Pixels one at a time up to the next 32-byte boundary, so that the eight
// pixel steps do not straddle cache lines (which halves their speed).  A row
// that is not 4-byte aligned never reaches one and takes no such pixels.
inline int32_t pixelsToAlignment(const uint8_t* pixel, int32_t count) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(pixel);
    if (address % 4 != 0) return 0;
    const int32_t toBoundary = static_cast<int32_t>((32 - address % 32) % 32 / 4);
    return toBoundary < count ? toBoundary : count;
}

template <class Lanes>
BEVEL_AVX2 void insideRun(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                          const Lanes& lanes) {
    const int32_t head = count >= 16 ? pixelsToAlignment(pixel, count) : 0;
    insidePixels(pixel, head, pos, stepX, lanes);
    count -= head;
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
        for (int32_t g = 0; g < groups; ++g, pixel += 32) {
            const __m256i q = _mm256_castps_si256(_mm256_shuffle_ps(
                _mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
            storeEight(pixel, compositeEight(loadEight(pixel), q, lanes.bits(q)));
            a = _mm256_add_epi64(a, step);
            b = _mm256_add_epi64(b, step);
        }
        pos = wrapAdd64(pos, wrapMul64(stepX, 8 * groups));
    }
    insidePixels(pixel, count - 8 * groups, pos, stepX, lanes);
}

}  // namespace

BEVEL_AVX2 void writeInsideRunUniformAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                                          uint8_t intensity) {
    insideRun(pixel, count, pos, stepX, UniformLanes8{intensityBits8(intensity), intensity});
}

BEVEL_AVX2 void writeInsideRunBandsAvx2(uint8_t* pixel, int32_t count, int64_t pos, int64_t stepX,
                                        int32_t runCount, const int16_t* runStart,
                                        const uint8_t* runValue, int32_t qLow, int32_t qHigh) {
    BandLanes8 lanes;
    lanes.runCount = runCount;
    lanes.runStart = runStart;
    lanes.runValue = runValue;
    int run = 0;
    while (run + 1 < runCount && runStart[run + 1] <= qLow) ++run;
    lanes.firstBits = intensityBits8(runValue[run]);
    lanes.count = 0;
    const uint8_t first = runValue[run];
    for (++run; run < runCount && runStart[run] <= qHigh; ++run) {
        lanes.lastBefore[lanes.count] = _mm256_set1_epi32(runStart[run] - 1);
        lanes.change[lanes.count] = intensityBits8(runValue[run] ^ runValue[run - 1]);
        ++lanes.count;
    }
    // Most runs of a facet lie in one band or cross one band boundary.
    if (lanes.count == 0) {
        insideRun(pixel, count, pos, stepX, UniformLanes8{lanes.firstBits, first});
    } else if (lanes.count == 1) {
        insideRun(pixel, count, pos, stepX, OneBoundaryLanes8{lanes});
    } else {
        insideRun(pixel, count, pos, stepX, lanes);
    }
}

BEVEL_AVX2 void writeInsideRunGatheredAvx2(uint8_t* pixel, int32_t count, int64_t pos,
                                           int64_t stepX, const uint8_t* table) {
    insideRun(pixel, count, pos, stepX, GatheredLanes8{table});
}

}  // namespace bevel
#endif
