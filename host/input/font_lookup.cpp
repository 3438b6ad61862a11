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

struct Ranked {
    std::vector<FontFile> fonts;
    std::string firstFamily;    // the best font's first family name
    bool firstIsAsked = false;  // whether the best font has the family asked for
};

// The fonts fontconfig ranks for a pattern, best first, outline fonts only.
Ranked rankedFonts(FcPattern* pattern, const std::string& askedFamily) {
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
            FcChar8* family = nullptr;
            if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
                ranked.firstFamily = reinterpret_cast<const char*>(family);
            }
            ranked.firstIsAsked = hasFamily(font, askedFamily);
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

}  // namespace

FontChoice findFonts(const std::string& request) {
    static const bool initialised = initialiseFontconfig();
    if (!initialised) throw Error("fontconfig cannot be initialised");
    FontChoice choice;
    const bool isFile = request.find('/') != std::string::npos;
    if (isFile) {
        struct stat st;
        if (stat(request.c_str(), &st) != 0)
            throw Error("cannot load font '" + request + "': no such file");
        choice.fonts.push_back({request, 0});
    }
    // A file's fallbacks are the fonts ranked for sans-serif.
    PatternHandle pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(isFile ? "sans-serif" : request.c_str())));
    if (!pattern) throw Error("cannot read font pattern '" + request + "'");
    FcChar8* asked = nullptr;
    const std::string family =
        FcPatternGetString(pattern.get(), FC_FAMILY, 0, &asked) == FcResultMatch
            ? reinterpret_cast<const char*>(asked)
            : "";
    Ranked ranked = rankedFonts(pattern.get(), family);
    if (!isFile && !ranked.fonts.empty() && !family.empty() && !isGeneric(family) &&
        !ranked.firstIsAsked) {
        choice.warning =
            "no font family '" + family + "' is installed; using '" + ranked.firstFamily + "'";
    }
    for (FontFile& f : ranked.fonts) choice.fonts.push_back(std::move(f));
    if (choice.fonts.empty()) throw Error("no font is installed (fontconfig found none)");
    return choice;
}

}  // namespace bevelhost
