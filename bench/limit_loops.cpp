#include "limit_loops.h"

#include <cstring>

namespace bench {

void readWriteSpans(uint32_t* pixels, const std::vector<Span>& spans) {
    for (const Span& s : spans) {
        uint32_t* p = pixels + s.offset;
        const uint32_t n = s.count;  // a local, so that the pixel writes cannot change it
        for (uint32_t i = 0; i < n; ++i) p[i] ^= 0xFF000000u;
    }
}

void memsetSpans(uint32_t* pixels, const std::vector<Span>& spans) {
    for (const Span& s : spans) std::memset(pixels + s.offset, 0x7F, size_t{s.count} * 4);
}

}  // namespace bench
