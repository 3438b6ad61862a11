// Whether an element's fill paints anything: paint servers by reference,
// their fallbacks, colours with their alpha, and the fill's opacity.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bevelhost {

// The element of an id ("grad" for url(#grad)), or nullptr.
using SvgElementById = std::function<const struct SvgElement*(std::string_view id)>;

struct SvgPaintAnswer {
    bool paints;
    std::string warning;  // a value that could not be read, or empty
};

// `paint` as the fill property gives it (nothing: black), `opacity` the
// fill-opacity, `colour` the color property for currentColor.  A url() to a
// pattern, or to a gradient with stops (its own or by href), paints; to a
// gradient without stops nothing; to anything else, or to nothing, the
// fallback after it decides, and without one nothing is painted.  A value that is no
// paint is read as black, with a warning.
SvgPaintAnswer svgPaints(const std::optional<std::string>& paint,
                         const std::optional<std::string>& opacity,
                         const std::optional<std::string>& colour, const SvgElementById& byId);

}  // namespace bevelhost
