#include "bevelhost/png_encoder.h"

#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <exception>
#include <new>

#include "bevelhost/error.h"
#include "picture/png/idat_chunks.h"

namespace bevelrender {

namespace {

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

}  // namespace

// libpng's callbacks may not throw through its C frames: a failure of the
// sink is kept, libpng stopped, and the failure thrown again by fail().
void PngEncoder::passOn(png_structp png, png_bytep data, size_t length) {
    auto* self = static_cast<PngEncoder*>(png_get_io_ptr(png));
    try {
        self->out_(data, length);
    } catch (...) {
        self->sinkFailure_ = std::current_exception();
    }
    // Outside the handler: the jump must not leave it.
    if (self->sinkFailure_) png_error(png, "the output failed");
}

namespace {

void noFlush(png_structp) {}

int bytesPerPixel(PngPixels pixels) {
    switch (pixels) {
        case PngPixels::Rgba8:
            return 4;
        case PngPixels::Grey8:
            return 1;
        case PngPixels::Grey16:
            return 2;
    }
    return 4;
}

// The header and the colour chunks libpng's simplified writer gives each
// format: sRGB for 8-bit samples, linear gamma with sRGB's primaries for
// 16-bit ones (the raw position map).
void writeHeader(png_structp png, png_infop info, int width, int height, PngPixels pixels,
                 Compression compression) {
    const bool sixteen = pixels == PngPixels::Grey16;
    const int colour = pixels == PngPixels::Rgba8 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 sixteen ? 16 : 8, colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (sixteen) {
        png_set_gAMA_fixed(png, info, PNG_GAMMA_LINEAR);
        png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
    } else {
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
    switch (compression) {
        case Compression::Fast:
            // Runs of one byte only: the Up filter turns a bevel's flat face
            // and straight band into long runs of zeros.
            png_set_compression_strategy(png, Z_RLE);
            png_set_compression_level(png, 1);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
            break;
        case Compression::Default:
            break;
        case Compression::Best:
            png_set_compression_level(png, 9);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
            break;
    }
    png_write_info(png, info);
    if (sixteen) png_set_swap(png);  // PNG stores the high byte first
}

}  // namespace

PngEncoder::PngEncoder(const std::string& path, int width, int height, PngPixels pixels,
                       Compression compression, PngBytesSink out)
    : path_(path),
      out_(std::move(out)),
      rowBytes_(static_cast<size_t>(width) * bytesPerPixel(pixels)) {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message_, onError, onWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (info_ == nullptr) message_ = "out of memory";
    // libpng reports errors by longjmp: no object with a destructor may
    // live between here and its calls.
    if (info_ == nullptr || setjmp(png_jmpbuf(png_))) {
        png_destroy_write_struct(&png_, &info_);  // the destructor does not run
        fail();
    }
    png_set_write_fn(png_, this, passOn, noFlush);
    writeHeader(png_, info_, width, height, pixels, compression);
    if (compression == Compression::Fast) {
        // zlib's run-length strategy at level 1, on several threads.
        chunks_ = std::make_unique<IdatChunks>(
            rowBytes_, 1, Z_RLE,
            [this](const uint8_t* data, size_t size) { writeChunk("IDAT", data, size); });
        sixteen_ = pixels == PngPixels::Grey16;
        if (sixteen_) swapped_.resize(rowBytes_);
    }
}

void PngEncoder::writeChunk(const char* name, const uint8_t* data, size_t size) {
    if (setjmp(png_jmpbuf(png_))) fail();
    png_write_chunk(png_, reinterpret_cast<png_const_bytep>(name), data, size);
}

PngEncoder::~PngEncoder() { png_destroy_write_struct(&png_, &info_); }

void PngEncoder::fail() const {
    if (sinkFailure_) std::rethrow_exception(sinkFailure_);
    throw bevelhost::Error("cannot write '" + path_ + "': " + message_);
}

void PngEncoder::writeRow(const void* row) {
    if (chunks_) {
        const auto* bytes = static_cast<const uint8_t*>(row);
        if (!sixteen_) {
            chunks_->addRow(bytes);
            return;
        }
        // PNG stores the high byte first.
        for (size_t i = 0; i < rowBytes_; i += 2) {
            uint16_t v;
            std::memcpy(&v, bytes + i, 2);
            swapped_[i] = static_cast<uint8_t>(v >> 8);
            swapped_[i + 1] = static_cast<uint8_t>(v & 0xFF);
        }
        chunks_->addRow(swapped_.data());
        return;
    }
    if (setjmp(png_jmpbuf(png_))) fail();
    png_write_row(png_, static_cast<png_const_bytep>(row));
}

void PngEncoder::writeRows(const void* rows, int count) {
    for (int y = 0; y < count; ++y) {
        writeRow(static_cast<const uint8_t*>(rows) + static_cast<size_t>(y) * rowBytes_);
    }
}

void PngEncoder::finish() {
    if (chunks_) {
        chunks_->finish();
        writeChunk("IEND", nullptr, 0);
        return;
    }
    if (setjmp(png_jmpbuf(png_))) fail();
    png_write_end(png_, nullptr);
}

std::vector<uint8_t> encodePng(const std::string& path, int width, int height, PngPixels pixels,
                               Compression compression, const void* data) {
    std::vector<uint8_t> bytes;
    PngEncoder encoder(path, width, height, pixels, compression,
                       [&](const uint8_t* b, size_t n) { bytes.insert(bytes.end(), b, b + n); });
    encoder.writeRows(data, height);
    encoder.finish();
    return bytes;
}

}  // namespace bevelrender
