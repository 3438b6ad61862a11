// SVG files read into shapes: the elements against the same outlines
// written as path data by hand, the canvas, and what is left out.
#include "input/svg_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/facets.h"
#include "bevelhost/path.h"
#include "bevelhost/shape_file.h"
#include "host_support.h"
#include "input/svg_xml.h"

namespace {

using bevelhost::Point;
using bevelhost::Shape;

// The same drawing twice: as SVG elements under transforms, and as the
// path data (with the transforms worked out) that a JSON shape file holds.
constexpr const char* kDrawing = R"svg(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120">
  <g transform="translate(20 10)">
    <rect x="10" y="10" width="60" height="40" rx="8" ry="6"/>
    <circle cx="120" cy="30" r="20" transform="translate(0, 40)"/>
  </g>
  <path d="M 100 10 L 140 10 A 20 20 0 0 1 140 50 Z"/>
</svg>)svg";

const char* const kDrawingAsPaths[] = {
    // The rect, moved by (20, 10): its outline as SVG lays it.
    "M 38 20 H 82 A 8 6 0 0 1 90 26 V 54 A 8 6 0 0 1 82 60 H 38 A 8 6 0 0 1 30 54 V 26 "
    "A 8 6 0 0 1 38 20 Z",
    // The circle, moved by (20, 10) and (0, 40): four quarter arcs from its rightmost point.
    "M 160 80 A 20 20 0 0 1 140 100 A 20 20 0 0 1 120 80 A 20 20 0 0 1 140 60 "
    "A 20 20 0 0 1 160 80 Z",
    "M 100 10 L 140 10 A 20 20 0 0 1 140 50 Z",
};

void expectSameFacets(const Shape& got, const Shape& want) {
    const auto a = bevelhost::buildBandFacets(got, {6.0, false});
    const auto b = bevelhost::buildBandFacets(want, {6.0, false});
    ASSERT_GT(a.size(), 50u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind) << "facet " << i;
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(a[i].points[k].x, b[i].points[k].x, 1e-9) << "facet " << i;
            EXPECT_NEAR(a[i].points[k].y, b[i].points[k].y, 1e-9) << "facet " << i;
        }
        EXPECT_NEAR(a[i].nx, b[i].nx, 1e-9) << "facet " << i;
        EXPECT_NEAR(a[i].ny, b[i].ny, 1e-9) << "facet " << i;
    }
}

TEST(SvgDocument, ElementsGiveTheFacetsOfTheirPathData) {
    const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(kDrawing);
    Shape paths;
    for (const char* d : kDrawingAsPaths) {
        for (auto& c : bevelhost::parseSvgPath(d)) paths.contours.push_back(std::move(c));
    }
    ASSERT_EQ(doc.shape.contours.size(), 3u);
    expectSameFacets(doc.shape, paths);
    EXPECT_EQ(doc.width, 200.0);
    EXPECT_EQ(doc.height, 120.0);
    EXPECT_EQ(doc.unread, "");
}

// The arcs lie where geometry puts them: the circle's points at its
// radius, the rounded corner's on its ellipse.
TEST(SvgDocument, CurvesLieOnTheirCircles) {
    const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(
        R"svg(<svg><circle cx="50" cy="40" r="30" transform="rotate(30 50 40)"/></svg>)svg", 0.05);
    ASSERT_EQ(doc.shape.contours.size(), 1u);
    for (Point p : doc.shape.contours[0]) EXPECT_NEAR(std::hypot(p.x - 50, p.y - 40), 30.0, 1e-9);
    // A transform that scales flattens finer, so the canvas keeps the tolerance.
    const bevelhost::SvgDocument big = bevelhost::readSvgDocument(
        R"svg(<svg><circle cx="5" cy="4" r="3" transform="scale(10)"/></svg>)svg", 0.05);
    ASSERT_EQ(big.shape.contours.size(), 1u);
    EXPECT_EQ(big.shape.contours[0].size(), doc.shape.contours[0].size());
    EXPECT_FALSE(doc.width.has_value());  // no size, no viewBox: fitted to the shape
}

