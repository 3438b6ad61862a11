// SVG files read into shapes: the elements against the same outlines
// written as path data by hand, the canvas, and what is left out.
#include "input/svg_document.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "answer_time.h"
#include "bevelhost/error.h"
#include "bevelhost/facets.h"
#include "bevelhost/path.h"
#include "bevelhost/shape_file.h"
#include "host_support.h"
#include "input/svg_xml.h"

namespace {

using bevelhost::Point;

std::string repeated(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}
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
  <defs><linearGradient id="g"><stop offset="0"/></linearGradient></defs>
  <title>a test</title>
  <rect width="10" height="10" fill="none"/>
  <g fill="none"><rect width="10" height="10"/><rect width="10" height="10" fill="red"/></g>
  <rect width="10" height="10" style="display:none"/>
  <rect width="10" height="10" visibility="hidden"/>
  <rect width="10" height="10" style="fill:none; stroke:black"/>
  <text x="0" y="0">Hi</text><text>again</text>
  <image href="x.png"/>
  <line x1="0" y1="0" x2="5" y2="5"/>
  <polyline points="20,20 30,20 30,30" fill="url(#g)" clip-path="url(#c)" mask="url(#m)"/>
</svg>)svg",
                                   0.1, {bevelhost::SvgStrokes::Ignore});
    // The red rect in the unfilled group and the polyline.
    EXPECT_EQ(doc.shape.contours.size(), 2u);
    // The line has no stroke: it draws nothing, and nothing of it is left unread.
    EXPECT_EQ(doc.unread, "stroke (1), <text> (2), <image> (1), mask (1)");
    // A clip-path that names nothing leaves the element unclipped, as browsers do.
    EXPECT_EQ(doc.warnings, std::vector<std::string>{"<polyline>: clip-path \"url(#c)\" names no "
                                                     "<clipPath>; drawn unclipped"});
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

