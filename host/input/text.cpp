#include "bevelhost/text.h"

#include <ft2build.h>
#include <sys/stat.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "common/quoted_excerpt.h"
#include "geometry/union_orientation.h"
#include "input/font_lookup.h"

namespace bevelhost {

namespace {

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct HbFontCloser {
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct HbBufferCloser {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};
using HbFontHandle = std::unique_ptr<hb_font_t, HbFontCloser>;
using HbBufferHandle = std::unique_ptr<hb_buffer_t, HbBufferCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// FreeType's own error texts, from its error list (FT_Error_String is
// compiled out of Debian's build).
const char* freetypeErrorText(FT_Error code) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_START_LIST switch (code) {
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return nullptr;
}

std::string freetypeError(FT_Error code) {
    const char* text = freetypeErrorText(code);
    return text ? text : "FreeType error " + std::to_string(code);
}

// Well-formed UTF-8 only: no overlong form, no surrogate, nothing beyond
// U+10FFFF, each of which a font would map to some glyph of its own.
std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t length = lead < 0x80 ? 1 : utf8SequenceLength(s, i);
        if (length == 0) {
            throw Error("the text is not valid UTF-8 at byte " + std::to_string(i + 1) + ": " +
                        quotedExcerpt(s));
        }
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Glyph outlines come in font units with y up; the canvas has pixels
// with y down.
struct OutlineSink {
    PathBuilder* path;
    Point origin;  // the glyph's origin on the canvas
    double scale;  // pixels per font unit
    Point map(const FT_Vector* v) const {
        return {origin.x + v->x * scale, origin.y - v->y * scale};
    }
};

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

// One font open in FreeType (outlines) and HarfBuzz (shaping) at once.
// HarfBuzz works at the font's own units per em, so that every position is
// an exact number of font units; `scale` turns them into pixels.
struct OpenFont {
    FaceHandle face;
    HbFontHandle shaper;
    double scale = 0.0;
    std::string path;
};

// The chosen font and its fallbacks, opened when first needed.
class FontStack {
  public:
    FontStack(std::vector<FontFile> files, bool fallbacksLater, double pixelSize)
        : files_(std::move(files)),
          fallbacksLater_(fallbacksLater),
          pixelSize_(pixelSize),
          open_(files_.size()),
          failed_(files_.size(), false) {
        FT_Library raw = nullptr;
        if (FT_Error e = FT_Init_FreeType(&raw)) throw Error("FreeType: " + freetypeError(e));
        library_.reset(raw);
        open(0, true);
    }

    OpenFont& font(size_t i) { return *open_[i]; }

    // The first font that has a glyph for c, or -1.
    int fontFor(char32_t c) {
        if (const auto it = chosen_.find(c); it != chosen_.end()) return it->second;
        int found = -1;
        for (size_t i = 0; i < files_.size() && found < 0; ++i) {
            if (has(i, c)) found = static_cast<int>(i);
            if (found < 0 && i + 1 == files_.size()) addFallbacks();
        }
        chosen_.emplace(c, found);
        return found;
    }

    bool has(size_t i, char32_t c) {
        return open(i, false) && FT_Get_Char_Index(open_[i]->face.get(), c) != 0;
    }

  private:
    // A font file's fallbacks, looked up the first time it lacks a character.
    void addFallbacks() {
        if (!fallbacksLater_) return;
        fallbacksLater_ = false;
        for (FontFile& f : fallbackFonts()) files_.push_back(std::move(f));
        open_.resize(files_.size());
        failed_.resize(files_.size(), false);
    }

    // Opens font i; a fallback that cannot be opened is passed over, the
    // chosen font is an error.
    bool open(size_t i, bool required) {
        if (open_[i]) return true;
        if (failed_[i]) return false;
        const FontFile& file = files_[i];
        FT_Face raw = nullptr;
        std::string why;
        struct stat st;
        if (stat(file.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            // FreeType would wait for ever on a FIFO with no writer.
            why = "not a regular file";
        } else if (FT_Error e = FT_New_Face(library_.get(), file.path.c_str(), file.index, &raw)) {
            why = freetypeError(e);
        } else if (!FT_IS_SCALABLE(raw) || raw->units_per_EM == 0) {
            FT_Done_Face(raw);
            why = "it has no outlines";
        }
        if (!why.empty()) {
            if (required) throw Error("cannot load font '" + file.path + "': " + why);
            failed_[i] = true;
            return false;
        }
        auto f = std::make_unique<OpenFont>();
        f->face.reset(raw);
        hb_face_t* face = hb_ft_face_create_referenced(raw);
        f->shaper.reset(hb_font_create(face));
        hb_face_destroy(face);
        const int upem = raw->units_per_EM;
        hb_font_set_scale(f->shaper.get(), upem, upem);
        f->scale = pixelSize_ / upem;
        f->path = file.path;
        open_[i] = std::move(f);
        return true;
    }

    struct LibraryOwner {
        void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
    };
    std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryOwner> library_;
    std::vector<FontFile> files_;
    bool fallbacksLater_;
    double pixelSize_;
    std::vector<std::unique_ptr<OpenFont>> open_;
    std::vector<bool> failed_;
    std::unordered_map<char32_t, int> chosen_;
};

// Characters that join the one before them: marks, joiners, variation
// selectors.  They stay in its font when it has them, so that a cluster is
// shaped as one.
bool joinsPrevious(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return true;
        default:
            return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
    }
}

// Invisible characters that need no glyph of their own.
bool ignorable(char32_t c) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), c) ==
               HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// A run of characters in one font and one script, shaped as one.
struct Run {
    int font;
    hb_script_t script;
    size_t begin, end;
};

struct Line {
    std::vector<uint32_t> text;  // the characters with a font
    std::vector<int> fonts;      // the font of each
    std::vector<Run> runs;
};

class MissingCharacters {
  public:
    void add(char32_t c) {
        if (std::find(list_.begin(), list_.end(), c) == list_.end()) list_.push_back(c);
    }
    std::string warning() const {
        if (list_.empty()) return "";
        constexpr size_t kShown = 8;
        std::string text = "no installed font has ";
        for (size_t i = 0; i < list_.size() && i < kShown; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%sU+%04X", i ? ", " : "",
                          static_cast<unsigned>(list_[i]));
            text += code;
        }
        if (list_.size() > kShown)
            text += " and " + std::to_string(list_.size() - kShown) + " more";
        return text + " (drawn as nothing)";
    }

