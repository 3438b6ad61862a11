/*
 * Fills the shade table once, so that looking up a sample's colour is only an array read. The
 * constructor turns each intensity into a signed lift from the face level, then derives from it
 * the lit colour, the two strengths and the packed lanes.
 */
#include "picture/shade_table.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/numbers.h"
#include "picture/light_over.h"

namespace bevelhost {

Rgb faceAtFill(const Colours& c) {
    Rgb face = c.face;
    // Replaces the face colour's own alpha: a fill opacity of 0.5 gives 127.5, rounded to 128.
    face.a = integerFrom<uint8_t>(std::round(255.0 * std::clamp(c.fillOpacity, 0.0, 1.0)));
    return face;
}

ShadeTable::ShadeTable(const Colours& c, uint8_t level, double depth, const GlossContour& gloss)
    : face_(faceAtFill(c)), opaque_(c.fillOpacity >= 1.0) {
    const double fill = std::clamp(c.fillOpacity, 0.0, 1.0);
    const std::array<uint8_t, 256> glossed = glossRemap(gloss, level);
    for (size_t key = 0; key < 256; ++key) {
        const int i = glossed[key];
        // How far toward full light (+1) or full shade (-1) the intensity lies.
        double lift = 0.0;
        if (i >= level) {
            // At level 255 only intensity 255 gets here, and its lift stays 0 instead of dividing
            // by zero.
            if (level < 255) lift = (i - level) / (255.0 - level);
        } else {
            // Level 200 and intensity 100 give -0.5. The level is above 0 here, since i is below
            // it.
            lift = -(level - i) / static_cast<double>(level);
        }
        lift = std::clamp(lift * depth, -1.0, 1.0);
        const double light =
            lift >= 0.0 ? lift * c.highlightOpacity * (c.highlight.a / 255.0) : 0.0;
        const double shade = lift < 0.0 ? -lift * c.shadowOpacity * (c.shadow.a / 255.0) : 0.0;
        lit_[key] = lift >= 0.0 ? lightOver(c.highlight, c.highlightMode, light, c.face, fill)
                                : lightOver(c.shadow, c.shadowMode, shade, c.face, fill);
        highlightStrength_[key] = integerFrom<uint32_t>(std::round(light * kStrengthOne));
        shadowStrength_[key] = integerFrom<uint32_t>(std::round(shade * kStrengthOne));
    }
    const auto lanesOf = [](Rgb c) {
        // The 1 at bit 48 counts samples when lanes are summed.
        return uint64_t{c.r} | uint64_t{c.g} << 16 | uint64_t{c.b} << 32 | uint64_t{1} << 48;
    };
    for (size_t i = 0; i < 256; ++i) lanes_[i] = lanesOf(lit_[i]);
    lanes_[kFaceSample] = lanesOf(face_);
    // Zero adds neither colour nor count.
    lanes_[kNoSample] = 0;
}

}  // namespace bevelhost