TEST(SvgDocument, CanvasFromSizeAndViewBox) {
    const struct {
        const char* root;
        double width, height;
        Point origin;  // where the viewBox's (0, 0) lands
        Point unit;    // where its (1, 1) lands
    } cases[] = {
        {R"svg(width="100" height="50")svg", 100, 50, {0, 0}, {1, 1}},
        {R"svg(viewBox="10 20 100 50")svg", 100, 50, {-10, -20}, {-9, -19}},
        {R"svg(width="200" viewBox="0 0 100 50")svg", 200, 100, {0, 0}, {2, 2}},
        {R"svg(width="1in" height="0.5in" viewBox="0 0 48 24")svg", 96, 48, {0, 0}, {2, 2}},
        // Meet: the smaller scale, centred in the other direction.
        {R"svg(width="300" height="100" viewBox="0 0 100 100")svg", 300, 100, {100, 0}, {101, 1}},
        {R"svg(width="300" height="100" viewBox="0 0 100 100" preserveAspectRatio="xMinYMin")svg",
         300,
         100,
         {0, 0},
         {1, 1}},
        {R"svg(width="300" height="100" viewBox="0 0 100 100" preserveAspectRatio="none")svg",
         300,
         100,
         {0, 0},
         {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        const std::string svg =
            std::string("<svg ") + c.root + R"svg(><polygon points="0,0 1,1 0,1"/></svg>)svg";
        const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(svg);
        ASSERT_TRUE(doc.width && doc.height);
        EXPECT_DOUBLE_EQ(*doc.width, c.width);
        EXPECT_DOUBLE_EQ(*doc.height, c.height);
        ASSERT_EQ(doc.shape.contours.size(), 1u);
        const bevelhost::Bounds b = bevelhost::boundsOf(doc.shape);
        EXPECT_NEAR(b.minX, c.origin.x, 1e-9);
        EXPECT_NEAR(b.minY, c.origin.y, 1e-9);
        EXPECT_NEAR(b.maxX, c.unit.x, 1e-9);
        EXPECT_NEAR(b.maxY, c.unit.y, 1e-9);
    }
}

// Strokes left out, as --strokes ignore asks: only fills are read.
TEST(SvgDocument, LeavesOutUnfilledAndHiddenAndNamesWhatItDoesNotRead) {
    const bevelhost::SvgDocument doc =
        bevelhost::readSvgDocument(R"svg(
<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape">
  <inkscape:grid/>
  <defs><linearGradient id="g"/></defs>
  <title>a test</title>
  <rect width="10" height="10" fill="none"/>
  <g fill="none"><rect width="10" height="10"/><rect width="10" height="10" fill="red"/></g>
  <rect width="10" height="10" style="display:none"/>
  <rect width="10" height="10" visibility="hidden"/>
  <rect width="10" height="10" style="fill:none; stroke:black"/>
  <text x="0" y="0">Hi</text><text>again</text>
  <image href="x.png"/>
  <line x1="0" y1="0" x2="5" y2="5"/>
  <polyline points="20,20 30,20 30,30" fill="url(#g)" clip-path="url(#c)"/>
</svg>)svg",
                                   0.1, {bevelhost::SvgStrokes::Ignore});
    // The red rect in the unfilled group and the polyline.
    EXPECT_EQ(doc.shape.contours.size(), 2u);
    EXPECT_EQ(doc.unread, "stroke (1), <text> (2), <image> (1), <line> (1), clip-path (1)");
}

// Each element keeps its own fill rule (an even-odd ring has a hole, a
// nonzero square inside another drawn the same way does not), and elements
// unite as painted, whichever way round each is drawn.
TEST(SvgDocument, FillRulesPerElement) {
    const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(R"svg(
<svg>
  <path fill-rule="evenodd" d="M0 0 H30 V30 H0 Z M10 10 H20 V20 H10 Z"/>
  <path d="M50 0 V30 H80 V0 Z M60 10 V20 H70 V10 Z"/>
  <g style="fill-rule: evenodd"><path d="M100 0 H130 V30 H100 Z"/></g>
  <path d="M200 0 H230 V30 H200 Z"/><path d="M215 15 V45 H245 V15 Z"/>
</svg>)svg");
    EXPECT_EQ(doc.shape.fillRule, bevelhost::FillRule::NonZero);
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {5, 5}));
    EXPECT_FALSE(bevelhost::isFilled(doc.shape, {15, 15}));  // the even-odd hole
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {55, 5}));
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {65, 15}));  // same winding twice: nonzero fills
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {115, 15}));
    EXPECT_FALSE(bevelhost::isFilled(doc.shape, {40, 15}));
    // Two squares drawn in opposite directions overlap: painted, not cancelled.
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {220, 20}));
}

