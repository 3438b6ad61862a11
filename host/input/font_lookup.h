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
    // Set when no installed family matches the one asked for, naming the
    // family used instead.
    std::string warning;
};

// `request` is a font file (any name with a "/") or a fontconfig pattern such
// as "DejaVu Serif:bold" or "serif:italic".  Throws Error when a named file
// does not exist or no font is installed.
FontChoice findFonts(const std::string& request);

}  // namespace bevelhost
