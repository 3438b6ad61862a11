#include "input/bounded_json.h"

#include "bevelhost/error.h"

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

}  // namespace bevelhost
