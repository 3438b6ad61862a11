#include "input/svg_document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/work_limits.h"
#include "common/quoted_excerpt.h"
#include "geometry/area_intersection.h"
#include "geometry/contour_crossings.h"
#include "geometry/fill_rules.h"
#include "geometry/painted_parts.h"
#include "geometry/union_orientation.h"
#include "input/svg_expanded_size.h"
#include "input/svg_names.h"
#include "input/svg_notes.h"
#include "input/svg_number.h"
#include "input/svg_paint.h"
#include "input/svg_path.h"
#include "input/svg_stroke.h"
#include "input/svg_style.h"
#include "input/svg_transform.h"
#include "input/svg_viewport.h"
#include "input/svg_xml.h"

namespace bevelhost {

namespace {

// Elements drawn, counting every copy that <use> makes: a file that refers
// to its own parts again and again grows no further than a file this long.
constexpr size_t kMaxDrawnElements = kMaxSvgElements;
// Elements inside one another, counting those <use> brings in: the tree's
// own bound and a few levels of references on top.
constexpr int kMaxDrawingDepth = kMaxSvgNesting + 64;
// Clip paths clipped by clip paths: far more than any drawing has.
constexpr int kMaxClipNesting = 32;
// Outline points that clipping hands to the polygon library over the whole
// document: a few seconds of its work.
constexpr size_t kMaxClipWork = size_t{1} << 19;

// A value of the element that SVG calls in error: the element is dropped.
class SvgValueError : public Error {
  public:
    using Error::Error;
};

std::string trim(std::string_view s) { return std::string(svgTrimmed(s)); }

// Elements that draw nothing themselves, or that only other elements use.
bool drawsNothing(std::string_view name) {
    static constexpr std::string_view kQuiet[] = {"defs",
                                                  "title",
                                                  "desc",
                                                  "metadata",
                                                  "symbol",
                                                  "clipPath",
                                                  "mask",
                                                  "pattern",
                                                  "marker",
                                                  "filter",
                                                  "style",
                                                  "linearGradient",
                                                  "script",
                                                  "radialGradient",
                                                  "cursor",
                                                  "view",
                                                  "font",
                                                  "font-face",
                                                  "animate",
                                                  "set",
                                                  "animateTransform",
                                                  "animateMotion"};
    return std::find(std::begin(kQuiet), std::end(kQuiet), name) != std::end(kQuiet);
}

// What an element hands down to its children besides its properties.
struct Frame {
    const SvgStyle* style;
    SvgMatrix toCanvas;
    SvgLengthBasis basis;
    const SvgNamespaces* namespaces;
    SvgStrokeProperties stroke;
};

// One shape element, with everything that decides what it draws: the
// element, its resolved properties, where its user space lies on the
// canvas, and what its relative lengths are relative to.
struct ShapeElement {
    const SvgElement& element;
    const std::string& name;  // its SVG name, without any prefix
    const SvgStyle& style;
    const SvgMatrix& toCanvas;
    const SvgLengthBasis& basis;
    const SvgStrokeProperties& stroke;
    std::string label;  // "<rect id=\"a\">", for messages
};

// What an element itself says of a property: a value handed down is read
// once, up the tree (a long dash list on a group is not read again for each
// element in it), and one in error is dropped there, so the parent's stays.
SvgPropertyLookup ownProperties(const SvgStyle& style) {
    return [&style](std::string_view name) -> std::optional<std::string> {
        return style.declares(name) ? style.get(name) : std::nullopt;
    };
}

class Reader {
  public:
    // `strokes`: null when strokes are left out.
    Reader(const SvgElement& root, double tolerance, const SvgStrokeReader* strokes)
        : tolerance_(tolerance),
          strokes_(strokes),
          expandedSizes_([this](std::string_view id) { return byId(id); }, kMaxDrawnElements) {
        collectIdsAndSheets(root);
    }

    void drawRoot(const SvgElement& root, const SvgNamespaces& namespaces,
                  const SvgRootViewport& viewport) {
        const SvgStyle style(nullptr, root, sheet_);
        if (style.get("display") == "none") return;
        Frame frame{&style, viewport.toCanvas, viewport.basis, &namespaces, {}};
        frame.basis.fontSize = fontSize(style, frame.basis, "<svg>");
        if (strokes_) frame.stroke = strokes_->inherit({}, ownProperties(style));
        if (const auto t = style.get("transform")) applyTransform(*t, "<svg>", frame.toCanvas);
        children(root, frame);
        if (sheet_.rulesLeftOut() > 0) notes_.unread("<style> rules beyond simple selectors");
    }

