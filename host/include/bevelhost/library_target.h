// The bevel library bound to one bitmap for the length of a draw.
//
// The library keeps one global context (bound bitmap, style, light, error
// code), so nothing that draws through it is thread-safe by itself.  A
// LibraryTarget holds a process-wide lock from its construction to its
// destruction: draws of bevelhost from several threads take turns.  Code
// that calls bevel.h directly must not run while a LibraryTarget exists.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "bevel.h"
#include "bevelhost/fixed_facet.h"

namespace bevelhost {

struct Light {
    float azimuthDegrees = 45.0f;  // 0: from the left, 90: from the top (clockwise on screen)
    float tiltDegrees = 30.0f;     // angle from straight above
};

class LibraryTarget {
  public:
    // Binds width x height 32-bit pixels, top row first.  Throws Error with
    // the library's error text if the library refuses them.
    LibraryTarget(int width, int height, void* pixels, int style, Light light);
    // Binds the library to an empty bitmap, so that no later fill can reach
    // the pixels once their owner has freed them.
    ~LibraryTarget();

    LibraryTarget(const LibraryTarget&) = delete;
    LibraryTarget& operator=(const LibraryTarget&) = delete;

    // Throws Error with the library's error text if the fill fails.
    void fill(const FixedFacet& facet);

    // Binds another bitmap of the same size, style and light, so that one
    // thread can draw into several buffers in turn.
    void bind(void* pixels);

  private:
    std::unique_lock<std::mutex> lock_;
    int width_, height_, style_;
    Light light_;
};

// For code that calls bevel.h itself (the Python binding's Target): holds the
// same lock as LibraryTarget while it lives, and keeps a note of who bound
// the library last, so that such a caller binds again only when someone
// else has bound it since.  Every LibraryTarget clears the note.
class LibraryAccess {
  public:
    LibraryAccess();

    // The token of the last recordBinding, or 0 if a LibraryTarget came after it.
    uint64_t boundBy() const;
    // After a successful BevelSetTarget: `token` (not 0) now holds the binding.
    void recordBinding(uint64_t token);

  private:
    std::unique_lock<std::mutex> lock_;
};

// Text for a library error code, such as "the bitmap header was rejected
// (BEVEL_ERR_BAD_BITMAP)".
std::string libraryErrorText(int32_t code);

// The header the library takes for a width x height target of 32-bit
// pixels, rows from the first in memory.
BevelBitmapInfoHeader bitmapHeader(int width, int height);

}  // namespace bevelhost