  private:
    std::vector<char32_t> list_;
};

// Gives every character a font and cuts the line into runs.
Line itemise(const std::vector<char32_t>& chars, FontStack& fonts, MissingCharacters& missing) {
    Line line;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (char32_t c : chars) {
        if (c == '\r') continue;
        if (c == '\t') c = ' ';
        int f = -1;
        if (!line.fonts.empty() && joinsPrevious(c) && fonts.has(line.fonts.back(), c)) {
            f = line.fonts.back();
        } else {
            f = fonts.fontFor(c);
        }
        if (f < 0 && ignorable(c)) f = line.fonts.empty() ? 0 : line.fonts.back();
        if (f < 0) {
            missing.add(c);
            continue;
        }
        line.text.push_back(c);
        line.fonts.push_back(f);
    }
    // Scripts: common and inherited characters (spaces, digits, marks) take
    // the script around them.
    std::vector<hb_script_t> scripts(line.text.size(), HB_SCRIPT_COMMON);
    hb_script_t current = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < line.text.size(); ++i) {
        const hb_script_t s = hb_unicode_script(unicode, line.text[i]);
        if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN)
            current = s;
        scripts[i] = current;
    }
    for (size_t i = line.text.size(); i-- > 0;) {  // leading common characters
        if (scripts[i] == HB_SCRIPT_COMMON && i + 1 < line.text.size()) scripts[i] = scripts[i + 1];
    }
    for (size_t i = 0; i < line.text.size(); ++i) {
        if (line.runs.empty() || line.runs.back().font != line.fonts[i] ||
            line.runs.back().script != scripts[i]) {
            line.runs.push_back({line.fonts[i], scripts[i], i, i});
        }
        line.runs.back().end = i + 1;
    }
    return line;
}

hb_direction_t directionOf(hb_script_t script) {
    const hb_direction_t d = hb_script_get_horizontal_direction(script);
    return d == HB_DIRECTION_INVALID ? HB_DIRECTION_LTR : d;
}

