// When a profile fill reads its inside intensities from a table of all 1024
// positions instead of evaluating the index formula per pixel.
//
// The table depends on the set-up and the facet factor K alone, and facets
// along one straight side of a shape share K.  So a table, once made, serves
// every later fill with the same K until the next set-up.  A facet whose box
// alone is worth a table makes it at once; smaller fills make it once their
// run of one K has spent that much on the formula.  A run of one K then pays
// at most about twice what it would without tables, and long runs pay
// almost nothing.
#pragma once

#include <cstdint>

#include "common/position32.h"
#include "raster/span_shaders.h"

namespace bevel {

// Box pixels worth one table: 1024 evaluations of the index formula, against
// one per pixel and a table read per pixel after that.  AVX2 makes a table
// eight positions a step, about what a band facet of 300 to 500 box pixels
// costs on the formula (band workload: 256 and 1024 did worse than 512);
// one position at a time it costs several times more.
inline constexpr int64_t kTableCostAvx2 = 512;
inline constexpr int64_t kTableCost = 4096;

struct ProfileTable {
    uint8_t intensities[kBandPositions + kTablePadding];
    bool valid;  // intensities hold those of factor k under the current set-up
    int32_t k;
    int32_t runK;     // the factor of the latest fills that took the formula ...
    int64_t runCost;  // ... and their boxes' pixels since it changed
};

// After a set-up no table is valid.
inline void forgetProfileTable(ProfileTable& table) {
    table.valid = false;
    table.runCost = 0;
}

enum class ProfileTableUse : uint8_t { Formula, Read, MakeAndRead };

// What a fill of factor k whose box holds boxPixels does, a table being worth
// tableCost box pixels; counts the fill against the run of its k.
inline ProfileTableUse useOfProfileTable(ProfileTable& table, int32_t k, int64_t boxPixels,
                                         int64_t tableCost) {
    if (table.valid && table.k == k) return ProfileTableUse::Read;
    if (k != table.runK) {
        table.runK = k;
        table.runCost = 0;
    }
    table.runCost += boxPixels;
    if (table.runCost < tableCost) return ProfileTableUse::Formula;
    table.valid = true;
    table.k = k;
    return ProfileTableUse::MakeAndRead;
}

}  // namespace bevel
