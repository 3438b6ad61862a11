// Structured polygons straight into the facet builder: contours of points
// on a fine grid, near their neighbours (repeats, spikes, hairline slivers),
// at the edges of the coordinate ranges, or any double at all; or contours
// of up to 2^13 points made from a few bytes (zigzags, gears, spirals, nested
// squares), the outlines whose fill rules once took superlinear time.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bevelhost/error.h"
#include "bevelhost/render.h"
#include "bevelhost/work_limits.h"
#include "fuzz_data_reader.h"
#include "geometry/fill_rules.h"
#include "geometry/fixed_point.h"
#include "geometry/uncrossed_contours.h"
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

// Twice kMaxEdgesJoinedAsTheLibraryDoes, so that made outlines reach the
// sweep's contours on either side of it.  Twice this took the fuzzer from
// about 200 to about 125 inputs a second on the grown corpus: the outlines
// beyond the drawn size are swept twice and built into facets, and the
// fuzzer kept them near the budget.
constexpr uint32_t kMaxMadePoints = uint32_t{1} << 13;
constexpr double kPi = 3.14159265358979323846;

// A coordinate within the fuzz canvas, in 1/256 pixel.
double canvasCoordinate(FuzzDataReader& in) {
    return (in.raw<uint16_t>() % (host_fuzz::kMaxFuzzCanvasSide * 256)) / 256.0;
}

bevelhost::Contour zigzag(FuzzDataReader& in, uint32_t n) {
    const double x0 = canvasCoordinate(in), y0 = canvasCoordinate(in);
    const double step = (1 + in.byte()) / 8192.0, height = (1 + in.byte()) / 32.0;
    bevelhost::Contour c;
    for (uint32_t i = 0; i < n; ++i) c.push_back({x0 + i * step, y0 + (i % 2) * height});
    c.push_back({x0 + n * step, y0 + 2.0 * height});
    c.push_back({x0, y0 + 2.0 * height});
    return c;
}

// Teeth between two radii.
bevelhost::Contour gear(FuzzDataReader& in, uint32_t n) {
    const Point centre{canvasCoordinate(in), canvasCoordinate(in)};
    const double r0 = (1 + in.byte()) / 16.0, depth = in.byte() / 1024.0;
    bevelhost::Contour c;
    for (uint32_t i = 0; i < n; ++i) {
        const double a = 2.0 * kPi * i / n, r = r0 + (i % 2) * depth;
        c.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return c;
}

// A band wound outward turn after turn: out along one side, back along the
// other, a little less than a turn's distance apart.
bevelhost::Contour spiral(FuzzDataReader& in, uint32_t n) {
    const Point centre{canvasCoordinate(in), canvasCoordinate(in)};
    const double r0 = (1 + in.byte()) / 16.0, turns = 1 + in.byte() % 16;
    const double width = 0.5 * r0 / turns;
    bevelhost::Contour out, back;
    for (uint32_t i = 0; i < n / 2; ++i) {
        const double t = 2.0 * i / n, a = 2.0 * kPi * turns * t, r = r0 * (1.0 + t);
        out.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
        back.push_back(
            {centre.x + (r + width) * std::cos(a), centre.y + (r + width) * std::sin(a)});
    }
    out.insert(out.end(), back.rbegin(), back.rend());
    return out;
}

void nestedSquares(FuzzDataReader& in, uint32_t n, bevelhost::Shape& shape) {
    const Point centre{canvasCoordinate(in), canvasCoordinate(in)};
    const double gap = (1 + in.byte()) / 4096.0;
    for (uint32_t k = 1; k <= n / 4; ++k) {
        const double h = k * gap;
        bevelhost::Contour c{{centre.x - h, centre.y - h},
                             {centre.x + h, centre.y - h},
                             {centre.x + h, centre.y + h},
                             {centre.x - h, centre.y + h}};
        if (k % 2) std::reverse(c.begin(), c.end());
        shape.contours.push_back(std::move(c));
    }
}

void madeContours(FuzzDataReader& in, uint32_t count, bevelhost::Shape& shape) {
    uint32_t left = kMaxMadePoints;
    for (uint32_t k = 0; k < count && left >= 16; ++k) {
        const uint8_t kind = in.byte() % 4;
        const uint32_t n = 16 + in.below(left - 15);
        left -= n;
        switch (kind) {
            case 0:
                shape.contours.push_back(zigzag(in, n));
                break;
            case 1:
                shape.contours.push_back(gear(in, n));
                break;
            case 2:
                shape.contours.push_back(spiral(in, n));
                break;
            default:
                nestedSquares(in, n, shape);
        }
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

// Where the contours neither cross nor touch, the fill rules skip the polygon
// library's intersection pass: the contours must be the library's all the
// same, point for point.
void checkFastPathAgrees(const bevelhost::Shape& shape) {
    if (host_fuzz::pointsOf(shape) > host_fuzz::kMaxFuzzDrawnPoints) return;
    const auto grid = bevelhost::onFillGrid(shape.contours);
    if (!grid || !bevelhost::uncrossedWindings(*grid) || !withinFixedRange(shape)) return;
    std::vector<bevelhost::Contour> fast, full;
    try {
        fast = bevelhost::filledBoundary(shape);
        full = bevelhost::filledBoundaryResolvingCrossings(shape);
    } catch (const bevelhost::Error&) {
        return;  // both throw alike: the points are read the same way first
    }
    if (fast.size() != full.size()) host_fuzz::checkFailed("the fast fill rules lost a contour");
    for (size_t k = 0; k < fast.size(); ++k) {
        if (fast[k].size() != full[k].size()) host_fuzz::checkFailed("the fast fill rules differ");
        for (size_t i = 0; i < fast[k].size(); ++i) {
            if (fast[k][i].x != full[k][i].x || fast[k][i].y != full[k][i].y) {
                host_fuzz::checkFailed("the fast fill rules moved a point");
            }
        }
    }
}

bool tooManySegments(const bevelhost::Error& e) {
    const std::string_view what = e.what();
    return what.starts_with("the shape has ") && what.ends_with(" facets its canvas allows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzDataReader in(data, size);
    const host_fuzz::Scene scene = host_fuzz::chooseScene(in);
    bevelhost::Shape shape;
    shape.fillRule = scene.fillRule;
    const uint32_t choice = in.below(2 * kMaxContours);
    if (choice >= kMaxContours) madeContours(in, 1 + (choice - kMaxContours) % 4, shape);
    const uint32_t contours = choice >= kMaxContours ? 0 : 1 + choice;
    for (uint32_t c = 0; c < contours && !in.exhausted(); ++c) {
        bevelhost::Contour contour;
        const uint32_t points = in.below(kMaxPointsPerContour + 1);
        for (uint32_t i = 0; i < points && !in.exhausted(); ++i) {
            contour.push_back(nextPoint(in, contour));
        }
        shape.contours.push_back(std::move(contour));
    }

    if (!host_fuzz::withinFuzzWork(shape)) return 0;
    checkFastPathAgrees(shape);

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
    } catch (const bevelhost::Error& e) {
        // Fill rules are resolved on a grid within the library's range; a
        // resolved outline may still have more segments than the canvas's
        // facet limit (crossings become corners), which the builder refuses.
        if (validBand && withinFixedRange(shape) && !tooManySegments(e)) {
            const std::string what = "a shape in range with a valid band was refused: ";
            host_fuzz::checkFailed((what + e.what()).c_str());
        }
        return 0;
    }
    if (host_fuzz::pointsOf(shape) > host_fuzz::kMaxFuzzDrawnPoints) return 0;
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
