// cairo filling each facet as a polygon with a two-stop linear gradient from
// the outer line to the inner line, antialiasing off: what a host would do
// without this library.
#pragma once

#include <cstdint>

#include "workloads.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace bench {

class CairoPainter {
  public:
    CairoPainter(uint32_t* pixels, int32_t width, int32_t height);
    ~CairoPainter();
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    void paint(const Workload& workload);

  private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace bench
