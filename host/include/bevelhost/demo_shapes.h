// The built-in shapes of `bevel-render --demo`.
#pragma once

#include <optional>
#include <string_view>

#include "bevelhost/geometry.h"

namespace bevelhost {

// "star", "ring" or "rounded-rect", with its top-left at (0, 0).
std::optional<Shape> demoShape(std::string_view name);

}  // namespace bevelhost
