// Float-to-integer conversions with results defined for every input.
//
// Rounding is to nearest with ties to even, computed without the hardware
// rounding mode: the truncating conversion is exact for in-range values and
// the remaining fraction is compared by hand.  Values beyond the target range
// saturate and NaN gives 0; such values never reach a hardware conversion, so
// no invalid-operation exception is raised either.
#pragma once

#include <cstdint>

namespace bevel {

namespace detail {

// v must be finite with |v| < 2^62, so the truncation and the +-1 are exact.
constexpr int64_t roundTiesEvenInRange(double v) {
    const int64_t truncated = static_cast<int64_t>(v);
    const double fraction = v - static_cast<double>(truncated);  // exact
    if (fraction > 0.5 || (fraction == 0.5 && (truncated & 1) != 0)) return truncated + 1;
    if (fraction < -0.5 || (fraction == -0.5 && (truncated & 1) != 0)) return truncated - 1;
    return truncated;
}

}  // namespace detail

// round(v) as a 64-bit integer; saturates outside the range, NaN gives 0.
constexpr int64_t roundToInt64(double v) {
    constexpr double kTwo62 = 4611686018427387904.0;
    constexpr double kTwo63 = 9223372036854775808.0;
    if (v != v) return 0;
    if (v >= kTwo63) return INT64_MAX;
    if (v < -kTwo63) return INT64_MIN;
    // Beyond 2^62 every double is an even integer already.
    if (v >= kTwo62 || v <= -kTwo62) return static_cast<int64_t>(v);
    return detail::roundTiesEvenInRange(v);
}

// round(v) as a 32-bit integer; saturates outside the range, NaN gives 0.
constexpr int32_t roundToInt32(double v) {
    if (v != v) return 0;
    if (v >= 2147483647.5) return INT32_MAX;   // rounds to 2^31 or beyond
    if (v <= -2147483648.5) return INT32_MIN;  // ties to even: -2^31 - 0.5 gives -2^31
    return static_cast<int32_t>(detail::roundTiesEvenInRange(v));
}

}  // namespace bevel
