// The page's WebAssembly module: the host's render of a shape given as SVG
// path data, with settings named as bevel-render's options, so that the page
// and the command give the same picture for the same settings.
//
// Settings arrive as "name=value" lines: style, azimuth, tilt, band, sunken
// (0 or 1), face, highlight, shadow (#rrggbb), tolerance, canvas (WxH, the
// shape centred; absent: fitted with bevel-render's margin), fill-rule
// (nonzero or evenodd).  One render at a time: the page runs it in a worker.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "bevelhost/error.h"
#include "bevelhost/path.h"
#include "bevelhost/render.h"
#include "bevelhost/styles.h"

namespace {

// bevel-render's room around a fitted shape for its antialiased edge.
constexpr double kFitMargin = 8.0;

struct PageRequest {
    bevelhost::RenderSettings settings;
    bevelhost::FillRule fillRule = bevelhost::FillRule::NonZero;
    double tolerance = bevelhost::kDefaultTolerance;
    int canvasWidth = 0;  // 0: fit the shape
    int canvasHeight = 0;
};

double finiteNumber(const std::string& name, const std::string& value) {
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !std::isfinite(v)) {
        throw bevelhost::Error(name + " must be a finite number, not '" + value + "'");
    }
    return v;
}

double positiveNumber(const std::string& name, const std::string& value) {
    const double v = finiteNumber(name, value);
    if (!(v > 0.0)) throw bevelhost::Error(name + " must be above 0");
    return v;
}

void parseCanvas(const std::string& value, PageRequest& r) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 ||
        h > 16384) {
        throw bevelhost::Error("canvas must be WIDTHxHEIGHT, each 1 to 16384, not '" + value + "'");
    }
    r.canvasWidth = w;
    r.canvasHeight = h;
}

void applySetting(const std::string& name, const std::string& value, PageRequest& r) {
    bevelhost::RenderSettings& s = r.settings;
    if (name == "style") {
        const std::optional<int> style = bevelhost::parseStyle(value);
        if (!style) throw bevelhost::Error("unknown style '" + value + "'");
        s.style = *style;
    } else if (name == "azimuth") {
        s.light.azimuthDegrees = static_cast<float>(finiteNumber(name, value));
    } else if (name == "tilt") {
        s.light.tiltDegrees = static_cast<float>(finiteNumber(name, value));
    } else if (name == "band") {
        s.band.width = positiveNumber(name, value);
    } else if (name == "sunken") {
        s.band.sunken = value == "1";
    } else if (name == "face") {
        s.colours.face = bevelhost::parseColour(value);
    } else if (name == "highlight") {
        s.colours.highlight = bevelhost::parseColour(value);
    } else if (name == "shadow") {
        s.colours.shadow = bevelhost::parseColour(value);
    } else if (name == "tolerance") {
        r.tolerance = positiveNumber(name, value);
    } else if (name == "canvas") {
        if (!value.empty()) parseCanvas(value, r);
    } else if (name == "fill-rule") {
        if (value != "nonzero" && value != "evenodd") {
            throw bevelhost::Error("fill-rule must be nonzero or evenodd, not '" + value + "'");
        }
        r.fillRule =
            value == "evenodd" ? bevelhost::FillRule::EvenOdd : bevelhost::FillRule::NonZero;
    } else {
        throw bevelhost::Error("unknown setting '" + name + "'");
    }
}

PageRequest parseSettings(std::string_view text) {
    PageRequest r;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            throw bevelhost::Error("setting '" + std::string(line) + "' has no value");
        }
        applySetting(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)), r);
    }
    return r;
}

// The shape placed as bevel-render places it: centred on a given canvas, or
// fitted with a margin.
bevelhost::Placement placed(const bevelhost::Shape& shape, const PageRequest& r) {
    if (r.canvasWidth == 0) return bevelhost::placeWithMargin(shape, kFitMargin);
    return {bevelhost::centredOn(shape, r.canvasWidth, r.canvasHeight), r.canvasWidth,
            r.canvasHeight};
}

struct LastRender {
    bevelhost::Image picture;
    std::string error;
};
LastRender& last() {
    static LastRender state;
    return state;
}

void render(const char* pathData, const char* settings) {
    const PageRequest r = parseSettings(settings);
    bevelhost::Shape shape;
    shape.contours = bevelhost::parseSvgPath(pathData, r.tolerance);
    shape.fillRule = r.fillRule;
    if (shape.contours.empty()) throw bevelhost::Error("the shape has no outline to render");
    const bevelhost::Placement p = placed(shape, r);
    last().picture = bevelhost::renderShape(p.shape, p.width, p.height, r.settings).picture;
}

}  // namespace

extern "C" {

// 0 on success, the picture then in bevelPagePixels; -1 with a message in
// bevelPageError.
EMSCRIPTEN_KEEPALIVE int bevelPageRender(const char* pathData, const char* settings) {
    last().error.clear();
    last().picture = {};
    try {
        render(pathData, settings);
        return 0;
    } catch (const bevelhost::Error& e) {
        last().error = e.what();
    } catch (const std::bad_alloc&) {
        last().error = "out of memory";
    } catch (const std::exception& e) {
        last().error = e.what();
    }
    return -1;
}

// RGBA, rows top to bottom, not premultiplied.
EMSCRIPTEN_KEEPALIVE const uint8_t* bevelPagePixels() { return last().picture.rgba.data(); }
EMSCRIPTEN_KEEPALIVE int bevelPageWidth() { return last().picture.width; }
EMSCRIPTEN_KEEPALIVE int bevelPageHeight() { return last().picture.height; }
EMSCRIPTEN_KEEPALIVE const char* bevelPageError() { return last().error.c_str(); }

EMSCRIPTEN_KEEPALIVE int bevelPageStyleCount() { return bevelhost::kStyleCount; }
// The style's name, as bevel-render's --style takes it.
EMSCRIPTEN_KEEPALIVE const char* bevelPageStyleName(int style) {
    static std::string name;
    name = bevelhost::styleName(style);
    return name.c_str();
}
}
