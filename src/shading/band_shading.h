// Band styles: the band's cross-section is runs of 45-degree planes, forward
// (leaning toward +n) and reverse, lit once per facet into a BandTable.
#pragma once

#include <cstdint>

#include "shading/plane_light.h"
#include "tables/tables.h"

namespace bevel {

// Style 3's middle band ignores the light.
inline constexpr uint8_t kPlateauIntensity = 128;

using BandTable = uint8_t[tables::kPositionCount];

// Fills the table with the style's runs of the two intensities.
void fillBandTable(int32_t style, uint8_t reverse, uint8_t forward, BandTable& table);

// Facet lighting of a band style for direction (nx, ny).
void lightBandFacet(const PlaneLight& light, int32_t style, double nx, double ny, BandTable& table);

}  // namespace bevel
