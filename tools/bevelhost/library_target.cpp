/*
 * Points the bevel library at a caller's 32-bit bitmap for the lifetime of one object. The
 * constructor takes a process-wide lock and sets the target, fill() sends facets to it, and a
 * non-zero result from either is thrown as an Error. The destructor turns the library away from
 * the caller's pixels.
 */
#include "bevelhost/library_target.h"

#include <cstring>
#include <string>

#include "bevel.h"
#include "bevelhost/bevel_map.h"
#include "bevelhost/error.h"

namespace bevelhost {

namespace {

std::mutex& libraryLock() {
    static std::mutex lock;
    return lock;
}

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

}  // namespace

LibraryTarget::LibraryTarget(int width, int height, void* pixels, int style, Light light)
    : lock_(libraryLock()) {
    const BevelBitmapInfoHeader header = headerFor(width, height);
    // Drops any error left by earlier calls, so that the text check() reports belongs to this one.
    BevelClearError();
    check(BevelSetTarget(&header, pixels, style, light.azimuthDegrees, light.tiltDegrees),
          "BevelSetTarget");
}

LibraryTarget::~LibraryTarget() {
    // A bitmap of no pixels: every fill is then clipped away entirely.
    static uint8_t nothing[4];
    const BevelBitmapInfoHeader empty = headerFor(0, 0);
    // The result is ignored because check() would throw, and an exception leaving a destructor
    // ends the program.
    BevelSetTarget(&empty, nothing, 0, 0.0f, 0.0f);
    BevelClearError();
}

void LibraryTarget::fill(const FixedFacet& f) {
    if (f.kind == Facet::Kind::Quad) {
        check(BevelFillQuad(f.points, f.nx, f.ny), "BevelFillQuad");
    } else {
        check(BevelFillTriangle(f.points, f.nx, f.ny), "BevelFillTriangle");
    }
}

}  // namespace bevelhost