// What ends the whole file: it cannot be read as SVG, or it asks for more
// than the host's limits.
TEST(SvgDocument, ReportsWhatItCannotRead) {
    const std::string deep = "<svg>" + repeated("<g>", 25000) + repeated("</g>", 25000) + "</svg>";
    const std::string manyCircles = "<svg>" + repeated("<circle r='1e6'/>", 30000) + "</svg>";
    const struct {
        std::string svg;
        const char* message;
    } cases[] = {
        {"<svg><rect", "XML at byte"},
        {"<html/>", "the root element is <html>, not <svg>"},
        {R"svg(<x:svg xmlns:x="http://example.com/other"/>)svg", "the root element is <x:svg>"},
        {R"svg(<svg viewBox="0 0 -1 5"/>)svg", "viewBox \"0 0 -1 5\" must be four numbers"},
        {deep, "elements nested deeper than 256 levels"},
        // Counted as the points arrive: refused long before 30 000 circles are flattened.
        {manyCircles, "more than 1048576 points"},
        // Counted in the text, before pugixml builds a document of them all.
        {"<svg>" + repeated("<circle r='1e6'/>", 300000) + "</svg>", "more than 262144 elements"},
        {R"svg(<svg><rect width="10" height="10" transform="scale(1e300)"/></svg>)svg",
         "<rect>: its transform scales by 1e+300, taking it beyond the coordinate range"},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        try {
            bevelhost::readSvgDocument(c.svg);
            ADD_FAILURE() << "accepted " << c.svg.substr(0, 80);
        } catch (const bevelhost::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.svg.substr(0, 80) << ": " << e.what();
            EXPECT_LT(std::string(e.what()).size(), 300u);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, hosttest::kAnswerTime);
    }
}

// What SVG calls an error in one element drops that element (or the rest of
// its path data) with one warning naming element and value; the rest is drawn.
TEST(SvgDocument, DropsWhatIsInErrorAndDrawsTheRest) {
    const struct {
        const char* element;
        const char* warning;
        size_t contours;  // drawn beside the 10 x 10 square that is always there
    } cases[] = {
        {R"svg(<rect width="5" height="5" transform="spin(3)"/>)svg",
         "<rect>: unknown transform \"spin\"; drawn without it", 1},
        {R"svg(<rect width="5" height="5" transform="translate(1 2 3)"/>)svg",
         "<rect>: wrong number of values in \"translate()\"; drawn without it", 1},
        {R"svg(<path d="M 0 0 L 5 0 L 5 5 Z M 20 20 A 5 5 0 2 1 30 30"/>)svg",
         "<path>: path data at character 37: expected an arc flag, 0 or 1; drawn up to there", 1},
        {R"svg(<circle id="c" r="5furlong"/>)svg",
         "<circle id=\"c\"> r \"5furlong\" has an unknown unit; not drawn", 0},
        {R"svg(<rect width="44mmx" height="4"/>)svg",
         "<rect> width \"44mmx\" has an unknown unit; not drawn", 0},
        // A position may be left out, so one in error is 0, as browsers read it.
        {R"svg(<rect x="inherit" width="4" height="4"/>)svg",
         "<rect> x \"inherit\" is not a length; read as 0", 1},
        // A paint in error is dropped as CSS drops it: the inherited none stays.
        {R"svg(<g fill="none"><rect width="4" height="4" fill="#12345g"/></g>)svg",
         "<rect>: fill \"#12345g\" is no paint; inherited instead", 0},
        // Hex is no SVG number, in lengths and lists as in path data.
        {R"svg(<rect width="0x20" height="4"/>)svg",
         "<rect> width \"0x20\" has an unknown unit; not drawn", 0},
        {R"svg(<polygon points="0,0 0x20,0 5,5"/>)svg",
         "<polygon>: points \"0,0 0x20,0 5,5\" is not a list of numbers; drawn up to character 6",
         0},
        {R"svg(<polygon points="0,0 10,0 10,10 5,x"/>)svg",
         "<polygon>: points \"0,0 10,0 10,10 5,x\" is not a list of numbers; drawn up to "
         "character 18",
         1},
        {R"svg(<rect width="5" height="5" transform="scale(0)"/>)svg",
         "<rect>: its transform flattens it to a line or a point; not drawn", 0},
        {R"svg(<rect width="5" height="5" fill="url(#nowhere) bogus"/>)svg",
         "<rect>: paint \"bogus\" is not a colour; read as black", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string svg =
            std::string(R"svg(<svg><rect x="100" width="10" height="10"/>)svg") + c.element +
            "</svg>";
        const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(svg);
        EXPECT_EQ(doc.warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(doc.shape.contours.size(), 1 + c.contours);
    }
}

// The tree as the page sends it: rows of [depth, name, {attributes}].
void appendRows(const bevelhost::SvgElement& e, int depth, nlohmann::json& rows) {
    nlohmann::json attributes = nlohmann::json::object();
    for (const auto& [name, value] : e.attributes) attributes[name] = value;
    nlohmann::json row = nlohmann::json::array({depth, e.name, attributes});
    if (!e.text.empty()) row.push_back(e.text);  // as the page sends a sheet
    rows.push_back(std::move(row));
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

// Each file against points that SVG fills and points it leaves empty,
// worked out by hand from the file.
TEST(SvgDocument, FillsWhatSvgFills) {
    const struct {
        const char* name;
        const char* body;  // inside <svg width="200" height="200">
        std::vector<Point> in, out;
    } cases[] = {
        {"a pentagram under evenodd has its centre open",
         R"svg(<path fill-rule="evenodd" d="M 100 10 L 153 181 L 14 75 L 186 75 L 47 181 Z"/>)svg",
         {{100, 40}, {40, 80}},
         {{100, 110}}},
        {"and under nonzero filled",
         R"svg(<path d="M 100 10 L 153 181 L 14 75 L 186 75 L 47 181 Z"/>)svg",
         {{100, 40}, {100, 110}},
         {{10, 10}}},
        {"<use> places a shape from <defs> again, moved by x and y",
         R"svg(<defs><rect id="r" width="10" height="10"/></defs>
               <use href="#r" x="50" y="50"/><use xlink:href="#r" x="100"/>)svg",
         {{55, 55}, {105, 5}},
         {{5, 5}}},
        {"<use> of a <symbol> maps its viewBox onto width and height",
         R"svg(<symbol id="s" viewBox="0 0 10 10"><rect width="5" height="5"/></symbol>
               <use href="#s" x="100" y="100" width="40" height="40"/>)svg",
         {{110, 110}, {119, 119}},
         {{125, 125}, {2, 2}}},
        {"a nested <svg> places its viewBox at x, y",
         R"svg(<svg x="20" y="30" width="100" height="50" viewBox="0 0 10 5">
               <rect width="1" height="1"/></svg>)svg",
         {{25, 35}},
         {{35, 35}, {5, 5}}},
        {"percentages against the viewport's width, height and its diagonal",
         R"svg(<rect x="50%" width="10%" height="5%"/><circle cx="25%" cy="75%" r="5%"/>)svg",
         {{105, 5}, {50, 150}, {50, 159}},
         {{105, 15}, {50, 162}}},
        {"em from the inherited font size, ex half of it",
         R"svg(<g style="font-size: 20px"><rect width="2em" height="1ex"/></g>
               <rect y="100" width="1em" height="1em"/>)svg",
         {{35, 5}, {15, 115}},
         {{35, 15}, {17, 115}}},
        {"absolute units at 96 per inch",
         R"svg(<rect width="1in" height="10mm"/>)svg",
         {{95, 37}},
         {{97, 5}, {5, 38.5}}},
        {"transform in style, and style over the attribute",
         R"svg(<rect width="10" height="10" transform="translate(150 0)"
               style="transform: scale(2)"/>)svg",
         {{15, 15}},
         {{155, 5}}},
        {"a sheet's rules by type, class and id",
         R"svg(<style>rect { fill: none } .shown, #one { fill: black } circle.gone { display: none }
               /* a comment */</style>
               <rect width="10" height="10"/><rect x="20" width="10" height="10" class="a shown"/>
               <rect x="40" width="10" height="10" id="one"/>
               <circle class="gone" cx="100" cy="100" r="10"/>)svg",
         {{25, 5}, {45, 5}},
         {{5, 5}, {100, 100}}},
        {"display none on the root hides everything",
         R"svg(<rect width="10" height="10"/>)svg",
         {},
         {{5, 5}}},
        {"paint that leaves nothing, and paint by reference",
         R"svg(<linearGradient id="g"><stop offset="0"/></linearGradient>
               <linearGradient id="g2" href="#g"/><radialGradient id="empty"/>
               <rect width="10" height="10" fill="url(#missing) none"/>
               <rect x="20" width="10" height="10" fill="transparent"/>
               <rect x="40" width="10" height="10" fill="rgba(0,0,0,0)"/>
               <rect x="60" width="10" height="10" fill-opacity="0"/>
               <rect x="80" width="10" height="10" fill="url(#g)"/>
               <rect x="100" width="10" height="10" fill="url(#missing) red"/>
               <rect x="120" width="10" height="10" fill="url(#missing)"/>
               <rect x="140" width="10" height="10" fill="url(#g2)"/>
               <rect x="160" width="10" height="10" fill="url(#empty) black"/>)svg",
         {{85, 5}, {105, 5}, {145, 5}},
         {{5, 5}, {25, 5}, {45, 5}, {65, 5}, {125, 5}, {165, 5}}},
        {"visibility inherited, and a child may show again",
         R"svg(<g visibility="hidden"><rect width="10" height="10"/>
               <rect x="20" width="10" height="10" visibility="visible"/></g>)svg",
         {{25, 5}},
         {{5, 5}}},
        {"a clipPath in user space, its own transform and clip-rule",
         R"svg(<clipPath id="c" transform="translate(10 0)" clip-rule="evenodd">
                 <path d="M 0 0 H 40 V 40 H 0 Z M 10 10 H 30 V 30 H 10 Z" fill="none"/></clipPath>
               <rect width="100" height="100" clip-path="url(#c)"/>)svg",
         {{15, 5}, {45, 35}},
         {{5, 5}, {30, 20}, {55, 5}}},
        {"a clipPath in the box's units, clipped again by another",
         R"svg(<clipPath id="half" clipPathUnits="objectBoundingBox">
                 <rect width="0.5" height="1"/></clipPath>
               <clipPath id="top" clip-path="url(#half)"><rect width="200" height="120"/></clipPath>
               <g clip-path="url(#top)"><rect x="100" y="100" width="80" height="40"/></g>
               <rect x="0" y="150" width="40" height="40" clip-path="url(#half)"/>)svg",
         {{110, 110}, {5, 160}},
         {{150, 110}, {110, 130}, {25, 160}}},
        {"a nested <svg> clips to its viewport, unless its overflow is visible",
         R"svg(<svg x="10" y="10" width="20" height="20"><rect width="100" height="15"/></svg>
               <svg x="50" y="10" width="20" height="20" overflow="visible">
                 <rect width="100" height="15"/></svg>)svg",
         {{15, 15}, {130, 15}},
         {{40, 15}, {5, 5}}},
        {"SVG's namespace under a prefix",
         R"svg(<svg:rect xmlns:svg="http://www.w3.org/2000/svg" width="10" height="10"/>
               <o:rect xmlns:o="http://example.com/other" x="20" width="10" height="10"/>)svg",
         {{5, 5}},
         {{25, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool hidden = std::string(c.name).find("root") != std::string::npos;
        const std::string svg = std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" )svg") +
                                R"svg(xmlns:xlink="http://www.w3.org/1999/xlink" )svg" +
                                (hidden ? R"svg(display="none" )svg" : "") +
                                R"svg(width="200" height="200">)svg" + c.body + "</svg>";
        const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(svg);
        EXPECT_EQ(doc.warnings, std::vector<std::string>{});
        for (Point p : c.in) EXPECT_TRUE(bevelhost::isFilled(doc.shape, p)) << p.x << ", " << p.y;
        for (Point p : c.out) EXPECT_FALSE(bevelhost::isFilled(doc.shape, p)) << p.x << ", " << p.y;
    }
}

