// Which canvas pixels a shape covers: the pixel-centre mask that decides
// inside from outside, and an antialiased alpha for the finished picture.
#pragma once

#include <cstdint>
#include <memory>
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

// The same coverage a few rows at a time, without the whole picture's
// buffers: the outline's edges are sorted into groups of rows once.
class CoverageRows {
  public:
    CoverageRows(const Shape& shape, int width, int height);
    ~CoverageRows();
    CoverageRows(const CoverageRows&) = delete;
    CoverageRows& operator=(const CoverageRows&) = delete;

    // Rows [firstRow, endRow), width bytes a row each, into `inside` (if
    // not null) and `alpha`, which hold zeros there.  Safe to call from
    // several threads at once.
    void cover(int firstRow, int endRow, uint8_t* inside, uint8_t* alpha) const;

  private:
    struct Edges;
    FillRule rule_;
    int width_, height_;
    std::unique_ptr<const Edges> edges_;
};

}  // namespace bevelhost
