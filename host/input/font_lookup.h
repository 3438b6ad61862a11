// Finding fonts by family and style through fontconfig.
#pragma once

#include <string>
#include <vector>

namespace bevelhost {

struct FontFile {
    std::string path;
    int index = 0;  // the face within a collection
};

struct FontChoice {
    // The font asked for first, then the installed fonts that fontconfig
    // ranks next, for characters the first one lacks.
    std::vector<FontFile> fonts;
    // For a font file: its fallbacks are not looked up yet (fallbackFonts),
    // so that text the file has needs no fontconfig at all.
    bool fallbacksLater = false;
    // Set when no installed family matches the one asked for, or none of its
    // styles the style asked for, naming the family or style used instead.
    std::string warning;
};

// `request` is a font file (any name with a "/") or a fontconfig pattern such
// as "DejaVu Serif:bold" or "serif:italic"; a word after a ':' that is none
// of fontconfig's constants names a style ("DejaVu Serif:Bold Italic").  Throws Error when a named
// file does not exist or no font is installed.
FontChoice findFonts(const std::string& request);

// The fallbacks of a font file: the fonts fontconfig ranks for sans-serif.
std::vector<FontFile> fallbackFonts();

}  // namespace bevelhost
