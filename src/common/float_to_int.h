// Float-to-integer conversions with results defined for every input.
//
// Rounding is to nearest with ties to even.  Values beyond the target range
// saturate and NaN gives 0; such values never reach a hardware conversion, so
// no invalid-operation exception is raised either.
//
// On x86-64 the in-range conversion is SSE2's, which rounds as MXCSR says:
// every exported function runs in the library's float environment, round to
// nearest, so that is ties to even (one instruction per span instead of
// twenty).  Elsewhere, and in constant evaluation, the truncating conversion
// is exact for in-range values and the remaining fraction is compared by
// hand, independent of any rounding mode.
#pragma once

#include <cstdint>
#include <type_traits>

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#define BEVEL_ROUND_WITH_SSE2 1
#endif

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
#if defined(BEVEL_ROUND_WITH_SSE2)
    if (!std::is_constant_evaluated()) return _mm_cvtsd_si64(_mm_set_sd(v));
#endif
    // Beyond 2^62 every double is an even integer already.
    if (v >= kTwo62 || v <= -kTwo62) return static_cast<int64_t>(v);
    return detail::roundTiesEvenInRange(v);
}

// round(v) for |v| < 2^62, a bound the caller has proven before a loop:
// roundToInt64 without its range checks, with the same result there.
constexpr int64_t roundToInt64Below2To62(double v) {
#if defined(BEVEL_ROUND_WITH_SSE2)
    if (!std::is_constant_evaluated()) return _mm_cvtsd_si64(_mm_set_sd(v));
#endif
    return detail::roundTiesEvenInRange(v);
}

// round(v) as a 32-bit integer; saturates outside the range, NaN gives 0.
constexpr int32_t roundToInt32(double v) {
    if (v != v) return 0;
    if (v >= 2147483647.5) return INT32_MAX;   // rounds to 2^31 or beyond
    if (v <= -2147483648.5) return INT32_MIN;  // ties to even: -2^31 - 0.5 gives -2^31
#if defined(BEVEL_ROUND_WITH_SSE2)
    if (!std::is_constant_evaluated()) return _mm_cvtsd_si32(_mm_set_sd(v));
#endif
    return static_cast<int32_t>(detail::roundTiesEvenInRange(v));
}

}  // namespace bevel
