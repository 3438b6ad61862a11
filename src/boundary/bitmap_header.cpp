#include "boundary/bitmap_header.h"

#include <cstddef>

#include "raster/target.h"

namespace bevel {

namespace {

constexpr size_t kWidthOffset = 4;
constexpr size_t kHeightOffset = 8;
constexpr size_t kPlanesOffset = 12;
constexpr size_t kBitCountOffset = 14;

// The header is little-endian and may sit at any address, so it is read a
// byte at a time (the compiler makes one load of it).
template <class T>
T readField(const void* header, size_t offset) {
    const unsigned char* bytes = static_cast<const unsigned char*>(header) + offset;
    T value = 0;
    for (size_t i = 0; i < sizeof value; ++i) value |= static_cast<T>(T{bytes[i]} << (8 * i));
    return value;
}

}  // namespace

BitmapHeaderFields readBitmapHeader(const void* header) {
    return BitmapHeaderFields{
        readField<uint32_t>(header, kWidthOffset), readField<uint32_t>(header, kHeightOffset),
        readField<uint16_t>(header, kPlanesOffset), readField<uint16_t>(header, kBitCountOffset)};
}

bool isAcceptableBitmap(const BitmapHeaderFields& f) {
    return f.planes == 1 && f.bitCount == 32 && f.width <= static_cast<uint32_t>(kMaxTargetWidth) &&
           f.height <= static_cast<uint32_t>(kMaxTargetHeight);
}

}  // namespace bevel
