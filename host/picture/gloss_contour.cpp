#include "bevelhost/gloss_contour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

constexpr double kPi = std::numbers::pi;

struct Preset {
    std::string_view name;
    double (*formula)(double t);
};

// t: how far the intensity lies from the face level toward full light or
// full shade; the result: how far it lies afterwards.  Each starts where a
// band meets the face (t = 0) and ends where the band faces the light.
constexpr std::array kPresets{
    // As lit: the library's own shading.
    Preset{"linear", [](double t) { return t; }},
    // A quarter circle bulging up: the light rises fast off the face and
    // rounds over, a full, polished look.
    Preset{"half-round", [](double t) { return std::sqrt(1.0 - (1.0 - t) * (1.0 - t)); }},
    // Up to full halfway, then back: a sharp ridge of light halfway up the
    // slope, the parts facing the light back at the face colour.
    Preset{"cone", [](double t) { return 1.0 - std::abs(2.0 * t - 1.0); }},
    // Full at both ends, none halfway: a bright rim where the band leaves
    // the face and where it faces the light, dark between, like glass.
    Preset{"inverted-cone", [](double t) { return std::abs(2.0 * t - 1.0); }},
    // Three soft waves up to full at 0.2, 0.6 and 1: rings of light across
    // the band, like turned chrome.
    Preset{"rings", [](double t) { return (1.0 - std::cos(5.0 * kPi * t)) / 2.0; }},
    // Two waves up to full at 1/3 and 1: two rings, a broader metal look.
    Preset{"double-ring", [](double t) { return (1.0 - std::cos(3.0 * kPi * t)) / 2.0; }},
    // Rising in two rolls, level at 0, 1/2 and 1: soft terraces of light.
    Preset{"rolling-slope", [](double t) { return t - std::sin(4.0 * kPi * t) / (4.0 * kPi); }},
};

constexpr std::array<std::string_view, kPresets.size()> presetNames() {
    std::array<std::string_view, kPresets.size()> names{};
    for (size_t i = 0; i < kPresets.size(); ++i) names[i] = kPresets[i].name;
    return names;
}
constexpr std::array kPresetNames = presetNames();

// Piecewise linear through the points (0 to 255), flat outside them.
double throughPoints(const std::vector<ContourPoint>& points, double t) {
    const double x = t * 255.0;
    if (x <= points.front().x) return points.front().y / 255.0;
    if (x >= points.back().x) return points.back().y / 255.0;
    const auto after = std::upper_bound(points.begin(), points.end(), x,
                                        [](double v, const ContourPoint& p) { return v < p.x; });
    const ContourPoint& b = *after;
    const ContourPoint& a = *(after - 1);
    return (a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)) / 255.0;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string presetList() {
    std::string list;
    for (size_t i = 0; i < kPresetNames.size(); ++i) {
        list += (i ? ", " : "") + std::string(kPresetNames[i]);
    }
    return list;
}

[[noreturn]] void refuseContour(std::string_view text, const std::string& why) {
    throw Error("must be a preset (" + presetList() + ") or points x,y;x,y;... (2 to " +
                std::to_string(kMaxContourPoints) + ", 0 to 255, x rising), not '" +
                shortText(text) + "': " + why);
}

std::optional<double> coordinate(std::string_view text) {
    const std::optional<double> d = parseNumber(trimmed(text));
    return d && *d >= 0.0 && *d <= 255.0 ? d : std::nullopt;
}

ContourPoint pointAt(std::string_view text, std::string_view item, size_t number) {
    const size_t comma = item.find(',');
    const std::string which = "point " + std::to_string(number);
    if (comma == std::string_view::npos) refuseContour(text, which + " has no comma");
    const std::optional<double> x = coordinate(item.substr(0, comma));
    const std::optional<double> y = coordinate(item.substr(comma + 1));
    if (!x || !y) refuseContour(text, which + " is not two numbers 0 to 255");
    return {*x, *y};
}

}  // namespace

std::optional<GlossContour> GlossContour::preset(std::string_view name) {
    for (const Preset& p : kPresets) {
        if (p.name != name) continue;
        GlossContour c;
        if (name != "linear") c.formula_ = p.formula;
        c.name_ = std::string(name);
        return c;
    }
    return std::nullopt;
}

GlossContour GlossContour::fromPoints(std::vector<ContourPoint> points) {
    GlossContour c;
    c.points_ = std::move(points);
    c.name_.clear();
    return c;
}

double GlossContour::at(double t) const {
    if (formula_) return std::clamp(formula_(t), 0.0, 1.0);
    if (!points_.empty()) return throughPoints(points_, t);
    return t;
}

std::span<const std::string_view> glossPresetNames() { return kPresetNames; }

GlossContour parseGlossContour(std::string_view text) {
    if (std::optional<GlossContour> p = GlossContour::preset(text)) return *p;
    if (text.find(',') == std::string_view::npos) refuseContour(text, "no such preset");
    std::vector<ContourPoint> points;
    // Counted as they arrive, so that a long list stops at the limit.
    for (std::string_view rest = text;;) {
        const size_t semicolon = rest.find(';');
        if (points.size() == kMaxContourPoints) {
            refuseContour(text, "more than " + std::to_string(kMaxContourPoints) + " points");
        }
        const ContourPoint p = pointAt(text, rest.substr(0, semicolon), points.size() + 1);
        if (!points.empty() && !(p.x > points.back().x)) {
            refuseContour(text, "point " + std::to_string(points.size() + 1) +
                                    "'s x is not above the one before");
        }
        points.push_back(p);
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    if (points.size() < 2) refuseContour(text, "one point is no curve");
    return GlossContour::fromPoints(std::move(points));
}

std::array<uint8_t, 256> glossRemap(const GlossContour& contour, uint8_t level) {
    std::array<uint8_t, 256> remap{};
    for (int i = 0; i < 256; ++i) {
        // The room on the intensity's side of the face level, as ShadeTable
        // measures light and shade.
        const double room = i > level ? 255.0 - level : static_cast<double>(level);
        const double side = i > level ? 1.0 : -1.0;
        double out = level;
        if (i != level && room > 0.0) {
            const double t = std::abs(i - level) / room;
            out = level + side * std::round(contour.at(t) * room);
        }
        remap[static_cast<size_t>(i)] = integerFrom<uint8_t>(out);
    }
    return remap;
}

}  // namespace bevelhost
