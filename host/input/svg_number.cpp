/*
 * Scans numbers by hand to find where each one ends, then leaves the conversion to parseNumber.
 * Lists and lengths are both built on scanSvgNumber(), which reports its end through `pos`: the
 * list continues from there, and the length takes the rest as its unit.
 */
#include "input/svg_number.h"

#include <cctype>
#include <cmath>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "common/quoted_excerpt.h"

namespace bevelhost {

namespace {

bool isDigit(std::string_view s, size_t i) {
    return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0;
}

}  // namespace

bool isSvgBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view svgTrimmed(std::string_view text) {
    while (!text.empty() && isSvgBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSvgBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<double> scanSvgNumber(std::string_view text, size_t& pos) {
    size_t i = pos;
    while (i < text.size() && isSvgBlank(text[i])) ++i;
    const size_t begin = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // At least one digit is needed on either side of the point, so "." and "-" are refused here
    // while ".5" is not.
    bool digits = false;
    while (isDigit(text, i)) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (isDigit(text, i)) ++i, digits = true;
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '-' || text[e] == '+')) ++e;
        // The 'e' is taken as an exponent only if a digit follows, after an optional sign. So
        // "1e3" is one number, while "2em" stops after the 2 and leaves "em" as the unit.
        if (isDigit(text, e)) {
            i = e;
            while (isDigit(text, i)) ++i;
        }
    }
    std::string_view number = text.substr(begin, i - begin);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    const std::optional<double> value = parseNumber(number);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    pos = i;
    return value;
}

std::vector<double> svgNumberList(std::string_view text) {
    std::vector<double> out;
    size_t pos = 0;
    // Separators are optional, since a number also ends where another must begin: "10-5" gives 10
    // and -5, and "1.5.5" gives 1.5 and .5. Blank text gives an empty list.
    for (;;) {
        while (pos < text.size() && (isSvgBlank(text[pos]) || text[pos] == ',')) ++pos;
        if (pos >= text.size()) return out;
        const std::optional<double> v = scanSvgNumber(text, pos);
        if (!v) throw Error(quotedExcerpt(svgTrimmed(text)) + " is not a list of numbers");
        out.push_back(*v);
    }
}

double svgLength(std::string_view text, SvgAxis axis, const SvgLengthBasis& basis) {
    const std::string_view s = svgTrimmed(text);
    size_t pos = 0;
    const std::optional<double> v = scanSvgNumber(s, pos);
    if (!v) throw Error(quotedExcerpt(s) + " is not a length");
    std::string unit(s.substr(pos));
    // Units match in any case, but a blank between number and unit stays in the unit, so "5 px" is
    // refused.
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Factors to pixels: "10mm" is 10 * 96 / 25.4, about 37.8.
    static const std::pair<const char*, double> kAbsolute[] = {
        {"", 1.0},    {"px", 1.0},         {"pt", 96.0 / 72.0}, {"pc", 16.0},
        {"in", 96.0}, {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4}, {"q", 96.0 / 101.6}};
    for (const auto& [name, factor] : kAbsolute) {
        if (unit == name) return *v * factor;
    }
    if (unit == "em") return *v * basis.fontSize;
    if (unit == "ex") return *v * basis.fontSize / 2.0;
    if (unit == "%") {
        const double w = basis.viewportWidth, h = basis.viewportHeight;
        // In a viewport of 300 by 400 the directionless extent is sqrt((90000 + 160000) / 2),
        // about 353.6, so 10% is about 35.4.
        const double extent = axis == SvgAxis::Horizontal ? w
                              : axis == SvgAxis::Vertical ? h
                                                          : std::sqrt((w * w + h * h) / 2.0);
        return *v / 100.0 * extent;
    }
    throw Error(quotedExcerpt(s) + " has an unknown unit");
}

}  // namespace bevelhost
