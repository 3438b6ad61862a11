#include "bevelhost/compose.h"

#include <cctype>
#include <cmath>
#include <string>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"

namespace bevelhost {

namespace {

uint8_t mix(uint8_t from, uint8_t to, double t) {
    return integerFrom<uint8_t>(std::round(from + (to - from) * t));
}

Rgb mix(Rgb from, Rgb to, double t) {
    return {mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t)};
}

// The face colour moved toward the highlight or the shadow by how far the
// intensity lies above or below the face level.
Rgb shade(const Colours& c, uint8_t intensity, uint8_t level) {
    if (intensity >= level) {
        if (level == 255) return c.face;
        return mix(c.face, c.highlight, (intensity - level) / (255.0 - level));
    }
    return mix(c.face, c.shadow, (level - intensity) / static_cast<double>(level));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

Rgb parseColour(std::string_view text) {
    std::string_view hex = text;
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    int v[6];
    bool ok = hex.size() == 6;
    for (size_t i = 0; ok && i < 6; ++i) ok = (v[i] = hexDigit(hex[i])) >= 0;
    if (!ok) throw Error("colour '" + std::string(text) + "' is not of the form #rrggbb");
    return {static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
            static_cast<uint8_t>(v[4] * 16 + v[5])};
}

Image composePicture(const BevelMap& map, const Coverage& coverage, const Colours& colours,
                     uint8_t faceLevel) {
    const int w = map.width;
    const int h = map.height;
    std::vector<Rgb> colour(static_cast<size_t>(w) * h, colours.face);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (coverage.inside[i] && map.position(x, y) != kUnwrittenPosition) {
                colour[i] = shade(colours, map.intensity(x, y), faceLevel);
            }
        }
    }
    // A partly covered pixel whose centre lies outside takes the colour of a
    // neighbour inside, so that antialiased edges keep the band's shading.
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (coverage.alpha[i] == 0) continue;
            Rgb c = colour[i];
            if (!coverage.inside[i]) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const size_t j = static_cast<size_t>(ny) * w + nx;
                        if (coverage.inside[j]) {
                            c = colour[j];
                            dy = dx = 2;  // first inside neighbour wins
                        }
                    }
                }
            }
            uint8_t* px = &img.rgba[i * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = coverage.alpha[i];
        }
    }
    return img;
}

void paste(Image& canvas, const Image& part, int x0, int y0) {
    for (int y = 0; y < part.height; ++y) {
        const int cy = y0 + y;
        if (cy < 0 || cy >= canvas.height) continue;
        for (int x = 0; x < part.width; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= canvas.width) continue;
            const uint8_t* s = &part.rgba[(static_cast<size_t>(y) * part.width + x) * 4];
            uint8_t* d = &canvas.rgba[(static_cast<size_t>(cy) * canvas.width + cx) * 4];
            for (int k = 0; k < 4; ++k) d[k] = s[k];
        }
    }
}

void paintFlat(Image& canvas, const Coverage& coverage, Rgb colour) {
    for (size_t i = 0; i < coverage.alpha.size(); ++i) {
        const double a = coverage.alpha[i] / 255.0;
        if (a == 0.0) continue;
        uint8_t* d = &canvas.rgba[i * 4];
        const double da = d[3] / 255.0;
        const double outA = a + da * (1.0 - a);
        const uint8_t src[3] = {colour.r, colour.g, colour.b};
        for (int k = 0; k < 3; ++k) {
            d[k] = integerFrom<uint8_t>(std::round((src[k] * a + d[k] * da * (1.0 - a)) / outA));
        }
        d[3] = integerFrom<uint8_t>(std::round(outA * 255.0));
    }
}

}  // namespace bevelhost
