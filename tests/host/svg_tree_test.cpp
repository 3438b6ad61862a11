// SVG element trees given as JSON rows, the form in which the page hands
// over files its browser parsed: read in every build (the WebAssembly one
// too), bounded as they are read, and through the settings as the page and
// batch lines give them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/geometry.h"
#include "bevelhost/settings.h"
#include "input/svg_document.h"
#include "input/svg_tree_json.h"

namespace {

using nlohmann::json;

// <svg> with `depth` nested <g> and a square in the innermost.
json nestedRows(int depth) {
    json rows = json::array({json::array({0, "svg", json::object()})});
    for (int d = 1; d <= depth; ++d) rows.push_back(json::array({d, "g"}));
    rows.push_back(json::array({depth + 1, "rect", {{"width", "10"}, {"height", "10"}}}));
    return rows;
}

std::string errorOf(const json& rows) {
    try {
        bevelhost::svgTreeFromJson(rows);
    } catch (const bevelhost::Error& e) {
        return e.what();
    }
    return "";
}

TEST(SvgTreeJson, RowsBecomeTheTreeTheReaderReads) {
    const json rows = json::parse(R"json([
        [0, "svg", {"width": "100", "height": "50"}],
        [1, "g", {"transform": "translate(10 0)"}],
        [2, "path", {"fill-rule": "evenodd", "d": "M0 0 H30 V30 H0 Z M10 10 H20 V20 H10 Z"}],
        [2, "text"],
        [1, "path", {"d": "M50 0 V30 H80 V0 Z M60 10 V20 H70 V10 Z"}]
    ])json");
    const bevelhost::SvgElement tree = bevelhost::svgTreeFromJson(rows);
    ASSERT_EQ(tree.children.size(), 2u);
    EXPECT_EQ(tree.children[0].children.size(), 2u);
    const bevelhost::SvgDocument doc = bevelhost::interpretSvg(tree);
    EXPECT_EQ(doc.width, 100.0);
    EXPECT_EQ(doc.unread, "<text> (1)");
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {15, 5}));
    EXPECT_FALSE(bevelhost::isFilled(doc.shape, {25, 15}));  // the even-odd hole, moved by 10
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {65, 15}));   // nonzero beside it: no hole
}

// A sheet's text comes as the fourth item of its row, and the rules apply
// as in a file, with <use> and clip paths.  (Files and rows read alike:
// svg_document_test compares them over the fixtures.)
TEST(SvgTreeJson, RowsCarryTheSheetAndTheReferences) {
    const json rows = json::parse(R"json([
        [0, "svg", {"width": "100", "height": "50"}],
        [1, "style", {}, ".gone { display: none } #big { transform: scale(2) }"],
        [1, "defs"], [2, "rect", {"id": "r", "width": "10", "height": "10"}],
        [2, "clipPath", {"id": "c"}], [3, "rect", {"width": "60", "height": "50"}],
        [1, "use", {"href": "#r", "x": "80", "class": "gone"}],
        [1, "use", {"id": "big", "href": "#r", "x": "10"}],
        [1, "rect", {"x": "50", "width": "40", "height": "10", "clip-path": "url(#c)"}]
    ])json");
    const bevelhost::SvgDocument doc = bevelhost::interpretSvg(bevelhost::svgTreeFromJson(rows));
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {25, 15}));  // the <use> scaled by the sheet
    EXPECT_FALSE(bevelhost::isFilled(doc.shape, {85, 5}));  // hidden by its class
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {55, 5}));   // the clipped rect's left part
    EXPECT_FALSE(bevelhost::isFilled(doc.shape, {65, 5}));  // and what the clip leaves out
    EXPECT_EQ(doc.warnings, std::vector<std::string>{});
    EXPECT_NE(errorOf(json::parse(R"([[0, "style", {}, 3]])")).find("the text must be a string"),
              std::string::npos);
}

