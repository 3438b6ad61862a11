// The memory limit: loops that touch exactly the covered pixels and nothing
// else, with no shading at all.
#pragma once

#include <cstdint>
#include <vector>

#include "covered_spans.h"

namespace bench {

// Reads every covered pixel and writes back a value that depends on it.
void readWriteSpans(uint32_t* pixels, const std::vector<Span>& spans);

// memset of every covered span.
void memsetSpans(uint32_t* pixels, const std::vector<Span>& spans);

}  // namespace bench
