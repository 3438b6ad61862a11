// The JSON shape-file format: its forms read into shapes, and every wrong
// file refused with one line that names the file and what is wrong.
#include "bevelhost/shape_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/work_limits.h"

namespace {

using bevelhost::Contour;
using bevelhost::FillRule;
using bevelhost::kMaxShapePoints;
using bevelhost::ShapeFile;
using bevelhost::shapeFromDocument;
using bevelhost::shapeFromJsonText;
using nlohmann::json;

const std::string kSource = "shape file 'test.json'";
constexpr double kTolerance = 0.25;

struct GoodFile {
    std::string text;
    std::vector<Contour> contours;
    FillRule fillRule = FillRule::NonZero;
    std::optional<int> width = std::nullopt;
    std::optional<int> height = std::nullopt;
};

void expectSameContours(const std::vector<Contour>& got, const std::vector<Contour>& want,
                        const std::string& text) {
    ASSERT_EQ(got.size(), want.size()) << text;
    for (size_t c = 0; c < want.size(); ++c) {
        ASSERT_EQ(got[c].size(), want[c].size()) << text << ", contour " << c + 1;
        for (size_t i = 0; i < want[c].size(); ++i) {
            EXPECT_EQ(got[c][i].x, want[c][i].x)
                << text << ", contour " << c + 1 << ", point " << i;
            EXPECT_EQ(got[c][i].y, want[c][i].y)
                << text << ", contour " << c + 1 << ", point " << i;
        }
    }
}

void expectRead(const ShapeFile& file, const GoodFile& c) {
    expectSameContours(file.shape.contours, c.contours, c.text);
    EXPECT_EQ(file.shape.fillRule, c.fillRule) << c.text;
    EXPECT_EQ(file.canvasWidth, c.width) << c.text;
    EXPECT_EQ(file.canvasHeight, c.height) << c.text;
    EXPECT_TRUE(file.warnings.empty()) << c.text;
}

// Both ways in, from the text and from the parsed document, read the same.
TEST(ShapeFile, ReadsEachForm) {
    const Contour triangle{{10, 10}, {200, 10}, {100, 180}};
    const Contour square{{40, 40}, {80, 40}, {80, 80}, {40, 80}};
    const std::vector<GoodFile> cases = {
        {R"({"contours": [[[10, 10], [200, 10], [100, 180]]]})", {triangle}},
        {R"({"contours": ["M 40 40 L 80 40 L 80 80 L 40 80 Z"]})", {square}},
        {R"({"contours": ["M 40 40 H 80 V 80 H 40 Z"]})", {square}},
        // Two subpaths in one string are two contours, after a polyline.
        {R"({"contours": [[[10, 10], [200, 10], [100, 180]],
                          "M 40 40 H 80 V 80 H 40 Z M 40 40 H 80 V 80 H 40 Z"]})",
         {triangle, square, square}},
        {R"({"fill_rule": "evenodd", "contours": [[[10, 10], [200, 10], [100, 180]]]})",
         {triangle},
         FillRule::EvenOdd},
        {R"({"fill_rule": "nonzero", "contours": [[[10, 10], [200, 10], [100, 180]]]})",
         {triangle}},
        {R"({"canvas": [400, 300], "contours": [[[10, 10], [200, 10], [100, 180]]]})",
         {triangle},
         FillRule::NonZero,
         400,
         300},
        // The edges of the ranges: the largest canvas, the smallest, and the
        // farthest coordinates, fractions and negative ones.
        {R"({"canvas": [16384, 1], "contours": [[[-16777216, 0.5], [16777216, 0], [0, -2.25]]]})",
         {{{-16777216, 0.5}, {16777216, 0}, {0, -2.25}}},
         FillRule::NonZero,
         16384,
         1},
    };
    for (const GoodFile& c : cases) {
        expectRead(shapeFromJsonText(c.text, kTolerance, kSource), c);
        expectRead(shapeFromDocument(json::parse(c.text), kTolerance, kSource), c);
    }
}

