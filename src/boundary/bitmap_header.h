// The few fields of a BITMAPINFOHEADER that set-up reads.
#pragma once

#include <cstdint>

namespace bevel {

struct BitmapHeaderFields {
    uint32_t width;     // biWidth, offset 4, read as unsigned
    uint32_t height;    // biHeight, offset 8, read as unsigned
    uint16_t planes;    // biPlanes, offset 12
    uint16_t bitCount;  // biBitCount, offset 14
};

// Reads the fields by offset, whatever the header's alignment.
BitmapHeaderFields readBitmapHeader(const void* header);

// One plane, 32 bits, width 0 to 16384, height 0 to 65536.  Negative sizes
// read as unsigned are huge, so top-down bitmaps fail.
bool isAcceptableBitmap(const BitmapHeaderFields& fields);

}  // namespace bevel
