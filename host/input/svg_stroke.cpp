#include "input/svg_stroke.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "bevelhost/css_colour.h"
#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "geometry/fill_rules.h"
#include "geometry/fixed_point.h"
#include "input/svg_number.h"

namespace bevelhost {

namespace {

// Without a size of its own the root is as large as CSS makes an image
// that gives none.
constexpr double kDefaultViewportWidth = 300.0;
constexpr double kDefaultViewportHeight = 150.0;
// CSS's ex when the font's own is not known: half an em.
constexpr double kExPerEm = 0.5;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool digit(std::string_view s, size_t i) {
    return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));
}

// The length of the number CSS reads at the start of `s`: sign, digits,
// one point, an exponent.
size_t numberLength(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t begin = i;
    while (digit(s, i)) ++i;
    if (i < s.size() && s[i] == '.' && digit(s, i + 1)) {
        ++i;
        while (digit(s, i)) ++i;
    }
    if (i == begin) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t e = i + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        if (digit(s, e)) {
            while (digit(s, e)) ++e;
            i = e;
        }
    }
    return i;
}

// A length or a plain number: absolute units at CSS's 96 pixels per inch.
std::optional<SvgLength> lengthOf(std::string_view text) {
    const std::string_view s = svgTrimmed(text);
    const size_t n = numberLength(s);
    if (n == 0) return std::nullopt;
    const std::optional<double> v = parseNumber(s.substr(0, n));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    const std::string unit = lower(s.substr(n));
    static const std::pair<const char*, double> kAbsolute[] = {
        {"", 1.0},    {"px", 1.0},         {"pt", 96.0 / 72.0}, {"pc", 16.0},
        {"in", 96.0}, {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4}, {"q", 96.0 / 101.6}};
    for (const auto& [name, factor] : kAbsolute) {
        if (unit == name) return SvgLength{*v * factor, SvgLength::Unit::User};
    }
    if (unit == "%") return SvgLength{*v, SvgLength::Unit::Percent};
    if (unit == "em") return SvgLength{*v, SvgLength::Unit::Em};
    if (unit == "ex") return SvgLength{*v, SvgLength::Unit::Ex};
    return std::nullopt;
}

