// An SVG element's stroke: its properties as SVG reads and inherits them,
// and the outline it paints.  Read: `stroke` (none, a colour, `url()` to a
// gradient or pattern with its fallback; transparent, alpha 0 and
// `stroke-opacity` 0 paint nothing), `stroke-width` (with units, % of the
// viewport's diagonal, em and ex), `stroke-linejoin`, `stroke-linecap`,
// `stroke-miterlimit`, `stroke-dasharray`, `stroke-dashoffset` and
// `vector-effect: non-scaling-stroke`.  An invalid value is dropped, as CSS
// drops it, so the element keeps what it inherits.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bevelhost/geometry.h"
#include "geometry/stroke.h"
#include "input/svg_tree.h"

namespace bevelhost {

// An element's own value of a property, by name, as the reader's cascade
// gives it (attribute, style attribute or style sheet), or nullopt.  A
// lookup that already hands down inherited values serves as well: inherit()
// from the initial properties then.
using SvgPropertyLookup = std::function<std::optional<std::string>(std::string_view name)>;

// A length as a stroke property holds it until it is used: user units, or
// a fraction of the viewport or of the font.
struct SvgLength {
    enum class Unit { User, Percent, Em, Ex };
    double value = 0.0;
    Unit unit = Unit::User;
};

// The stroke properties of an element once inherited (initially: none,
// 1 wide, miter 4, butt, solid).
struct SvgStrokeProperties {
    bool paints = false;  // the paint is one that shows
    double opacity = 1.0;
    SvgLength width{1.0};
    StrokeJoin join = StrokeJoin::Miter;
    double miterLimit = 4.0;
    StrokeCap cap = StrokeCap::Butt;
    // Shared down the tree: a long list is read once, not copied per element.
    std::shared_ptr<const std::vector<SvgLength>> dashes;  // null: solid
    SvgLength dashOffset{0.0};
    double fontSize = 16.0;   // user units, for em and ex
    bool nonScaling = false;  // vector-effect, which is not inherited
};

// More entries than any drawing's dash pattern has; a longer list is refused
// before it is stored.
inline constexpr size_t kMaxDashEntries = size_t{1} << 20;

class SvgStrokeReader {
  public:
    // `root` gives the viewport for percentages and the paint servers that
    // url() may name; curves flatten within `tolerance` canvas pixels.
    SvgStrokeReader(const SvgElement& root, double tolerance);

    // The element's properties: its own valid values over its parent's.
    // Throws Error for a dash list longer than kMaxDashEntries.
    SvgStrokeProperties inherit(const SvgStrokeProperties& parent,
                                const SvgPropertyLookup& own) const;

    // Whether the element paints a stroke at all.
    bool strokes(const SvgStrokeProperties& p) const;

    // The stroke of a shape element as polygons on the canvas that NonZero
    // fills as their union (see geometry/stroke.h).  `closedOutline`: the
    // outline in user units that the reader fills, the path a <rect>,
    // <circle>, <ellipse> or <polygon> strokes; <path>, <polyline> and
    // <line> are read here, open as they are.  Throws Error naming the
    // element, also once the document's strokes together spend more than
    // one StrokeBudget.
    std::vector<Contour> outline(const SvgElement& element, const SvgStrokeProperties& p,
                                 const std::vector<Contour>& closedOutline,
                                 const StrokeTransform& toCanvas) const;

  private:
    double user(const SvgLength& length, double percentOf, const SvgStrokeProperties& p) const;
    StrokeStyle styleOf(const SvgStrokeProperties& p) const;
    std::optional<bool> paintShows(std::string_view paint) const;
    std::vector<Subpath> subpaths(const SvgElement& element, const SvgStrokeProperties& p,
                                  const std::vector<Contour>& closedOutline,
                                  double tolerance) const;

    double tolerance_;
    // The document's strokes together stay within one shape's limits.
    mutable StrokeBudget budget_;
    double viewportWidth_, viewportHeight_;
    std::unordered_set<std::string> paintServers_;  // their ids
};

}  // namespace bevelhost
