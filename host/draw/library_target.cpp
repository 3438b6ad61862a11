/*
 * Serialises use of the bevel library, whose target and last error are shared by the whole
 * process. A LibraryTarget holds one mutex from construction to destruction, binds a pixel buffer,
 * and turns failed calls into LibraryError. LibraryAccess takes the same mutex and keeps a token
 * telling who bound the library last.
 */
#include "bevelhost/library_target.h"

#include <cstring>
#include <string>

#include "bevel.h"
#include "bevelhost/error.h"

namespace bevelhost {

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

namespace {

std::mutex& libraryLock() {
    static std::mutex lock;
    return lock;
}

// Under the lock: who bound the library last, for LibraryAccess.
uint64_t boundToken = 0;

// Fetches the error code only after a failure, while the caller still holds the lock, so no other
// holder can replace it.
void check(int32_t result, const char* call) {
    if (result == 0) return;
    throw LibraryError(std::string("bevel library: ") + call +
                       " failed: " + libraryErrorText(BevelGetError()));
}

}  // namespace

LibraryTarget::LibraryTarget(int width, int height, void* pixels, int style, Light light)
    : lock_(libraryLock()), width_(width), height_(height), style_(style), light_(light) {
    // Zeroed before binding, so a token recorded through LibraryAccess no longer matches once this
    // target has replaced that binding.
    boundToken = 0;
    bind(pixels);
}

// May be called again on a live target to switch to another buffer of the same size without giving
// up the lock.
void LibraryTarget::bind(void* pixels) {
    const BevelBitmapInfoHeader header = bitmapHeader(width_, height_);
    BevelClearError();
    check(BevelSetTarget(&header, pixels, style_, light_.azimuthDegrees, light_.tiltDegrees),
          "BevelSetTarget");
}

// Unbinds the caller's pixels while the lock is still held, since members are destroyed after this
// body. Results are ignored because a destructor must not throw.
LibraryTarget::~LibraryTarget() {
    // A bitmap of no pixels: every fill is then clipped away entirely.
    static uint8_t nothing[4];
    const BevelBitmapInfoHeader empty = bitmapHeader(0, 0);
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

LibraryAccess::LibraryAccess() : lock_(libraryLock()) {}

// The token is steady only while this object lives; afterwards another holder may change it.
uint64_t LibraryAccess::boundBy() const { return boundToken; }

void LibraryAccess::recordBinding(uint64_t token) { boundToken = token; }

BevelBitmapInfoHeader bitmapHeader(int width, int height) {
    BevelBitmapInfoHeader h;
    std::memset(&h, 0, sizeof h);
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;  // positive: the library takes bottom-up bitmaps only
    h.biPlanes = 1;
    h.biBitCount = 32;
    return h;
}

}  // namespace bevelhost
