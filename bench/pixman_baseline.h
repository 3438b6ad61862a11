// pixman compositing each facet's trapezoids (split once, outside the timing)
// with a two-stop linear gradient and a one-bit mask, that is without
// antialiasing.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "workloads.h"

namespace bench {

class PixmanPainter {
  public:
    PixmanPainter(uint32_t* pixels, int32_t width, int32_t height, const Workload& workload);
    ~PixmanPainter();
    PixmanPainter(const PixmanPainter&) = delete;
    PixmanPainter& operator=(const PixmanPainter&) = delete;

    void paint();

  private:
    struct FacetTraps;
    pixman_image_t* target_;
    std::vector<FacetTraps> facets_;
};

}  // namespace bench
