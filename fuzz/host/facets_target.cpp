// Structured polygons straight into the facet builder: contours of points
// on a fine grid, near their neighbours (repeats, spikes, hairline slivers),
// at the edges of the coordinate ranges, or any double at all.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "bevelhost/error.h"
#include "bevelhost/render.h"
#include "bevelhost/work_limits.h"
#include "fuzz_data_reader.h"
#include "geometry/fixed_point.h"
#include "host_oracles.h"
#include "settings_choices.h"

namespace {

using bevel_fuzz::FuzzDataReader;
using bevelhost::Point;

constexpr uint32_t kMaxContours = 8;
constexpr uint32_t kMaxPointsPerContour = 96;

double edgeValue(FuzzDataReader& in) {
    constexpr double kEdges[] = {0.0,
                                 1e-300,
                                 0.5,
                                 bevelhost::kMaxCoordinate,
                                 bevelhost::kMaxCoordinate + 1.0,
                                 -bevelhost::kMaxCoordinate,
                                 bevelhost::kMaxInputCoordinate,
                                 bevelhost::kMaxInputCoordinate * 2.0,
                                 -bevelhost::kMaxInputCoordinate,
                                 1e300,
                                 host_fuzz::kNaN,
                                 host_fuzz::kInf,
                                 -host_fuzz::kInf};
    return in.pick(kEdges);
}

// Whole pixels across the canvas and a little beyond, plus quarters.
double gridCoordinate(FuzzDataReader& in) {
    const int whole = in.byte() % (host_fuzz::kMaxFuzzCanvasSide + 8) - 4;
    return whole + (in.byte() % 4) / 4.0;
}

Point nextPoint(FuzzDataReader& in, const bevelhost::Contour& contour) {
    const Point last = contour.empty() ? Point{16.0, 16.0} : contour.back();
    switch (in.byte() % 8) {
        case 0:  // a tiny step: repeats and points within the merge distance
            return {last.x + (static_cast<int8_t>(in.byte())) / 65536.0,
                    last.y + (static_cast<int8_t>(in.byte())) / 65536.0};
        case 1:  // back to an earlier point: spikes and retraced outlines
            return contour.empty() ? last
                                   : contour[in.below(static_cast<uint32_t>(contour.size()))];
        case 2:
            return {edgeValue(in), edgeValue(in)};
        case 3:
            return {in.raw<double>(), in.raw<double>()};
        default:
            return {gridCoordinate(in), gridCoordinate(in)};
    }
}

bool withinFixedRange(const bevelhost::Shape& shape) {
    for (const bevelhost::Contour& c : shape.contours) {
        for (Point p : c) {
            if (!(std::abs(p.x) <= bevelhost::kMaxCoordinate &&
                  std::abs(p.y) <= bevelhost::kMaxCoordinate)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataReader in(data, size);
    const host_fuzz::Scene scene = host_fuzz::chooseScene(in);
    bevelhost::Shape shape;
    shape.fillRule = scene.fillRule;
    const uint32_t contours = 1 + in.below(kMaxContours);
    for (uint32_t c = 0; c < contours && !in.exhausted(); ++c) {
        bevelhost::Contour contour;
        const uint32_t points = in.below(kMaxPointsPerContour + 1);
        for (uint32_t i = 0; i < points && !in.exhausted(); ++i) {
            contour.push_back(nextPoint(in, contour));
        }
        shape.contours.push_back(std::move(contour));
    }

    // Straight into the builder, with the canvas's facet limit but none of
    // renderShape's other checks first.
    const bevelhost::BandOptions& band = scene.settings.band;
    const bool validBand = band.width > 0.0 && band.width <= bevelhost::kMaxCanvasSide &&
                           band.miterLimit >= 1.0 && std::isfinite(band.miterLimit) &&
                           band.tolerance > 0.0 && std::isfinite(band.tolerance);
    std::vector<bevelhost::Facet> facets;
    try {
        facets = bevelhost::buildBandFacets(shape, band,
                                            bevelhost::maxFacets(scene.width, scene.height));
    } catch (const bevelhost::BandError&) {
        return 0;  // too many fans for the canvas: fine
    } catch (const bevelhost::Error&) {
        // Fill rules are resolved on a grid within the library's range.
        if (validBand && withinFixedRange(shape)) {
            host_fuzz::checkFailed("a shape in range with a valid band was refused");
        }
        return 0;
    }
    bevelhost::PreparedShape prepared;
    prepared.width = scene.width;
    prepared.height = scene.height;
    prepared.facets = std::move(facets);
    prepared.painted = shape;
    // Drawing costs most of each input here: the map or the picture, by turns.
    const auto drawings =
        size % 2 ? host_fuzz::Drawings::MapOnly : host_fuzz::Drawings::PictureOnly;
    host_fuzz::drawPreparedWithOracles(prepared, scene.settings, !withinFixedRange(shape),
                                       drawings);
    return 0;
}
