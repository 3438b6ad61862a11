// Colours as CSS writes them.
#pragma once

#include <cstdint>
#include <string_view>

namespace bevelhost {

// 8-bit sRGB with an opacity, 255 opaque.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    uint8_t a = 255;
};

// A CSS colour: a name ("red", "rebeccapurple", "transparent"), #rgb,
// #rgba, #rrggbb, #rrggbbaa (the "#" may be left out of the hex forms),
// rgb()/rgba() with numbers 0-255 or percentages, separated by commas or
// spaces, and an alpha 0-1 or a percentage after a comma or "/".  Values
// beyond their range are clamped, as CSS does.  Throws Error otherwise.
Rgb parseColour(std::string_view text);

}  // namespace bevelhost
