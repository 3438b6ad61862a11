// Shaped text against FreeType's own metrics of the same font: kerning,
// lines and alignment, fonts by name, fallback and missing characters.
#include "bevelhost/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>

#include "bevelhost/error.h"
#include "input/font_lookup.h"

namespace {

using bevelhost::Bounds;
using bevelhost::Shape;

constexpr double kSize = 100.0;
constexpr const char* kSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

// A glyph's metrics in pixels at kSize, read straight from the font file.
struct Metrics {
    double advance = 0.0, left = 0.0, right = 0.0;
    bool present = false;
};

Metrics metricsOf(const char* file, char32_t c) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    Metrics m;
    if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, file, 0, &face) == 0) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        m.present = glyph != 0;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0) {
            const double scale = kSize / face->units_per_EM;
            m.advance = face->glyph->metrics.horiAdvance * scale;
            m.left = face->glyph->metrics.horiBearingX * scale;
            m.right = (face->glyph->metrics.horiBearingX + face->glyph->metrics.width) * scale;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return m;
}

bevelhost::SetText set(const std::string& text, const std::string& font = bevelhost::kDefaultFont,
                       bevelhost::TextAlign align = bevelhost::TextAlign::Left,
                       double lineHeight = 0.0) {
    bevelhost::TextStyle style;
    style.font = font;
    style.size = kSize;
    style.align = align;
    style.lineHeight = lineHeight;
    return bevelhost::setText(text, style);
}

Bounds boundsOf(const std::string& text, const std::string& font = bevelhost::kDefaultFont) {
    return bevelhost::boundsOf(set(text, font).shape);
}

// Flattening keeps outlines within 0.1 pixel of the curves, inside them.
constexpr double kNear = 0.15;

TEST(Text, KerningMovesAPairCloserThanTheirAdvances) {
    const Metrics a = metricsOf(bevelhost::kDefaultFont, 'A');
    const Metrics v = metricsOf(bevelhost::kDefaultFont, 'V');
    ASSERT_TRUE(a.present && v.present);
    const double unshapedRight = a.advance + v.right;
    const Bounds av = boundsOf("AV");
    EXPECT_NEAR(av.minX, a.left, kNear);
    // DejaVu Sans Bold kerns A-V by several pixels at this size.
    EXPECT_LT(av.maxX, unshapedRight - 2.0);
    // A pair the font does not kern keeps the plain advance.
    const Metrics h = metricsOf(bevelhost::kDefaultFont, 'H');
    EXPECT_NEAR(boundsOf("HH").maxX, h.advance + h.right, kNear);
}

TEST(Text, LinesAlignAndKeepTheirDistance) {
    const Bounds one = boundsOf("H");
    const Bounds three = boundsOf("HHH");
    const struct {
        bevelhost::TextAlign align;
        double shift;  // of the short line's glyph against the long line's start
    } cases[] = {
        {bevelhost::TextAlign::Left, 0.0},
        {bevelhost::TextAlign::Center, (three.maxX - one.maxX) / 2.0},
        {bevelhost::TextAlign::Right, three.maxX - one.maxX},
    };
    for (const auto& c : cases) {
        const Shape lines = set("H\nHHH", bevelhost::kDefaultFont, c.align, 1.5).shape;
        Shape first;
        for (const auto& contour : lines.contours) {
            if (contour[0].y < 20.0) first.contours.push_back(contour);  // the first baseline is 0
        }
        const Bounds b = bevelhost::boundsOf(first);
        EXPECT_NEAR(b.minX, one.minX + c.shift, 1e-9) << static_cast<int>(c.align);
        EXPECT_NEAR(bevelhost::boundsOf(lines).maxY, three.maxY + 1.5 * kSize, 1e-9);
    }
}

