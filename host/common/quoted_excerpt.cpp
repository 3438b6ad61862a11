/*
 * Turns arbitrary bytes into a quoted, single-line piece of text. The excerpt loop copies
 * printable ASCII as it is, asks the UTF-8 check about bytes from 0x80 up, and escapes whatever
 * neither accepts, one byte at a time.
 */
#include "common/quoted_excerpt.h"

#include <cstdint>

namespace bevelhost {

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    // Bounds for the second byte only; later bytes may be anything from 0x80 to 0xBF. Narrowing
    // them after certain leads shuts out overlong forms (E0 80 80), surrogates (ED A0 80) and
    // values above U+10FFFF (F4 90 80 80).
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Checked before the loop reads on, so a sequence cut off by the end of the text gives 0
    // rather than a read past it.
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

namespace {

void appendEscaped(std::string& out, std::uint8_t byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (byte) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        default:
            break;
    }
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

}  // namespace

std::string quotedExcerpt(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    std::size_t at = 0;
    // The limit is tested only between characters, so a sequence is never split: a four-byte one
    // starting at byte 119 of a 120-byte limit is kept whole, and the excerpt covers 123 bytes.
    while (at < text.size() && at < limit) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out += static_cast<char>(byte);
            ++at;
        } else if (const std::size_t length = byte >= 0x80 ? utf8SequenceLength(text, at) : 0;
                   length > 0) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            appendEscaped(out, byte);
            ++at;
        }
    }
    if (at < text.size()) {
        out += "...\" (" + std::to_string(text.size()) + " bytes)";
    } else {
        out += '"';
    }
    return out;
}

}  // namespace bevelhost
