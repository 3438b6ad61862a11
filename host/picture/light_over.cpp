#include "picture/light_over.h"

namespace bevelhost {

Premultiplied premultiplied(Rgb c) {
    const double a = c.a / 255.0;
    return {c.r / 255.0 * a, c.g / 255.0 * a, c.b / 255.0 * a, a};
}

Premultiplied scaled(const Premultiplied& c, double by) {
    return {c.r * by, c.g * by, c.b * by, c.a * by};
}

double blendChannel(BlendMode mode, double a, double b) {
    switch (mode) {
        case BlendMode::Normal:
            return b;
        case BlendMode::Screen:
            return 1.0 - (1.0 - a) * (1.0 - b);
        case BlendMode::Multiply:
            return a * b;
        case BlendMode::Overlay:
            return a < 0.5 ? 2.0 * a * b : 1.0 - 2.0 * (1.0 - a) * (1.0 - b);
    }
    return b;
}

Premultiplied lightOn(Rgb layer, BlendMode mode, double strength, const Premultiplied& under) {
    const double ua = under.a;
    const auto channel = [&](uint8_t own, double underPremultiplied) {
        const double b = own / 255.0;
        if (ua <= 0.0 || mode == BlendMode::Normal) return strength * b;
        const double a = underPremultiplied / ua;
        return strength * ((1.0 - ua) * b + ua * blendChannel(mode, a, b));
    };
    return {channel(layer.r, under.r), channel(layer.g, under.g), channel(layer.b, under.b),
            strength};
}

Premultiplied lightOver(Rgb layer, BlendMode mode, double strength, const Premultiplied& under) {
    Premultiplied out = lightOn(layer, mode, strength, under);
    out += scaled(under, 1.0 - strength);
    return out;
}

}  // namespace bevelhost