// One shaped line with its pen from (0, baseline); returns the advance.
double drawLine(const Line& line, FontStack& fonts, double baseline, double tolerance,
                std::vector<Contour>& out) {
    // Runs in visual order: a line whose first strong script is written
    // right to left places its runs from the right.
    std::vector<Run> order = line.runs;
    const auto strong = std::find_if(order.begin(), order.end(),
                                     [](const Run& r) { return r.script != HB_SCRIPT_COMMON; });
    if (strong != order.end() && directionOf(strong->script) == HB_DIRECTION_RTL) {
        std::reverse(order.begin(), order.end());
    }
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    HbBufferHandle buffer(hb_buffer_create());
    double pen = 0.0;
    for (const Run& run : order) {
        OpenFont& font = fonts.font(static_cast<size_t>(run.font));
        hb_buffer_clear_contents(buffer.get());
        // The whole line as context, so that joining scripts join across runs.
        hb_buffer_add_utf32(buffer.get(), line.text.data(), static_cast<int>(line.text.size()),
                            static_cast<unsigned>(run.begin),
                            static_cast<int>(run.end - run.begin));
        hb_buffer_set_script(buffer.get(), run.script);
        hb_buffer_set_direction(buffer.get(), directionOf(run.script));
        hb_buffer_set_language(buffer.get(), hb_language_get_default());
        hb_shape(font.shaper.get(), buffer.get(), nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer.get(), &count);
        for (unsigned g = 0; g < count; ++g) {
            const Point origin{pen + pos[g].x_offset * font.scale,
                               baseline - pos[g].y_offset * font.scale};
            pen += pos[g].x_advance * font.scale;
            if (info[g].codepoint == 0) continue;  // .notdef: nothing to draw
            if (FT_Error e = FT_Load_Glyph(font.face.get(), info[g].codepoint,
                                           FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP)) {
                throw Error("cannot load a glyph from '" + font.path + "': " + freetypeError(e));
            }
            const FT_GlyphSlot slot = font.face->glyph;
            if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
            PathBuilder path(tolerance);
            OutlineSink sink{&path, origin, font.scale};
            FT_Outline_Decompose(&slot->outline, &funcs, &sink);
            // Each glyph oriented on its own, so that glyphs which overlap
            // (marks, tight kerning, fonts of opposite conventions) unite.
            Shape glyph;
            glyph.contours = path.finish();
            glyph.fillRule = (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) ? FillRule::EvenOdd
                                                                              : FillRule::NonZero;
            orientForUnion(glyph);
            for (Contour& c : glyph.contours) out.push_back(std::move(c));
        }
    }
    return pen;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos) return lines;
        begin = end + 1;
    }
}

}  // namespace

SetText setText(std::string_view text, const TextStyle& style, double tolerance) {
    const double size = style.size;
    if (!(size >= kMinTextSize && size <= kMaxTextSize)) {
        throw Error("the text size must be " + shortNumber(kMinTextSize) + " to " +
                    shortNumber(kMaxTextSize) + " pixels, not " + shortNumber(size));
    }
    SetText set;
    FontChoice choice = findFonts(style.font);
    if (!choice.warning.empty()) set.warnings.push_back(choice.warning);
    FontStack fonts(std::move(choice.fonts), choice.fallbacksLater, size);
    const OpenFont& first = fonts.font(0);
    const double lineHeight =
        style.lineHeight > 0.0 ? style.lineHeight * size : first.face->height * first.scale;

    MissingCharacters missing;
    struct Placed {
        std::vector<Contour> contours;
        double advance;
    };
    std::vector<Placed> lines;
    double widest = 0.0;
    for (std::string_view lineText : splitLines(text)) {
        const Line line = itemise(decodeUtf8(lineText), fonts, missing);
        Placed p;
        p.advance = drawLine(line, fonts, static_cast<double>(lines.size()) * lineHeight, tolerance,
                             p.contours);
        widest = std::max(widest, p.advance);
        lines.push_back(std::move(p));
    }
    for (Placed& line : lines) {
        const double slack = widest - line.advance;
        const double x = style.align == TextAlign::Left     ? 0.0
                         : style.align == TextAlign::Center ? slack / 2.0
                                                            : slack;
        for (Contour& c : line.contours) {
            for (Point& p : c) p.x += x;
            set.shape.contours.push_back(std::move(c));
        }
    }
    if (const std::string w = missing.warning(); !w.empty()) set.warnings.push_back(w);
    return set;
}

Shape textShape(const std::string& font, std::string_view text, double pixelSize,
                double tolerance) {
    TextStyle style;
    style.font = font;
    style.size = pixelSize;
    return setText(text, style, tolerance).shape;
}

}  // namespace bevelhost
