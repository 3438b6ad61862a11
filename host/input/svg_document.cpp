#include "input/svg_document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bevelhost/error.h"
#include "geometry/union_orientation.h"
#include "input/svg_stroke.h"
#include "input/svg_xml.h"

namespace bevelhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

// x' = a x + c y + e, y' = b x + d y + f, as SVG's matrix(a b c d e f).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }

    // The largest factor by which the matrix stretches a length: the
    // larger singular value.
    double stretch() const {
        const double s = a * a + b * b + c * c + d * d;
        const double det = a * d - b * c;
        return std::sqrt(0.5 * (s + std::sqrt(std::max(0.0, s * s - 4.0 * det * det))));
    }
};

// this, then m: points go through `m` first.
Matrix operator*(const Matrix& n, const Matrix& m) {
    return {n.a * m.a + n.c * m.b, n.b * m.a + n.d * m.b,       n.a * m.c + n.c * m.d,
            n.b * m.c + n.d * m.d, n.a * m.e + n.c * m.f + n.e, n.b * m.e + n.d * m.f + n.f};
}

std::string trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Numbers in a list separated by blanks and commas.
std::vector<double> numberList(std::string_view text, const std::string& where) {
    std::vector<double> out;
    const std::string s(text);
    const char* p = s.c_str();
    for (;;) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        if (!*p) return out;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v) || std::isalpha(static_cast<unsigned char>(*p))) {
            throw Error(where + ": '" + trim(text) + "' is not a list of numbers");
        }
        out.push_back(v);
        p = end;
    }
}

Matrix parseTransform(std::string_view text, const std::string& where) {
    Matrix m;
    size_t i = 0;
    for (;;) {
        while (i < text.size() &&
               (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ','))
            ++i;
        if (i >= text.size()) return m;
        const size_t open = text.find('(', i);
        const size_t close = text.find(')', i);
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
            throw Error(where + ": cannot read transform '" + trim(text) + "'");
        }
        const std::string name = trim(text.substr(i, open - i));
        const std::vector<double> v = numberList(text.substr(open + 1, close - open - 1), where);
        const size_t n = v.size();
        Matrix t;
        auto arity = [&](bool ok) {
            if (!ok) throw Error(where + ": wrong number of values in " + name + "()");
        };
        if (name == "matrix") {
            arity(n == 6);
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate") {
            arity(n == 1 || n == 2);
            t.e = v[0];
            t.f = n == 2 ? v[1] : 0.0;
        } else if (name == "scale") {
            arity(n == 1 || n == 2);
            t.a = v[0];
            t.d = n == 2 ? v[1] : v[0];
        } else if (name == "rotate") {
            arity(n == 1 || n == 3);
            const double r = v[0] * kPi / 180.0;
            const Matrix turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            if (n == 3) {
                t = Matrix{1, 0, 0, 1, v[1], v[2]} * turn * Matrix{1, 0, 0, 1, -v[1], -v[2]};
            } else {
                t = turn;
            }
        } else if (name == "skewX") {
            arity(n == 1);
            t.c = std::tan(v[0] * kPi / 180.0);
        } else if (name == "skewY") {
            arity(n == 1);
            t.b = std::tan(v[0] * kPi / 180.0);
        } else {
            throw Error(where + ": unknown transform '" + name + "'");
        }
        m = m * t;
        i = close + 1;
    }
}

// A length in user units; "px" and plain numbers are one, the absolute
// units at CSS's 96 per inch.  Relative units (%, em, ex) give nothing.
std::optional<double> length(std::string_view text, const std::string& where) {
    const std::string s = trim(text);
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v) || std::isalpha(static_cast<unsigned char>(s[0]))) {
        throw Error(where + ": '" + s + "' is not a length");
    }
    const std::string unit = trim(end);
    static const std::pair<const char*, double> kUnits[] = {
        {"", 1.0},    {"px", 1.0},         {"pt", 96.0 / 72.0}, {"pc", 16.0},
        {"in", 96.0}, {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4}, {"q", 96.0 / 101.6}};
    for (const auto& [name, factor] : kUnits) {
        if (unit == name) return v * factor;
    }
    if (unit == "%" || unit == "em" || unit == "ex") return std::nullopt;
    throw Error(where + ": '" + s + "' has an unknown unit");
}

// An attribute's value, empty when the element has none.
std::string_view valueOf(const SvgElement& n, const char* name) {
    const std::string* a = n.attribute(name);
    return a ? std::string_view(*a) : std::string_view();
}

