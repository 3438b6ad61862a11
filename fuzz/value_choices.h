// The argument values a fuzz input decodes to: mostly ordinary ones near the
// target, mixed with the extremes of every type.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "fuzz_data_reader.h"

namespace bevel_fuzz {

inline constexpr int32_t kPixel = 65536;

// Products must fit int32_t, or the constexpr initialiser would not compile: 32767 * kPixel is
// 2147418112 and -32768 * kPixel is exactly INT32_MIN. Some values appear under two spellings,
// such as 16384 * kPixel and 0x40000000, which gives them more weight. Adding half a pixel to
// 0x7FFF7FFF just reaches INT32_MAX; adding it to 0x7FFF8000 overflows.
inline constexpr int32_t kExtremeCoordinates[] = {INT32_MIN,
                                                  INT32_MIN + 1,
                                                  INT32_MAX,
                                                  INT32_MAX - 1,
                                                  0,
                                                  1,
                                                  -1,
                                                  32767 * kPixel,
                                                  -32768 * kPixel,
                                                  0x7FFF8000,
                                                  0x7FFF7FFF,
                                                  -0x7FFF8000,
                                                  16384 * kPixel,
                                                  0x40000000,
                                                  -0x40000000,
                                                  -20000 * kPixel,
                                                  20000 * kPixel,
                                                  32767 * kPixel + 32768};

// Half a pixel with its two neighbours, the steps next to a whole pixel, and the quarters.
inline constexpr int32_t kFractions[] = {0, 0x8000, 0x7FFF, 0x8001, 1, 0xFFFF, 0x4000, 0xC000};

// 0.6 and -0.8 together make a unit direction, as does 0.7071... taken for both components; the
// components are picked separately, so such pairs come up only by chance.
inline constexpr double kExtremeDoubles[] = {0.0,
                                             -0.0,
                                             1.0,
                                             -1.0,
                                             0.6,
                                             -0.8,
                                             0.70710678118654752,
                                             std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::signaling_NaN(),
                                             std::numeric_limits<double>::infinity(),
                                             -std::numeric_limits<double>::infinity(),
                                             1e300,
                                             -1e300,
                                             std::numeric_limits<double>::max(),
                                             std::numeric_limits<double>::denorm_min(),
                                             2.0,
                                             1e10};

inline constexpr float kExtremeAngles[] = {0.0f,
                                           30.0f,
                                           45.0f,
                                           60.0f,
                                           90.0f,
                                           135.0f,
                                           180.0f,
                                           -90.0f,
                                           360.0f,
                                           720.5f,
                                           std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::signaling_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           1e30f,
                                           -1e-41f,
                                           std::numeric_limits<float>::max(),
                                           std::numeric_limits<float>::denorm_min()};

// A Fixed16 coordinate along an axis of `extent` pixels.  `previous` is the
// same axis of the previous corner, for degenerate and sub-pixel facets.
inline int32_t chooseCoordinate(FuzzDataReader& in, int32_t extent, int32_t previous) {
    // Remainders 0 to 3 reach the default, so half of the byte values give a coordinate near the
    // target.
    switch (in.byte() % 8) {
        case 4:
            return in.pick(kExtremeCoordinates);
        case 5:
            return in.raw<int32_t>();
        case 6:
            // The signed byte moves the corner by -128 to 127 units, at most 1/512 of a pixel.
            // Adding as unsigned makes the sum wrap, where signed overflow would be undefined:
            // INT32_MAX plus 1 becomes INT32_MIN.
            return static_cast<int32_t>(static_cast<uint32_t>(previous) +
                                        static_cast<uint32_t>(static_cast<int8_t>(in.byte())));
        case 7:
            // An equal value on one axis makes an edge parallel to the other axis; on both axes it
            // repeats the corner.
            return previous;
        default: {
            // Near the target: a few pixels beyond every edge.
            const int64_t pixel =
                static_cast<int64_t>(in.below(static_cast<uint32_t>(extent) + 9)) - 4;
            // For an extent of 32 the pixel lies between -4 and 36. The fraction is never
            // negative, so it moves the coordinate up from that pixel.
            const int32_t fraction = in.oneIn(2) ? in.pick(kFractions) : in.raw<uint16_t>();
            // Pixel -4 with fraction 0x8000 gives -262144 + 32768 = -229376, which is -3.5 pixels.
            // The sum is made in 64 bits and then reduced to 32, so a huge extent wraps instead of
            // overflowing.
            return static_cast<int32_t>(static_cast<uint32_t>(pixel * kPixel + fraction));
        }
    }
}

// The components are not normalised, so a direction may have any length, including zero.
inline double chooseDirectionComponent(FuzzDataReader& in) {
    switch (in.byte() % 4) {
        case 0:
            return in.pick(kExtremeDoubles);
        case 1:
            return in.raw<double>();
        default:
            // Gives -1 to 127/128 in exact steps of 1/128; byte 192 becomes 0.5.
            return (static_cast<int>(in.byte()) - 128) / 128.0;
    }
}

inline float chooseAngle(FuzzDataReader& in) {
    switch (in.byte() % 4) {
        case 0:
            return in.pick(kExtremeAngles);
        case 1:
            return in.raw<float>();
        default:
            // Half degrees from -360 to 359.5: a raw value of 810 gives (810 - 720) / 2 = 45.
            return static_cast<float>(static_cast<int>(in.raw<uint16_t>() % 1440) - 720) / 2.0f;
    }
}

inline int32_t chooseStyle(FuzzDataReader& in) {
    // The range 0 to 16 runs two past the last defined style, 14, so that 15 and 16 exercise the
    // rule that other numbers mean style 0.
    return in.oneIn(8) ? in.raw<int32_t>() : static_cast<int32_t>(in.below(17));
}

}  // namespace bevel_fuzz
