// The library's fifteen shading styles by number and by name.
#pragma once

#include <optional>
#include <string_view>

namespace bevelhost {

inline constexpr int kStyleCount = 15;

// Lower case with hyphens: "plane", "arc", "shallow-arc", ...
std::string_view styleName(int style);

// What the style's band looks like raised and sunken, in a few words
// ("rounded channel", "bead"), as its cross-section shows in the gallery.
struct StyleLook {
    std::string_view raised;
    std::string_view sunken;
};
StyleLook styleLook(int style);

// A number 0 to 14 or a style name.
std::optional<int> parseStyle(std::string_view text);

}  // namespace bevelhost