// Presentation properties, from attributes or from the style attribute
// (which wins, as in CSS).
std::optional<std::string> property(const SvgElement& node, const char* name) {
    std::optional<std::string> value;
    if (const std::string* a = node.attribute(name)) value = trim(*a);
    const std::string style(valueOf(node, "style"));
    size_t i = 0;
    while (i < style.size()) {
        size_t end = style.find(';', i);
        if (end == std::string::npos) end = style.size();
        const std::string item = style.substr(i, end - i);
        const size_t colon = item.find(':');
        if (colon != std::string::npos && trim(item.substr(0, colon)) == name) {
            value = trim(item.substr(colon + 1));
        }
        i = end + 1;
    }
    return value;
}

// Elements that draw nothing themselves, or that only other elements use.
bool drawsNothing(std::string_view name) {
    static constexpr std::string_view kQuiet[] = {
        "defs",           "title",          "desc",    "metadata", "symbol",
        "clipPath",       "mask",           "pattern", "marker",   "filter",
        "linearGradient", "radialGradient", "script",  "cursor",   "view"};
    return std::find(std::begin(kQuiet), std::end(kQuiet), name) != std::end(kQuiet);
}

struct Inherited {
    Matrix transform;
    FillRule fillRule = FillRule::NonZero;
    bool filled = true;
    bool visible = true;
    SvgStrokeProperties stroke;
};

// The element's own properties, for the stroke's reading.
SvgPropertyLookup ownProperties(const SvgElement& n) {
    return [&n](std::string_view name) { return property(n, std::string(name).c_str()); };
}

class Reader {
  public:
    // `strokes`: null when strokes are left out.
    Reader(double tolerance, const SvgStrokeReader* strokes)
        : tolerance_(tolerance), strokes_(strokes) {}

    // Recursion as deep as the tree, which kMaxSvgNesting bounds.
    void children(const SvgElement& parent, const Inherited& outer) {
        for (const SvgElement& n : parent.children) element(n, outer);
    }

    void element(const SvgElement& n, const Inherited& outer) {
        const std::string& name = n.name;
        // Other vocabularies (an editor's own elements) draw nothing.
        if (name.find(':') != std::string::npos || drawsNothing(name)) return;
        if (property(n, "display") == "none") return;

        Inherited in = outer;
        const std::string where = "<" + name + ">";
        if (const std::string* t = n.attribute("transform")) {
            in.transform = outer.transform * parseTransform(*t, where);
        }
        if (const auto fill = property(n, "fill")) {
            if (*fill == "none")
                in.filled = false;
            else if (*fill != "inherit")
                in.filled = true;
        }
        if (const auto rule = property(n, "fill-rule")) {
            if (*rule == "evenodd")
                in.fillRule = FillRule::EvenOdd;
            else if (*rule == "nonzero")
                in.fillRule = FillRule::NonZero;
        }
        if (strokes_) in.stroke = strokes_->inherit(outer.stroke, ownProperties(n));
        if (const auto v = property(n, "visibility")) {
            if (*v == "hidden" || *v == "collapse")
                in.visible = false;
            else if (*v == "visible")
                in.visible = true;
        }
        for (const char* effect : {"clip-path", "mask", "filter"}) {
            const auto v = property(n, effect);
            if (v && *v != "none") note(effect);
        }

        if (name == "g" || name == "a") {
            children(n, in);
            return;
        }
        if (name == "svg") {  // nested: its own viewport is not read
            note("nested <svg>");
            children(n, in);
            return;
        }
        std::vector<Contour> (Reader::*outline)(const SvgElement&, const Matrix&,
                                                const std::string&) = nullptr;
        if (name == "path") outline = &Reader::path;
        if (name == "rect") outline = &Reader::rect;
        if (name == "circle" || name == "ellipse") outline = &Reader::ellipse;
        if (name == "polygon" || name == "polyline") outline = &Reader::polygon;
        const bool line = strokes_ && name == "line";  // drawn by its stroke alone
        if (!outline && !line) {
            note(where);
            return;
        }
        const bool stroked = strokes_ && strokes_->strokes(in.stroke);
        const auto stroke = property(n, "stroke");
        if (!strokes_ && stroke && *stroke != "none") note("stroke");
        if (!in.visible || (!in.filled && !stroked)) return;

        const std::vector<Contour> contours =
            outline ? (this->*outline)(n, in.transform, where) : std::vector<Contour>{};
        if (stroked) {
            const Matrix& m = in.transform;
            const StrokeTransform toCanvas{m.a, m.b, m.c, m.d, m.e, m.f};
            for (Contour& c : strokes_->outline(n, in.stroke, contours, toCanvas)) {
                shape_.contours.push_back(std::move(c));  // each already positive
            }
        }
        if (!in.filled || line) return;
        Shape part;
        part.fillRule = in.fillRule;
        for (const Contour& c : contours) {
            Contour mapped;
            mapped.reserve(c.size());
            for (Point p : c) mapped.push_back(in.transform.apply(p));
            part.contours.push_back(std::move(mapped));
        }
        orientForUnion(part);
        for (Contour& c : part.contours) shape_.contours.push_back(std::move(c));
    }

