// A light layer (the highlight or the shadow) laid over what lies beneath it.
#pragma once

#include "bevelhost/colours.h"
#include "bevelhost/css_colour.h"

namespace bevelhost {

// A colour times its alpha, every part 0 to 1, so that colours of
// different alphas average without dark or light fringes.
struct Premultiplied {
    double r = 0, g = 0, b = 0, a = 0;

    Premultiplied& operator+=(const Premultiplied& o) {
        r += o.r, g += o.g, b += o.b, a += o.a;
        return *this;
    }
};

Premultiplied premultiplied(Rgb straight);
Premultiplied scaled(const Premultiplied& c, double by);

// One channel of `layer` (b) combined with what lies beneath (a) in `mode`,
// both 0 to 1 (see BlendMode).
double blendChannel(BlendMode mode, double a, double b);

// One channel of what a light layer of channel `own` shows over what lies
// beneath (straight channel `under` with alpha `underAlpha`), all 0 to 1.
// A blend mode needs something to combine with: over nothing the layer is
// its own colour laid as normal, over an opaque backdrop it is the blend,
// and between the two the mix of both by the alpha beneath, so that its
// look does not jump as what lies beneath fades out.
double shownChannel(BlendMode mode, double own, double under, double underAlpha);

// What a light layer of colour `layer` (its alpha left out: it is in
// `strength`) adds where it lies with `strength` (0 to 1, its alpha at the
// pixel) over `under` (see shownChannel).  The result is the layer's own
// part only; the backdrop's share left showing is (1 - strength) times
// `under`.
Premultiplied lightOn(Rgb layer, BlendMode mode, double strength, const Premultiplied& under);

// The light layer laid over `under` (its alpha left out: it is in
// `underAlpha`, 0 to 1; the face at its fill opacity), both together as a
// straight colour with their alpha: lightOn plus what shows through.
// Written so that over an opaque `under` it is exactly `under` moved
// `strength` of the way toward the blend, rounded: the opaque face's bytes.
Rgb lightOver(Rgb layer, BlendMode mode, double strength, Rgb under, double underAlpha);

}  // namespace bevelhost
