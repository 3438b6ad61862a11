#include "shading/band_shading.h"

#include <cstring>

#include "bevel.h"

namespace bevel {

namespace {

enum class Band : uint8_t { Reverse, Forward, Plateau };

struct Run {
    Band band;
    int16_t length;
};

// Run lengths exactly as the layouts are defined, from position 0 upward.
// They are not rounded evenly: 341 + 342 + 341 and 170 + 171 x 4 + 170.
struct Layout {
    int count;
    Run runs[6];
};

constexpr Layout kPlateau = {3, {{Band::Reverse, 341}, {Band::Plateau, 342}, {Band::Forward, 341}}};
constexpr Layout kHalf = {2, {{Band::Reverse, 512}, {Band::Forward, 512}}};
constexpr Layout kThird = {2, {{Band::Reverse, 341}, {Band::Forward, 683}}};
constexpr Layout kTwoThirds = {2, {{Band::Reverse, 683}, {Band::Forward, 341}}};
constexpr Layout kFour = {
    4, {{Band::Reverse, 256}, {Band::Forward, 256}, {Band::Reverse, 256}, {Band::Forward, 256}}};
constexpr Layout kSix = {6,
                         {{Band::Reverse, 170},
                          {Band::Forward, 171},
                          {Band::Reverse, 171},
                          {Band::Forward, 171},
                          {Band::Reverse, 171},
                          {Band::Forward, 170}}};

const Layout& layoutOf(int32_t style) {
    switch (style) {
        case STYLE_PLATEAU_BANDS:
            return kPlateau;
        case STYLE_BANDS_THIRD:
            return kThird;
        case STYLE_BANDS_TWO_THIRDS:
            return kTwoThirds;
        case STYLE_BANDS_FOUR:
            return kFour;
        case STYLE_BANDS_SIX:
            return kSix;
        default:
            return kHalf;
    }
}

}  // namespace

void fillBandTable(int32_t style, uint8_t reverse, uint8_t forward, BandTable& table) {
    const Layout& layout = layoutOf(style);
    int start = 0;
    for (int i = 0; i < layout.count; ++i) {
        const Run run = layout.runs[i];
        const uint8_t value = run.band == Band::Reverse   ? reverse
                              : run.band == Band::Forward ? forward
                                                          : kPlateauIntensity;
        std::memset(table + start, value, static_cast<size_t>(run.length));
        start += run.length;
    }
}

void lightBandFacet(const PlaneLight& light, int32_t style, double nx, double ny,
                    BandTable& table) {
    const double along = planeLightAlong(light, nx, ny);
    fillBandTable(style, reversePlaneIntensity(light, along), forwardPlaneIntensity(light, along),
                  table);
}

}  // namespace bevel
