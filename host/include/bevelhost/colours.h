// The colours of a picture and how its highlight and shadow combine with the face.
#pragma once

#include <optional>
#include <string_view>

#include "bevelhost/css_colour.h"

namespace bevelhost {

// How the highlight or the shadow colour combines with the face, per
// channel with a the face and b the colour, both 0 to 1: normal b, screen
// 1 - (1 - a)(1 - b), multiply ab, overlay 2ab where a < 1/2 and
// 1 - 2(1 - a)(1 - b) elsewhere.  The result is then laid over the face
// with the layer's opacity times the pixel's share of the light or shade.
// Where the face is translucent (its fill opacity), the colour blends with
// the face only in the face's proportion and shows as it is in the rest.
enum class BlendMode { Normal, Screen, Multiply, Overlay };

// "normal", "screen", "multiply" or "overlay".
std::optional<BlendMode> parseBlendMode(std::string_view text);

struct Colours {
    Rgb face{74, 123, 208};
    Rgb highlight{255, 255, 255};
    Rgb shadow{0, 0, 0};
    // 0 to 1, times the colour's own alpha; the face's alpha is the shape's
    // opacity.
    // Screen and multiply at 75 %, as raster editors' bevels start: the lit
    // and shaded band keep the face's hue.
    double highlightOpacity = 0.75;
    double shadowOpacity = 0.75;
    BlendMode highlightMode = BlendMode::Screen;
    BlendMode shadowMode = BlendMode::Multiply;
    // The face's opacity under the highlight and the shadow, 0 to 1: at 0
    // only the band's light and shade are left (the glass look), each as
    // strong as it is over the face.
    double fillOpacity = 1.0;
};

}  // namespace bevelhost
