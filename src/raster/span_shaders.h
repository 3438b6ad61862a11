// The per-pixel intensity rule of each style group, in the form the span
// compositor takes: inside(q), outer() and inner(), over what shading worked
// out for the facet.  PlaneShader, BandShader and ProfileShader follow the
// rules as written and serve the plain path; the others give the same
// intensities with their per-facet work hoisted.  The vector loops take
// PlaneShader, BandRunShader and TableShader (raster/intensity_lanes.h).
#pragma once

#include <cstdint>

#include "common/position32.h"
#include "common/wrapping.h"
#include "shading/band_shading.h"
#include "shading/intensity.h"
#include "shading/profile_shading.h"

namespace bevel {

// Style 0: one intensity for the whole facet, overshoot included.
struct PlaneShader {
    uint8_t value;
    uint8_t inside(int32_t) const { return value; }
    uint8_t outer() const { return value; }
    uint8_t inner() const { return value; }
};

// Band styles: the facet's BandTable, whose ends stand for the overshoots.
struct BandShader {
    const uint8_t* table;
    uint8_t inside(int32_t q) const { return table[q]; }
    uint8_t outer() const { return table[0]; }
    uint8_t inner() const { return table[kBandLast]; }
};

// Band styles with the table's runs at hand, for the vector loops.
struct BandRunShader : BandShader {
    const BandRuns* runs;
};

// Bytes a table read by the vector loops needs past its last entry: the AVX2
// gather reads four bytes from each position on, the window lookup sixteen.
inline constexpr int kTablePadding = 15;

// Any style whose inside intensities were tabulated for the facet.
struct TableShader {
    const uint8_t* table;  // kBandPositions entries and kTablePadding more bytes
    uint8_t outerValue, innerValue;
    uint8_t inside(int32_t q) const { return table[q]; }
    uint8_t outer() const { return outerValue; }
    uint8_t inner() const { return innerValue; }
};

// The inside intensity of every position, for a TableShader.
template <class Shader>
void tabulateInside(const Shader& shader, uint8_t* table) {
    for (int32_t q = 0; q < kBandPositions; ++q) table[q] = shader.inside(q);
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
