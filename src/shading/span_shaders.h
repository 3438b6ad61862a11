// The per-pixel intensity rule of each style group, in the form the span
// compositor takes: inside(q), outer() and inner().
#pragma once

#include <cstdint>

#include "shading/intensity.h"
#include "shading/shading_state.h"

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
    uint8_t inner() const { return table[tables::kPositionCount - 1]; }
};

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

}  // namespace bevel
