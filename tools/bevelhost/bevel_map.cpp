/*
 * Turns facets into a map of four bytes per pixel by driving the bevel library. Its calls carry no
 * handle: a target is set first, and the fills that follow draw into it. A map starts out with its
 * covered pixels marked, then the facets are converted to fixed point and filled in list order. A
 * nonzero result from a target or fill call becomes an Error that puts the library's error code
 * into words.
 */
#include "bevelhost/bevel_map.h"

#include <cstring>

#include "bevel.h"
#include "bevelhost/error.h"
#include "bevelhost/fixed16.h"

namespace bevelhost {

namespace {

// Must agree with the 32 bits per pixel that headerFor declares to the library.
constexpr size_t kBytesPerPixel = 4;

BevelBitmapInfoHeader headerFor(int width, int height) {
    BevelBitmapInfoHeader h;
    std::memset(&h, 0, sizeof h);
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;  // positive: the library takes bottom-up bitmaps only
    h.biPlanes = 1;
    h.biBitCount = 32;
    return h;
}

void check(int32_t result, const char* call) {
    if (result == 0) return;
    throw Error(std::string("bevel library: ") + call +
                " failed: " + libraryErrorText(BevelGetError()));
}

void setTarget(int width, int height, void* pixels, int style, Light light) {
    const BevelBitmapInfoHeader header = headerFor(width, height);
    // Drops any error left by earlier calls, so that an old code is not reported for this target.
    BevelClearError();
    check(BevelSetTarget(&header, pixels, style, light.azimuthDegrees, light.tiltDegrees),
          "BevelSetTarget");
}

void fill(const FixedFacet& f) {
    if (f.kind == Facet::Kind::Quad) {
        check(BevelFillQuad(f.points, f.nx, f.ny), "BevelFillQuad");
    } else {
        check(BevelFillTriangle(f.points, f.nx, f.ny), "BevelFillTriangle");
    }
}

}  // namespace

uint16_t BevelMap::position(int x, int y) const {
    // The position sits in bytes 0 and 1, low byte first: 0x34, 0x12 reads as 0x1234. Neither
    // accessor checks x and y against the map's size.
    const size_t i = (static_cast<size_t>(y) * width + x) * kBytesPerPixel;
    return static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8));
}

uint8_t BevelMap::intensity(int x, int y) const {
    return bytes[(static_cast<size_t>(y) * width + x) * kBytesPerPixel + 3];
}

std::string libraryErrorText(int32_t code) {
    switch (code) {
        case BEVEL_OK:
            return "no error recorded (BEVEL_OK)";
        case BEVEL_ERR_BAD_BITMAP:
            return "the bitmap header was rejected (BEVEL_ERR_BAD_BITMAP)";
        case BEVEL_ERR_NULL_POINTER:
            return "a null pointer was passed (BEVEL_ERR_NULL_POINTER)";
        case BEVEL_ERR_UNPAIRED_EDGE:
            return "a facet edge had no partner (BEVEL_ERR_UNPAIRED_EDGE)";
        case BEVEL_ERR_NOT_SET_UP:
            return "no target was set up (BEVEL_ERR_NOT_SET_UP)";
        default:
            return "unknown error code " + std::to_string(code);
    }
}

BevelMap blankMap(const Coverage& coverage) {
    BevelMap map;
    map.width = coverage.width;
    map.height = coverage.height;
    map.bytes.assign(coverage.inside.size() * kBytesPerPixel, 0);
    for (size_t i = 0; i < coverage.inside.size(); ++i) {
        // Covered pixels start at position 0xFFFF with intensity 0; the others stay all zero.
        if (coverage.inside[i]) {
            map.bytes[i * kBytesPerPixel] = 0xFF;
            map.bytes[i * kBytesPerPixel + 1] = 0xFF;
        }
    }
    return map;
}

void fillFacets(BevelMap& map, const std::vector<Facet>& facets, int style, Light light,
                const FacetProgress& progress) {
    // All conversions finish before the library is called, so one that throws leaves the map as it
    // was.
    std::vector<FixedFacet> fixed;
    fixed.reserve(facets.size());
    for (const Facet& f : facets) fixed.push_back(toFixedFacet(f));

    if (map.bytes.empty()) return;
    // The target is state shared by all fills, so a progress callback must not set another one, as
    // faceLevel does.
    setTarget(map.width, map.height, map.bytes.data(), style, light);
    for (size_t i = 0; i < fixed.size(); ++i) {
        fill(fixed[i]);
        if (progress) progress(i + 1, fixed.size());
    }
}

BevelMap renderBevelMap(const std::vector<Facet>& facets, const Coverage& coverage, int style,
                        Light light, const FacetProgress& progress) {
    BevelMap map = blankMap(coverage);
    fillFacets(map, facets, style, light, progress);
    return map;
}

uint8_t faceLevel(Light light) {
    // One pixel covered by a plane facet that leans nowhere: the library's
    // own light model then gives exactly the flat face's level.
    uint8_t pixel[kBytesPerPixel] = {0xFF, 0xFF, 0, 0};
    // Leaves the library aimed at this local pixel, so a new target must be set before the next
    // fill.
    setTarget(1, 1, pixel, STYLE_PLANE, light);
    // 65536 is 1.0 in 16.16 fixed point, so the square spans exactly the one pixel.
    const BevelFixed16 square[8] = {0, 0, 65536, 0, 65536, 65536, 0, 65536};
    fill(FixedFacet{
        Facet::Kind::Quad,
        {square[0], square[1], square[2], square[3], square[4], square[5], square[6], square[7]},
        0.0,
        0.0});
    return pixel[3];
}

}  // namespace bevelhost
