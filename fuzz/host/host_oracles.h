// The checks that hold for every input of the host's fuzz targets: a failed
// one aborts, so that libFuzzer (or the corpus replay) reports the input.
#pragma once

#include <vector>

#include "bevelhost/facets.h"
#include "bevelhost/render.h"

namespace host_fuzz {

// The canvases the targets draw on stay small, so that each input takes
// milliseconds; the limits tests and the README cover the large ones.
inline constexpr int kMaxFuzzCanvasSide = 32;

[[noreturn]] void checkFailed(const char* what);

// Facets from a shape within the input range: every value finite.
void checkFinite(const std::vector<bevelhost::Facet>& facets);

// Draws the shape's band on a width x height canvas step by step, as
// renderShape does, with the checks between the steps: a refused input is
// fine, but only with bevelhost::Error; a facet the library refuses, a
// non-finite facet, or a failure after the facets were built from a shape
// within the library's range for any reason but the band's reach, is not.
void drawWithOracles(const bevelhost::Shape& shape, int width, int height,
                     const bevelhost::RenderSettings& settings);

// The part of drawWithOracles after the facets are built.
void drawFacetsWithOracles(const bevelhost::Shape& shape,
                           const std::vector<bevelhost::Facet>& facets, int width, int height,
                           const bevelhost::RenderSettings& settings);

// The whole pipeline in one call, as bevel-render runs it: only
// bevelhost::Error may come out, and never the library's refusal.
void renderEndToEnd(const bevelhost::Shape& shape, int width, int height,
                    const bevelhost::RenderSettings& settings);

}  // namespace host_fuzz
