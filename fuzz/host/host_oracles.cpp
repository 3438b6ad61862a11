#include "host_oracles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bevelhost/error.h"
#include "bevelhost/fixed16.h"
#include "bevelhost/work_limits.h"

namespace host_fuzz {

using bevelhost::BandError;
using bevelhost::Error;
using bevelhost::LibraryError;

namespace {

bool withinFixedRange(const bevelhost::Shape& shape) {
    for (const bevelhost::Contour& c : shape.contours) {
        for (bevelhost::Point p : c) {
            if (!(std::abs(p.x) <= bevelhost::kMaxCoordinate &&
                  std::abs(p.y) <= bevelhost::kMaxCoordinate)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void checkFailed(const char* what) {
    std::fprintf(stderr, "host fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void checkFinite(const std::vector<bevelhost::Facet>& facets) {
    for (const bevelhost::Facet& f : facets) {
        bool finite = std::isfinite(f.nx) && std::isfinite(f.ny);
        for (bevelhost::Point p : f.points) finite = finite && std::isfinite(p.x + p.y);
        if (!finite) checkFailed("a shape within the input range gave a non-finite facet");
    }
}

void drawWithOracles(const bevelhost::Shape& shape, int width, int height,
                     const bevelhost::RenderSettings& settings) {
    std::vector<bevelhost::Facet> facets;
    try {
        bevelhost::requireCanvas(width, height);
        bevelhost::requireBandFitsCanvas(settings.band.width, width, height);
        facets =
            bevelhost::buildBandFacets(shape, settings.band, bevelhost::maxFacets(width, height));
    } catch (const LibraryError&) {
        checkFailed("the library was called while building facets");
    } catch (const Error&) {
        return;  // refused with a message: fine
    }
    drawFacetsWithOracles(shape, facets, width, height, settings);
}

void drawFacetsWithOracles(const bevelhost::Shape& shape,
                           const std::vector<bevelhost::Facet>& facets, int width, int height,
                           const bevelhost::RenderSettings& settings) {
    checkFinite(facets);
    const bevelhost::Coverage coverage = bevelhost::computeCoverage(shape, width, height);
    bevelhost::BevelMap map = bevelhost::blankMap(coverage);
    try {
        bevelhost::fillFacets(map, facets, settings.style, settings.light);
    } catch (const LibraryError&) {
        checkFailed("the library refused a facet of the host's");
    } catch (const BandError&) {
        return;  // the band reaches beyond the fixed-point range
    } catch (const Error&) {
        if (withinFixedRange(shape)) checkFailed("a shape in range failed to draw");
        return;
    }
    (void)bevelhost::composePicture(map, coverage, settings.colours,
                                    bevelhost::faceLevel(settings.light));
}

void renderEndToEnd(const bevelhost::Shape& shape, int width, int height,
                    const bevelhost::RenderSettings& settings) {
    try {
        (void)bevelhost::renderShape(shape, width, height, settings);
    } catch (const LibraryError&) {
        checkFailed("the library refused a facet of the host's");
    } catch (const Error&) {
        // refused with a message: fine
    }
}

}  // namespace host_fuzz
