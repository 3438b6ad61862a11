/*
 * Finds the pixels a workload covers by letting the library paint one quad at a time into a
 * private bitmap and scanning a box around it for words that are no longer blank. Each scan
 * restores the words it reports, so the next quad starts from a blank target. Overlapping quads
 * therefore yield overlapping spans, and pixelCount counts shared pixels once per quad.
 */
#include "covered_spans.h"

#include <algorithm>

#include "bevel.h"
#include "target_bitmap.h"

namespace bench {

namespace {

constexpr uint32_t kBlankPixel = 0xFFFFFFFFu;

struct PixelBox {
    int32_t x0, y0, x1, y1;  // exclusive ends
};

// Converts the 16.16 corners to whole pixels with a margin, clamped to the bitmap. An xMax of
// 98304 (1.5) gives 1 + 2 = 3 as the exclusive end, so pixel 2 is still scanned.
PixelBox boxOf(const Quad& q, int32_t width, int32_t height) {
    int32_t xMin = INT32_MAX, yMin = INT32_MAX, xMax = INT32_MIN, yMax = INT32_MIN;
    for (int i = 0; i < 4; ++i) {
        xMin = std::min(xMin, q.points[2 * i]);
        xMax = std::max(xMax, q.points[2 * i]);
        yMin = std::min(yMin, q.points[2 * i + 1]);
        yMax = std::max(yMax, q.points[2 * i + 1]);
    }
    return {std::clamp((xMin >> 16) - 1, 0, width), std::clamp((yMin >> 16) - 1, 0, height),
            std::clamp((xMax >> 16) + 2, 0, width), std::clamp((yMax >> 16) + 2, 0, height)};
}

// Appends the written runs of the box and blanks them again.
void collectAndBlank(TargetBitmap& target, const PixelBox& box, std::vector<Span>& spans) {
    for (int32_t y = box.y0; y < box.y1; ++y) {
        int32_t x = box.x0;
        while (x < box.x1) {
            if (target.pixel(x, y) == kBlankPixel) {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x < box.x1 && target.pixel(x, y) != kBlankPixel)
                target.pixel(x++, y) = kBlankPixel;
            spans.push_back({static_cast<uint32_t>(y * target.width + start),
                             static_cast<uint32_t>(x - start)});
        }
    }
}

}  // namespace

std::vector<Span> coveredSpans(const Workload& w) {
    TargetBitmap target(w.width, w.height);
    target.fill(kBlankPixel);
    target.bind(STYLE_PLANE, 135.0f, 30.0f);
    std::vector<Span> spans;
    for (const Quad& q : w.quads) {
        BevelFillQuad(q.points, q.nx, q.ny);
        collectAndBlank(target, boxOf(q, w.width, w.height), spans);
    }
    return spans;
}

uint64_t pixelCount(const std::vector<Span>& spans) {
    uint64_t n = 0;
    for (const Span& s : spans) n += s.count;
    return n;
}

}  // namespace bench
