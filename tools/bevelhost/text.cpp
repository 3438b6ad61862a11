/*
 * Turns UTF-8 text into filled contours with FreeType. textShape() decodes the text, opens and
 * sizes the font, then walks the codepoints with a pen: each glyph's outline passes through four
 * callbacks into one PathBuilder, shifted by the pen, which then moves on by the glyph's advance.
 * The pen starts at 0, 0 on the baseline and moves only in x, so the text forms a single line and
 * parts above the baseline have negative y.
 */
#include "bevelhost/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <memory>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/work_limits.h"

namespace bevelhost {

namespace {

// With this and FaceCloser in the handles, a throw part way through textShape() still releases the
// FreeType objects. The face handle is declared after the library handle there, so the face is
// released first.
struct LibraryCloser {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// FreeType's own error texts, from its error list (FT_Error_String is
// compiled out of Debian's build).
const char* freetypeErrorText(FT_Error code) {
#undef FTERRORS_H_
// The error header lists its entries through these macros, which here build a switch that returns
// each code's text. Undefining the include guard above lets the header be read again although
// FreeType's main header may already have included it.
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_START_LIST switch (code) {
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    // Reached for a code that is not in the list; freetypeError() then shows the number.
    return nullptr;
}

std::string freetypeError(FT_Error code) {
    const char* text = freetypeErrorText(code);
    return text ? text : "FreeType error " + std::to_string(code);
}

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of bytes that follow: 0xC3 is 110 00011, so
        // one. A stray continuation byte such as 0x80 matches no pattern and gives -1.
        const int extra = b < 0x80           ? 0
                          : (b >> 5) == 0x6  ? 1
                          : (b >> 4) == 0xE  ? 2
                          : (b >> 3) == 0x1E ? 3
                                             : -1;
        // The sequence's last byte is at i + extra, which must lie inside the text. The sign is
        // tested first, so -1 is not cast to size_t.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            throw Error("the text is not valid UTF-8");
        }
        // The mask strips the length bits from the lead byte. For C3 A9 it is 0x3F >> 1 = 0x1F,
        // leaving 3; the loop then gives (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) throw Error("the text is not valid UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Glyph outlines come in 26.6 pixels with y up; the canvas has y down.
struct OutlineSink {
    PathBuilder* path;
    Point pen;
    // There are 64 units to a pixel: with the pen at 10, 0 the point 96, 128 maps to 11.5, -2.
    Point map(const FT_Vector* v) const { return {pen.x + v->x / 64.0, pen.y - v->y / 64.0}; }
};

// This and the next three are FreeType's outline callbacks. `user` is the sink given to
// FT_Outline_Decompose(), and returning 0 tells it to carry on.
int moveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->moveTo(sink->map(to));
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->lineTo(sink->map(to));
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->quadTo(sink->map(control), sink->map(to));
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->cubicTo(sink->map(c1), sink->map(c2), sink->map(to));
    return 0;
}

}  // namespace

Shape textShape(const std::string& fontPath, std::string_view text, double pixelSize,
                double tolerance) {
    // Written as a negated range so that a NaN size is refused too.
    if (!(pixelSize >= kMinTextSize && pixelSize <= kMaxTextSize)) {
        throw Error("the text size must be " + shortNumber(kMinTextSize) + " to " +
                    shortNumber(kMaxTextSize) + " pixels, not " + shortNumber(pixelSize));
    }
    const std::vector<char32_t> codepoints = decodeUtf8(text);

    FT_Library rawLibrary = nullptr;
    if (FT_Error e = FT_Init_FreeType(&rawLibrary)) throw Error("FreeType: " + freetypeError(e));
    LibraryHandle library(rawLibrary);

    FT_Face rawFace = nullptr;
    if (FT_Error e = FT_New_Face(library.get(), fontPath.c_str(), 0, &rawFace)) {
        throw Error("cannot load font '" + fontPath + "': " + freetypeError(e));
    }
    FaceHandle face(rawFace);
    if (!FT_IS_SCALABLE(face.get())) throw Error("font '" + fontPath + "' has no outlines");
    // The size is passed in 1/64 points, and at 72 dpi a point is one pixel: 12.5 pixels become
    // 800.
    const auto size26 = integerFrom<FT_F26Dot6>(std::round(pixelSize * 64.0));
    if (FT_Error e = FT_Set_Char_Size(face.get(), 0, size26, 72, 72)) {
        throw Error("cannot size font '" + fontPath + "': " + freetypeError(e));
    }

    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    PathBuilder path(tolerance);
    OutlineSink sink{&path, {0.0, 0.0}};
    Shape shape;
    FT_UInt previous = 0;
    for (char32_t cp : codepoints) {
        const FT_UInt glyph = FT_Get_Char_Index(face.get(), cp);
        // Glyph 0 is the font's missing glyph, and 0 also marks the start, so neither case is
        // kerned with what follows.
        if (previous != 0 && FT_HAS_KERNING(face.get())) {
            FT_Vector kern{};
            FT_Get_Kerning(face.get(), previous, glyph, FT_KERNING_UNFITTED, &kern);
            sink.pen.x += kern.x / 64.0;
        }
        if (FT_Error e = FT_Load_Glyph(face.get(), glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
            throw Error("cannot load a glyph from '" + fontPath + "': " + freetypeError(e));
        }
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // A shape has one fill rule, so a single glyph with this flag sets it for the whole
            // text.
            if (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) shape.fillRule = FillRule::EvenOdd;
            FT_Outline_Decompose(&slot->outline, &funcs, &sink);
            path.close();
        }
        // The unhinted advance, in 16.16 pixels.
        sink.pen.x += slot->linearHoriAdvance / 65536.0;
        previous = glyph;
    }
    shape.contours = path.finish();
    return shape;
}

}  // namespace bevelhost
