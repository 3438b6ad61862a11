// The library's fifteen shading styles by number and by name.
#pragma once

#include <optional>
#include <string_view>

namespace bevelhost {

inline constexpr int kStyleCount = 15;

// Lower case with hyphens: "plane", "arc", "shallow-arc", ...
std::string_view styleName(int style);

// A number 0 to 14 or a style name.
std::optional<int> parseStyle(std::string_view text);

}  // namespace bevelhost
