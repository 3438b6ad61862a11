// The intensities of four or eight positions at once, for the run loops of
// raster/lane_runs.h: each kind of lanes gives bits(q), the intensity of
// every lane in its top byte (the place of byte 3), for positions q.
//
// Everything here is a template over the lane type W (raster/wide_lanes.h),
// so that raster/span_runs_avx2.cpp can build it for AVX2 as code of its own.
#ifndef BEVEL_RASTER_INTENSITY_LANES_H
#define BEVEL_RASTER_INTENSITY_LANES_H

#include <cstdint>

#include "raster/span_shaders.h"
#include "raster/wide_lanes.h"
#include "shading/band_shading.h"
#include "tables/tables.h"

namespace bevel {

template <class W>
typename W::V intensityBits(uint8_t intensity) {
    return W::splat(static_cast<int32_t>(static_cast<uint32_t>(intensity) << 24));
}

// One intensity for every lane.
template <class W>
struct UniformLanes {
    typename W::V bitsAll;
    typename W::V bits(typename W::V) const { return bitsAll; }
};

// The band runs that a range of positions crosses: the intensity of the first
// one, and for each later one its first position and the change of intensity.
// The masks of the later runs nest, so XOR-ing in every change that a lane has
// reached leaves the intensity of its own run.
template <class W>
struct BandLanes {
    typename W::V firstBits;
    int count;
    typename W::V lastBefore[kMaxBandRuns];  // start - 1 of each later run
    typename W::V change[kMaxBandRuns];      // intensity bits XOR those of the run before

    typename W::V bits(typename W::V q) const {
        typename W::V v = firstBits;
        for (int i = 0; i < count; ++i)
            v = W::bitsXor(v, W::bitsAnd(W::greater(q, lastBefore[i]), change[i]));
        return v;
    }
};

// Band runs with exactly one boundary: BandLanes without the loop.  From
// BandLanes with one later run, or from the runs of styles 8, 9 and 10.
template <class W>
struct OneBoundaryLanes {
    typename W::V firstBits, lastBefore, change;

    static OneBoundaryLanes of(const BandLanes<W>& lanes) {
        return {lanes.firstBits, lanes.lastBefore[0], lanes.change[0]};
    }
    static OneBoundaryLanes of(const BandRuns& runs) {
        return {intensityBits<W>(runs.value[0]), W::splat(runs.start[1] - 1),
                intensityBits<W>(runs.value[0] ^ runs.value[1])};
    }
    typename W::V bits(typename W::V q) const {
        return W::bitsXor(firstBits, W::bitsAnd(W::greater(q, lastBefore), change));
    }
};

// The runs of a BandRunShader that positions qLow to qHigh cross.
template <class W>
BandLanes<W> bandLanesOf(const BandRuns& runs, int32_t qLow, int32_t qHigh) {
    BandLanes<W> lanes;
    int run = 0;
    while (run + 1 < runs.count && runs.start[run + 1] <= qLow) ++run;
    lanes.firstBits = intensityBits<W>(runs.value[run]);
    lanes.count = 0;
    for (++run; run < runs.count && runs.start[run] <= qHigh; ++run) {
        lanes.lastBefore[lanes.count] = W::splat(runs.start[run] - 1);
        lanes.change[lanes.count] = intensityBits<W>(runs.value[run] ^ runs.value[run - 1]);
        ++lanes.count;
    }
    return lanes;
}

// Every run of a BandRunShader, the same nested masks as BandLanes built as
// they are needed: for spans too short to pay for finding the runs they cross.
template <class W>
struct AllBandRunLanes {
    const BandRuns& runs;
    typename W::V bits(typename W::V q) const {
        typename W::V v = intensityBits<W>(runs.value[0]);
        for (int i = 1; i < runs.count; ++i) {
            const typename W::V reached = W::greater(q, W::splat(runs.start[i] - 1));
            v = W::bitsXor(
                v, W::bitsAnd(reached, intensityBits<W>(runs.value[i] ^ runs.value[i - 1])));
        }
        return v;
    }
};

// A TableShader's table, read at every lane's position.
template <class W>
struct TableLanes {
    const uint8_t* table;  // with kTablePadding bytes past its end
    typename W::V bits(typename W::V q) const { return W::tableBytesHigh(table, q); }
};

// Inside lanes with the overshoots' own intensities, for steps whose pixels
// may lie in any class: bits(p, q) takes the unclamped positions p too.
template <class W, class Inside>
struct OvershootLanes {
    Inside inside;
    typename W::V outerBits, innerBits;

    typename W::V bits(typename W::V p, typename W::V q) const {
        const typename W::V outer = W::greater(W::splat(0), p);
        const typename W::V inner = W::greater(p, W::splat(kBandLast));
        return W::select(outer, outerBits, W::select(inner, innerBits, inside.bits(q)));
    }
};

// A TableShader's table where the positions of a step change slowly: see
// W::windowBytesHigh.  Only whole steps of an inside run, whose positions
// never wrap, may take it.
template <class W>
struct TableWindowLanes {
    const uint8_t* table;  // with kTablePadding bytes past its end
    typename W::V bits(typename W::V q) const { return W::windowBytesHigh(table, q); }
};

// The profile styles' index formula for eight consecutive positions at a
// time, for making a facet's table of all 1024 (AVX2 only: 32-bit products
// and the gather).

// The intensity curve at each lane's lighting index, as intensityForIndex
// reads it.  Every entry from kIntensityCurveFirstFull on is 255, so an index
// capped three entries before the end reads the same byte, and the gather's
// four bytes stay inside the curve.
inline constexpr int32_t kCurveGatherLast = tables::kIntensityCurveLast - 3;
static_assert(kCurveGatherLast >= tables::kIntensityCurveFirstFull);

template <class W>
typename W::V curveBits(typename W::V index) {
    return W::tableBytesHigh(tables::kIntensityCurve, W::clamped(index, 0, kCurveGatherLast));
}

// LinearProfileShader::inside of positions first to first + 7.
template <class W>
typename W::V profileRowBits(const LinearProfileShader& s, int32_t first, typename W::V q) {
    const typename W::V sum =
        W::wrapAdd(W::wrapAdd(W::splat(s.kAtZero), W::wrapMul(W::splat(s.kStep), q)),
                   W::loadEntries(s.normalTable + first));
    return curveBits<W>(W::shiftRight(sum, s.shift));
}

// SlopeProfileShader::inside of positions first to first + 7.
template <class W>
typename W::V profileRowBits(const SlopeProfileShader& s, int32_t first, typename W::V) {
    const typename W::V sum = W::wrapAdd(W::wrapMul(W::loadEntries(s.slope + first), W::splat(s.k)),
                                         W::loadEntries(s.normalTable + first));
    return curveBits<W>(W::shiftRight(sum, s.shift));
}

template <class W, class Shader>
void tabulateInsideLanes(const Shader& shader, uint8_t* table) {
    static_assert(kBandPositions % W::kLanes == 0);
    typename W::V q = W::firstPositions();
    for (int32_t first = 0; first < kBandPositions; first += W::kLanes) {
        W::storeTopBytes(table + first, profileRowBits<W>(shader, first, q));
        q = W::wrapAdd(q, W::splat(W::kLanes));
    }
}

}  // namespace bevel

#endif
