/*
 * Turns a blend mode's name into its value by exact, case-sensitive match; other text, such as
 * "Screen", gives nullopt.
 */
#include "bevelhost/colours.h"

#include <optional>

namespace bevelhost {

std::optional<BlendMode> parseBlendMode(std::string_view text) {
    if (text == "normal") return BlendMode::Normal;
    if (text == "screen") return BlendMode::Screen;
    if (text == "multiply") return BlendMode::Multiply;
    if (text == "overlay") return BlendMode::Overlay;
    return std::nullopt;
}

}  // namespace bevelhost
