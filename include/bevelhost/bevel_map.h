// Rendering a shape's facets through the bevel library into its 32-bit map.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bevelhost/coverage.h"
#include "bevelhost/facets.h"

namespace bevelhost {

struct Light {
    float azimuthDegrees = 45.0f;  // 0: from the left, 90: from the top (clockwise on screen)
    float tiltDegrees = 30.0f;     // angle from straight above
};

// The library's 32-bit pixels in memory byte order: position word in bytes
// 0-1, byte 2 unused, intensity in byte 3.
struct BevelMap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    uint16_t position(int x, int y) const;
    uint8_t intensity(int x, int y) const;
};

// Position word of canvas pixels that the band may take.
inline constexpr uint16_t kUnwrittenPosition = 65535;

// Text for a library error code, such as "the bitmap header was rejected
// (BEVEL_ERR_BAD_BITMAP)".
std::string libraryErrorText(int32_t code);

// Called after each facet with the number done and the total.
using FacetProgress = std::function<void(size_t done, size_t total)>;

// A map for the shape's canvas: every pixel inside the shape starts at
// kUnwrittenPosition, every pixel outside at 0, so that facets reaching
// across a part of the shape thinner than the band cannot take the pixels
// beyond it (they would need position 0 there, which only the outer line has).
BevelMap blankMap(const Coverage& coverage);

// Fills every facet into the map.  All points are converted first, so a
// shape out of range fails before anything is drawn.  Throws Error with the
// library's error text if a call fails.
void fillFacets(BevelMap& map, const std::vector<Facet>& facets, int style, Light light,
                const FacetProgress& progress = {});

// blankMap, then fillFacets.
BevelMap renderBevelMap(const std::vector<Facet>& facets, const Coverage& coverage, int style,
                        Light light, const FacetProgress& progress = {});

// The intensity that the library gives a flat, unleaning surface under this
// light: the level of the shape's face.
uint8_t faceLevel(Light light);

}  // namespace bevelhost
