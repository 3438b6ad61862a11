// The band's placements and joins by name, as the command line and the
// settings spell them.
#pragma once

#include <optional>
#include <string_view>

#include "bevelhost/facets.h"

namespace bevelhost {

// "inner", "outer", "emboss" or "pillow".
std::optional<BandPlacement> parsePlacement(std::string_view name);

// "miter", "round" or "bevel".
std::optional<BandJoin> parseJoin(std::string_view name);

}  // namespace bevelhost
