/*
 * Combines a light layer with what lies beneath, channel by channel. The blend formulas feed a
 * step that weakens them by the alpha beneath, and both lightOn and lightOver go through that
 * step: the first returns a premultiplied part, the second a finished 8-bit colour.
 */
#include "picture/light_over.h"

#include <cmath>

#include "bevelhost/numbers.h"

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
            // The two halves meet at a = 0.5, where both give b.
            return a < 0.5 ? 2.0 * a * b : 1.0 - 2.0 * (1.0 - a) * (1.0 - b);
    }
    return b;
}

double shownChannel(BlendMode mode, double own, double under, double underAlpha) {
    if (underAlpha <= 0.0 || mode == BlendMode::Normal) return own;
    // Multiply with own 0.8 over 0.5 at alpha 0.5: the blend is 0.4, so the result is 0.6.
    return (1.0 - underAlpha) * own + underAlpha * blendChannel(mode, under, own);
}

Premultiplied lightOn(Rgb layer, BlendMode mode, double strength, const Premultiplied& under) {
    const double ua = under.a;
    const auto channel = [&](uint8_t own, double underPremultiplied) {
        const double a = ua > 0.0 ? underPremultiplied / ua : 0.0;
        return strength * shownChannel(mode, own / 255.0, a, ua);
    };
    return {channel(layer.r, under.r), channel(layer.g, under.g), channel(layer.b, under.b),
            strength};
}

Rgb lightOver(Rgb layer, BlendMode mode, double strength, Rgb under, double underAlpha) {
    // Over an opaque `under` alpha is 1 and share is strength exactly.
    const double alpha = underAlpha + strength * (1.0 - underAlpha);
    // Half strength over half alpha gives alpha 0.75 and a share of 2/3. Alpha is 0 when both are
    // 0, which the test keeps from dividing.
    const double share = alpha > 0.0 ? strength / alpha : 0.0;
    const auto channel = [&](uint8_t u, uint8_t own) {
        const double shown = 255.0 * shownChannel(mode, own / 255.0, u / 255.0, underAlpha);
        return integerFrom<uint8_t>(std::round(u + (shown - u) * share));
    };
    return {channel(under.r, layer.r), channel(under.g, layer.g), channel(under.b, layer.b),
            integerFrom<uint8_t>(std::round(255.0 * alpha))};
}

}  // namespace bevelhost