std::optional<double> numberOf(std::string_view text) {
    const std::optional<double> v = parseNumber(svgTrimmed(text));
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// An opacity: a number or a percentage, clamped to 0..1.
std::optional<double> opacityOf(std::string_view text) {
    std::string_view s = svgTrimmed(text);
    const bool percent = !s.empty() && s.back() == '%';
    if (percent) s.remove_suffix(1);
    std::optional<double> v = numberOf(s);
    if (!v) return std::nullopt;
    return std::clamp(percent ? *v / 100.0 : *v, 0.0, 1.0);
}

std::optional<StrokeJoin> joinOf(std::string_view text) {
    const std::string_view s = svgTrimmed(text);
    if (s == "miter") return StrokeJoin::Miter;
    if (s == "round") return StrokeJoin::Round;
    if (s == "bevel") return StrokeJoin::Bevel;
    return std::nullopt;
}

std::optional<StrokeCap> capOf(std::string_view text) {
    const std::string_view s = svgTrimmed(text);
    if (s == "butt") return StrokeCap::Butt;
    if (s == "round") return StrokeCap::Round;
    if (s == "square") return StrokeCap::Square;
    return std::nullopt;
}

// A list of lengths between commas and blanks; "none" is the empty list,
// a negative or unreadable entry makes the whole list invalid.
std::optional<std::vector<SvgLength>> dashListOf(std::string_view text) {
    const std::string_view s = svgTrimmed(text);
    std::vector<SvgLength> out;
    if (s == "none") return out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (isSvgBlank(s[i]) || s[i] == ',')) ++i;
        if (i == s.size()) break;
        size_t end = i;
        while (end < s.size() && !isSvgBlank(s[end]) && s[end] != ',') ++end;
        const std::optional<SvgLength> v = lengthOf(s.substr(i, end - i));
        if (!v || v->value < 0.0) return std::nullopt;
        if (out.size() == kMaxDashEntries) {
            throw Error("stroke-dasharray has more than " + std::to_string(kMaxDashEntries) +
                        " entries");
        }
        out.push_back(*v);
        i = end;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// The font size for em and ex: an absolute length, or one relative to the
// inherited size; keywords keep that size.
double fontSizeOf(std::string_view text, double inherited) {
    const std::optional<SvgLength> v = lengthOf(text);
    if (!v || v->value < 0.0) return inherited;
    switch (v->unit) {
        case SvgLength::Unit::User:
            return v->value;
        case SvgLength::Unit::Percent:
            return inherited * v->value / 100.0;
        case SvgLength::Unit::Em:
            return inherited * v->value;
        case SvgLength::Unit::Ex:
            return inherited * v->value * kExPerEm;
    }
    return inherited;
}

const std::string* attributeOf(const SvgElement& e, const char* name) { return e.attribute(name); }

double viewportSide(const SvgElement& root, const char* name, double otherwise) {
    const std::string* a = attributeOf(root, name);
    const std::optional<SvgLength> v = a ? lengthOf(*a) : std::nullopt;
    return v && v->unit == SvgLength::Unit::User && v->value > 0.0 ? v->value : otherwise;
}

bool isPaintServer(std::string_view name) {
    return name == "linearGradient" || name == "radialGradient" || name == "pattern" ||
           name == "meshgradient" || name == "hatch" || name == "solidcolor";
}

// Recursion as deep as the tree, which kMaxSvgNesting bounds.
void collectPaintServers(const SvgElement& e, std::unordered_set<std::string>& ids) {
    if (isPaintServer(e.name)) {
        if (const std::string* id = e.attribute("id")) ids.insert(*id);
    }
    for (const SvgElement& child : e.children) collectPaintServers(child, ids);
}

std::vector<double> numbersIn(std::string_view text) {
    std::vector<double> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (isSvgBlank(text[i]) || text[i] == ',')) ++i;
        const size_t n = numberLength(text.substr(i));
        if (n == 0) break;  // as far as the list reads, as SVG draws it
        const std::optional<double> v = parseNumber(text.substr(i, n));
        if (!v) break;
        out.push_back(*v);
        i += n;
    }
    return out;
}

double pathLengthOf(const std::vector<Subpath>& path) {
    double total = 0.0;
    for (const Subpath& s : path) {
        const size_t n = s.points.size();
        for (size_t i = 0; i + 1 < n + (s.closed && n > 1 ? 1 : 0); ++i) {
            const Point d = s.points[(i + 1) % n] - s.points[i];
            total += std::hypot(d.x, d.y);
        }
    }
    return total;
}

// With `pathLength` the author counts distances along the path in units of
// their own: the dashes and their offset stretch to the path's real length.
void scaleToPathLength(const SvgElement& e, const std::vector<Subpath>& path, StrokeStyle& style) {
    const std::string* given = e.attribute("pathLength");
    const std::optional<double> authored = given ? numberOf(*given) : std::nullopt;
    if (style.dashes.empty() || !authored || !(*authored > 0.0)) return;
    const double factor = pathLengthOf(path) / *authored;
    for (double& d : style.dashes) d *= factor;
    style.dashOffset *= factor;
}

// The polygons' union, worked out here a few neighbours at a time (so that
// the many small polygons of a curve's stroke do not meet all at once in
// the shape's one sweep), in a frame that brings them as near the fill
// grid's range as a power of two allows: the grid's rounding then stays far
// below what the canvas shows, however the picture is scaled later.  The
// holes lie inside their outer contours, so the result still unites with
// the rest of the shape under NonZero.
// A stroke of fewer polygons (a line, a rectangle) goes as it is: the
// shape's sweep takes so few at no cost.
constexpr size_t kResolvedFrom = 64;

