// PNG encoding through libpng, row by row into memory, at a chosen trade of
// time against size.
#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bevelrender {

// fast: zlib's run-length strategy and the Up filter alone, about five times
// faster than the default; its files are a little larger for plane bevels
// and up to twice as large for detailed profile styles.  default: libpng's
// own settings (level 6, a filter chosen per row).  best: level 9, every
// filter tried.  README.md gives figures.
enum class Compression { Fast, Default, Best };

std::optional<Compression> parseCompression(std::string_view text);

enum class PngPixels { Rgba8, Grey8, Grey16 };

// Rows go in top first, each width pixels of `pixels` (16-bit samples in
// the machine's order); finish() gives the whole file.  Throws
// bevelhost::Error naming `path`.
class PngEncoder {
  public:
    PngEncoder(const std::string& path, int width, int height, PngPixels pixels,
               Compression compression);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    void writeRow(const void* row);
    std::vector<uint8_t> finish();

  private:
    [[noreturn]] void fail() const;

    std::string path_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<uint8_t> bytes_;
    std::string message_;
};

// A whole picture, its rows one after another without gaps, encoded at once.
std::vector<uint8_t> encodePng(const std::string& path, int width, int height, PngPixels pixels,
                               Compression compression, const void* data);

}  // namespace bevelrender
