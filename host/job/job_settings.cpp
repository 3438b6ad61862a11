/*
 * Tells whether a text ends in ".png" in any letter case; shorter texts than that never match.
 */
#include "bevelhost/job_settings.h"

#include <cctype>

namespace bevelhost {

bool namesPng(std::string_view text) {
    if (text.size() < 4) return false;
    std::string tail(text.substr(text.size() - 4));
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

}  // namespace bevelhost