// References that would never end are cut short: a cycle is dropped with a
// warning, and copies of copies count toward the element limit.
TEST(SvgDocument, UseReferencesStayBounded) {
    const bevelhost::SvgDocument cycle = bevelhost::readSvgDocument(R"svg(<svg>
        <g id="a"><rect width="5" height="5"/><use href="#b"/></g>
        <g id="b"><use href="#a"/></g><use id="self" href="#self"/></svg>)svg");
    EXPECT_TRUE(bevelhost::isFilled(cycle.shape, {2, 2}));
    ASSERT_FALSE(cycle.warnings.empty());
    EXPECT_NE(cycle.warnings[0].find("refers to itself or to an element holding it"),
              std::string::npos);

    std::string laughs = R"svg(<svg><defs><rect id="l0" width="1" height="1" fill="none"/>)svg";
    for (int level = 1; level <= 12; ++level) {
        laughs += "<g id=\"l" + std::to_string(level) + "\">";
        for (int k = 0; k < 10; ++k)
            laughs += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
        laughs += "</g>";
    }
    laughs += "</defs><use href=\"#l12\"/></svg>";
    const auto start = std::chrono::steady_clock::now();
    try {
        bevelhost::readSvgDocument(laughs);
        ADD_FAILURE() << "drew 10^12 copies";
    } catch (const bevelhost::Error& e) {
        EXPECT_NE(std::string(e.what()).find("counting the copies <use> makes"), std::string::npos)
            << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, hosttest::kAnswerTime);
}

