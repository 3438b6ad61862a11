/*
 * Takes a shape through placing, preparing and drawing, and aborts when a step fails in a way that
 * cannot be excused. Control runs from placeAndDraw to drawWithOracles to drawPreparedWithOracles,
 * and a caller with its own facets can enter at the last. The verdict depends on which exception
 * arrives: handlers are tried in order, so LibraryError and BandError must stay ahead of Error, or
 * they could pass for an ordinary refusal.
 */
#include "host_oracles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bevelhost/error.h"
#include "bevelhost/work_limits.h"
#include "geometry/fixed_point.h"
#include "geometry/uncrossed_contours.h"

namespace host_fuzz {

using bevelhost::BandError;
using bevelhost::Error;
using bevelhost::LibraryError;

void checkFailed(const char* what) {
    std::fprintf(stderr, "host fuzz check failed: %s\n", what);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

void checkFinite(const std::vector<bevelhost::Facet>& facets) {
    for (const bevelhost::Facet& f : facets) {
        bool finite = std::isfinite(f.nx) && std::isfinite(f.ny);
        // One test serves both coordinates: a NaN or infinity in either leaves the sum non-finite,
        // and opposite infinities add to NaN.
        for (bevelhost::Point p : f.points) finite = finite && std::isfinite(p.x + p.y);
        if (!finite) checkFailed("a shape within the input range gave a non-finite facet");
    }
}

void drawWithOracles(const bevelhost::Shape& shape, int width, int height,
                     const bevelhost::RenderSettings& settings) {
    bevelhost::PreparedShape prepared;
    try {
        prepared = bevelhost::prepareShape(shape, width, height, settings.band);
    } catch (const LibraryError&) {
        checkFailed("the library was called while preparing the shape");
    } catch (const Error&) {
        return;  // refused with a message: fine
    }
    drawPreparedWithOracles(prepared, settings, false);
}

void drawPreparedWithOracles(const bevelhost::PreparedShape& prepared,
                             const bevelhost::RenderSettings& settings, bool rangeErrorsAllowed,
                             Drawings drawings) {
    // Comes before drawing, so that a bad value is reported as such and not as a drawing error.
    checkFinite(prepared.facets);
    try {
        if (drawings != Drawings::PictureOnly) {
            (void)bevelhost::drawMap(prepared, settings.style, settings.light);
        }
        // Drawn after the map in the same try block: when both are asked for and the map throws,
        // the picture is skipped.
        if (drawings != Drawings::MapOnly) (void)bevelhost::drawPicture(prepared, settings);
    } catch (const LibraryError&) {
        checkFailed("the library refused a facet of the host's");
    } catch (const BandError&) {
        // a facet too large to supersample, or reaching beyond the range
    } catch (const Error&) {
        if (!rangeErrorsAllowed) checkFailed("a prepared shape failed to draw");
    }
}

size_t pointsOf(const bevelhost::Shape& shape) {
    size_t points = 0;
    for (const bevelhost::Contour& c : shape.contours) points += c.size();
    return points;
}

bool withinFuzzWork(const bevelhost::Shape& shape) {
    if (pointsOf(shape) <= kMaxFuzzDrawnPoints) return true;
    const auto grid = bevelhost::onFillGrid(shape.contours);
    // An outline that gets no grid counts as too much work, just as one whose contours meet.
    return grid && bevelhost::uncrossedWindings(*grid).has_value();
}

void placeAndDraw(const bevelhost::Shape& shape, std::optional<bevelhost::CanvasSize> asked,
                  std::optional<bevelhost::CanvasSize> fromFile, size_t variant) {
    if (!withinFuzzWork(shape)) return;
    bevelhost::RenderSettings settings;
    settings.band.width = 6.0;
    // 15 and 2 share no factor, so 30 successive variants pair each style with both sample counts;
    // variant 17 gives style 2 and 2 samples.
    settings.style = static_cast<int>(variant % 15);
    settings.samples = 1 + static_cast<int>(variant % 2);
    constexpr int kSide = kMaxFuzzCanvasSide;
    if (fromFile) {
        // Each side is cut on its own: 100 x 20 becomes 32 x 20. An `asked` size is left alone
        // here and caught by the check after placing.
        fromFile = bevelhost::CanvasSize{std::min(fromFile->width, kSide),
                                         std::min(fromFile->height, kSide)};
    }
    bevelhost::Placement placed;
    try {
        placed = bevelhost::placeOnCanvas(shape, asked, fromFile, settings.band);
        if (placed.width > kSide || placed.height > kSide) {
            // Starts again from the original shape, not the one already placed.
            placed = bevelhost::placeOnCanvas(shape, bevelhost::CanvasSize{kSide, kSide}, {},
                                              settings.band);
        }
    } catch (const LibraryError&) {
        checkFailed("the library was called while placing the shape");
    } catch (const Error&) {
        return;  // an empty or too large shape, refused with a message: fine
    }
    if (!withinFuzzWork(placed.shape)) return;  // fitted to the canvas, its teeth may meet
    // 1024 points are still drawn; from 1025 on the outline is only resolved, and a refusal by
    // Error is accepted.
    if (pointsOf(placed.shape) > kMaxFuzzDrawnPoints) {
        try {
            (void)bevelhost::orientedBoundary(placed.shape);
        } catch (const LibraryError&) {
            checkFailed("the library was called while resolving the shape");
        } catch (const Error&) {
        }
        return;
    }
    drawWithOracles(placed.shape, placed.width, placed.height, settings);
}

}  // namespace host_fuzz
