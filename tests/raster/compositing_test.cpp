#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "raster/span_compositor.h"
#include "support/canvas.h"

using namespace bevel_test;

namespace {

constexpr int64_t kOne = int64_t{1} << 32;  // one position in Position32

// Marks which rule produced an intensity.
struct MarkingShader {
    uint8_t inside(int32_t q) const { return static_cast<uint8_t>(q & 0x7F); }
    uint8_t outer() const { return 200; }
    uint8_t inner() const { return 250; }
};

struct PixelCase {
    const char* name;
    uint16_t held;
    int64_t pos;
    uint16_t word;  // afterwards
    int intensity;  // afterwards; -1: untouched
};

const PixelCase kPixelCases[] = {
    {"empty pixel takes the facet", 65535, 5 * kOne, 5, 5},
    {"smaller held position stays", 5, 6 * kOne, 5, -1},
    {"equal position: later facet wins", 5, 5 * kOne + kOne / 2, 5, 5},
    {"band start, inside rule", 0, 0, 0, 0},
    {"just below 0 is outer overshoot", 0, -kOne / 2, 0, 200},
    {"outer overshoot always written", 0, -1000 * kOne, 0, 200},
    {"most negative position", 0, INT64_MIN, 0, 200},
    {"band end, inside rule", 1023, 1023 * kOne, 1023, 1023 & 0x7F},
    {"band end loses to 1022", 1022, 1023 * kOne, 1022, -1},
    {"inner overshoot stores 1023", 1023, 1024 * kOne, 1023, 250},
    {"inner overshoot loses to 1022", 1022, 1024 * kOne, 1022, -1},
    {"far inner overshoot", 65535, 5000 * kOne, 1023, 250},
    {"largest position", 1023, INT64_MAX, 1023, 250},
};

TEST(SpanCompositor, PositionClassesClampingAndTheWordTest) {
    for (const PixelCase& c : kPixelCases) {
        uint8_t pixel[4] = {static_cast<uint8_t>(c.held), static_cast<uint8_t>(c.held >> 8),
                            kByte2Marker, kUntouchedIntensity};
        bevel::compositeSpan(pixel, 0, 1, c.pos, 0, MarkingShader{});
        EXPECT_EQ(pixel[0] | pixel[1] << 8, c.word) << c.name;
        EXPECT_EQ(pixel[2], kByte2Marker) << c.name;
        EXPECT_EQ(pixel[3], c.intensity < 0 ? kUntouchedIntensity : c.intensity) << c.name;
    }
}

TEST(SpanCompositor, WalksTheSpanByStepXAndTouchesOnlyItsPixels) {
    std::vector<uint8_t> row(8 * 4);
    for (size_t i = 0; i < row.size(); i += 4) {
        row[i] = row[i + 1] = 0xFF;
        row[i + 2] = kByte2Marker;
        row[i + 3] = kUntouchedIntensity;
    }
    // Columns 2 to 5, from -1.5 in steps of 0.75: p = -2, -1, 0, 0.
    bevel::compositeSpan(row.data(), 2, 6, -3 * kOne / 2, 3 * kOne / 4, MarkingShader{});
    const int words[8] = {0xFFFF, 0xFFFF, 0, 0, 0, 0, 0xFFFF, 0xFFFF};
    const int intensities[8] = {kUntouchedIntensity, kUntouchedIntensity, 200, 200, 0, 0,
                                kUntouchedIntensity, kUntouchedIntensity};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(row[x * 4] | row[x * 4 + 1] << 8, words[x]) << x;
        EXPECT_EQ(row[x * 4 + 2], kByte2Marker) << x;
        EXPECT_EQ(row[x * 4 + 3], intensities[x]) << x;
    }
}

// Through the public interface: a quad 1024 pixels thick whose outer line is
// row 0's top edge has position y in row y, exactly.
constexpr double kThick = 1024;

TEST(Compositing, EveryCoveredPixelOfAnEmptyTargetTakesItsPositionAndLight) {
    Canvas canvas(4, 6);
    ASSERT_EQ(canvas.bind(STYLE_PLANE, 0, 0), 0);
    ASSERT_EQ(fillQuad({0, 0, 16, 0, 16, kThick, 0, kThick}, 0, 1), 0);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(canvas.word(x, y), y);
            EXPECT_EQ(canvas.intensity(x, y), 162);  // light from straight above
        }
    }
    EXPECT_TRUE(canvas.byte2Intact());
}

TEST(Compositing, SmallerPositionWinsAndEqualPositionsGoToTheLaterFacet) {
    Canvas canvas(2, 4);
    // Light from the -x side at 45 degrees: n = (1, 0) gives 255, (0, 1) 128, (-1, 0) 0.
    ASSERT_EQ(canvas.bind(STYLE_PLANE, 180, 45), 0);
    ASSERT_EQ(fillQuad({0, 0, 16, 0, 16, kThick, 0, kThick}, 1, 0), 0);
    // One row further from its outer line everywhere: loses.
    ASSERT_EQ(fillQuad({0, -1, 16, -1, 16, kThick - 1, 0, kThick - 1}, 0, 1), 0);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(canvas.intensity(0, y), 255) << y;
    // The same positions again: the later facet wins.
    ASSERT_EQ(fillQuad({0, 0, 16, 0, 16, kThick, 0, kThick}, -1, 0), 0);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(canvas.word(1, y), y);
        EXPECT_EQ(canvas.intensity(1, y), 0) << y;
    }
    // One row nearer: wins, with position y - 1 clamped at the band start.
    ASSERT_EQ(fillQuad({0, 1, 16, 1, 16, kThick + 1, 0, kThick + 1}, 0, 1), 0);
    for (int y = 1; y < 4; ++y) {
        EXPECT_EQ(canvas.word(1, y), y - 1);
        EXPECT_EQ(canvas.intensity(1, y), 128) << y;
    }
    EXPECT_TRUE(canvas.byte2Intact());
}

TEST(Compositing, OnePixelSpanWritesExactlyThatPixel) {
    Canvas canvas(5, 3);
    ASSERT_EQ(canvas.bind(), 0);
    ASSERT_EQ(fillQuad({2, 1, 3, 1, 3, 2, 2, 2}), 0);
    EXPECT_EQ(canvas.countWritten(), 1);
    EXPECT_TRUE(canvas.written(2, 1));
    EXPECT_EQ(canvas.word(2, 1), 512);  // centre of a one-pixel-thick facet
}

}  // namespace
