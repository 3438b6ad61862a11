// How hard a PNG writer compresses the pictures it writes: a trade of time
// against size that never changes a pixel.
#pragma once

#include <optional>
#include <string_view>

namespace bevelhost {

// fast: zlib's run-length strategy at level 1 with the Up filter, on several
// threads; default: libpng's own settings (level 6, a filter chosen per
// row); best: level 9, every filter tried.  README.md gives figures.
enum class PngCompression { Fast, Default, Best };

// "fast", "default" or "best".
inline std::optional<PngCompression> parsePngCompression(std::string_view text) {
    if (text == "fast") return PngCompression::Fast;
    if (text == "default") return PngCompression::Default;
    if (text == "best") return PngCompression::Best;
    return std::nullopt;
}

}  // namespace bevelhost