TEST(SvgDocument, ReportsWhatItCannotRead) {
    const struct {
        const char* svg;
        const char* message;
    } cases[] = {
        {"<svg><rect", "XML at byte"},
        {"<html/>", "the root element is <html>, not <svg>"},
        {R"svg(<svg><rect width="5" height="5" transform="spin(3)"/></svg>)svg",
         "<rect>: unknown transform 'spin'"},
        {R"svg(<svg><rect width="5" height="5" transform="translate(1 2 3)"/></svg>)svg",
         "<rect>: wrong number of values in translate()"},
        {R"svg(<svg><path d="M 0 0 L 5"/></svg>)svg", "<path>: path data at character"},
        {R"svg(<svg><circle r="5furlong"/></svg>)svg", "'5furlong' has an unknown unit"},
        {R"svg(<svg><polygon points="0,0 1,x"/></svg>)svg", "is not a list of numbers"},
        {R"svg(<svg viewBox="0 0 -1 5"/>)svg", "viewBox must be four numbers"},
    };
    for (const auto& c : cases) {
        try {
            bevelhost::readSvgDocument(c.svg);
            ADD_FAILURE() << "accepted " << c.svg;
        } catch (const bevelhost::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.svg << ": " << e.what();
        }
    }
}

// The tree as the page sends it: rows of [depth, name, {attributes}].
void appendRows(const bevelhost::SvgElement& e, int depth, nlohmann::json& rows) {
    nlohmann::json attributes = nlohmann::json::object();
    for (const auto& [name, value] : e.attributes) attributes[name] = value;
    rows.push_back(nlohmann::json::array({depth, e.name, attributes}));
    for (const bevelhost::SvgElement& child : e.children) appendRows(child, depth + 1, rows);
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's files (its browser parses them, the host reads their trees)
// and bevel-render's (pugixml, then the same reading) give the same shape,
// point for point, for the drawings above and the page test's files.
TEST(SvgDocument, TheTreeAsRowsGivesTheShapeOfTheText) {
    std::vector<std::pair<std::string, std::string>> drawings{{"kDrawing", kDrawing}};
    const std::filesystem::path fixtures =
        std::filesystem::path(BEVEL_SOURCE_DIR) / "tests/host/svg";
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
        drawings.emplace_back(entry.path().filename().string(), fileText(entry.path()));
    }
    ASSERT_GE(drawings.size(), 6u);
    for (const auto& [name, xml] : drawings) {
        SCOPED_TRACE(name);
        const bevelhost::ShapeFile fromText = bevelhost::shapeFromText(xml, 0.1, name);
        nlohmann::json rows = nlohmann::json::array();
        appendRows(bevelhost::parseSvgXml(xml), 0, rows);
        const bevelhost::ShapeFile fromRows =
            bevelhost::shapeFromDocument({{"name", name}, {"svg", rows}}, 0.1, "setting \"shape\"");
        ASSERT_FALSE(fromText.shape.contours.empty());
        EXPECT_EQ(fromRows.shape.fillRule, fromText.shape.fillRule);
        ASSERT_EQ(fromRows.shape.contours.size(), fromText.shape.contours.size());
        for (size_t i = 0; i < fromText.shape.contours.size(); ++i) {
            const bevelhost::Contour &a = fromRows.shape.contours[i],
                                     &b = fromText.shape.contours[i];
            ASSERT_EQ(a.size(), b.size()) << "contour " << i;
            for (size_t k = 0; k < a.size(); ++k) {
                EXPECT_TRUE(a[k].x == b[k].x && a[k].y == b[k].y)
                    << "contour " << i << " point " << k;
            }
        }
        EXPECT_EQ(fromRows.canvasWidth, fromText.canvasWidth);
        EXPECT_EQ(fromRows.canvasHeight, fromText.canvasHeight);
        EXPECT_EQ(fromRows.warnings, fromText.warnings);
    }
}

// A hostile nest of <g> is one message, not a crash: pugixml reads it
// without recursion and the tree refuses it as it is built.
TEST(SvgDocument, DeepNestingIsOneMessage) {
    std::string deep = "<svg>";
    for (int i = 0; i < 20000; ++i) deep += "<g>";
    deep += R"(<rect width="5" height="5"/>)";
    for (int i = 0; i < 20000; ++i) deep += "</g>";
    deep += "</svg>";
    try {
        bevelhost::shapeFromText(deep, 0.1, "deep.svg");
        ADD_FAILURE() << "accepted";
    } catch (const bevelhost::Error& e) {
        EXPECT_STREQ(e.what(), "SVG file 'deep.svg': elements nested deeper than 256 levels");
    }
}

}  // namespace
