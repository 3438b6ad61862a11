/*
 * Turns a name into its enum value by exact, case-sensitive comparison. Other text, such as
 * "Inner" or an empty name, gives nullopt, which the caller must check for.
 */
#include "geometry/band_names.h"

namespace bevelhost {

std::optional<BandPlacement> parsePlacement(std::string_view name) {
    if (name == "inner") return BandPlacement::Inner;
    if (name == "outer") return BandPlacement::Outer;
    if (name == "emboss") return BandPlacement::Emboss;
    if (name == "pillow") return BandPlacement::Pillow;
    return std::nullopt;
}

std::optional<BandJoin> parseJoin(std::string_view name) {
    if (name == "miter") return BandJoin::Miter;
    if (name == "round") return BandJoin::Round;
    if (name == "bevel") return BandJoin::Bevel;
    return std::nullopt;
}

}  // namespace bevelhost
