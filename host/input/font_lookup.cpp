#include "input/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "bevelhost/error.h"

namespace bevelhost {

namespace {

struct PatternCloser {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetCloser {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternCloser>;
using FontSetHandle = std::unique_ptr<FcFontSet, FontSetCloser>;

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Whether any of the font's family names is the one asked for.
bool hasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (lowered(reinterpret_cast<const char*>(name)) == lowered(family)) return true;
    }
    return false;
}

// Generic names that fontconfig maps to whatever is installed.
bool isGeneric(const std::string& family) {
    const std::string f = lowered(family);
    return f == "sans-serif" || f == "sans" || f == "serif" || f == "monospace" || f == "mono" ||
           f == "cursive" || f == "fantasy" || f == "system-ui" || f == "emoji" || f == "math";
}

// fontconfig reads a bare word after a ':' only when it is one of its
// constants ("bold", "italic", "condensed") and drops any other, such as
// "Hairline" or "Semibold Italic": designers write style names so, so such a
// word asks for that style.
std::string withStyleNames(const std::string& request) {
    std::string out;
    size_t start = 0;
    bool first = true;
    for (size_t i = 0; i <= request.size(); ++i) {
        if (i < request.size() && request[i] == '\\') {
            ++i;  // an escaped character belongs to its element
            continue;
        }
        if (i < request.size() && request[i] != ':') continue;
        const std::string element = request.substr(start, i - start);
        int constant = 0;
        const bool bare =
            !first && !element.empty() && element.find('=') == std::string::npos &&
            !FcNameConstant(reinterpret_cast<const FcChar8*>(element.c_str()), &constant);
        out += (first ? "" : ":") + (bare ? "style=" + element : element);
        first = false;
        start = i + 1;
    }
    return out;
}

// Whether any of the font's style names is the one asked for.
bool hasStyle(FcPattern* font, const std::string& style) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_STYLE, i, &name) == FcResultMatch; ++i) {
        if (lowered(reinterpret_cast<const char*>(name)) == lowered(style)) return true;
    }
    return false;
}

std::string firstString(FcPattern* pattern, const char* property) {
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, property, 0, &value) == FcResultMatch
               ? reinterpret_cast<const char*>(value)
               : "";
}

struct Ranked {
    std::vector<FontFile> fonts;
    std::string firstFamily;    // the best font's first family name
    std::string firstStyle;     // and its first style name
    bool firstIsAsked = false;  // whether the best font has the family asked for
    bool firstHasStyle = true;  // whether it has the style asked for, if one was
};

// The fonts fontconfig ranks for a pattern, best first, outline fonts only.
Ranked rankedFonts(FcPattern* pattern, const std::string& askedFamily,
                   const std::string& askedStyle) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FontSetHandle set(FcFontSort(nullptr, pattern, FcTrue, nullptr, &result));
    Ranked ranked;
    if (!set) return ranked;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcBool outline = FcFalse;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        if (ranked.fonts.empty()) {
            ranked.firstFamily = firstString(font, FC_FAMILY);
            ranked.firstStyle = firstString(font, FC_STYLE);
            ranked.firstIsAsked = hasFamily(font, askedFamily);
            ranked.firstHasStyle = askedStyle.empty() || hasStyle(font, askedStyle);
        }
        ranked.fonts.push_back({reinterpret_cast<const char*>(file), index});
    }
    return ranked;
}

// fontconfig keeps its configuration until FcFini; releasing it at exit
// keeps leak checkers from reporting memory that lives as long as the
// process.
bool initialiseFontconfig() {
    if (!FcInit()) return false;
    std::atexit(FcFini);
    return true;
}

void requireFontconfig() {
    static const bool initialised = initialiseFontconfig();
    if (!initialised) throw Error("fontconfig cannot be initialised");
}

Ranked rankedFor(const std::string& spelled, const std::string& request) {
    requireFontconfig();
    PatternHandle pattern(FcNameParse(reinterpret_cast<const FcChar8*>(spelled.c_str())));
    if (!pattern) throw Error("cannot read font pattern '" + request + "'");
    const std::string family = firstString(pattern.get(), FC_FAMILY);
    const std::string style = firstString(pattern.get(), FC_STYLE);
    return rankedFonts(pattern.get(), family, style);
}

}  // namespace

FontChoice findFonts(const std::string& request) {
    FontChoice choice;
    if (request.find('/') != std::string::npos) {
        struct stat st;
        if (stat(request.c_str(), &st) != 0)
            throw Error("cannot load font '" + request + "': no such file");
        choice.fonts.push_back({request, 0});
        choice.fallbacksLater = true;
        return choice;
    }
    const std::string spelled = withStyleNames(request);
    requireFontconfig();
    PatternHandle pattern(FcNameParse(reinterpret_cast<const FcChar8*>(spelled.c_str())));
    if (!pattern) throw Error("cannot read font pattern '" + request + "'");
    const std::string family = firstString(pattern.get(), FC_FAMILY);
    const std::string style = firstString(pattern.get(), FC_STYLE);
    Ranked ranked = rankedFonts(pattern.get(), family, style);
    if (!ranked.fonts.empty() && !family.empty() && !isGeneric(family) && !ranked.firstIsAsked) {
        choice.warning =
            "no font family '" + family + "' is installed; using '" + ranked.firstFamily + "'";
    } else if (!ranked.fonts.empty() && !ranked.firstHasStyle) {
        choice.warning = "no style '" + style + "' of '" + ranked.firstFamily +
                         "' is installed; using '" + ranked.firstStyle + "'";
    }
    for (FontFile& f : ranked.fonts) choice.fonts.push_back(std::move(f));
    if (choice.fonts.empty()) throw Error("no font is installed (fontconfig found none)");
    return choice;
}

std::vector<FontFile> fallbackFonts() { return rankedFor("sans-serif", "sans-serif").fonts; }

}  // namespace bevelhost
