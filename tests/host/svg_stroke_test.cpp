// SVG strokes read end to end: the stroke properties as SVG gives and
// inherits them, the outline they paint united with the fills, the
// "strokes" setting, and hostile strokes.
#include "input/svg_stroke.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/settings.h"
#include "bevelhost/shape_file.h"
#include "input/svg_document.h"

namespace {

using bevelhost::Point;
using bevelhost::SvgDocument;
using bevelhost::SvgStrokes;

bool painted(const SvgDocument& doc, Point p) { return bevelhost::isFilled(doc.shape, p); }

// A horizontal path from (10, 50) to (90, 50) inside `around` (a <g> start
// tag, or empty) with `attributes` of its own.
SvgDocument horizontal(const std::string& root, const std::string& around,
                       const std::string& attributes) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" +
                      "<defs><linearGradient id=\"g\"/></defs>" + around +
                      "<path fill=\"none\" d=\"M 10 50 H 90\" " + attributes + "/>" +
                      (around.empty() ? "" : "</g>") + "</svg>";
    return bevelhost::readSvgDocument(svg);
}

// The stroke's half width as probed across the middle of the path: painted
// within it, clear beyond it; 0 for no stroke.
struct WidthCase {
    std::string root, around, attributes;
    double halfWidth;
};

TEST(SvgStroke, PropertiesAsSvgGivesAndInheritsThem) {
    const std::string g = "<g stroke=\"black\" stroke-width=\"10\">";
    const std::vector<WidthCase> cases{
        {"", "", R"~(stroke="black" stroke-width="8")~", 4},
        {"", "", R"~(style="stroke: black; stroke-width: 6px")~", 3},
        {"", "", R"~(stroke="red" stroke-width="4" style="stroke-width: 12")~", 6},
        {"", g, "", 5},
        {"", g, R"~(stroke-width="inherit")~", 5},
        // An invalid value is dropped: the inherited one stays.
        {"", g, R"~(stroke-width="-3")~", 5},
        {"", g, R"~(stroke-width="wide")~", 5},
        {"", g, R"~(stroke="no-such-colour")~", 5},
        // Units, the viewport's diagonal and the font.
        {"", "", R"~(stroke="black" stroke-width="2mm")~", 96.0 / 25.4},
        {R"~(viewBox="0 0 100 100")~", "", R"~(stroke="black" stroke-width="10%")~", 5},
        {R"~(width="100" height="100")~", R"~(<g font-size="20">)~",
         R"~(stroke="black" stroke-width="0.5em")~", 5},
        // Paint that shows and paint that does not.
        {"", "", R"~(stroke="url(#g)" stroke-width="8")~", 4},
        {"", "", R"~(stroke="url(#missing) black" stroke-width="8")~", 4},
        {"", "", R"~(stroke="currentColor" stroke-width="8")~", 4},
        {"", "", R"~(stroke="url(#missing)" stroke-width="8")~", 0},
        {"", "", R"~(stroke="transparent" stroke-width="8")~", 0},
        {"", "", R"~(stroke="rgba(0, 0, 0, 0)" stroke-width="8")~", 0},
        {"", "", R"~(stroke="black" stroke-width="8" stroke-opacity="0")~", 0},
        {"", "", R"~(stroke="black" stroke-width="0")~", 0},
        {"", "", R"~(stroke-width="8")~", 0},
        {"", g, R"~(stroke="none")~", 0},
        {"", "<g stroke=\"none\">", R"~(stroke="#123" stroke-width="8")~", 4},
        {"", "<g stroke-opacity=\"0\">", R"~(stroke="black" stroke-width="8")~", 0},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.root + " " + c.around + " " + c.attributes);
        const SvgDocument doc = horizontal(c.root, c.around, c.attributes);
        if (c.halfWidth == 0) {
            EXPECT_TRUE(doc.shape.contours.empty());
            continue;
        }
        for (double side : {-1.0, 1.0}) {
            EXPECT_TRUE(painted(doc, {50, 50 + side * (c.halfWidth - 0.2)}));
            EXPECT_FALSE(painted(doc, {50, 50 + side * (c.halfWidth + 0.2)}));
        }
        EXPECT_EQ(doc.unread, "");
    }
}

TEST(SvgStroke, CapsJoinsAndDashesComeFromTheirProperties) {
    const SvgDocument square = horizontal("", "",
                                          R"~(stroke="black" stroke-width="8" )~"
                                          R"~(stroke-linecap="square")~");
    EXPECT_TRUE(painted(square, {6.5, 53.5}));
    EXPECT_FALSE(painted(square, {5.5, 50}));
    const SvgDocument round =
        horizontal("", "<g stroke-linecap=\"round\">", R"~(stroke="black" stroke-width="8")~");
    EXPECT_TRUE(painted(round, {6.3, 50}));
    EXPECT_FALSE(painted(round, {6.5, 53.5}));
    const SvgDocument dashed =
        horizontal("", "",
                   R"~(stroke="black" stroke-width="8" style="stroke-dasharray: 10, 10; )~"
                   R"~(stroke-dashoffset: 5")~");
    EXPECT_TRUE(painted(dashed, {12, 50}));   // the first dash's last 5
    EXPECT_FALSE(painted(dashed, {18, 50}));  // then a gap
    EXPECT_TRUE(painted(dashed, {28, 50}));
    // pathLength counts the dashes in the author's units: 8 of them here.
    const SvgDocument counted =
        horizontal("", "", R"~(stroke="black" stroke-dasharray="1" pathLength="8")~");
    EXPECT_TRUE(painted(counted, {15, 50}));
    EXPECT_FALSE(painted(counted, {25, 50}));
    EXPECT_TRUE(painted(counted, {35, 50}));
    const SvgDocument invalidDashes = horizontal("", "<g stroke-dasharray=\"10 10\">",
                                                 R"~(stroke="black" stroke-dasharray="10 -10")~");
    EXPECT_TRUE(painted(invalidDashes, {15, 50}));
    EXPECT_FALSE(painted(invalidDashes, {25, 50}));  // the inherited dashes stay

    // A miter within the limit, then beyond it.
    const auto spike = [](const char* limit) {
        return bevelhost::readSvgDocument(
            std::string(
                R"~(<svg><polyline points="10,10 50,20 10,30" fill="none" stroke="black" )~") +
            R"~(stroke-width="4" stroke-miterlimit=")~" + limit + R"~("/></svg>)~");
    };
    EXPECT_TRUE(painted(spike("10"), {57, 20}));
    EXPECT_FALSE(painted(spike("4"), {57, 20}));
}

// A line icon as icon sets draw them: no fill, everything in its stroke.
constexpr const char* kLineIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24"
    height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2"
    stroke-linecap="round" stroke-linejoin="round">
  <circle cx="12" cy="12" r="9"/><line x1="12" y1="8" x2="12" y2="12"/>
  <polyline points="8 16 12 12 16 16"/>
</svg>)svg";

TEST(SvgStroke, ALineIconDrawsItsStrokesAndIgnoredDrawsNothing) {
    const bevelhost::ShapeFile file = bevelhost::shapeFromText(kLineIcon, 0.1, "icon.svg");
    const SvgDocument doc = bevelhost::readSvgDocument(kLineIcon);
    EXPECT_TRUE(file.warnings.empty());
    EXPECT_TRUE(painted(doc, {21, 12}));     // on the circle
    EXPECT_FALSE(painted(doc, {22.2, 12}));  // beyond it
    EXPECT_FALSE(painted(doc, {6, 12}));     // inside, clear: the circle is not filled
    EXPECT_TRUE(painted(doc, {12, 7.2}));    // the line's round cap
    EXPECT_TRUE(painted(doc, {14, 14}));     // the polyline, open...
    EXPECT_FALSE(painted(doc, {12, 16}));    // ...and not closed
    const bevelhost::ShapeFile ignored =
        bevelhost::shapeFromText(kLineIcon, 0.1, "icon.svg", {SvgStrokes::Ignore});
    EXPECT_TRUE(ignored.shape.contours.empty());
    EXPECT_EQ(ignored.warnings, std::vector<std::string>{"icon.svg: not read: stroke (3)"});
}

TEST(SvgStroke, TheStrokesSettingReachesTheReader) {
    const nlohmann::json filled{{"shape", kLineIcon}, {"output", "x.png"}};
    EXPECT_FALSE(
        bevelhost::renderJobFromSettings(filled, bevelhost::kBatch).shape.contours.empty());
    nlohmann::json ignored = filled;
    ignored["strokes"] = "ignore";
    EXPECT_THROW(bevelhost::renderJobFromSettings(ignored, bevelhost::kBatch), bevelhost::Error);
}

// The stroke and the fill of one element and of others unite: a stroked,
// filled square over an unfilled one's stroke, under a mirror.
TEST(SvgStroke, StrokesUniteWithTheFills) {
    const SvgDocument doc = bevelhost::readSvgDocument(R"svg(<svg>
  <g transform="matrix(-1 0 0 1 100 0)">
    <rect x="10" y="10" width="40" height="40" stroke="black" stroke-width="6"/>
    <rect x="30" y="30" width="40" height="40" fill="none" stroke="black" stroke-width="6"/>
  </g></svg>)svg");
    EXPECT_TRUE(painted(doc, {70, 30}));    // the fill
    EXPECT_TRUE(painted(doc, {92.5, 30}));  // the stroke's outer half
    EXPECT_FALSE(painted(doc, {93.5, 30}));
    EXPECT_TRUE(painted(doc, {50, 72.5}));  // the other square's stroke...
    EXPECT_FALSE(painted(doc, {45, 55}));   // ...and its unfilled inside
}

// A non-scaling stroke keeps its width on the canvas, and only the element
// that asks for it does: vector-effect is not inherited.
TEST(SvgStroke, NonScalingStrokesKeepTheirWidth) {
    const SvgDocument doc = bevelhost::readSvgDocument(R"svg(<svg>
  <g transform="scale(4)" stroke="black" stroke-width="2" fill="none" vector-effect="non-scaling-stroke">
    <path d="M 5 5 H 20" vector-effect="non-scaling-stroke"/>
    <path d="M 5 15 H 20"/>
  </g></svg>)svg");
    EXPECT_TRUE(painted(doc, {40, 20.8}));
    EXPECT_FALSE(painted(doc, {40, 21.2}));
    EXPECT_TRUE(painted(doc, {40, 63.8}));  // scaled: 8 wide
    EXPECT_FALSE(painted(doc, {40, 64.2}));
}

std::string refusal(const std::string& svg) {
    const auto start = std::chrono::steady_clock::now();
    std::string message = "accepted";
    try {
        bevelhost::readSvgDocument(svg);
    } catch (const bevelhost::Error& e) {
        message = e.what();
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0)
        << message;
    return message;
}

// One line each, soon, whatever the stroke asks for.
TEST(SvgStroke, HostileStrokesAreOneMessage) {
    std::string manyDashes;
    for (int i = 0; i < 1000000; ++i) manyDashes += "0.001 ";
    EXPECT_EQ(refusal(R"~(<svg><path d="M 0 0 H 100000" stroke="black" stroke-dasharray=")~" +
                      manyDashes + R"~("/></svg>)~"),
              "<path> stroke: the strokes need more than 1048576 points, the shape's limit, for "
              "their segments, joins, caps and dashes (a larger tolerance makes fewer)");
    std::string tooManyEntries;
    for (size_t i = 0; i <= bevelhost::kMaxDashEntries; ++i) tooManyEntries += "1,";
    EXPECT_EQ(refusal(R"~(<svg><path d="M 0 0 H 10" stroke="black" stroke-dasharray=")~" +
                      tooManyEntries + R"~("/></svg>)~"),
              "stroke-dasharray has more than 1048576 entries");
    EXPECT_EQ(refusal(R"~(<svg><path d="M 0 0 H 10" stroke="black" stroke-width="1e9"/></svg>)~"),
              "<path> stroke: a stroke 1000000000 pixels wide is beyond the input range of "
              "+-16777216 pixels");
    // Strokes that each keep within the limits, but not all together.
    const auto many = [](const std::string& group, int lines, const char* line) {
        std::string svg = "<svg>" + group;
        for (int i = 0; i < lines; ++i) svg += line;
        return svg + "</g></svg>";
    };
    EXPECT_EQ(refusal(many(R"~(<g stroke="black" stroke-width="100000" stroke-linecap="round">)~",
                           1000, R"~(<line x2="1"/>)~")),
              "<line> stroke: the strokes need more than 1048576 points, the shape's limit, for "
              "their segments, joins, caps and dashes (a larger tolerance makes fewer)");
    const std::string dashSteps =
        "<line> stroke: the strokes' dash patterns change between dash "
        "and gap more than 4194304 times";
    EXPECT_EQ(refusal(many(R"~(<g stroke="black" stroke-dasharray="0 0.01">)~", 300,
                           R"~(<line x2="100"/>)~")),
              dashSteps);
    EXPECT_EQ(refusal(many(R"~(<g stroke="black" stroke-dasharray=")~" + manyDashes + "\">", 100000,
                           R"~(<line x2="1"/>)~")),
              dashSteps);
}

}  // namespace
