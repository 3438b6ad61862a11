// Numbers at the host's edges: text read with range checks, doubles turned
// into integers only through one checked conversion, and values written
// short enough for a one-line message.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "bevelhost/error.h"

namespace bevelhost {

// A value as a message shows it: at most ten significant digits, so that a
// 300-digit coordinate reads "1e+300".
std::string shortNumber(double value);

// Text as a message quotes it: longer text is cut to `keep` characters and
// marked, so that one bad number cannot fill the line, and control bytes and
// bytes that are not UTF-8 are written as \xNN.
std::string shortText(std::string_view text, size_t keep = 24);

// [[noreturn]] helper of integerFrom, out of line to keep the template small.
[[noreturn]] void throwOutOfIntegerRange(double value);

// The one way a double becomes an integer in the host: truncated toward
// zero, like a cast, but NaN or a value beyond Int's range is an Error
// instead of undefined behaviour.  Round, floor or ceil first as needed.
template <class Int>
Int integerFrom(double value) {
    static_assert(std::is_integral_v<Int>);
    // 2^digits is exact in double and lies just past the largest value.
    const double end = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    const double begin = std::is_signed_v<Int> ? -end : 0.0;
    const double t = std::trunc(value);
    if (!(t >= begin && t < end)) throwOutOfIntegerRange(value);
    return static_cast<Int>(t);
}

// The whole of `text` as a decimal number ("12", "-0.5", "1e3"), or nothing
// when it is not one or lies outside double's range.  Not locale-dependent.
std::optional<double> parseNumber(std::string_view text);

// The whole of `text` as a decimal integer of type int, or nothing.
std::optional<int> parseInteger(std::string_view text);

}  // namespace bevelhost
