// The fifteen shading styles and their groups.
#pragma once

#include <cstdint>

namespace bevel {

inline constexpr int32_t kStyleCount = 15;

// The group decides the light set-up, the per-facet work and the span shader.
enum class StyleGroup : uint8_t { Plane, Band, Profile };

// Styles outside 0 to 14, compared as unsigned, mean style 0.
constexpr int32_t normalizeStyle(int32_t style) {
    return static_cast<uint32_t>(style) < static_cast<uint32_t>(kStyleCount) ? style : 0;
}

StyleGroup styleGroup(int32_t style);

}  // namespace bevel
