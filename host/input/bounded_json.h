// JSON read with bounds on its nesting and its number of values, checked as
// the text is parsed, so that hostile text is refused before its document
// costs gigabytes (a line of 60 million '[' once took 4.6 GB).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bevelhost {

struct JsonBounds {
    int maxDepth;      // the top-level value is depth 0
    size_t maxValues;  // arrays, objects and plain values, each one
    std::string why;   // ends the message for too many values: "more than ..."
};

// Text that is not JSON, said in one short line ("parse error at line 1,
// column 9: ...; last read: "..."") with the token it stopped at quoted as
// an excerpt: a whole 60 MB string is never copied into the message.
struct JsonSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws Error("SOURCE: nested deeper than N levels") or Error("SOURCE:
// more than N JSON values, WHY") as soon as the text goes beyond the bounds,
// and JsonSyntaxError for text that is not JSON.
nlohmann::json parseBoundedJson(std::string_view text, const JsonBounds& bounds,
                                const std::string& source);

}  // namespace bevelhost
