/*
 * Turns the text of a CSS colour into eight-bit red, green, blue and alpha. The text is first
 * trimmed and lower-cased into one local copy, and the helpers work on views into that copy, so it
 * has to outlive them. The forms are then tried in a fixed order: hex after "#", the rgb and hsl
 * functions, the word transparent, the table of names, and last bare hex digits. A helper
 * returning false means "not my form, try the next", while a form that is recognised but malformed
 * throws Error at once, quoting the text as the caller gave it.
 */
#include "bevelhost/css_colour.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bevelhost/error.h"

namespace bevelhost {

namespace {

// One row of the name table. The colour is packed as 0xRRGGBB with no room for alpha, so the
// lookup adds full opacity itself.
struct NamedColour {
    std::string_view name;
    uint32_t rgb;
};

// The CSS Color Module's named colours, sorted for a binary search.
constexpr NamedColour kNamedColours[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

// Being [[noreturn]], this can end a branch, or a whole function such as parseColour, without a
// return statement after it. Callers pass the original text rather than the lower-cased copy, so
// the message shows what was typed.
[[noreturn]] void notAColour(std::string_view text, const std::string& why) {
    throw Error("colour '" + std::string(text) + "' " + why);
}

std::string lowered(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of 0x80 and above would become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Returns a view into the caller's characters and copies nothing, so the result is valid only as
// long as they are. Text that is all white space comes back empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Takes lower-case digits only, since the text has been through lowered() by then; -1 marks a
// character that is no hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// #rgb, #rgba, #rrggbb, #rrggbbaa: short forms repeat each digit.
bool parseHex(std::string_view hex, Rgb& out) {
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    const bool shortForm = hex.size() <= 4;
    const size_t channels = shortForm ? hex.size() : hex.size() / 2;
    // Alpha starts at 255, so the three- and six-digit forms, which never reach v[3], come out
    // opaque.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t c = 0; c < channels; ++c) {
        // In the short form both halves read the same digit: "f80" gives ff, 88, 00. In the long
        // form channel c takes digits 2c and 2c + 1.
        const int hi = hexDigit(hex[shortForm ? c : 2 * c]);
        const int lo = hexDigit(hex[shortForm ? c : 2 * c + 1]);
        if (hi < 0 || lo < 0) return false;
        v[c] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // Written only once every digit has been checked, so a false return leaves `out` untouched.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Clamps before converting, because casting a double outside the byte's range is undefined: 300
// becomes 255, -5 becomes 0, and 127.5 becomes 128.
uint8_t clampedByte(double v) {
    // Round half up, as browsers do; NaN cannot come from the parser.
    return static_cast<uint8_t>(std::floor(std::clamp(v, 0.0, 255.0) + 0.5));
}

// One argument of rgb(): a number or a percentage of `full`.
double component(std::string_view arg, double full, std::string_view text) {
    bool percent = !arg.empty() && arg.back() == '%';
    if (percent) arg.remove_suffix(1);
    const std::string s(arg);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it can't use, so anything left over, as in "12px", is
    // refused. It also accepts "inf" and "nan", which the isfinite test turns away.
    if (s.empty() || *end != '\0' || !std::isfinite(v) ||
        std::isspace(static_cast<unsigned char>(s[0]))) {
        notAColour(text,
                   "has '" + std::string(arg) + (percent ? "%" : "") + "' where a number belongs");
    }
    // With `full` 255, "50%" gives 127.5 while a plain "50" stays 50. The result isn't limited to
    // the range here; callers clamp it.
    return percent ? v / 100.0 * full : v;
}

// A hue in degrees, or with CSS's "deg", taken round the circle.
double hueDegrees(std::string_view arg, std::string_view text) {
    // The length test leaves a bare "deg" whole, so component() refuses it by name.
    if (arg.size() > 3 && arg.substr(arg.size() - 3) == "deg") arg.remove_suffix(3);
    const double h = std::fmod(component(arg, 360.0, text), 360.0);
    // fmod keeps the sign of its first argument, so -30 stays -30 and is lifted to 330 here; 390
    // has already become 30.
    return h < 0.0 ? h + 360.0 : h;
}

// CSS's conversion of hue, saturation and lightness (each of 1) to sRGB.
double hslChannel(double n, double hue, double saturation, double lightness) {
    // The offset n picks the channel: 0 for red, 8 for green, 4 for blue. For hue 120, saturation
    // 1 and lightness 0.5, k is 4, 0 and 8, which gives 0, 1 and 0: pure green.
    const double k = std::fmod(n + hue / 30.0, 12.0);
    const double a = saturation * std::min(lightness, 1.0 - lightness);
    return lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
}

// rgb(r g b), rgb(r g b / a), rgb(r, g, b), rgba(r, g, b, a), and hsl() and
// hsla() likewise: the modern and the legacy syntax, rgba() and hsla() being
// the same functions under other names.
bool parseFunction(std::string_view lower, std::string_view text, Rgb& out) {
    std::string_view body;
    bool hsl = false;
    for (const std::string_view name : {"rgba(", "rgb(", "hsla(", "hsl("}) {
        if (lower.rfind(name, 0) == 0) {
            body = lower.substr(name.size());
            hsl = name[0] == 'h';
            break;
        }
    }
    // A null pointer means that no prefix matched, so the text may still be a name. After a bare
    // "rgb(" the body is empty but not null, and goes on to the error below.
    if (body.data() == nullptr) return false;
    if (body.empty() || body.back() != ')') notAColour(text, "lacks its closing ')'");
    body.remove_suffix(1);

    std::vector<std::string_view> args;
    bool slash = false;
    size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            ++i;
        } else if (c == '/') {
            // A slash may come once, straight after the third value. It also ends a value by
            // itself, so "3/0.5" needs no spaces.
            if (slash || args.size() != 3) notAColour(text, "has '/' out of place");
            slash = true;
            ++i;
        } else {
            const size_t begin = i;
            while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])) &&
                   body[i] != ',' && body[i] != '/') {
                ++i;
            }
            args.push_back(body.substr(begin, i - begin));
        }
    }
    if (args.size() != 3 && args.size() != 4) {
        notAColour(text, "needs three values and an optional alpha");
    }
    if (hsl) {
        const double hue = hueDegrees(args[0], text);
        // With `full` 100, "50%" and "50" both give 50, hence 0.5 after the division.
        const double saturation = std::clamp(component(args[1], 100.0, text) / 100.0, 0.0, 1.0);
        const double lightness = std::clamp(component(args[2], 100.0, text) / 100.0, 0.0, 1.0);
        out.r = clampedByte(255.0 * hslChannel(0.0, hue, saturation, lightness));
        out.g = clampedByte(255.0 * hslChannel(8.0, hue, saturation, lightness));
        out.b = clampedByte(255.0 * hslChannel(4.0, hue, saturation, lightness));
    } else {
        out.r = clampedByte(component(args[0], 255.0, text));
        out.g = clampedByte(component(args[1], 255.0, text));
        out.b = clampedByte(component(args[2], 255.0, text));
    }
    // Alpha counts from 0 to 1, or as a percentage of 1: "0.5" and "50%" both give 128.
    out.a = args.size() == 4 ? clampedByte(component(args[3], 1.0, text) * 255.0) : 255;
    return true;
}

}  // namespace