    Shape takeShape() { return Shape{shape_.take(), FillRule::NonZero}; }
    const SvgNotes& notes() const { return notes_; }

  private:
    void collectIdsAndSheets(const SvgElement& root) {
        // Walked without recursion, in document order: the first element of
        // an id is the one it names, and sheets apply in order.
        std::vector<const SvgElement*> stack{&root};
        while (!stack.empty()) {
            const SvgElement* e = stack.back();
            stack.pop_back();
            if (const std::string* id = e->attribute("id")) ids_.try_emplace(trim(*id), e);
            if (localName(e->name) == "style") sheet_.add(e->text);
            for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) {
                stack.push_back(&*it);
            }
        }
    }

    const SvgElement* byId(std::string_view id) const {
        const auto it = ids_.find(std::string(id));
        return it == ids_.end() ? nullptr : it->second;
    }

    void children(const SvgElement& parent, const Frame& frame) {
        for (const SvgElement& n : parent.children) element(n, frame);
    }

    // Recursion as deep as the elements nest, with <use> references:
    // kMaxDrawingDepth bounds it.
    void element(const SvgElement& n, const Frame& outer) {
        if (++drawn_ > kMaxDrawnElements) throw tooManyElements();
        if (static_cast<int>(drawing_.size()) >= kMaxDrawingDepth) {
            throw Error("elements and <use> references nested deeper than " +
                        std::to_string(kMaxDrawingDepth) + " levels");
        }
        SvgNamespaces scoped;
        const SvgNamespaces* namespaces = outer.namespaces;
        if (declaresNamespaces(n)) {
            scoped = outer.namespaces->within(n);
            namespaces = &scoped;
        }
        const std::string name = namespaces->svgName(n.name);
        // Other vocabularies (an editor's own elements) draw nothing.
        if (name.empty() || drawsNothing(name)) return;
        const SvgStyle style(outer.style, n, sheet_);
        if (style.get("display") == "none") return;

        const std::string label = elementLabel(n, name);
        for (const std::string& d : style.dropped()) {
            notes_.warn(label + ": " + d + " is no paint; inherited instead");
        }
        Frame frame{&style, outer.toCanvas, outer.basis, namespaces, {}};
        // An inherited font-size is the parent's computed size, not its text
        // read again against it ("2em" would double at every level).
        if (style.declares("font-size")) {
            frame.basis.fontSize = fontSize(style, outer.basis, label);
        }
        if (strokes_ && !clipping_) {
            frame.stroke = strokes_->inherit(outer.stroke, ownProperties(style));
        }
        if (const auto t = style.get("transform")) applyTransform(*t, label, frame.toCanvas);
        if (frame.toCanvas.collapses()) {
            notes_.warn(label + ": its transform flattens it to a line or a point; not drawn");
            return;
        }
        for (const char* effect : {"mask", "filter"}) {
            const auto v = style.get(effect);
            if (v && *v != "none") notes_.unread(effect);
        }
        // Inside a clipPath only shapes and the <use> of shapes count.
        if (clipping_ && !isShape(name) && name != "use") return;

        drawing_.push_back(&n);
        const SvgElement* clip = clipPathOf(style, label);
        if (!clip) {
            draw(n, name, frame, label);
        } else {
            const std::vector<Contour> drawn = drawnInto([&] { draw(n, name, frame, label); });
            const Region region =
                clipRegion(*clip, frame.toCanvas, boundsInUserSpace(drawn, frame.toCanvas));
            addArea(clippedTo(drawn, *region));
        }
        drawing_.pop_back();
    }

    // What the element draws, clip aside.
    void draw(const SvgElement& n, const std::string& name, const Frame& frame,
              const std::string& label) {
        if (name == "g" || name == "a") {
            children(n, frame);
        } else if (name == "switch") {
            // The first child stands for the others; none of the conditions
            // that would choose another are read.
            if (!n.children.empty()) element(n.children.front(), frame);
        } else if (name == "svg") {
            nestedViewport(n, n, frame, label);
        } else if (name == "use") {
            use(n, frame, label);
        } else if (isShape(name)) {
            shape({n, name, *frame.style, frame.toCanvas, frame.basis, frame.stroke, label});
        } else {
            notes_.unread(elementLabel(n, name, false));
        }
    }

