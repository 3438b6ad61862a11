// A piece of outside input as it may appear in a message: short, on one line
// and printable, whatever bytes the input held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bevelhost {

// Enough to recognise the value in the input, short enough that a message of
// several of them stays one line.
inline constexpr std::size_t kExcerptBytes = 120;

// The text in double quotes, with control bytes, quotes, backslashes and
// bytes that are not well-formed UTF-8 written as escapes, cut after about
// `limit` bytes with the full length named: "MMMM..." (62914560 bytes).
std::string quotedExcerpt(std::string_view text, std::size_t limit = kExcerptBytes);

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at text[at], or 0: no overlong form, no surrogate, nothing above
// U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace bevelhost
