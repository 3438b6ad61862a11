// The checks that hold for every input of the host's fuzz targets: a failed
// one aborts, so that libFuzzer (or the corpus replay) reports the input.
#pragma once

#include <cstddef>
#include <optional>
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

// Prepares and draws the shape on a width x height canvas, as renderShape
// does, with the checks between the steps: a refused shape is fine, but only
// with bevelhost::Error, and once prepared it must draw (a facet too large
// to supersample, a band error, aside), with every facet finite and accepted
// by the library.
void drawWithOracles(const bevelhost::Shape& shape, int width, int height,
                     const bevelhost::RenderSettings& settings);

// The drawing half, for facets made some other way: `rangeErrorsAllowed`
// when the facets may reach beyond the library's range (they did not come
// through prepareShape's checks).  A target whose inputs cost mostly drawing
// may draw one of the two per input.
enum class Drawings { MapAndPicture, MapOnly, PictureOnly };
void drawPreparedWithOracles(const bevelhost::PreparedShape& prepared,
                             const bevelhost::RenderSettings& settings, bool rangeErrorsAllowed,
                             Drawings drawings = Drawings::MapAndPicture);

// Shapes of more points than this are not drawn (drawing costs rows times
// edges), only resolved, and that only where their contours neither cross
// nor touch on the fill grid (one sweep resolves them): the polygon
// library's pass over many crossing edges would take seconds an input, and
// the targets bound their work rather than time out.
inline constexpr size_t kMaxFuzzDrawnPoints = size_t{1} << 10;
size_t pointsOf(const bevelhost::Shape& shape);
bool withinFuzzWork(const bevelhost::Shape& shape);

// A shape as a file brings it: placed on its canvas the way bevel-render
// places it (the canvas `asked` for, else the file's, else fitted), cut down
// to the fuzz size or centred on the largest fuzz canvas, then drawn with
// the checks above; the style and samples follow `variant`.  Nothing is done
// for a shape beyond withinFuzzWork.
void placeAndDraw(const bevelhost::Shape& shape, std::optional<bevelhost::CanvasSize> asked,
                  std::optional<bevelhost::CanvasSize> fromFile, size_t variant);

}  // namespace host_fuzz