    template <class Draw>
    std::vector<Contour> drawnInto(const Draw& drawing) {
        PaintedParts local;
        PaintedParts* outer = sink_;
        sink_ = &local;
        drawing();
        sink_ = outer;
        return local.take();
    }

    void addArea(std::vector<Contour> area) { sink_->add(std::move(area)); }

    // The <clipPath> that clip-path names, or nullptr (with a warning for a
    // reference that names none: drawn unclipped, as browsers do).
    const SvgElement* clipPathOf(const SvgStyle& style, const std::string& label) {
        const auto v = style.get("clip-path");
        if (!v || *v == "none") return nullptr;
        const std::string ref = trim(*v);
        if (ref.rfind("url(", 0) != 0 || ref.back() != ')') {
            notes_.unread("clip-path shapes");
            return nullptr;
        }
        std::string id = trim(std::string_view(ref).substr(4, ref.size() - 5));
        if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'')) {
            id = id.substr(1, id.size() - 2);
        }
        const SvgElement* target = id.size() > 1 && id[0] == '#' ? byId(id.substr(1)) : nullptr;
        if (!target || localName(target->name) != "clipPath") {
            notes_.warn(label + ": clip-path " + quotedExcerpt(ref) +
                        " names no <clipPath>; drawn unclipped");
            return nullptr;
        }
        return target;
    }

    // The bounding box, in the user space that `toCanvas` maps, of an area
    // drawn on the canvas, for objectBoundingBox units.
    static Bounds boundsInUserSpace(const std::vector<Contour>& drawn, const SvgMatrix& toCanvas) {
        const SvgMatrix back = toCanvas.inverse();
        Bounds b{};
        bool first = true;
        for (const Contour& c : drawn) {
            for (Point canvas : c) {
                const Point p = back.apply(canvas);
                if (first) b = {p.x, p.y, p.x, p.y};
                first = false;
                b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
                b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
            }
        }
        return b;
    }

    // The area a <clipPath> leaves, on the canvas: its children united,
    // each by its clip-rule, within the clipPath's own clip-path.
    using Region = std::shared_ptr<const std::vector<Contour>>;

    Region clipRegion(const SvgElement& clip, const SvgMatrix& userToCanvas, const Bounds& box) {
        static const Region kNothing = std::make_shared<const std::vector<Contour>>();
        const std::string label = elementLabel(clip, "clipPath");
        if (std::find(drawing_.begin(), drawing_.end(), &clip) != drawing_.end()) {
            notes_.warn(label + ": clip-path refers to itself; what it clips is not drawn");
            return kNothing;
        }
        if (clipDepth_ >= kMaxClipNesting) {
            throw Error("clip paths nested deeper than " + std::to_string(kMaxClipNesting) +
                        " levels");
        }
        const SvgStyle style(nullptr, clip, sheet_);
        SvgMatrix m = userToCanvas;
        if (const auto t = style.get("transform")) applyTransform(*t, label, m);
        const bool boxUnits = trim(attributeOr(clip, "clipPathUnits")) == "objectBoundingBox";
        if (boxUnits) {
            const double w = box.maxX - box.minX, h = box.maxY - box.minY;
            if (!(w > 0.0) || !(h > 0.0)) return kNothing;
            m = m * svgTranslation(box.minX, box.minY) * svgScaling(w, h);
        }
        if (m.collapses()) return kNothing;
        const ClipKey key{&clip, m.a, m.b, m.c, m.d, m.e, m.f};
        if (!boxUnits) {
            // The same clip in the same place, as for many elements side by
            // side, is worked out once.
            if (const auto known = clipRegions_.find(key); known != clipRegions_.end()) {
                return known->second;
            }
        }
        ++clipDepth_;
        const bool wasClipping = clipping_;
        clipping_ = true;
        drawing_.push_back(&clip);
        const SvgNamespaces namespaces = SvgNamespaces().within(clip);
        const Frame frame{&style, m, SvgLengthBasis{}, &namespaces, {}};
        std::vector<Contour> area = unionOf(drawnInto([&] { children(clip, frame); }));
        if (const SvgElement* outer = clipPathOf(style, label)) {
            area = clippedTo(area, *clipRegion(*outer, userToCanvas, box));
        }
        drawing_.pop_back();
        clipping_ = wasClipping;
        --clipDepth_;
        const Region region = std::make_shared<const std::vector<Contour>>(std::move(area));
        if (!boxUnits) clipRegions_.emplace(key, region);
        return region;
    }

    // The part of `drawn` within `clip`, the polygon library's work counted
    // toward kMaxClipWork.
    std::vector<Contour> clippedTo(const std::vector<Contour>& drawn,
                                   const std::vector<Contour>& clip) {
        if (drawn.empty() || clip.empty()) return {};
        size_t swept = 0;
        std::vector<Contour> common = intersectionOf(drawn, clip, &swept);
        countClipWork(swept);
        return common;
    }

    void countClipWork(size_t points) {
        clipWork_ += points;
        if (clipWork_ > kMaxClipWork) {
            throw Error("clipping asks for more than " + std::to_string(kMaxClipWork) +
                        " outline points of work");
        }
    }

    std::vector<Contour> unionOf(std::vector<Contour> area) {
        if (area.empty()) return area;
        size_t points = 0;
        for (const Contour& c : area) points += c.size();
        countClipWork(points);
        return filledBoundary({std::move(area), FillRule::NonZero});
    }

    static Error tooManyElements() {
        return Error("more than " + std::to_string(kMaxDrawnElements) +
                     " elements to draw, counting the copies <use> makes");
    }

    static bool isShape(std::string_view name) {
        return name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
               name == "polygon" || name == "polyline" || name == "line";
    }

    void applyTransform(const std::string& text, const std::string& label, SvgMatrix& m) {
        try {
            m = m * parseSvgTransform(text);
        } catch (const Error& e) {
            notes_.warn(label + ": " + e.what() + "; drawn without it");
        }
    }

    double fontSize(const SvgStyle& style, const SvgLengthBasis& outer, const std::string& label) {
        const auto v = style.get("font-size");
        if (!v) return outer.fontSize;
        try {
            // Relative to the parent's font size; a percentage too.
            SvgLengthBasis basis = outer;
            basis.viewportWidth = basis.viewportHeight = outer.fontSize;
            const double size = svgLength(*v, SvgAxis::Horizontal, basis);
            if (size > 0.0) return size;
        } catch (const Error&) {
        }
        if (*v != "medium") notes_.warn(label + ": font-size " + quotedExcerpt(*v) + " not read");
        return outer.fontSize;
    }

    // A nested <svg>, or the <symbol> or <svg> a <use> draws: a new viewport.
    void nestedViewport(const SvgElement& sizes, const SvgElement& content, const Frame& frame,
                        const std::string& label) {
        SvgNestedViewport v;
        try {
            v = nestedViewportOf(sizes, content, frame.basis);
        } catch (const Error& e) {
            notes_.warn(label + " " + e.what() + "; not drawn");
            return;
        }
        if (!v.draws) return;
        const SvgStyle* own = &content == &sizes ? frame.style : nullptr;
        const std::optional<std::string> overflow =
            own ? own->get("overflow") : SvgStyle(frame.style, content, sheet_).get("overflow");
        if (overflow != "visible" && overflow != "auto") {
            // The viewport clips what it holds, as browsers clip a nested <svg>.
            const std::vector<Contour> drawn =
                drawnInto([&] { viewportContent(sizes, content, frame, v); });
            addArea(clippedTo(drawn, {viewportRectangle(v, frame.toCanvas)}));
            return;
        }
        viewportContent(sizes, content, frame, v);
    }

    static Contour viewportRectangle(const SvgNestedViewport& v, const SvgMatrix& toCanvas) {
        Contour c;
        for (Point p : {Point{v.x, v.y}, Point{v.x + v.width, v.y},
                        Point{v.x + v.width, v.y + v.height}, Point{v.x, v.y + v.height}}) {
            c.push_back(toCanvas.apply(p));
        }
        if (signedArea(c) < 0.0) std::reverse(c.begin(), c.end());
        return c;
    }

    void viewportContent(const SvgElement& sizes, const SvgElement& content, const Frame& frame,
                         const SvgNestedViewport& v) {
        Frame inner = frame;
        inner.toCanvas = frame.toCanvas * v.toParent;
        inner.basis.viewportWidth = v.basis.viewportWidth;
        inner.basis.viewportHeight = v.basis.viewportHeight;
        if (&content == &sizes) {
            children(content, inner);
            return;
        }
        // What a <use> draws takes its properties from the <use>, its own on top.
        const SvgStyle style(frame.style, content, sheet_);
        inner.style = &style;
        children(content, inner);
    }

    void use(const SvgElement& n, const Frame& frame, const std::string& label) {
        const std::string* href = n.attribute("href");
        if (!href) href = n.attribute("xlink:href");
        if (!href) return;
        const std::string ref = trim(*href);
        if (ref.empty() || ref.front() != '#') {
            notes_.unread("<use> of another file");
            return;
        }
        const SvgElement* target = byId(std::string_view(ref).substr(1));
        if (!target) {
            notes_.warn(label + ": href " + quotedExcerpt(ref) + " names no element; not drawn");
            return;
        }
        if (std::find(drawing_.begin(), drawing_.end(), target) != drawing_.end()) {
            notes_.warn(label + ": href " + quotedExcerpt(ref) +
                        " refers to itself or to an element holding it; not drawn");
            return;
        }
        // Counted before it is drawn: copies of copies would multiply.
        if (drawn_ + expandedSizes_.of(*target) > kMaxDrawnElements) throw tooManyElements();
        Frame placed = frame;
        try {
            const double x = length(n, "x", SvgAxis::Horizontal, frame.basis);
            const double y = length(n, "y", SvgAxis::Vertical, frame.basis);
            placed.toCanvas = frame.toCanvas * svgTranslation(x, y);
        } catch (const SvgValueError& e) {
            notes_.warn(label + " " + e.what() + "; not drawn");
            return;
        }
        const std::string targetName = placed.namespaces->svgName(target->name);
        if (targetName == "symbol" || targetName == "svg") {
            drawing_.push_back(target);
            nestedViewport(n, *target, placed, label);
            drawing_.pop_back();
            return;
        }
        element(*target, placed);
    }

    // A length attribute; a missing one is `fallback`.
    double length(const SvgElement& n, const char* attribute, SvgAxis axis,
                  const SvgLengthBasis& basis, double fallback = 0.0) {
        const std::string* a = n.attribute(attribute);
        if (!a) return fallback;
        try {
            return svgLength(*a, axis, basis);
        } catch (const Error& e) {
            throw SvgValueError(std::string(attribute) + " " + e.what());
        }
    }

    // A position may be left out, so one that cannot be read is left out
    // too, as browsers read it: 0, with a warning.
    double position(const ShapeElement& s, const char* attribute, SvgAxis axis) {
        try {
            return length(s.element, attribute, axis, s.basis);
        } catch (const SvgValueError& e) {
            notes_.warn(s.label + " " + e.what() + "; read as 0");
            return 0.0;
        }
    }

    static bool shows(const ShapeElement& s) {
        const auto visibility = s.style.get("visibility");
        return visibility != "hidden" && visibility != "collapse";
    }

    // Whether the element covers anything: its fill, and whether it shows.
    bool filled(const ShapeElement& s) {
        if (!shows(s)) return false;
        if (s.name == "line") return false;  // a line has no inside
        if (clipping_) return true;
        const SvgPaintAnswer paint =
            svgPaints(s.style.get("fill"), s.style.get("fill-opacity"), s.style.get("color"),
                      [this](std::string_view id) { return byId(id); });
        if (!paint.warning.empty()) notes_.warn(s.label + ": " + paint.warning);
        return paint.paints;
    }

    FillRule fillRule(const ShapeElement& s) {
        const auto rule = s.style.get(clipping_ ? "clip-rule" : "fill-rule");
        if (rule == "evenodd") return FillRule::EvenOdd;
        if (rule && *rule != "nonzero") {
            notes_.warn(s.label + ": fill-rule " + quotedExcerpt(*rule) + " read as nonzero");
        }
        return FillRule::NonZero;
    }

    // The tolerance in the element's own units, so that it holds on the
    // canvas.  A transform that scales beyond the canvas's coordinates is
    // refused before any curve is flattened that finely.
    double userTolerance(const ShapeElement& s) const {
        const double stretch = s.toCanvas.stretch();
        if (!std::isfinite(stretch) || stretch > kMaxInputCoordinate / tolerance_) {
            throw Error(s.label + ": its transform scales by " + shortNumber(stretch) +
                        ", taking it beyond the coordinate range of +-" +
                        shortNumber(kMaxInputCoordinate) + " pixels");
        }
        return stretch > 0.0 ? tolerance_ / stretch : tolerance_;
    }

    // The one place where a shape element is turned into what it covers.
    void shape(const ShapeElement& s) {
        if (!strokes_) {
            const auto stroke = s.style.get("stroke");
            if (stroke && *stroke != "none" && !clipping_) notes_.unread("stroke");
        }
        const bool stroked = strokes_ && !clipping_ && shows(s) && strokes_->strokes(s.stroke);
        const bool fills = filled(s);
        if (!fills && !stroked) return;
        std::vector<Contour> outline;
        try {
            outline = outlineOf(s);
        } catch (const SvgValueError& e) {
            notes_.warn(s.label + " " + e.what() + "; not drawn");
            return;
        }
        if (stroked) addStroke(s, outline);
        if (fills) addPart(s, std::move(outline), fillRule(s));
    }

    // The stroke's polygons each run positive already, so they join the
    // union as they are.
    void addStroke(const ShapeElement& s, const std::vector<Contour>& outline) {
        const SvgMatrix& m = s.toCanvas;
        const StrokeTransform toCanvas{m.a, m.b, m.c, m.d, m.e, m.f};
        addArea(strokes_->outline(s.element, s.stroke, outline, toCanvas));
    }

    void addPart(const ShapeElement& s, std::vector<Contour> outline, FillRule rule) {
        Shape part;
        part.fillRule = rule;
        for (const Contour& c : outline) {
            Contour mapped;
            mapped.reserve(c.size());
            for (Point p : c) {
                const Point q = s.toCanvas.apply(p);
                if (!withinInputRange(q)) throw Error(s.label + ": " + inputRangeProblem(q));
                mapped.push_back(q);
            }
            part.contours.push_back(std::move(mapped));
        }
        if (part.contours.empty()) return;
        if (rule == FillRule::EvenOdd && contoursMayCross(part.contours)) {
            // A contour that crosses itself or another needs the rule
            // worked out before the parts are put together.
            part.contours = filledBoundary(part);
            part.fillRule = FillRule::NonZero;
        }
        orientForUnion(part);
        addArea(std::move(part.contours));
    }

    std::vector<Contour> outlineOf(const ShapeElement& s) {
        const size_t left = kMaxShapePoints - points_;
        std::vector<Contour> out;
        if (s.name == "path") out = path(s, left);
        if (s.name == "rect") out = rect(s, left);
        if (s.name == "circle" || s.name == "ellipse") out = ellipse(s, left);
        if (s.name == "polygon" || s.name == "polyline") out = polygon(s, left);
        for (const Contour& c : out) points_ += c.size();
        return out;
    }

    std::vector<Contour> path(const ShapeElement& s, size_t left) {
        PathUpToError read =
            parseSvgPathUpToError(trim(attributeOr(s.element, "d")), userTolerance(s), left);
        if (!read.error.empty()) notes_.warn(s.label + ": " + read.error + "; drawn up to there");
        return std::move(read.contours);
    }

    std::vector<Contour> polygon(const ShapeElement& s, size_t left) {
        const std::string_view text = attributeOr(s.element, "points");
        std::vector<double> v;
        size_t pos = 0;
        for (;;) {
            while (pos < text.size() &&
                   (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == ',')) {
                ++pos;
            }
            if (pos >= text.size()) break;
            const std::optional<double> number = scanSvgNumber(text, pos);
            if (!number) {
                notes_.warn(s.label + ": points " + quotedExcerpt(trim(text)) +
                            " is not a list of numbers; drawn up to character " +
                            std::to_string(pos + 1));
                break;
            }
            v.push_back(*number);
        }
        if (v.size() / 2 > left) throw Error(s.label + ": " + tooManyPointsText());
        Contour c;
        for (size_t i = 0; i + 1 < v.size(); i += 2) c.push_back({v[i], v[i + 1]});
        if (c.size() < 3) return {};
        return {c};
    }

    // The rounded rectangle as SVG defines it: corners of radii rx, ry,
    // each defaulting to the other and clamped to half the side.
    std::vector<Contour> rect(const ShapeElement& s, size_t left) {
        const SvgElement& n = s.element;
        const double x = position(s, "x", SvgAxis::Horizontal);
        const double y = position(s, "y", SvgAxis::Vertical);
        const double w = length(n, "width", SvgAxis::Horizontal, s.basis);
        const double h = length(n, "height", SvgAxis::Vertical, s.basis);
        const bool hasRx = n.attribute("rx") && trim(*n.attribute("rx")) != "auto";
        const bool hasRy = n.attribute("ry") && trim(*n.attribute("ry")) != "auto";
        double rx = hasRx ? length(n, "rx", SvgAxis::Horizontal, s.basis) : 0.0;
        double ry = hasRy ? length(n, "ry", SvgAxis::Vertical, s.basis) : 0.0;
        if (!(w > 0.0) || !(h > 0.0)) return {};
        if (!hasRx) rx = ry;
        if (!hasRy) ry = rx;
        rx = std::clamp(rx, 0.0, w / 2.0);
        ry = std::clamp(ry, 0.0, h / 2.0);
        PathBuilder p(userTolerance(s), left);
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
    std::vector<Contour> ellipse(const ShapeElement& s, size_t left) {
        const SvgElement& n = s.element;
        const double cx = position(s, "cx", SvgAxis::Horizontal);
        const double cy = position(s, "cy", SvgAxis::Vertical);
        double rx, ry;
        if (s.name == "circle") {
            rx = ry = length(n, "r", SvgAxis::Other, s.basis);
        } else {
            const bool hasRx = n.attribute("rx") && trim(*n.attribute("rx")) != "auto";
            const bool hasRy = n.attribute("ry") && trim(*n.attribute("ry")) != "auto";
            rx = hasRx ? length(n, "rx", SvgAxis::Horizontal, s.basis) : 0.0;
            ry = hasRy ? length(n, "ry", SvgAxis::Vertical, s.basis) : 0.0;
            if (!hasRx) rx = ry;
            if (!hasRy) ry = rx;
        }
        if (!(rx > 0.0) || !(ry > 0.0)) return {};
        PathBuilder p(userTolerance(s), left);
        p.moveTo({cx + rx, cy});
        p.arcTo(rx, ry, 0, false, true, {cx, cy + ry});
        p.arcTo(rx, ry, 0, false, true, {cx - rx, cy});
        p.arcTo(rx, ry, 0, false, true, {cx, cy - ry});
        p.arcTo(rx, ry, 0, false, true, {cx + rx, cy});
        return p.finish();
    }

    static std::string_view attributeOr(const SvgElement& n, const char* name) {
        const std::string* a = n.attribute(name);
        return a ? std::string_view(*a) : std::string_view();
    }

    double tolerance_;
    const SvgStrokeReader* strokes_;
    SvgStyleSheet sheet_;
    SvgExpandedSizes expandedSizes_;
    std::unordered_map<std::string, const SvgElement*> ids_;
    // The elements being drawn, the outermost first, through <use> too.
    std::vector<const SvgElement*> drawing_;
    size_t drawn_ = 0;
    size_t points_ = 0;  // in the outlines so far, for kMaxShapePoints
    PaintedParts shape_;
    SvgNotes notes_;
    PaintedParts* sink_ = &shape_;  // where outlines go: the shape, or a part to be clipped
    bool clipping_ = false;         // inside a <clipPath>: shapes count whatever their fill
    int clipDepth_ = 0;
    size_t clipWork_ = 0;  // points through the polygon library for clips, for kMaxClipWork
    // Regions of clips in user space, by clip and the map onto the canvas.
    using ClipKey = std::tuple<const SvgElement*, double, double, double, double, double, double>;
    std::map<ClipKey, Region> clipRegions_;
};

}  // namespace

SvgDocument readSvgDocument(std::string_view xml, double tolerance, const SvgOptions& options) {
    return interpretSvg(parseSvgXml(xml), tolerance, options);
}

SvgDocument interpretSvg(const SvgElement& root, double tolerance, const SvgOptions& options) {
    const SvgNamespaces namespaces = SvgNamespaces().within(root);
    if (namespaces.svgName(root.name) != "svg") {
        throw Error("the root element is " + elementLabel(root, root.name, false) + ", not <svg>");
    }
    const SvgRootViewport viewport = rootViewportOf(root);
    std::optional<SvgStrokeReader> strokes;
    if (options.strokes == SvgStrokes::Fill) strokes.emplace(root, tolerance);
    Reader reader(root, tolerance, strokes ? &*strokes : nullptr);
    reader.drawRoot(root, namespaces, viewport);

    SvgDocument out;
    out.shape = reader.takeShape();
    out.width = viewport.width;
    out.height = viewport.height;
    out.unread = reader.notes().unreadText();
    out.warnings = viewport.warnings;
    for (std::string& w : reader.notes().warnings()) out.warnings.push_back(std::move(w));
    return out;
}

}  // namespace bevelhost
