// JSON read with bounds on its nesting and its number of values, checked as
// the text is parsed, so that hostile text is refused before its document
// costs gigabytes (a line of 60 million '[' once took 4.6 GB).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bevelhost {

struct JsonBounds {
    int maxDepth;      // the top-level value is depth 0
    size_t maxValues;  // arrays, objects and plain values, each one
    std::string why;   // ends the message for too many values: "more than ..."
};

// Throws Error("SOURCE: nested deeper than N levels") or Error("SOURCE:
// more than N JSON values, WHY") as soon as the text goes beyond the bounds;
// text that is not JSON throws nlohmann::json::exception.
nlohmann::json parseBoundedJson(std::string_view text, const JsonBounds& bounds,
                                const std::string& source);

// The JSON library's message as one short line: without its
// "[json.exception...] " tag, and with the text it quotes (the token it
// stopped at, which can be a whole 60 MB string) cut.
std::string jsonProblem(const nlohmann::json::exception& e);

}  // namespace bevelhost