std::vector<Contour> resolved(std::vector<Contour> polygons) {
    if (polygons.size() < kResolvedFrom) return polygons;
    const Bounds b = boundsOf(Shape{polygons, FillRule::NonZero});
    const Point centre{std::round((b.minX + b.maxX) / 2.0), std::round((b.minY + b.maxY) / 2.0)};
    const double reach = std::max(
        {b.maxX - centre.x, centre.x - b.minX, b.maxY - centre.y, centre.y - b.minY, 1e-3});
    const double scale = std::exp2(std::floor(std::log2(kMaxCoordinate / 2.0 / reach)));
    for (Contour& c : polygons) {
        for (Point& q : c) q = scale * (q - centre);
    }
    std::vector<Contour> out = unitedArea({}, polygons);
    for (Contour& c : out) {
        for (Point& q : c) q = (1.0 / scale) * q + centre;
    }
    return out;
}

}  // namespace

SvgStrokeReader::SvgStrokeReader(const SvgElement& root, double tolerance) : tolerance_(tolerance) {
    viewportWidth_ = viewportSide(root, "width", kDefaultViewportWidth);
    viewportHeight_ = viewportSide(root, "height", kDefaultViewportHeight);
    if (const std::string* box = attributeOf(root, "viewBox")) {
        const std::vector<double> b = numbersIn(*box);
        if (b.size() == 4 && b[2] > 0.0 && b[3] > 0.0) {
            viewportWidth_ = b[2];
            viewportHeight_ = b[3];
        }
    }
    collectPaintServers(root, paintServers_);
}

// none, a colour, currentColor, url(#id) with a fallback; nullopt when the
// value is not a paint.
std::optional<bool> SvgStrokeReader::paintShows(std::string_view paint) const {
    std::string_view s = svgTrimmed(paint);
    if (s.rfind("url(", 0) == 0) {
        const size_t close = s.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view target = svgTrimmed(s.substr(4, close - 4));
        if (target.size() >= 2 && (target.front() == '"' || target.front() == '\'') &&
            target.back() == target.front()) {
            target = target.substr(1, target.size() - 2);
        }
        if (!target.empty() && target.front() == '#' &&
            paintServers_.count(std::string(target.substr(1)))) {
            return true;
        }
        const std::string_view fallback = svgTrimmed(s.substr(close + 1));
        if (fallback.empty()) return false;
        return paintShows(fallback).value_or(false);
    }
    if (s == "none" || s == "context-fill" || s == "context-stroke") return false;
    if (lower(s) == "currentcolor") return true;
    try {
        return parseColour(s).a > 0;
    } catch (const Error&) {
        return std::nullopt;
    }
}

SvgStrokeProperties SvgStrokeReader::inherit(const SvgStrokeProperties& parent,
                                             const SvgPropertyLookup& own) const {
    SvgStrokeProperties p = parent;
    // A value given, neither "inherit" nor invalid, replaces the parent's.
    const auto given = [&](std::string_view name, auto read, auto& into) {
        const std::optional<std::string> v = own(name);
        if (!v || svgTrimmed(*v) == "inherit") return;
        if (const auto value = read(*v)) into = *value;
    };
    given(
        "stroke", [&](std::string_view v) { return paintShows(v); }, p.paints);
    given("stroke-opacity", opacityOf, p.opacity);
    given(
        "stroke-width",
        [](std::string_view v) {
            const std::optional<SvgLength> w = lengthOf(v);
            return w && w->value >= 0.0 ? w : std::nullopt;
        },
        p.width);
    given("stroke-linejoin", joinOf, p.join);
    given("stroke-linecap", capOf, p.cap);
    given(
        "stroke-miterlimit",
        [](std::string_view v) {
            const std::optional<double> m = numberOf(v);
            return m && *m >= 1.0 ? m : std::nullopt;
        },
        p.miterLimit);
    if (const std::optional<std::string> v = own("stroke-dasharray");
        v && svgTrimmed(*v) != "inherit") {
        if (auto list = dashListOf(*v)) {
            p.dashes = list->empty()
                           ? nullptr
                           : std::make_shared<const std::vector<SvgLength>>(std::move(*list));
        }
    }
    given("stroke-dashoffset", lengthOf, p.dashOffset);
    if (const std::optional<std::string> v = own("font-size")) {
        p.fontSize = fontSizeOf(*v, parent.fontSize);
    }
    const std::optional<std::string> effect = own("vector-effect");
    p.nonScaling = effect && svgTrimmed(*effect) == "non-scaling-stroke";
    return p;
}

