// PNG encoding through libpng, row by row into memory, at a chosen trade of
// time against size.
#pragma once

#include <png.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bevelhost/png_compression.h"

namespace bevelrender {

class IdatChunks;

using Compression = bevelhost::PngCompression;

enum class PngPixels { Rgba8, Grey8, Grey16 };

// Where the encoded bytes go, piece by piece, as they are made.
using PngBytesSink = std::function<void(const uint8_t* bytes, size_t count)>;

// Rows go in top first, each width pixels of `pixels` (16-bit samples in
// the machine's order); the file's bytes go to `out` as rows are encoded,
// its last ones at finish().  Throws bevelhost::Error naming `path`.
class PngEncoder {
  public:
    PngEncoder(const std::string& path, int width, int height, PngPixels pixels,
               Compression compression, PngBytesSink out);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    void writeRow(const void* row);
    // `count` rows one after another without gaps.
    void writeRows(const void* rows, int count);
    void finish();

  private:
    [[noreturn]] void fail() const;
    static void passOn(png_structp png, png_bytep data, size_t length);
    void writeChunk(const char* name, const uint8_t* data, size_t size);

    std::string path_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    PngBytesSink out_;
    size_t rowBytes_ = 0;
    std::string message_;
    std::exception_ptr sinkFailure_;
    // The image data of `fast`, compressed by chunks on several threads.
    std::unique_ptr<IdatChunks> chunks_;
    bool sixteen_ = false;
    std::vector<uint8_t> swapped_;
};

// A whole picture, its rows one after another without gaps, encoded at once.
std::vector<uint8_t> encodePng(const std::string& path, int width, int height, PngPixels pixels,
                               Compression compression, const void* data);

}  // namespace bevelrender
