// Band styles: the band's cross-section is runs of 45-degree planes, forward
// (leaning toward +n) and reverse, lit once per facet into a BandTable.
#pragma once

#include <cstdint>

#include "common/position32.h"
#include "shading/plane_light.h"

namespace bevel {

// Style 3's middle band ignores the light.
inline constexpr uint8_t kPlateauIntensity = 128;

using BandTable = uint8_t[kBandPositions];

// The most runs of any layout: style 13's six sixths.
inline constexpr int kMaxBandRuns = 6;

// A facet's BandTable as runs of one intensity, from position 0 upward.
struct BandRuns {
    int32_t count;                // 0 until a band fill has described a table
    int16_t start[kMaxBandRuns];  // first position of each run; start[0] is 0
    uint8_t value[kMaxBandRuns];
};

// The style's runs of the two intensities.
BandRuns bandRunsFor(int32_t style, uint8_t reverse, uint8_t forward);

// Fills the table with the style's runs of the two intensities.
void fillBandTable(int32_t style, uint8_t reverse, uint8_t forward, BandTable& table);

// Brings a table that holds the runs `held` to the runs `wanted`, rewriting
// only the runs whose intensity changed (the whole table when the layouts
// differ or nothing is held), and records `wanted` in `held`.
void updateBandTable(const BandRuns& wanted, BandRuns& held, BandTable& table);

// Facet lighting of a band style for direction (nx, ny).
void lightBandFacet(const PlaneLight& light, int32_t style, double nx, double ny, BandTable& table);

// The same, into a table that holds the runs `held`: consecutive facets of one
// side of a shape mostly share their intensities, and then nothing is written.
void lightBandFacet(const PlaneLight& light, int32_t style, double nx, double ny, BandRuns& held,
                    BandTable& table);

}  // namespace bevel