Rgb parseColour(std::string_view text) {
    const std::string lower = lowered(trimmed(text));
    Rgb out;
    if (lower.empty()) notAColour(text, "is empty");
    if (lower.front() == '#') {
        if (parseHex(std::string_view(lower).substr(1), out)) return out;
        notAColour(text, "is not of the form #rgb, #rgba, #rrggbb or #rrggbbaa");
    }
    if (parseFunction(lower, text, out)) return out;
    // Needs its own test because the table's entries carry no alpha.
    if (lower == "transparent") return {0, 0, 0, 0};
    // The binary search relies on the table staying in byte order; a name added out of place could
    // make itself or others impossible to find.
    const auto* named = std::lower_bound(
        std::begin(kNamedColours), std::end(kNamedColours), lower,
        [](const NamedColour& c, const std::string& name) { return c.name < name; });
    // lower_bound gives the first name not less than the text, which may be a different name or
    // the table's end, so equality is checked too.
    if (named != std::end(kNamedColours) && named->name == lower) {
        // Each cast keeps the low eight bits: for 0xff7f50, shifting by 8 leaves 0xff7f, and green
        // is 0x7f.
        return {static_cast<uint8_t>(named->rgb >> 16), static_cast<uint8_t>(named->rgb >> 8),
                static_cast<uint8_t>(named->rgb), 255};
    }
    // Six or eight hex digits without the "#", as earlier versions took them.
    if ((lower.size() == 6 || lower.size() == 8) && parseHex(lower, out)) return out;
    // Three or four hex digits without "#" also end here, since only the longer forms are taken
    // bare.
    notAColour(text, "is not a CSS colour (a name such as red, #rrggbb, rgb(...) or hsl(...))");
}

}  // namespace bevelhost