// An SVG file in UTF-16, with or without its byte-order mark, is XML, not
// JSON that fails to parse.
TEST(ShapeFile, ReadsUtf16Svg) {
    const std::string svg =
        R"svg(<svg width="20" height="20"><rect width="10" height="10"/></svg>)svg";
    std::string littleEndian;
    for (char c : svg) littleEndian += std::string{c, '\0'};
    for (const std::string& text : {std::string("\xFF\xFE") + littleEndian, littleEndian}) {
        const bevelhost::ShapeFile file = bevelhost::shapeFromText(text, kTolerance, "icon.svg");
        EXPECT_EQ(file.canvasWidth, 20);
        EXPECT_TRUE(bevelhost::isFilled(file.shape, {5, 5}));
    }
}

// The tolerance reaches the curves of path data: a finer one flattens them
// into more points.  The curve turns by only 9 degrees, so that the
// distance, not the turn, sets its chords.
TEST(ShapeFile, FlattensCurvesToTheTolerance) {
    const std::string text = R"({"contours": ["M 0 0 Q 500 20 1000 0 Z"]})";
    const ShapeFile coarse = shapeFromJsonText(text, 2.0, kSource);
    const ShapeFile fine = shapeFromJsonText(text, 0.01, kSource);
    ASSERT_EQ(coarse.shape.contours.size(), 1u);
    ASSERT_EQ(fine.shape.contours.size(), 1u);
    EXPECT_GT(fine.shape.contours[0].size(), 2 * coarse.shape.contours[0].size());
}

struct BadFile {
    std::string text;
    std::string message;  // part of the error
};

std::string shortened(const std::string& text) { return bevelhost::shortText(text, 80); }

void expectRefused(const std::string& text, const std::string& message) {
    try {
        shapeFromJsonText(text, kTolerance, kSource);
        ADD_FAILURE() << shortened(text) << " was accepted";
    } catch (const bevelhost::Error& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(kSource + ": ", 0), 0u) << what;
        EXPECT_NE(what.find(message), std::string::npos) << shortened(text) << ": " << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        EXPECT_LT(what.size(), 300u) << what;
    }
}

