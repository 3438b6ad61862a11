// The pixels each workload covers, as row runs, for the baselines that touch
// exactly those pixels and for the pixel counters.
#pragma once

#include <cstdint>
#include <vector>

#include "workloads.h"

namespace bench {

struct Span {
    uint32_t offset;  // index of the first pixel in the target
    uint32_t count;
};

// Found by painting each quad alone into a blank target with the library and
// collecting the pixels it wrote: every covered pixel of a blank target is
// written.
std::vector<Span> coveredSpans(const Workload& workload);

uint64_t pixelCount(const std::vector<Span>& spans);

}  // namespace bench