bool SvgStrokeReader::strokes(const SvgStrokeProperties& p) const {
    return p.paints && p.opacity > 0.0 && user(p.width, 1.0, p) > 0.0;
}

// A length in user units; a percentage of `percentOf`.
double SvgStrokeReader::user(const SvgLength& length, double percentOf,
                             const SvgStrokeProperties& p) const {
    switch (length.unit) {
        case SvgLength::Unit::User:
            return length.value;
        case SvgLength::Unit::Percent:
            return length.value / 100.0 * percentOf;
        case SvgLength::Unit::Em:
            return length.value * p.fontSize;
        case SvgLength::Unit::Ex:
            return length.value * p.fontSize * kExPerEm;
    }
    return length.value;
}

std::vector<Subpath> SvgStrokeReader::subpaths(const SvgElement& e, const SvgStrokeProperties& p,
                                               const std::vector<Contour>& closedOutline,
                                               double tolerance) const {
    if (e.name == "path") {
        const std::string* d = e.attribute("d");
        return d ? parseSvgSubpaths(*d, tolerance) : std::vector<Subpath>{};
    }
    if (e.name == "polyline") {
        const std::string* points = e.attribute("points");
        const std::vector<double> v = points ? numbersIn(*points) : std::vector<double>{};
        Subpath s;
        for (size_t i = 0; i + 1 < v.size(); i += 2) s.points.push_back({v[i], v[i + 1]});
        if (s.points.size() < 2) return {};
        return {s};
    }
    if (e.name == "line") {
        const auto at = [&](const char* name, double percentOf) {
            const std::string* a = e.attribute(name);
            const std::optional<SvgLength> v = a ? lengthOf(*a) : std::nullopt;
            return v ? user(*v, percentOf, p) : 0.0;
        };
        const Point a{at("x1", viewportWidth_), at("y1", viewportHeight_)};
        const Point b{at("x2", viewportWidth_), at("y2", viewportHeight_)};
        return {Subpath{{a, b}, false}};
    }
    std::vector<Subpath> out;
    for (const Contour& c : closedOutline) out.push_back({c, true});
    return out;
}

// The properties in user units; spends the budget by the dash list's
// length, which may be long and inherited by many elements.
StrokeStyle SvgStrokeReader::styleOf(const SvgStrokeProperties& p) const {
    // The diagonal's share that a percentage of a width takes.
    const double diagonal = std::hypot(viewportWidth_, viewportHeight_) / std::sqrt(2.0);
    StrokeStyle style;
    style.width = user(p.width, diagonal, p);
    style.join = p.join;
    style.miterLimit = p.miterLimit;
    style.cap = p.cap;
    if (p.dashes) {
        budget_.spendDashSteps(p.dashes->size());
        style.dashes.reserve(p.dashes->size());
        for (const SvgLength& d : *p.dashes) style.dashes.push_back(user(d, diagonal, p));
    }
    style.dashOffset = user(p.dashOffset, diagonal, p);
    return style;
}

std::vector<Contour> SvgStrokeReader::outline(const SvgElement& e, const SvgStrokeProperties& p,
                                              const std::vector<Contour>& closedOutline,
                                              const StrokeTransform& toCanvas) const {
    // The path's curves within the tolerance on the canvas, as the fills'.
    const StrokeTransform& m = toCanvas;
    const double sum = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    const double det = m.a * m.d - m.b * m.c;
    const double stretch =
        std::sqrt(0.5 * (sum + std::sqrt(std::max(0.0, sum * sum - 4.0 * det * det))));
    const double pathTolerance = stretch > 0.0 ? tolerance_ / stretch : tolerance_;
    try {
        StrokeStyle style = styleOf(p);
        const std::vector<Subpath> path = subpaths(e, p, closedOutline, pathTolerance);
        scaleToPathLength(e, path, style);
        return resolved(strokePolygons(path, style, toCanvas, p.nonScaling, tolerance_, budget_));
    } catch (const Error& err) {
        throw Error("<" + e.name + "> stroke: " + err.what());
    }
}

}  // namespace bevelhost
