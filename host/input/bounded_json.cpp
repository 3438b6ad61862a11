#include "input/bounded_json.h"

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

nlohmann::json parseBoundedJson(std::string_view text, const JsonBounds& bounds,
                                const std::string& source) {
    using nlohmann::json;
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
    return json::parse(text, bounded);
}

std::string jsonProblem(const nlohmann::json::exception& e) {
    std::string what = e.what();
    const size_t tag = what.find("] ");
    if (what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) what.erase(0, tag + 2);
    const size_t open = what.find('\'');
    const size_t close = what.rfind('\'');
    if (open == std::string::npos || close == open) return what;
    return what.substr(0, open + 1) +
           shortText(std::string_view(what).substr(open + 1, close - open - 1)) +
           what.substr(close);
}

}  // namespace bevelhost
