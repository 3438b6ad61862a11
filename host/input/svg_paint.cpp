/*
 * Decides whether a paint leaves any mark, without working out its colour. svgPaints() tests the
 * opacity, then "none", then a url() with its fallback, and passes what remains to colourPaints().
 * Paint servers are looked up through the caller's byId, and unreadable paints come back as a
 * warning in the answer, not as an exception.
 */
#include "input/svg_paint.h"

#include <cctype>

#include "bevelhost/css_colour.h"
#include "bevelhost/error.h"
#include "common/quoted_excerpt.h"
#include "input/svg_names.h"
#include "input/svg_number.h"
#include "input/svg_tree.h"

namespace bevelhost {

namespace {

bool isGradient(std::string_view name) {
    return name == "linearGradient" || name == "radialGradient";
}

// Whether the paint server paints: a pattern does, a gradient only with
// stops, its own or those of the gradients its href leads to (without any
// it paints as none would).
bool paintServerPaints(const SvgElement& server, const SvgElementById& byId) {
    // Bounds the walk, so gradients whose hrefs form a loop end as having no stops.
    constexpr int kMaxHrefHops = 16;
    const std::string_view name = localName(server.name);
    if (name == "pattern" || name == "meshgradient" || name == "solidcolor") return true;
    const SvgElement* g = &server;
    for (int hop = 0; hop < kMaxHrefHops && g && isGradient(localName(g->name)); ++hop) {
        for (const SvgElement& child : g->children) {
            if (localName(child.name) == "stop") return true;
        }
        const std::string* href = g->attribute("href");
        if (!href) href = g->attribute("xlink:href");
        if (!href || href->empty() || href->front() != '#') return false;
        g = byId(std::string_view(*href).substr(1));
    }
    return false;
}

// A colour, or currentColor: whether its alpha leaves anything.
SvgPaintAnswer colourPaints(std::string_view text, const std::optional<std::string>& colour) {
    if (text == "currentColor" || text == "currentcolor") {
        // With no color property, or one that names itself, currentColor counts as painting.
        if (!colour || *colour == "currentColor" || *colour == "currentcolor") return {true, ""};
        // Passing no colour on keeps this to a single further step.
        return colourPaints(*colour, std::nullopt);
    }
    try {
        return {parseColour(text).a > 0, ""};
    } catch (const Error&) {
        return {true, "paint " + quotedExcerpt(text) + " is not a colour; read as black"};
    }
}

bool opacityLeavesNothing(const std::optional<std::string>& opacity) {
    if (!opacity) return false;
    std::string_view s = svgTrimmed(*opacity);
    size_t pos = 0;
    const std::optional<double> v = scanSvgNumber(s, pos);
    // An opacity that is not a number does not hide the shape; the paint decides.
    if (!v) return false;
    const bool percent = s.substr(pos) == "%";
    // Zero and negative values leave nothing, as number or percentage, so "0", "-0.5" and "0%" all
    // count. Other text after the number makes this false.
    return *v <= 0.0 && (pos == s.size() || percent);
}

}  // namespace

SvgPaintAnswer svgPaints(const std::optional<std::string>& paint,
                         const std::optional<std::string>& opacity,
                         const std::optional<std::string>& colour, const SvgElementById& byId) {
    // Tested first, so an unreadable paint at zero opacity gives no warning.
    if (opacityLeavesNothing(opacity)) return {false, ""};
    if (!paint) return {true, ""};
    std::string_view p = svgTrimmed(*paint);
    if (p == "none") return {false, ""};
    if (p.substr(0, 4) == "url(") {
        const size_t close = p.find(')');
        if (close == std::string_view::npos) {
            return {false, "paint " + quotedExcerpt(p) + " lacks its closing ')'; nothing painted"};
        }
        // For "url('#grad') red" the reference is cut to '#grad' in quotes, then to #grad, byId is
        // asked for "grad", and "red" is left as the fallback.
        std::string_view ref = svgTrimmed(p.substr(4, close - 4));
        if (ref.size() >= 2 && (ref.front() == '"' || ref.front() == '\'')) {
            ref = ref.substr(1, ref.size() - 2);
        }
        const SvgElement* target =
            !ref.empty() && ref.front() == '#' ? byId(ref.substr(1)) : nullptr;
        const std::string_view targetName = target ? localName(target->name) : "";
        if (isGradient(targetName) || targetName == "pattern" || targetName == "meshgradient" ||
            targetName == "solidcolor") {
            // A gradient that is found but has no stops answers here, so its fallback is not
            // consulted.
            return {paintServerPaints(*target, byId), ""};
        }
        // Reached when the reference is not a local id, finds no element, or finds one that is no
        // paint server.
        const std::string_view fallback = svgTrimmed(p.substr(close + 1));
        if (fallback.empty() || fallback == "none") return {false, ""};
        return colourPaints(fallback, colour);
    }
    return colourPaints(p, colour);
}

}  // namespace bevelhost
