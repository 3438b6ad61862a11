#include "bevelhost/styles.h"

#include <array>
#include <charconv>

namespace bevelhost {

namespace {

// In style-number order, as the library numbers them.
constexpr std::array<std::string_view, kStyleCount> kNames = {
    "plane",
    "arc",
    "shallow-arc",
    "plateau-bands",
    "quarter-arc-out",
    "shallow-quarter-out",
    "quarter-arc-in",
    "shallow-quarter-in",
    "bands-half",
    "bands-third",
    "bands-two-thirds",
    "bands-four",
    "triple-arc",
    "bands-six",
    "five-arc",
};

// Raised, the band rises from the outline to the face (or falls and rises
// again); sunken, every height is turned over: a channel becomes a bead.
constexpr std::array<StyleLook, kStyleCount> kLooks = {{
    {"chamfer", "recessed chamfer"},
    {"rounded channel", "bead"},
    {"shallow channel", "low bead"},
    {"flat-bottomed groove", "flat-topped ridge"},
    {"rounded edge", "dish"},
    {"soft rounded edge", "shallow dish"},
    {"cove", "rounded lip"},
    {"shallow cove", "soft lip"},
    {"V groove", "ridge"},
    {"groove by the outline", "ridge by the outline"},
    {"groove by the face", "ridge by the face"},
    {"two grooves", "two ridges"},
    {"three channels", "three beads"},
    {"three grooves", "three ridges"},
    {"five channels", "five beads"},
}};

}  // namespace

StyleLook styleLook(int style) {
    return style >= 0 && style < kStyleCount ? kLooks[static_cast<size_t>(style)] : StyleLook{};
}

std::string_view styleName(int style) {
    return style >= 0 && style < kStyleCount ? kNames[static_cast<size_t>(style)] : "";
}

std::optional<int> parseStyle(std::string_view text) {
    int number = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size()) {
        if (number >= 0 && number < kStyleCount) return number;
        return std::nullopt;
    }
    for (int i = 0; i < kStyleCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == text) return i;
    }
    return std::nullopt;
}

}  // namespace bevelhost