TEST(ShapeFile, WrongFilesSayWhatIsWrong) {
    const std::string cut(200, 'k');
    const std::vector<BadFile> cases = {
        {"", "parse error"},
        {R"({"contours": [)", "parse error"},
        {R"({"contours": [[[0, 0], [1e400, 0], [0, 1]]]})", "number overflow"},
        // The parser's quote of what it read is cut to the line.
        {R"({"contours": [")" + std::string(100000, 'M'), "parse error"},
        {R"({"contours": [[[0, 0], [1, 0], [0, )" + std::string(100000, '7') + "x",
         "number overflow"},
        {"[]", "the top level must be an object"},
        {R"("M 0 0 L 1 0 L 0 1 Z")", "the top level must be an object"},
        {"{}", "no \"contours\""},
        {R"({"fill_rule": "evenodd"})", "no \"contours\""},
        {R"({"contours": []})", "\"contours\" must be a non-empty array"},
        {R"({"contours": {"a": 1}})", "\"contours\" must be a non-empty array"},
        {R"({"contours": [5]})", "contour 1 must be a list of points or a path string"},
        {R"({"contours": [[[0, 0], [1, 0], [0, 1]], null]})",
         "contour 2 must be a list of points or a path string"},
        {R"({"contours": [[[0, 0], [1, 0]]]})", "contour 1 has fewer than 3 points"},
        {R"({"contours": [[[0, 0], [1, 0], [0]]]})", "contour 1, point 3 is not an [x, y] pair"},
        {R"({"contours": [[[0, 0], [1, 0], [0, 1, 2]]]})",
         "contour 1, point 3 is not an [x, y] pair"},
        {R"({"contours": [[[0, 0], {"x": 1, "y": 0}, [0, 1]]]})",
         "contour 1, point 2 is not an [x, y] pair"},
        {R"({"contours": [[[0, 0], ["1", 0], [0, 1]]]})", "contour 1, point 2 x is not a number"},
        {R"({"contours": [[[0, 0], [1, true], [0, 1]]]})", "contour 1, point 2 y is not a number"},
        {R"({"contours": [[[0, 0], [16777217, 0], [0, 1]]]})", "contour 1, point 2 x: "},
        {R"({"contours": [[[0, 0], [1, 0], [0, -16777217]]]})", "contour 1, point 3 y: "},
        {R"({"contours": ["M 0 0 L 10 0 Q"]})", "contour 1: "},
        {R"({"contours": [[[0, 0], [1, 0], [0, 1]], "M 0 0 L 1e300 0 L 0 1 Z"]})", "contour 2: "},
        {R"({"fill_rule": "even-odd", "contours": ["M 0 0 H 1 V 1 Z"]})",
         "\"fill_rule\" must be \"nonzero\" or \"evenodd\""},
        {R"({"fill_rule": 1, "contours": ["M 0 0 H 1 V 1 Z"]})",
         "\"fill_rule\" must be \"nonzero\" or \"evenodd\""},
        {R"({"canvas": [400], "contours": ["M 0 0 H 1 V 1 Z"]})",
         "\"canvas\" must be [width, height]"},
        {R"({"canvas": "400x300", "contours": ["M 0 0 H 1 V 1 Z"]})",
         "\"canvas\" must be [width, height]"},
        {R"({"canvas": ["400", 300], "contours": ["M 0 0 H 1 V 1 Z"]})",
         "canvas width is not a number"},
        {R"({"canvas": [0, 300], "contours": ["M 0 0 H 1 V 1 Z"]})",
         "canvas width must be a whole number 1 to 16384"},
        {R"({"canvas": [400, 16385], "contours": ["M 0 0 H 1 V 1 Z"]})",
         "canvas height must be a whole number 1 to 16384"},
        {R"({"canvas": [400.5, 300], "contours": ["M 0 0 H 1 V 1 Z"]})",
         "canvas width must be a whole number 1 to 16384"},
        // A misspelt key is refused rather than dropped; a long one is cut.
        {R"({"fillrule": "evenodd", "contours": ["M 0 0 H 1 V 1 Z"]})",
         "unknown key \"fillrule\"; known: \"canvas\", \"contours\", \"fill_rule\""},
        {R"({"fill-rule": "evenodd", "contours": ["M 0 0 H 1 V 1 Z"]})",
         "unknown key \"fill-rule\"; known: \"canvas\", \"contours\", \"fill_rule\"; did you "
         "mean \"fill_rule\"?"},
        {R"({"contour": ["M 0 0 H 1 V 1 Z"]})", "unknown key \"contour\""},
        // An SVG file's element tree takes its rows and a name, nothing else.
        {R"({"svg": [[0, "svg", {}]], "nmae": "a.svg"})",
         "unknown key \"nmae\"; known: \"name\", \"svg\""},
        {R"({")" + cut + R"(": 1, "contours": ["M 0 0 H 1 V 1 Z"]})", "unknown key \"kkkk"},
    };
    for (const BadFile& c : cases) expectRefused(c.text, c.message);
}

// A file of n points in one polyline, or in one of n - 3 and a triangle.
std::string polylineOf(size_t n) {
    std::string text = R"({"contours": [[)";
    for (size_t i = 0; i < n; ++i) text += i == 0 ? "[0, 0]" : ",[1, 1]";
    return text + "]]}";
}

std::string polylineAndTriangle(size_t n) {
    std::string text = polylineOf(n - 3);
    text.resize(text.size() - 2);
    return text + R"(, [[0, 0], [1, 0], [0, 1]]]})";
}

// The bounds hold as the text is read: nesting, the number of JSON values,
// the points of all contours together, and the size of the text.
TEST(ShapeFile, RefusesFilesBeyondItsBounds) {
    expectRefused(R"({"contours": [[[[0, 0]], [1, 0], [0, 1]]]})", "nested deeper than 4 levels");
    std::string values = R"({"contours": [[0)";
    for (size_t i = 0; i < 3 * kMaxShapePoints + 64; ++i) values += ",0";
    expectRefused(values + "]]}", "JSON values, more than 1048576 points can need");

    EXPECT_EQ(shapeFromJsonText(polylineAndTriangle(kMaxShapePoints), kTolerance, kSource)
                  .shape.contours.size(),
              2u);
    expectRefused(polylineAndTriangle(kMaxShapePoints + 1), "more than 1048576 points");
    expectRefused(polylineOf(kMaxShapePoints + 1), "more than 1048576 points");
    expectRefused(std::string(bevelhost::kMaxShapeFileBytes + 1, ' '), "larger than 64 MiB");
}

}  // namespace
