#include "input/bounded_json.h"

#include "bevelhost/error.h"
#include "common/quoted_excerpt.h"

namespace bevelhost {

namespace {

// A string token longer than this that the JSON library refuses would be
// copied whole, several times over, into its message.
constexpr size_t kLongToken = 4096;

// Enough of a token to find it again in the text.
constexpr size_t kTokenExcerpt = 48;

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Where the string token that opens at text[open] goes wrong, with why; or
// its end (the byte after its closing quote) with no reason.
struct StringEnd {
    size_t at;
    const char* problem = nullptr;
};

StringEnd endOfString(std::string_view text, size_t open) {
    for (size_t i = open + 1; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"') return {i + 1};
        if (c < 0x20) return {i, "control character in a string"};
        if (c == '\\') {
            if (i + 1 >= text.size()) break;
            const char e = text[i + 1];
            if (e == 'u') {
                for (size_t k = i + 2; k < i + 6; ++k) {
                    if (k >= text.size() || !isHex(text[k])) return {i, "bad \\u escape"};
                }
                i += 6;
            } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
                i += 2;
            } else {
                return {i, "bad escape"};
            }
        } else if (c >= 0x80) {
            const size_t length = utf8SequenceLength(text, i);
            if (length == 0) return {i, "ill-formed UTF-8"};
            i += length;
        } else {
            ++i;
        }
    }
    return {text.size(), "missing closing quote"};
}

// Refuses a long bad string token in a message of our own, before the JSON
// library makes one.  Short tokens are left to the library.
void refuseLongBadStrings(std::string_view text) {
    if (text.size() <= kLongToken) return;
    for (size_t i = text.find('"'); i != std::string_view::npos; i = text.find('"', i)) {
        const StringEnd end = endOfString(text, i);
        if (end.problem && end.at - i > kLongToken) {
            throw JsonSyntaxError("parse error at byte " + std::to_string(end.at + 1) +
                                  ": invalid string: " + end.problem + "; last read: " +
                                  quotedExcerpt(text.substr(i, end.at - i), kTokenExcerpt));
        }
        if (end.problem) return;  // short: the library says where
        i = end.at;
    }
}

// The JSON library's message as one short line: without its
// "[json.exception...] " tag, and with the token it quotes as an excerpt.
std::string jsonProblem(const nlohmann::json::exception& e) {
    std::string what = e.what();
    const size_t tag = what.find("] ");
    if (what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) what.erase(0, tag + 2);
    const size_t open = what.find('\'');
    const size_t close = what.rfind('\'');
    if (open == std::string::npos || close == open) return what;
    return what.substr(0, open) +
           quotedExcerpt(std::string_view(what).substr(open + 1, close - open - 1), kTokenExcerpt) +
           what.substr(close + 1);
}

}  // namespace

nlohmann::json parseBoundedJson(std::string_view text, const JsonBounds& bounds,
                                const std::string& source) {
    using nlohmann::json;
    refuseLongBadStrings(text);
    size_t values = 0;
    const json::parser_callback_t bounded = [&](int depth, json::parse_event_t event, json&) {
        if (depth > bounds.maxDepth) {
            throw Error(source + ": nested deeper than " + std::to_string(bounds.maxDepth) +
                        " levels");
        }
        const bool opens = event == json::parse_event_t::value ||
                           event == json::parse_event_t::array_start ||
                           event == json::parse_event_t::object_start;
        if (opens && ++values > bounds.maxValues) {
            throw Error(source + ": more than " + std::to_string(bounds.maxValues) +
                        " JSON values, " + bounds.why);
        }
        return true;
    };
    try {
        return json::parse(text, bounded);
    } catch (const json::exception& e) {
        throw JsonSyntaxError(jsonProblem(e));
    }
}

}  // namespace bevelhost
