// The gloss contour: a curve the band's lit intensity goes through before
// it becomes highlight and shadow, for metal and glass looks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bevelhost {

// Points of a curve, 0 to 255 on both axes.
struct ContourPoint {
    double x = 0.0;
    double y = 0.0;
};

inline constexpr size_t kMaxContourPoints = 64;

// A curve from 0 to 1 onto 0 to 1, taken on each side of the face level:
// t is how far an intensity lies from the face level toward full light
// (above it) or full shade (below it), and the curve gives how far it
// lies afterwards, on the same side.  A preset is a formula; a point curve
// is piecewise linear between its points and flat outside them.
class GlossContour {
  public:
    GlossContour() = default;  // linear
    // The preset of this name, or nothing.
    static std::optional<GlossContour> preset(std::string_view name);
    // Points as parseGlossContour takes them, already checked.
    static GlossContour fromPoints(std::vector<ContourPoint> points);
    double at(double t) const;
    bool isLinear() const { return formula_ == nullptr && points_.empty(); }
    const std::string& name() const { return name_; }  // the preset's, or empty

  private:
    double (*formula_)(double) = nullptr;
    std::vector<ContourPoint> points_;
    std::string name_ = "linear";
};

// The presets' names, "linear" first.
std::span<const std::string_view> glossPresetNames();

// A preset's name or a point curve "x,y;x,y;...": 2 to kMaxContourPoints
// points, each 0 to 255, x rising.  Throws Error saying what is wrong.
GlossContour parseGlossContour(std::string_view text);

// Every intensity through the contour around the face level: the table a
// picture's shades are looked up through.  An intensity at the face level
// stays there whatever the curve, so that a band lit like the face looks
// like the face; linear gives every intensity back.
std::array<uint8_t, 256> glossRemap(const GlossContour& contour, uint8_t faceLevel);

}  // namespace bevelhost
