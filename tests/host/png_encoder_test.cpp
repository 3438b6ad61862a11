// bevel-render's PNG encoder: every compression gives back the pixels it
// was given, also for 16-bit maps and pictures of many compressed chunks,
// and the same bytes on one thread as on many.
#include "bevelhost/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "bevelhost/parallel.h"

namespace {

using bevelrender::Compression;
using bevelrender::PngPixels;

// The pixels lie row after row without padding, laid out as the encoder takes them, so a test can
// compare them with its input byte for byte.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// libpng's own reader, into the encoder's input format.
Decoded decode(const std::vector<uint8_t>& file, PngPixels format) {
    png_image image{};
    // libpng's simplified reader wants the struct zeroed and its version set before the first
    // call, and refuses it otherwise.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0)
        << image.message;
    // Beginning the read filled in the file's own format; this replaces it with the one wanted
    // back. It must come before PNG_IMAGE_SIZE, which depends on it: the linear grey takes two
    // bytes a sample, the other two formats one.
    image.format = format == PngPixels::Rgba8   ? PNG_FORMAT_RGBA
                   : format == PngPixels::Grey8 ? PNG_FORMAT_GRAY
                                                : PNG_FORMAT_LINEAR_Y;
    Decoded d{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    d.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, as the input's are.
    EXPECT_NE(png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr), 0)
        << image.message;
    png_image_free(&image);
    return d;
}

// Smooth shading with flat parts, as pictures have, and a little noise.
std::vector<uint8_t> testPixels(int width, int height, int bytesPerPixel) {
    std::vector<uint8_t> p(static_cast<size_t>(width) * height * bytesPerPixel);
    // A fixed seed, so equal arguments give equal pixels. The generator steps once for every byte,
    // flat ones too, and wraps modulo 2^32.
    uint32_t noise = 12345;
    for (size_t i = 0; i < p.size(); ++i) {
        const size_t pixel = i / bytesPerPixel;
        const int x = static_cast<int>(pixel % width), y = static_cast<int>(pixel / width);
        noise = noise * 1103515245u + 12345u;
        // A chequerboard of 64-pixel squares, every other one 200 in all its bytes. In the rest
        // the top three bits of the noise add 0 to 7: at x = 64, y = 0 a byte is 64 to 71.
        const bool flat = (x / 64 + y / 64) % 2 == 0;
        p[i] = static_cast<uint8_t>(flat ? 200 : (x + 3 * y + (noise >> 29)) & 0xFF);
    }
    return p;
}

TEST(PngEncoder, GivesBackItsPixelsInTheSameBytesOnEveryThreadCount) {
    struct Case {
        PngPixels format;
        int bytesPerPixel;
        int width, height;  // 1500 x 900 RGBA is 21 fast chunks
    };
    const Case cases[] = {{PngPixels::Rgba8, 4, 1500, 900},
                          {PngPixels::Rgba8, 4, 1, 1},
                          {PngPixels::Grey8, 1, 333, 77},
                          {PngPixels::Grey16, 2, 700, 500}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> pixels = testPixels(c.width, c.height, c.bytesPerPixel);
        for (Compression compression :
             {Compression::Fast, Compression::Default, Compression::Best}) {
            SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", format "
                                              << static_cast<int>(c.format) << ", compression "
                                              << static_cast<int>(compression));
            // The limit holds for the whole process, so it is lifted again before the second
            // encoding; later tests then start without it.
            bevelhost::limitHostThreads(1);
            const std::vector<uint8_t> one = bevelrender::encodePng(
                "test.png", c.width, c.height, c.format, compression, pixels.data());
            bevelhost::limitHostThreads(0);
            const std::vector<uint8_t> many = bevelrender::encodePng(
                "test.png", c.width, c.height, c.format, compression, pixels.data());
            EXPECT_TRUE(one == many);
            // Decoding one of the two files is enough, as they have just been compared.
            const Decoded d = decode(many, c.format);
            EXPECT_EQ(d.width, c.width);
            EXPECT_EQ(d.height, c.height);
            if (c.format == PngPixels::Grey16) {
                // The reader gives 16-bit samples in the machine's order too.
                EXPECT_EQ(std::memcmp(d.pixels.data(), pixels.data(), pixels.size()), 0);
            } else {
                EXPECT_TRUE(d.pixels == pixels);
            }
        }
    }
}

// Rows given in pieces of any size make the same file.
TEST(PngEncoder, RowsInPiecesMakeTheSameFile) {
    const int width = 900, height = 700;
    const std::vector<uint8_t> pixels = testPixels(width, height, 4);
    const std::vector<uint8_t> whole = bevelrender::encodePng(
        "t.png", width, height, PngPixels::Rgba8, Compression::Fast, pixels.data());
    std::vector<uint8_t> pieces;
    bevelrender::PngEncoder encoder(
        "t.png", width, height, PngPixels::Rgba8, Compression::Fast,
        [&](const uint8_t* b, size_t n) { pieces.insert(pieces.end(), b, b + n); });
    // Pieces of 1, 4, 13, 40, 24, 73... rows, starting at rows 0, 1, 5, 18, 58, 82. The size stays
    // within 1 to 97, so the loop always advances; y moves by the old n before n changes. The last
    // piece is cut to the rows left.
    for (int y = 0, n = 1; y < height; y += n, n = n * 3 % 97 + 1) {
        const int rows = std::min(n, height - y);
        encoder.writeRows(&pixels[static_cast<size_t>(y) * width * 4], rows);
    }
    encoder.finish();
    EXPECT_TRUE(pieces == whole);
}

}  // namespace