// Unknown elements are counted in constant time each, and the list names
// only a few of them.
TEST(SvgDocument, ManyUnknownElementsGiveAShortNote) {
    std::string svg = "<svg><rect width='1' height='1'/>";
    for (int i = 0; i < 100000; ++i) svg += "<u" + std::to_string(i) + "/>";
    svg += "</svg>";
    const auto start = std::chrono::steady_clock::now();
    const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(svg);
    EXPECT_LT(std::chrono::steady_clock::now() - start, hosttest::kAnswerTime);
    EXPECT_LT(doc.unread.size(), 300u);
    EXPECT_NE(doc.unread.find("and 99988 more kinds"), std::string::npos) << doc.unread;
}

// Internal entities are expanded, as an editor's namespace entity needs;
// a billion laughs and a cycle are refused with one line.
TEST(SvgDocument, ExpandsInternalEntitiesWithinBounds) {
    const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(R"svg(<?xml version="1.0"?>
<!DOCTYPE svg [ <!ENTITY ns_svg "http://www.w3.org/2000/svg">
  <!ENTITY square "<rect width='10' height='10'/>"> ]>
<svg xmlns="&ns_svg;">&square;</svg>)svg");
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {5, 5}));

    std::string laughs = "<!DOCTYPE svg [<!ENTITY l0 \"<g/>\">";
    for (int i = 1; i <= 12; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" +
                  repeated("&l" + std::to_string(i - 1) + ";", 10) + "\">";
    }
    laughs += "]><svg>&l12;</svg>";
    const struct {
        std::string svg;
        const char* message;
    } cases[] = {
        {laughs, "XML entities expand beyond 16 MiB"},
        {"<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><svg>&a;</svg>",
         "XML entity \"a\" refers to itself"},
    };
    for (const auto& c : cases) {
        try {
            bevelhost::readSvgDocument(c.svg);
            ADD_FAILURE() << "accepted " << c.svg.substr(0, 60);
        } catch (const bevelhost::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Clip paths that clip each other: a cycle draws nothing with a warning, and
// a chain of 10^5 is refused with one line, quickly.
TEST(SvgDocument, ClipPathChainsStayBounded) {
    const bevelhost::SvgDocument cycle = bevelhost::readSvgDocument(R"svg(<svg>
        <clipPath id="a" clip-path="url(#b)"><rect width="50" height="50"/></clipPath>
        <clipPath id="b" clip-path="url(#a)"><rect width="50" height="50"/></clipPath>
        <rect width="10" height="10" clip-path="url(#a)"/><rect x="20" width="5" height="5"/></svg>)svg");
    EXPECT_FALSE(bevelhost::isFilled(cycle.shape, {5, 5}));
    EXPECT_TRUE(bevelhost::isFilled(cycle.shape, {22, 2}));
    ASSERT_EQ(cycle.warnings.size(), 1u);
    EXPECT_NE(cycle.warnings[0].find("clip-path refers to itself"), std::string::npos);

    std::string chain = "<svg>";
    for (int i = 0; i < 100000; ++i) {
        chain += "<clipPath id='c" + std::to_string(i) + "' clip-path='url(#c" +
                 std::to_string(i + 1) + ")'><rect width='9' height='9'/></clipPath>";
    }
    chain += "<rect width='5' height='5' clip-path='url(#c0)'/></svg>";
    const auto start = std::chrono::steady_clock::now();
    try {
        bevelhost::readSvgDocument(chain);
        ADD_FAILURE() << "accepted 10^5 nested clip paths";
    } catch (const bevelhost::Error& e) {
        EXPECT_NE(std::string(e.what()).find("clip paths nested deeper than 32 levels"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, hosttest::kAnswerTime);
}

// Many small elements under one large clip, as map tiles are: the clip is
// worked out once and each tile meets only its part of it, in well under
// the time limit.
TEST(SvgDocument, ManyElementsUnderOneClip) {
    std::string svg = R"svg(<svg width="600" height="600"><clipPath id="c">
        <circle cx="300" cy="300" r="250"/></clipPath>)svg";
    for (int i = 0; i < 10000; ++i) {
        svg += "<rect x='" + std::to_string((i % 100) * 6) + "' y='" +
               std::to_string((i / 100) * 6) + "' width='6' height='6' clip-path='url(#c)'/>";
    }
    svg += "</svg>";
    const auto start = std::chrono::steady_clock::now();
    const bevelhost::SvgDocument doc = bevelhost::readSvgDocument(svg);
    EXPECT_LT(std::chrono::steady_clock::now() - start, hosttest::kAnswerTime);
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {300, 300}));
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {300, 55}));
    EXPECT_FALSE(bevelhost::isFilled(doc.shape, {300, 45}));
    EXPECT_FALSE(bevelhost::isFilled(doc.shape, {40, 40}));
}
