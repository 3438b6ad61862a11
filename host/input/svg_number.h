// Numbers, lengths and number lists as SVG attributes write them: the SVG
// number grammar alone (no hex, no "inf"), so that width, x and points read
// as path data does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bevelhost {

// SVG's white space (and C's other blanks), as every SVG reader here skips it.
bool isSvgBlank(char c);

// The text without the blanks around it.
std::string_view svgTrimmed(std::string_view text);

// The number at `pos` after any blanks (sign, digits, one point, exponent),
// with `pos` moved past it; nothing, and `pos` unmoved, when none starts there
// or it lies outside double's range.
std::optional<double> scanSvgNumber(std::string_view text, size_t& pos);

// Numbers separated by blanks and commas.  Throws Error quoting the text.
std::vector<double> svgNumberList(std::string_view text);

// Which extent of the viewport a percentage refers to.
enum class SvgAxis { Horizontal, Vertical, Other };

// What relative lengths are relative to: the nearest viewport's size (its
// diagonal over the square root of 2 for lengths of no direction) and the
// element's font size, for em (ex is half of it).
struct SvgLengthBasis {
    double viewportWidth = 100.0, viewportHeight = 100.0;
    double fontSize = 16.0;
};

// A length in user units: a number with no unit or px, mm, cm, in, pt, pc,
// q at 96 px per inch, %, em or ex.  Throws Error quoting the text.
double svgLength(std::string_view text, SvgAxis axis, const SvgLengthBasis& basis);

}  // namespace bevelhost
