// The largest inputs the host takes, so that memory and time stay bounded
// whatever a shape file, path data or a command line asks for.  Each check
// comes before the work it guards allocates anything.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bevelhost/geometry.h"

namespace bevelhost {

// Canvas sides, in pixels.  A canvas of 16384 x 16384 costs about 3.5 GB
// (coverage, map and picture together).
inline constexpr int kMaxCanvasSide = 16384;

// Coordinates as a shape arrives, before it is moved onto its canvas: far
// beyond any canvas, yet small enough that a curve's control points cannot
// ask for more chords than the point limit allows in a handful of curves,
// and that moving the shape by whole pixels stays exact.
inline constexpr double kMaxInputCoordinate = 16777216.0;  // 2^24

// Outline points of one shape, after flattening its curves.
inline constexpr size_t kMaxShapePoints = size_t{1} << 20;

// Facets of one shape's band: four per canvas pixel, at least 65536 and at
// most 4194304 (about 600 MB of facets and their fixed-point copies).
size_t maxFacets(int width, int height);

// The work of drawing a shape grows with its canvas: its outline may cross
// the canvas's pixel rows once for every 16 pixels, and its facets may take
// 16 pixel steps (area plus rows) for every pixel, each with a floor for
// small canvases.  Each limit costs under a minute on the largest canvas.
double maxCoverageCrossings(int width, int height);
double maxFacetWork(int width, int height);

// Throws Error when the outline crosses the rows more often than that.
void requireCoverageWork(const Shape& shape, int width, int height);

// Rows of a canvas `height` rows high between two heights, each clamped to
// the canvas: what a row-by-row pass over that span costs.
double rowsBetween(double top, double bottom, int height);

// Throws Error unless both sides are 1 to kMaxCanvasSide.
void requireCanvas(int width, int height);

// Throws BandError for a band wider than the canvas's longer side: every
// pixel of such a canvas is nearer the outline than the band is wide.
void requireBandFitsCanvas(double bandWidth, int width, int height);

// True when both coordinates are finite and within +-kMaxInputCoordinate.
bool withinInputRange(Point p);

// What is wrong with a point outside that range, e.g. "coordinate 3e+09
// lies beyond +-16777216 pixels".
std::string inputRangeProblem(Point p);

// Throws Error for a point beyond the input range or more points than
// kMaxShapePoints in all contours together.
void requireInputShape(const Shape& shape);

// "more than 1048576 points ...": the point limit as a message.
std::string tooManyPointsText();

}  // namespace bevelhost