TEST(Text, FontsByFamilyAndStyle) {
    // The pattern finds the very file.
    const Bounds byName = boundsOf("Bevel", "DejaVu Serif:bold");
    const Bounds byFile = boundsOf("Bevel", kSerifBold);
    EXPECT_DOUBLE_EQ(byName.minX, byFile.minX);
    EXPECT_DOUBLE_EQ(byName.maxX, byFile.maxX);
    EXPECT_DOUBLE_EQ(byName.maxY, byFile.maxY);
    EXPECT_TRUE(set("Bevel", "DejaVu Serif:bold").warnings.empty());
    // A family that is not installed says which one is used instead.
    const auto unknown = set("A", "No Such Family Anywhere");
    ASSERT_EQ(unknown.warnings.size(), 1u);
    EXPECT_EQ(unknown.warnings[0].rfind("no font family 'No Such Family Anywhere' is installed; "
                                        "using '",
                                        0),
              0u);
    EXPECT_FALSE(unknown.shape.contours.empty());
    EXPECT_THROW(set("A", "/no/such/font.ttf"), bevelhost::Error);
}

TEST(Text, StyleNamesAsDesignersWriteThem) {
    // A style name that is no fontconfig constant still picks its face.
    const Bounds byStyle = boundsOf("Bevel", "DejaVu Serif:Bold Italic");
    const Bounds byFile =
        boundsOf("Bevel", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf");
    EXPECT_DOUBLE_EQ(byStyle.minX, byFile.minX);
    EXPECT_DOUBLE_EQ(byStyle.maxX, byFile.maxX);
    EXPECT_TRUE(set("Bevel", "DejaVu Serif:Bold Italic").warnings.empty());
    EXPECT_TRUE(set("Bevel", "DejaVu Serif:style=Bold").warnings.empty());
    // A style the family does not have says which one is used instead.
    const auto missing = set("A", "DejaVu Serif:Hairline");
    ASSERT_EQ(missing.warnings.size(), 1u);
    EXPECT_EQ(missing.warnings[0],
              "no style 'Hairline' of 'DejaVu Serif' is installed; using 'Book'");
}

TEST(Text, CharactersTheFontLacksComeFromAnother) {
    // DejaVu Serif has no Arabic; DejaVu Sans has.
    ASSERT_FALSE(metricsOf(kSerifBold, U'\u0628').present);
    const auto arabic = set("\u0628", kSerifBold);
    EXPECT_TRUE(arabic.warnings.empty());
    EXPECT_FALSE(arabic.shape.contours.empty());
}

TEST(Text, ACharacterNoFontHasIsNamedAndDrawsNothing) {
    // U+0378 is unassigned.
    const auto text = set("x\u0378y");
    ASSERT_EQ(text.warnings.size(), 1u);
    EXPECT_EQ(text.warnings[0], "no installed font has U+0378 (drawn as nothing)");
    const Bounds xy = boundsOf("xy");
    const Bounds got = bevelhost::boundsOf(text.shape);
    EXPECT_DOUBLE_EQ(got.maxX, xy.maxX);
}

// Right-to-left text is laid from the right: the last letter of a Hebrew
// word is drawn first, at the pen's start.
TEST(Text, RightToLeftRunsFromTheRight) {
    const Shape word = set("\u05d0\u05d1").shape;  // alef, bet
    const Shape bet = set("\u05d1").shape;
    ASSERT_FALSE(bet.contours.empty());
    ASSERT_GT(word.contours.size(), bet.contours.size());
    const Bounds wordLeft = bevelhost::boundsOf(Shape{
        {word.contours.begin(), word.contours.begin() + static_cast<long>(bet.contours.size())}});
    const Bounds betAlone = bevelhost::boundsOf(bet);
    EXPECT_NEAR(wordLeft.minX, betAlone.minX, 1e-9);
    EXPECT_NEAR(wordLeft.maxX, betAlone.maxX, 1e-9);
}

TEST(Text, BadTextFailsClearly) {
    EXPECT_THROW(set("\xff"), bevelhost::Error);
    bevelhost::TextStyle style;
    style.size = 0.5;
    EXPECT_THROW(bevelhost::setText("A", style), bevelhost::Error);
}

}  // namespace
