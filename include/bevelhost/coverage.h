// Which canvas pixels a shape covers: the pixel-centre mask that decides
// inside from outside, and an antialiased alpha for the finished picture.
#pragma once

#include <cstdint>
#include <vector>

#include "bevelhost/geometry.h"

namespace bevelhost {

struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> inside;  // 1 where the pixel centre is filled
    std::vector<uint8_t> alpha;   // 0 to 255, from 16 sub-rows with exact spans
};

Coverage computeCoverage(const Shape& shape, int width, int height);

}  // namespace bevelhost
