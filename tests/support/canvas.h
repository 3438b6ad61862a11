// A target bitmap for tests: every position word starts at 65535 (accepts any
// facet) and byte 2 of every pixel holds a marker that must survive.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "bevel.h"

namespace bevel_test {

inline constexpr uint8_t kByte2Marker = 0xA5;
// Differs from 0 and 255, so an undrawn pixel is not mistaken for a fully dark or fully lit one.
inline constexpr uint8_t kUntouchedIntensity = 0x5A;

// Pixel coordinates to Fixed16.
constexpr int32_t fx(double pixels) { return static_cast<int32_t>(pixels * 65536.0); }

inline BevelBitmapInfoHeader makeHeader(int32_t width, int32_t height, uint16_t planes = 1,
                                        uint16_t bitCount = 32) {
    BevelBitmapInfoHeader h;
    // Header fields not set below must be zero, not stack contents.
    std::memset(&h, 0, sizeof h);
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = planes;
    h.biBitCount = bitCount;
    return h;
}

class Canvas {
  public:
    // Rows are packed at 4 bytes a pixel. The cast comes first so that the product is taken in
    // size_t.
    Canvas(int32_t width, int32_t height)
        : width_(width),
          height_(height),
          header_(makeHeader(width, height)),
          bytes_(static_cast<size_t>(width) * height * 4) {
        clear();
    }

    void clear() {
        for (size_t i = 0; i < bytes_.size(); i += 4) {
            bytes_[i] = 0xFF;
            bytes_[i + 1] = 0xFF;
            bytes_[i + 2] = kByte2Marker;
            bytes_[i + 3] = kUntouchedIntensity;
        }
    }

    // The fill calls take no target of their own, so this must come before them, and the canvas
    // must stay alive while they draw. The byte buffer is never resized, which keeps its address
    // valid.
    int32_t bind(int32_t style = STYLE_PLANE, float azimuth = 0.0f, float tilt = 0.0f) {
        return BevelSetTarget(&header_, bytes_.data(), style, azimuth, tilt);
    }

    // Row 0 comes first in memory. Coordinates are not range-checked.
    uint8_t* pixel(int x, int y) { return &bytes_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    // Low byte first: bytes 0x05, 0x02 read as 517.
    uint16_t word(int x, int y) {
        return static_cast<uint16_t>(pixel(x, y)[0] | pixel(x, y)[1] << 8);
    }
    uint8_t intensity(int x, int y) { return pixel(x, y)[3]; }
    // Drawn positions stop at 1023, so 65535 can only mean untouched. A word preset with setWord
    // counts as written too, unless it is 65535.
    bool written(int x, int y) { return word(x, y) != 0xFFFF; }
    void setWord(int x, int y, uint16_t w) {
        pixel(x, y)[0] = static_cast<uint8_t>(w);
        pixel(x, y)[1] = static_cast<uint8_t>(w >> 8);
    }

    // The written pixels of row y, as one string of '#' and '.'.
    std::string rowPattern(int y) {
        std::string s;
        for (int x = 0; x < width_; ++x) s += written(x, y) ? '#' : '.';
        return s;
    }

    bool byte2Intact() const {
        for (size_t i = 2; i < bytes_.size(); i += 4)
            if (bytes_[i] != kByte2Marker) return false;
        return true;
    }

    int countWritten() {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += written(x, y);
        return n;
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

  private:
    int32_t width_, height_;
    BevelBitmapInfoHeader header_;
    std::vector<uint8_t> bytes_;
};

// Facets in pixel coordinates.
inline int32_t fillQuad(std::initializer_list<double> xy, double nx = 1.0, double ny = 0.0) {
    // xy must hold exactly eight values, x and y in turn, corner by corner around the quad. Each
    // must stay below 32768 in size to fit Fixed16.
    int32_t p[8];
    int i = 0;
    for (double v : xy) p[i++] = fx(v);
    return BevelFillQuad(p, nx, ny);
}

inline int32_t fillTriangle(std::initializer_list<double> xy, double nx = 1.0, double ny = 0.0) {
    // Three corners, so exactly six values.
    int32_t p[6];
    int i = 0;
    for (double v : xy) p[i++] = fx(v);
    return BevelFillTriangle(p, nx, ny);
}

}  // namespace bevel_test
