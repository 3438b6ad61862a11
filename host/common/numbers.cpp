#include "bevelhost/numbers.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/quoted_excerpt.h"

namespace bevelhost {

std::string shortNumber(double value) {
    // "%.10g" of any double fits in 17 characters ("-1.234567891e+300").
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string shortText(std::string_view text, size_t keep) {
    const std::string_view kept = text.substr(0, keep);
    std::string out;
    for (size_t i = 0; i < kept.size();) {
        const auto byte = static_cast<unsigned char>(kept[i]);
        const size_t length = byte >= 0x80 ? utf8SequenceLength(kept, i) : 1;
        if (length > 1 || (byte >= 0x20 && byte != 0x7F && byte < 0x80)) {
            out.append(kept.substr(i, length));
            i += length;
            continue;
        }
        // A control byte, or one that is not UTF-8: never raw in a message.
        static constexpr char kHex[] = "0123456789abcdef";
        out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        ++i;
    }
    if (text.size() > keep) out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}

void throwOutOfIntegerRange(double value) {
    throw Error("the value " + shortNumber(value) + " is beyond the integer range");
}

namespace {

// from_chars for double; libc++ (emscripten's) has none, so there strtod
// reads a copy after the forms from_chars refuses and strtod would take
// (leading space, hexadecimal) are refused first, and its range errors count
// as from_chars's.
std::from_chars_result decimalFromChars(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION)
    const std::string copy(first, last);
    if (copy.empty() || copy.find_first_of(" \t\n\v\f\rxX") != std::string::npos) {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    const auto used = end - copy.c_str();
    if (used == 0) return {first, std::errc::invalid_argument};
    return {first + used, errno == ERANGE ? std::errc::result_out_of_range : std::errc()};
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    // from_chars takes no leading '+'; a sign alone or "+-1" stays an error.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = decimalFromChars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> parseInteger(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace bevelhost
