/*
 * Builds a bevel map of four bytes per pixel and reads it back. The map starts from the coverage,
 * with the position word of inside pixels set to 0xFFFF and everything else zero; the facets are
 * then drawn into those same bytes through the bevel library, in list order. The accessors and
 * plane copies decode position and intensity from the bytes.
 */
#include "bevelhost/bevel_map.h"

#include "bevel.h"
#include "bevelhost/fixed_facet.h"

namespace bevelhost {

namespace {

constexpr size_t kBytesPerPixel = 4;

}  // namespace

// Nothing checks the range: x and y must lie within the map. At width 10, pixel (3, 2) is number
// 23 and starts at byte 92.
uint16_t BevelMap::position(int x, int y) const {
    return positionOf(&bytes[(static_cast<size_t>(y) * width + x) * kBytesPerPixel]);
}

uint8_t BevelMap::intensity(int x, int y) const {
    return intensityOf(&bytes[(static_cast<size_t>(y) * width + x) * kBytesPerPixel]);
}

std::vector<uint16_t> positionPlane(const BevelMap& map) {
    std::vector<uint16_t> plane(static_cast<size_t>(map.width) * map.height);
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = positionOf(&map.bytes[i * kBytesPerPixel]);
    return plane;
}

std::vector<uint8_t> intensityPlane(const BevelMap& map) {
    std::vector<uint8_t> plane(static_cast<size_t>(map.width) * map.height);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = intensityOf(&map.bytes[i * kBytesPerPixel]);
    return plane;
}

BevelMap blankMap(const Coverage& coverage) {
    BevelMap map;
    map.width = coverage.width;
    map.height = coverage.height;
    // Sized by the mask, so coverage.inside must hold width * height entries for the accessors to
    // stay in bounds.
    map.bytes.assign(coverage.inside.size() * kBytesPerPixel, 0);
    for (size_t i = 0; i < coverage.inside.size(); ++i) {
        if (coverage.inside[i]) {
            map.bytes[i * kBytesPerPixel] = 0xFF;
            map.bytes[i * kBytesPerPixel + 1] = 0xFF;
        }
    }
    return map;
}

void fillFacets(BevelMap& map, const std::vector<Facet>& facets, int style, Light light,
                const FacetProgress& progress) {
    std::vector<FixedFacet> fixed;
    fixed.reserve(facets.size());
    // Converted before the target takes the library lock, so an exception here leaves the map
    // untouched.
    for (const Facet& f : facets) fixed.push_back(toFixedFacet(f));

    if (map.bytes.empty()) return;
    LibraryTarget target(map.width, map.height, map.bytes.data(), style, light);
    for (size_t i = 0; i < fixed.size(); ++i) {
        target.fill(fixed[i]);
        if (progress) progress(i + 1, fixed.size());
    }
}

BevelMap renderBevelMap(const std::vector<Facet>& facets, const Coverage& coverage, int style,
                        Light light, const FacetProgress& progress) {
    BevelMap map = blankMap(coverage);
    fillFacets(map, facets, style, light, progress);
    return map;
}

}  // namespace bevelhost