    void note(const std::string& what) {
        for (auto& [name, count] : unread_) {
            if (name == what) {
                ++count;
                return;
            }
        }
        unread_.emplace_back(what, 1);
    }

    std::string unreadText() const {
        std::string text;
        for (const auto& [name, count] : unread_) {
            if (!text.empty()) text += ", ";
            text += name + " (" + std::to_string(count) + ")";
        }
        return text;
    }

    Shape takeShape() { return std::move(shape_); }

  private:
    // The tolerance in the element's own units, so that it holds on the canvas.
    PathBuilder builder(const Matrix& m) const {
        const double stretch = m.stretch();
        return PathBuilder(stretch > 0.0 ? tolerance_ / stretch : tolerance_);
    }

    double number(const SvgElement& n, const char* attribute, const std::string& where) {
        const std::string* a = n.attribute(attribute);
        if (!a) return 0.0;
        const std::optional<double> v = length(*a, where + " " + attribute);
        if (!v) note("relative lengths");
        return v.value_or(0.0);
    }

    std::vector<Contour> path(const SvgElement& n, const Matrix& m, const std::string& where) {
        try {
            const double stretch = m.stretch();
            return parseSvgPath(valueOf(n, "d"), stretch > 0.0 ? tolerance_ / stretch : tolerance_);
        } catch (const Error& e) {
            throw Error(where + ": " + e.what());
        }
    }

    std::vector<Contour> polygon(const SvgElement& n, const Matrix&, const std::string& where) {
        const std::vector<double> v = numberList(valueOf(n, "points"), where + " points");
        Contour c;
        for (size_t i = 0; i + 1 < v.size(); i += 2) c.push_back({v[i], v[i + 1]});
        if (c.size() < 3) return {};
        return {c};
    }

    // The rounded rectangle as SVG defines it: corners of radii rx, ry,
    // each defaulting to the other and clamped to half the side.
    std::vector<Contour> rect(const SvgElement& n, const Matrix& m, const std::string& where) {
        const double x = number(n, "x", where), y = number(n, "y", where);
        const double w = number(n, "width", where), h = number(n, "height", where);
        if (!(w > 0.0) || !(h > 0.0)) return {};
        const bool hasRx = n.attribute("rx") && trim(*n.attribute("rx")) != "auto";
        const bool hasRy = n.attribute("ry") && trim(*n.attribute("ry")) != "auto";
        double rx = hasRx ? number(n, "rx", where) : 0.0;
        double ry = hasRy ? number(n, "ry", where) : 0.0;
        if (!hasRx) rx = ry;
        if (!hasRy) ry = rx;
        rx = std::clamp(rx, 0.0, w / 2.0);
        ry = std::clamp(ry, 0.0, h / 2.0);
        PathBuilder p = builder(m);
        p.moveTo({x + rx, y});
        p.lineTo({x + w - rx, y});
        p.arcTo(rx, ry, 0, false, true, {x + w, y + ry});
        p.lineTo({x + w, y + h - ry});
        p.arcTo(rx, ry, 0, false, true, {x + w - rx, y + h});
        p.lineTo({x + rx, y + h});
        p.arcTo(rx, ry, 0, false, true, {x, y + h - ry});
        p.lineTo({x, y + ry});
        p.arcTo(rx, ry, 0, false, true, {x + rx, y});
        return p.finish();
    }

