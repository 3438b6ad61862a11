// The one-sample picture of a drawn map, shaded and finished, built from the
// host's picture steps the way the whole-picture calls build a sampled one:
// for tests that look at the shading of single pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "bevelhost/bevel_map.h"
#include "bevelhost/colours.h"
#include "bevelhost/coverage.h"
#include "bevelhost/image.h"
#include "draw/sampled_map.h"
#include "picture/finish.h"
#include "picture/shade_table.h"
#include "picture/shaded_pixels.h"

namespace hosttest {

inline bevelhost::Image oneSamplePicture(const bevelhost::BevelMap& map,
                                         const bevelhost::Coverage& coverage,
                                         const bevelhost::Colours& colours, uint8_t faceLevel) {
    bevelhost::ShadedPixels pixels(map.width, map.height);
    // The map's byte 2 is the library's to ignore: the copy carries the
    // coverage's flags there.
    std::vector<uint8_t> flagged = map.bytes;
    for (size_t i = 0; i < coverage.inside.size(); ++i) {
        flagged[i * 4 + 2] = coverage.inside[i] ? bevelhost::kInsideFlag | bevelhost::kOpenFlag : 0;
    }
    pixels.add(bevelhost::SampleTile{1, 0, map.width, 0, map.height, map.width, flagged.data()},
               bevelhost::ShadeTable(colours, faceLevel));
    return bevelhost::finishPicture(pixels, coverage, colours);
}

}  // namespace hosttest
