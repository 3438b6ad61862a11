/*
 * Turns a band style and two intensities into a table of intensity by position. A constant layout
 * gives the run lengths, bandRunsFor makes start positions and values of them, and updateBandTable
 * writes the bytes. A caller that passes its own BandRuns must keep it paired with the same table
 * between calls, because the next update skips whatever that record says is already there. The
 * overloads without a record start from an empty one and so write every run.
 */
#include "shading/band_shading.h"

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
    // The lengths of each layout add up to kBandPositions, so the runs cover the table without gap
    // or overlap.
    int count;
    Run runs[kMaxBandRuns];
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

// Any style not listed gets the two equal halves.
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

BandRuns bandRunsFor(int32_t style, uint8_t reverse, uint8_t forward) {
    const Layout& layout = layoutOf(style);
    BandRuns runs{};
    runs.count = layout.count;
    int16_t start = 0;
    for (int i = 0; i < layout.count; ++i) {
        const Run run = layout.runs[i];
        runs.start[i] = start;
        runs.value[i] = run.band == Band::Reverse   ? reverse
                        : run.band == Band::Forward ? forward
                                                    : kPlateauIntensity;
        // Lengths 341, 342, 341 give starts 0, 341, 683.
        start = static_cast<int16_t>(start + run.length);
    }
    return runs;
}

namespace {

// The last run has no successor to mark its end, so it reaches to the end of the table.
int runEnd(const BandRuns& runs, int i) {
    return i + 1 < runs.count ? runs.start[i + 1] : kBandPositions;
}

// Eight bytes a store: the facets along a curve rewrite a run of the table
// nearly every time.
void fillBytes(uint8_t* p, int count, uint8_t value) {
    // The product repeats the byte eight times: 0x80 gives 0x8080808080808080. The copy works from
    // unaligned starts such as 341; a run of 342 takes 42 whole words and 6 single bytes.
    const uint64_t word = uint64_t{0x0101010101010101u} * value;
    for (; count >= 8; count -= 8, p += 8) __builtin_memcpy(p, &word, sizeof word);
    for (; count > 0; --count) *p++ = value;
}

// Comparing starts is enough, since the last run ends at kBandPositions in both. An empty record
// differs from every layout by its count.
bool sameLayout(const BandRuns& a, const BandRuns& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i) {
        if (a.start[i] != b.start[i]) return false;
    }
    return true;
}

}  // namespace

void fillBandTable(int32_t style, uint8_t reverse, uint8_t forward, BandTable& table) {
    BandRuns nothingHeld{};
    updateBandTable(bandRunsFor(style, reverse, forward), nothingHeld, table);
}

void updateBandTable(const BandRuns& wanted, BandRuns& held, BandTable& table) {
    const bool all = !sameLayout(wanted, held);
    for (int i = 0; i < wanted.count; ++i) {
        if (all || wanted.value[i] != held.value[i]) {
            fillBytes(table + wanted.start[i], runEnd(wanted, i) - wanted.start[i],
                      wanted.value[i]);
        }
    }
    // Recorded only after the loop, which still needs the old values to compare with.
    held = wanted;
}

void lightBandFacet(const PlaneLight& light, int32_t style, double nx, double ny,
                    BandTable& table) {
    BandRuns nothingHeld{};
    lightBandFacet(light, style, nx, ny, nothingHeld, table);
}

void lightBandFacet(const PlaneLight& light, int32_t style, double nx, double ny, BandRuns& held,
                    BandTable& table) {
    const double along = planeLightAlong(light, nx, ny);
    updateBandTable(bandRunsFor(style, reversePlaneIntensity(light, along),
                                forwardPlaneIntensity(light, along)),
                    held, table);
}

}  // namespace bevel