    // Four quarter arcs from the rightmost point, in the direction of
    // increasing angle, as SVG lays a circle's outline.
    std::vector<Contour> ellipse(const SvgElement& n, const Matrix& m, const std::string& where) {
        const double cx = number(n, "cx", where), cy = number(n, "cy", where);
        double rx, ry;
        if (n.name == "circle") {
            rx = ry = number(n, "r", where);
        } else {
            rx = number(n, "rx", where);
            ry = number(n, "ry", where);
        }
        if (!(rx > 0.0) || !(ry > 0.0)) return {};
        PathBuilder p = builder(m);
        p.moveTo({cx + rx, cy});
        p.arcTo(rx, ry, 0, false, true, {cx, cy + ry});
        p.arcTo(rx, ry, 0, false, true, {cx - rx, cy});
        p.arcTo(rx, ry, 0, false, true, {cx, cy - ry});
        p.arcTo(rx, ry, 0, false, true, {cx + rx, cy});
        return p.finish();
    }

    double tolerance_;
    const SvgStrokeReader* strokes_;
    Shape shape_;
    std::vector<std::pair<std::string, int>> unread_;
};

// The root's viewport: its size in pixels and the viewBox mapped onto it.
struct Viewport {
    std::optional<double> width, height;
    Matrix toCanvas;
};

Viewport viewportOf(const SvgElement& root) {
    Viewport v;
    v.width = length(valueOf(root, "width"), "<svg> width");
    v.height = length(valueOf(root, "height"), "<svg> height");
    const std::string* box = root.attribute("viewBox");
    if (!box) {
        if (!v.width || !v.height) v.width = v.height = std::nullopt;
        return v;
    }
    const std::vector<double> b = numberList(*box, "<svg> viewBox");
    if (b.size() != 4 || !(b[2] > 0.0) || !(b[3] > 0.0)) {
        throw Error("<svg> viewBox must be four numbers, the width and height above 0");
    }
    if (!v.width && !v.height) {
        v.width = b[2];
        v.height = b[3];
    } else if (!v.width) {
        v.width = *v.height * b[2] / b[3];
    } else if (!v.height) {
        v.height = *v.width * b[3] / b[2];
    }
    double sx = *v.width / b[2], sy = *v.height / b[3];
    const std::string aspect = trim(valueOf(root, "preserveAspectRatio"));
    double ax = 0.5, ay = 0.5;  // xMidYMid
    if (aspect.rfind("none", 0) != 0) {
        const bool slice = aspect.find("slice") != std::string::npos;
        const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
        if (aspect.find("xMin") != std::string::npos) ax = 0.0;
        if (aspect.find("xMax") != std::string::npos) ax = 1.0;
        if (aspect.find("YMin") != std::string::npos) ay = 0.0;
        if (aspect.find("YMax") != std::string::npos) ay = 1.0;
    }
    v.toCanvas = {sx,
                  0,
                  0,
                  sy,
                  ax * (*v.width - b[2] * sx) - b[0] * sx,
                  ay * (*v.height - b[3] * sy) - b[1] * sy};
    return v;
}

}  // namespace

SvgDocument readSvgDocument(std::string_view xml, double tolerance, const SvgOptions& options) {
    return interpretSvg(parseSvgXml(xml), tolerance, options);
}

SvgDocument interpretSvg(const SvgElement& root, double tolerance, const SvgOptions& options) {
    std::string rootName = root.name;
    if (const size_t colon = rootName.find(':'); colon != std::string::npos) {
        rootName = rootName.substr(colon + 1);
    }
    if (rootName != "svg") throw Error("the root element is <" + root.name + ">, not <svg>");

    const Viewport viewport = viewportOf(root);
    std::optional<SvgStrokeReader> strokes;
    if (options.strokes == SvgStrokes::Fill) strokes.emplace(root, tolerance);
    Reader reader(tolerance, strokes ? &*strokes : nullptr);
    Inherited top;
    top.transform = viewport.toCanvas;
    if (strokes) top.stroke = strokes->inherit({}, ownProperties(root));
    if (const auto fill = property(root, "fill"); fill == "none") top.filled = false;
    if (const auto rule = property(root, "fill-rule"); rule == "evenodd") {
        top.fillRule = FillRule::EvenOdd;
    }
    if (const std::string* t = root.attribute("transform")) {
        top.transform = top.transform * parseTransform(*t, "<svg>");
    }
    reader.children(root, top);

    SvgDocument out;
    out.shape = reader.takeShape();
    out.width = viewport.width;
    out.height = viewport.height;
    out.unread = reader.unreadText();
    return out;
}

}  // namespace bevelhost
