/*
 * Reads a shape from a JSON document: an optional fill rule, an optional canvas size and a
 * required list of contours. loadShapeFile() reads and parses the file, then hands the document to
 * shapeFromDocument(), which checks it piece by piece through a Reader. The first problem stops
 * the read with an Error that names the source or path.
 */
#include "bevelhost/shape_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bevelhost/error.h"
#include "bevelhost/path.h"

namespace bevelhost {

namespace {

using nlohmann::json;

// Holds the source name by reference, so the string must outlive the Reader. The `where` texts
// passed to its methods say which element a message is about, counting from 1.
struct Reader {
    const std::string& source;

    [[noreturn]] void fail(const std::string& what) const { throw Error(source + ": " + what); }

    double number(const json& v, const std::string& where) const {
        if (!v.is_number()) fail(where + " is not a number");
        const double d = v.get<double>();
        // JSON text cannot spell infinity or NaN, but a document built in memory can hold them.
        if (!std::isfinite(d)) fail(where + " is not a finite number");
        return d;
    }

    Contour polyline(const json& points, const std::string& where) const {
        Contour c;
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string at = where + ", point " + std::to_string(i + 1);
            const json& p = points[i];
            if (!p.is_array() || p.size() != 2) fail(at + " is not an [x, y] pair");
            c.push_back({number(p[0], at + " x"), number(p[1], at + " y")});
        }
        // A repeated closing point counts here, so [0,0], [1,0], [0,0] is accepted.
        if (c.size() < 3) fail(where + " has fewer than 3 points");
        return c;
    }

    void contours(const json& list, double tolerance, Shape& shape) const {
        if (!list.is_array() || list.empty()) fail("\"contours\" must be a non-empty array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "contour " + std::to_string(i + 1);
            if (list[i].is_string()) {
                try {
                    // One path string can yield several contours, which are added in the order the
                    // parser returns them.
                    for (auto& c : parseSvgPath(list[i].get<std::string>(), tolerance)) {
                        shape.contours.push_back(std::move(c));
                    }
                } catch (const Error& e) {
                    // Puts the source and contour number before the path parser's own message, as
                    // in "shape file 'a.json': contour 2: ...".
                    fail(where + ": " + e.what());
                }
            } else if (list[i].is_array()) {
                shape.contours.push_back(polyline(list[i], where));
            } else {
                fail(where + " must be a list of points or a path string");
            }
        }
    }

    int canvasSide(const json& v, const char* name) const {
        const double d = number(v, std::string("canvas ") + name);
        // Tested while still a double, so that 2.5 and 1e300 are refused and the cast to int below
        // is exact.
        if (d != std::floor(d) || d < 1 || d > 16384) {
            fail(std::string("canvas ") + name + " must be a whole number 1 to 16384");
        }
        return static_cast<int>(d);
    }
};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot read shape file '" + path + "': " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ShapeFile loadShapeFile(const std::string& path, double tolerance) {
    const std::string source = "shape file '" + path + "'";
    json doc;
    try {
        doc = json::parse(readWhole(path));
    } catch (const json::exception& e) {
        // fail() does not return, so the code after the try block runs only with a parsed
        // document.
        Reader{source}.fail(e.what());
    }
    return shapeFromDocument(doc, tolerance, source);
}

ShapeFile shapeFromDocument(const json& doc, double tolerance, const std::string& source) {
    const Reader r{source};
    if (!doc.is_object()) r.fail("the top level must be an object");

    ShapeFile file;
    // Without this key the shape keeps the fill rule it was constructed with.
    if (doc.contains("fill_rule")) {
        const json& rule = doc["fill_rule"];
        // A value of another type, such as the number 1, equals neither string and ends in the
        // error below.
        if (rule == "nonzero") {
            file.shape.fillRule = FillRule::NonZero;
        } else if (rule == "evenodd") {
            file.shape.fillRule = FillRule::EvenOdd;
        } else {
            r.fail("\"fill_rule\" must be \"nonzero\" or \"evenodd\"");
        }
    }
    if (doc.contains("canvas")) {
        const json& canvas = doc["canvas"];
        if (!canvas.is_array() || canvas.size() != 2) r.fail("\"canvas\" must be [width, height]");
        file.canvasWidth = r.canvasSide(canvas[0], "width");
        file.canvasHeight = r.canvasSide(canvas[1], "height");
    }
    if (!doc.contains("contours")) r.fail("no \"contours\"");
    r.contours(doc["contours"], tolerance, file.shape);
    return file;
}

}  // namespace bevelhost
