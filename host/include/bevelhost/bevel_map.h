// Rendering a shape's facets through the bevel library into its 32-bit map.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bevelhost/coverage.h"
#include "bevelhost/facets.h"
#include "bevelhost/library_target.h"

namespace bevelhost {

// The two fields of one 32-bit pixel in memory byte order.
inline uint16_t positionOf(const uint8_t* pixel) {
    return static_cast<uint16_t>(pixel[0] | (pixel[1] << 8));
}
inline uint8_t intensityOf(const uint8_t* pixel) { return pixel[3]; }

// The library's 32-bit pixels in memory byte order: position word in bytes
// 0-1, byte 2 unused, intensity in byte 3.
struct BevelMap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    uint16_t position(int x, int y) const;
    uint8_t intensity(int x, int y) const;
};

// Every pixel's position word, and every pixel's intensity, row by row.
std::vector<uint16_t> positionPlane(const BevelMap& map);
std::vector<uint8_t> intensityPlane(const BevelMap& map);

// Position word of canvas pixels that the band may take.
inline constexpr uint16_t kUnwrittenPosition = 65535;

// Called after each facet with the number done and the total.
using FacetProgress = std::function<void(size_t done, size_t total)>;

// A map for the shape's canvas: every pixel inside the shape starts at
// kUnwrittenPosition, every pixel outside at 0, so that facets reaching
// across a part of the shape thinner than the band cannot take the pixels
// beyond it (they would need position 0 there, which only the outer line has).
BevelMap blankMap(const Coverage& coverage);

// Fills every facet into the map.  All points are converted first, so a
// shape out of range fails before anything is drawn.  Throws Error with the
// library's error text if a call fails.  The library is bound to the map's
// bytes only while this runs (see LibraryTarget).
void fillFacets(BevelMap& map, const std::vector<Facet>& facets, int style, Light light,
                const FacetProgress& progress = {});

// blankMap, then fillFacets.
BevelMap renderBevelMap(const std::vector<Facet>& facets, const Coverage& coverage, int style,
                        Light light, const FacetProgress& progress = {});

}  // namespace bevelhost
