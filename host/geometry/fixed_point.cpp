/*
 * Turns pixel values into 16.16 integers, with the range check run before each conversion and its
 * message text kept in a function of its own.
 */
#include "geometry/fixed_point.h"

#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

std::string fixedRangeProblem(double pixels) {
    return "coordinate " + shortNumber(pixels) + " lies beyond +-" + shortNumber(kMaxCoordinate) +
           " pixels";
}

void requireFixedRange(double pixels) {
    // NaN compares false with any bound, so the magnitude test below would let it through.
    if (!std::isfinite(pixels)) throw Error("non-finite coordinate");
    if (std::abs(pixels) > kMaxCoordinate)
        throw Error("shape too large: " + fixedRangeProblem(pixels));
}

BevelFixed16 toFixed16(double pixels) {
    requireFixedRange(pixels);
    // |pixels| * 65536 < 2^30, so the sum and the floor are exact in double.
    return integerFrom<BevelFixed16>(std::floor(pixels * 65536.0 + 0.5));
}

}  // namespace bevelhost
