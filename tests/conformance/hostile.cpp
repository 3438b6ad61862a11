#include "hostile.h"

#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "bevel.h"
#include "digest.h"

namespace bevel_conformance {

namespace {

constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Ordinary angles beside huge ones (where the C libraries' sine and cosine
// part ways), the smallest floats, and angles that are not numbers.
constexpr float kAngles[] = {
    0.0f,       -0.0f,          30.0f,           135.0f,  1e6f,   -7.5e6f, 1e20f,  1e30f,
    -1e30f,     FLT_MAX,        -FLT_MAX,        FLT_MIN, 1e-45f, -1e-45f, 3e-39f, kFloatNaN,
    -kFloatNaN, kFloatInfinity, -kFloatInfinity,
};

constexpr double kDiagonal = 0.70710678118654757;

struct Direction {
    double nx, ny;
};

// Unit directions, none, huge ones, denormal ones and ones that are not
// numbers.
constexpr Direction kDirections[] = {
    {1.0, 0.0},   {0.6, -0.8},      {-kDiagonal, kDiagonal}, {0.0, 0.0},
    {1e300, 0.0}, {-1e300, 1e300},  {4.9e-324, -4.9e-324},   {kNaN, 0.0},
    {0.0, kNaN},  {kInfinity, 0.0}, {-kInfinity, kInfinity},
};

constexpr int32_t kPixel = 65536;
constexpr int32_t kMin = INT32_MIN;
constexpr int32_t kMax = INT32_MAX;

struct Corners {
    bool quad;
    int32_t points[8];
};

// Corners against a 12 x 10 target: covering it, at the ends of the Fixed16
// range, a sliver one unit thick, a bow tie and a triangle across one corner.
constexpr Corners kCorners[] = {
    {true,
     {-kPixel, -kPixel, 13 * kPixel, -kPixel, 13 * kPixel, 11 * kPixel, -kPixel, 11 * kPixel}},
    {false, {kMin, kMin, kMax, kMin, 0, kMax}},
    {true, {kMin, 0, kMax, 5 * kPixel, kMax, kMax, kMin, kMax}},
    {true, {kMax, kMax, kMin, kMax, kMin, kMin, kMax, kMin}},
    {false, {0, 3 * kPixel, 12 * kPixel, 3 * kPixel + 1, 0, 3 * kPixel + 1}},
    {true, {0, 0, 12 * kPixel, 10 * kPixel, 12 * kPixel, 0, 0, 10 * kPixel}},
    {false, {11 * kPixel, -kPixel, kMax, 5 * kPixel, 11 * kPixel, kMax}},
};

constexpr int32_t kWidth = 12;
constexpr int32_t kHeight = 10;
constexpr int32_t kStyles = 15;

class HostileRun {
  public:
    explicit HostileRun(int trace) : trace_(trace) {}

    uint64_t run() {
        digest_.addInt32(BevelClearError());
        for (int32_t style = 0; style < kStyles; ++style) {
            for (float azimuth : kAngles) {
                for (float tilt : kAngles) lightCase(style, azimuth, tilt);
            }
        }
        return digest_.value();
    }

  private:
    // One light: a fresh target, set up, then every direction on every set
    // of corners, recording each call's result, error and target bytes.
    void lightCase(int32_t style, float azimuth, float tilt) {
        for (uint32_t i = 0; i < sizeof pixels_; ++i) {
            // Positions that every facet beats, and noise in bytes 2 and 3.
            pixels_[i] = (i % 4 < 2) ? 0xFF : static_cast<uint8_t>(i * 37u + 11u);
        }
        BevelBitmapInfoHeader header{};
        header.biSize = sizeof header;
        header.biWidth = kWidth;
        header.biHeight = kHeight;
        header.biPlanes = 1;
        header.biBitCount = 32;
        record(BevelSetTarget(&header, pixels_, style, azimuth, tilt));
        for (const Direction& d : kDirections) {
            for (const Corners& c : kCorners) {
                record(c.quad ? BevelFillQuad(c.points, d.nx, d.ny)
                              : BevelFillTriangle(c.points, d.nx, d.ny));
            }
        }
        if (trace_ >= 1) {
            std::printf("style %d azimuth %a tilt %a digest %016" PRIx64 "\n", style, azimuth, tilt,
                        digest_.value());
        }
    }

    void record(int32_t result) {
        digest_.addInt32(result);
        digest_.addInt32(BevelGetError());
        digest_.addBytes(pixels_, sizeof pixels_);
        BevelClearError();
    }

    int trace_;
    Digest digest_;
    uint8_t pixels_[kWidth * kHeight * 4];
};

}  // namespace

uint64_t runHostileInputs(int trace) {
    HostileRun run(trace);
    return run.run();
}

}  // namespace bevel_conformance
