#include "picture/shade_table.h"

#include <algorithm>
#include <cmath>

#include "bevelhost/numbers.h"
#include "picture/light_over.h"

namespace bevelhost {

namespace {

uint8_t mix(uint8_t from, double to, double t) {
    return integerFrom<uint8_t>(std::round(from + (to - from) * t));
}

// The face laid under `layer` in `mode`, `amount` of the way (0 to 1).
Rgb toward(Rgb face, Rgb layer, BlendMode mode, double amount) {
    const auto channel = [&](uint8_t a, uint8_t b) {
        const double target =
            mode == BlendMode::Normal ? b : 255.0 * blendChannel(mode, a / 255.0, b / 255.0);
        return mix(a, target, amount);
    };
    return {channel(face.r, layer.r), channel(face.g, layer.g), channel(face.b, layer.b)};
}

}  // namespace

ShadeTable::ShadeTable(const Colours& c, uint8_t level, double depth, const GlossContour& gloss)
    : face_(c.face) {
    const std::array<uint8_t, 256> glossed = glossRemap(gloss, level);
    for (size_t key = 0; key < 256; ++key) {
        const int i = glossed[key];
        // How far toward full light (+1) or full shade (-1) the intensity lies.
        double lift = 0.0;
        if (i >= level) {
            if (level < 255) lift = (i - level) / (255.0 - level);
        } else {
            lift = -(level - i) / static_cast<double>(level);
        }
        lift = std::clamp(lift * depth, -1.0, 1.0);
        const double light =
            lift >= 0.0 ? lift * c.highlightOpacity * (c.highlight.a / 255.0) : 0.0;
        const double shade = lift < 0.0 ? -lift * c.shadowOpacity * (c.shadow.a / 255.0) : 0.0;
        lit_[key] = lift >= 0.0 ? toward(c.face, c.highlight, c.highlightMode, light)
                                : toward(c.face, c.shadow, c.shadowMode, shade);
        highlightStrength_[key] = integerFrom<uint32_t>(std::round(light * kStrengthOne));
        shadowStrength_[key] = integerFrom<uint32_t>(std::round(shade * kStrengthOne));
    }
    const auto lanesOf = [](Rgb c) {
        return uint64_t{c.r} | uint64_t{c.g} << 16 | uint64_t{c.b} << 32 | uint64_t{1} << 48;
    };
    for (size_t i = 0; i < 256; ++i) lanes_[i] = lanesOf(lit_[i]);
    lanes_[kFaceSample] = lanesOf(face_);
    lanes_[kNoSample] = 0;
}

}  // namespace bevelhost