TEST(SvgTreeJson, RefusesRowsNotOfTheForm) {
    const struct {
        const char* rows;
        const char* message;
    } cases[] = {
        {R"([])", "\"svg\" must be a non-empty list"},
        {R"({"svg": 1})", "\"svg\" must be a non-empty list"},
        {R"([[0]])", "\"svg\" row 1 must be [depth, name]"},
        {R"([[1, "svg"]])", "\"svg\" row 1: depth 1 for the root, not 0"},
        {R"([[0, "svg"], [2, "g"]])", "\"svg\" row 2: depth 2 is more than one below"},
        {R"([[0, "svg"], [-1, "g"]])", "\"svg\" row 2: the depth must be a whole number"},
        {R"([[0, "svg"], [1.5, "g"]])", "\"svg\" row 2: the depth must be a whole number"},
        {R"([[0, "svg"], [0, "svg"]])", "\"svg\" row 2: a second root element"},
        {R"([[0, ""]])", "\"svg\" row 1: the name must be a non-empty string"},
        {R"([[0, "svg", []]])", "\"svg\" row 1: the attributes must be an object"},
        {R"([[0, "svg", {"width": 3}]])", "\"svg\" row 1: attribute \"width\" is not a string"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(errorOf(json::parse(c.rows)).find(c.message), std::string::npos)
            << c.rows << ": " << errorOf(json::parse(c.rows));
    }
}

// The bound holds as the rows arrive: a 20000-deep nest is one message,
// found at the row that passes it, never a deep recursion.
TEST(SvgTreeJson, NestingIsBoundedAsTheRowsAreRead) {
    EXPECT_EQ(errorOf(nestedRows(bevelhost::kMaxSvgNesting - 2)), "");
    const std::string tooDeep = "elements nested deeper than 256 levels";
    EXPECT_EQ(errorOf(nestedRows(bevelhost::kMaxSvgNesting - 1)), tooDeep);
    EXPECT_EQ(errorOf(nestedRows(20000)), tooDeep);
    // Deep but within the bound, the reader follows the transforms all the way.
    json rows = nestedRows(200);
    for (int d = 1; d <= 200; ++d) rows[d][2] = {{"transform", "translate(1 0)"}};
    const bevelhost::SvgDocument doc = bevelhost::interpretSvg(bevelhost::svgTreeFromJson(rows));
    EXPECT_TRUE(bevelhost::isFilled(doc.shape, {205, 5}));
    EXPECT_FALSE(bevelhost::isFilled(doc.shape, {5, 5}));
}

// The page's and a batch line's way in: the settings' "shape", through the
// settings' own bounded JSON reader.
TEST(SvgTreeJson, TheSettingsTakeTheTreeAsTheFileWouldBeRead) {
    const std::string settings = R"({"band": 4, "shape": {"name": "badge.svg", "svg": [
        [0, "svg", {"viewBox": "0 0 80 60", "width": "160"}],
        [1, "rect", {"x": "10", "y": "10", "width": "60", "height": "40"}],
        [1, "image"]]}})";
    std::vector<std::string> warnings;
    const bevelhost::RenderJob job = bevelhost::prepareJob(
        bevelhost::readJobSettings(bevelhost::parseSettingsText(settings)), &warnings);
    EXPECT_EQ(job.width, 160);
    EXPECT_EQ(job.height, 120);
    EXPECT_EQ(warnings, std::vector<std::string>{"badge.svg: not read: <image> (1)"});

    const struct {
        const char* shape;
        const char* message;
    } cases[] = {
        {R"({"name": "bad.svg", "svg": [[0, "svg", {"viewBox": "0 0 -1 5"}]]})",
         "SVG file 'bad.svg': <svg> viewBox"},
        {R"({"svg": [[0, "svg", {"viewBox": "0 0 -1 5"}]]})", "setting \"shape\": <svg> viewBox"},
        {R"({"name": "bad.svg", "svg": [[0, "svg"], [1, "path", {"d": "M 0 0 L 5"}]]})",
         "no outline to render (bad.svg: <path>: path data at character 10"},
        {R"({"name": "x.svg", "svg": [[0, "html"]]})",
         "SVG file 'x.svg': the root element is <html>, not <svg>"},
        {R"({"svg": [[0, "svg"]], "fill_rule": "evenodd"})",
         "\"svg\" takes no \"fill_rule\" beside it"},
        {R"({"svg": [[0, "svg"]], "name": 7})", "\"name\" must be a string"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"shape": )") + c.shape + "}";
        try {
            bevelhost::prepareJob(bevelhost::readJobSettings(bevelhost::parseSettingsText(text)));
            ADD_FAILURE() << "accepted " << c.shape;
        } catch (const bevelhost::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.shape << ": " << e.what();
        }
    }
}

}  // namespace
