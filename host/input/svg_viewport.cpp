/*
 * Works out the size of a viewport, the matrix from its content to the outside, and the basis for
 * lengths within it. The root and nested viewports share the reading of viewBox and its fitting,
 * but treat sizes differently: a root side that cannot be used is left out, mostly with a warning,
 * whereas a nested one that cannot be read throws Error. When there is a viewBox, lengths inside
 * are measured against its width and height, not against the viewport's.
 */
#include "input/svg_viewport.h"

#include <algorithm>
#include <cctype>

#include "bevelhost/error.h"
#include "common/quoted_excerpt.h"

namespace bevelhost {

namespace {

struct ViewBox {
    double x, y, width, height;
};

std::optional<ViewBox> viewBoxOf(const SvgElement& e) {
    const std::string* box = e.attribute("viewBox");
    if (!box) return std::nullopt;
    std::vector<double> b;
    // A list that cannot be read leaves b empty, so the size test below reports it with the same
    // message as a wrong count.
    try {
        b = svgNumberList(*box);
    } catch (const Error&) {
    }
    // The tests are negated so that NaN is refused too.
    if (b.size() != 4 || !(b[2] > 0.0) || !(b[3] > 0.0)) {
        throw Error("viewBox " + quotedExcerpt(*box) +
                    " must be four numbers, the width and height above 0");
    }
    return ViewBox{b[0], b[1], b[2], b[3]};
}

std::string preserveAspectRatioOf(const SvgElement& e) {
    const std::string* a = e.attribute("preserveAspectRatio");
    // With no attribute the empty string matches none of the keywords, which gives centred
    // alignment and the smaller scale.
    if (!a) return "";
    std::string s = *a;
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n'; }),
            s.end());
    return s;
}

// The viewBox onto a viewport of width w and height h at the origin.
SvgMatrix viewBoxOnto(const ViewBox& b, const std::string& aspect, double w, double h) {
    double sx = w / b.width, sy = h / b.height;
    double ax = 0.5, ay = 0.5;  // xMidYMid
    // A box of 100 by 50 on a viewport of 200 by 200 has scales 2 and 4. The smaller, 2, fits it
    // whole with 100 to spare in height; "slice" takes 4 and overhangs the width by 200; "none"
    // keeps both.
    if (aspect.find("none") == std::string::npos) {
        const bool slice = aspect.find("slice") != std::string::npos;
        const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
        if (aspect.find("xMin") != std::string::npos) ax = 0.0;
        if (aspect.find("xMax") != std::string::npos) ax = 1.0;
        if (aspect.find("YMin") != std::string::npos) ay = 0.0;
        if (aspect.find("YMax") != std::string::npos) ay = 1.0;
    }
    // The spare room, negative for an overhang, is shared out by ax and ay, and the box's own
    // corner is brought to the origin. Under "none" the sides fit, so no room is left to share.
    return {sx, 0, 0, sy, ax * (w - b.width * sx) - b.x * sx, ay * (h - b.height * sy) - b.y * sy};
}

// The root's size: an absolute or font-relative length, or nothing for a
// percentage (of a window the file does not have) or a value it cannot read.
std::optional<double> rootSide(const SvgElement& root, const char* name, SvgRootViewport& v) {
    const std::string* a = root.attribute(name);
    if (!a) return std::nullopt;
    std::string s = *a;
    s.erase(std::remove_if(s.begin(), s.end(),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
            s.end());
    // These are ordinary ways of giving no size, so they pass without a warning.
    if (s.empty() || s == "auto" || (!s.empty() && s.back() == '%')) return std::nullopt;
    try {
        const double side = svgLength(s, SvgAxis::Horizontal, SvgLengthBasis{});
        if (side > 0.0) return side;
    } catch (const Error& e) {
        v.warnings.push_back(std::string("<svg> ") + name + " " + e.what() + "; left out");
        return std::nullopt;
    }
    v.warnings.push_back(std::string("<svg> ") + name + " " + quotedExcerpt(*a) +
                         " is not above 0; left out");
    return std::nullopt;
}

}  // namespace

SvgRootViewport rootViewportOf(const SvgElement& root) {
    SvgRootViewport v;
    v.width = rootSide(root, "width", v);
    v.height = rootSide(root, "height", v);
    std::optional<ViewBox> box;
    try {
        box = viewBoxOf(root);
    } catch (const Error& e) {
        // A bad viewBox ends the reading, unlike a bad width or height, which is only left out.
        throw Error(std::string("<svg> ") + e.what());
    }
    if (!box) {
        // Without a viewBox there is no ratio to work out a missing side from, so one side alone
        // is dropped as well.
        if (!v.width || !v.height) v.width = v.height = std::nullopt;
        if (v.width) {
            v.basis.viewportWidth = *v.width;
            v.basis.viewportHeight = *v.height;
        }
        return v;
    }
    if (!v.width && !v.height) {
        v.width = box->width;
        v.height = box->height;
    } else if (!v.width) {
        // The missing side follows the box's ratio: a height of 200 with a box of 100 by 50 gives
        // a width of 400.
        v.width = *v.height * box->width / box->height;
    } else if (!v.height) {
        v.height = *v.width * box->height / box->width;
    }
    v.toCanvas = viewBoxOnto(*box, preserveAspectRatioOf(root), *v.width, *v.height);
    v.basis.viewportWidth = box->width;
    v.basis.viewportHeight = box->height;
    return v;
}

SvgNestedViewport nestedViewportOf(const SvgElement& sizes, const SvgElement& content,
                                   const SvgLengthBasis& outer) {
    auto side = [&](const char* name, SvgAxis axis, const char* fallback) {
        const std::string* a = &sizes != &content ? sizes.attribute(name) : nullptr;
        if (!a) a = content.attribute(name);
        // A side that is absent or "auto" takes the fallback, which for width and height is the
        // whole of the outer viewport.
        const std::string text = a && *a != "auto" ? *a : fallback;
        try {
            return svgLength(text, axis, outer);
        } catch (const Error& e) {
            throw Error(std::string(name) + " " + e.what());
        }
    };
    const double x = content.attribute("x") ? side("x", SvgAxis::Horizontal, "0") : 0.0;
    const double y = content.attribute("y") ? side("y", SvgAxis::Vertical, "0") : 0.0;
    const double w = side("width", SvgAxis::Horizontal, "100%");
    const double h = side("height", SvgAxis::Vertical, "100%");
    SvgNestedViewport v;
    // A side of 0 or less returns before draws is set, and the viewBox is then not read, so a bad
    // one raises no error.
    if (!(w > 0.0) || !(h > 0.0)) return v;
    v.draws = true;
    v.x = x, v.y = y, v.width = w, v.height = h;
    // Starts from the outer basis so that whatever it holds besides the viewport's size is handed
    // on.
    v.basis = outer;
    v.basis.viewportWidth = w;
    v.basis.viewportHeight = h;
    v.toParent = svgTranslation(x, y);
    if (const std::optional<ViewBox> box = viewBoxOf(content)) {
        // Points are fitted to the viewport first and moved to x, y after, so the offset is not
        // scaled by the viewBox.
        v.toParent = v.toParent * viewBoxOnto(*box, preserveAspectRatioOf(content), w, h);
        v.basis.viewportWidth = box->width;
        v.basis.viewportHeight = box->height;
    }
    return v;
}

}  // namespace bevelhost
