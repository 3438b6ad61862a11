/*
 * Turns the text of a shape file into contours, a fill rule and an optional canvas size. Text that
 * starts like XML goes to the SVG reader; the rest is parsed as JSON, whose object either lists
 * contours or carries an SVG element tree under "svg". Both SVG routes meet in
 * shapeFromSvgDocument. A Reader carries the label put before error messages and, for JSON
 * contours, the running point count that holds the whole document to one limit.
 */
#include "bevelhost/shape_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/path.h"
#include "bevelhost/waiting_open.h"
#include "bevelhost/work_limits.h"
#include "common/quoted_excerpt.h"
#include "input/bounded_json.h"
#include "input/svg_document.h"
#include "input/svg_tree_json.h"

namespace bevelhost {

namespace {

using nlohmann::json;

// Keeps a reference to the label, not a copy, so the string must outlive the Reader.
struct Reader {
    const std::string& source;
    size_t points = 0;  // in the contours read so far

    [[noreturn]] void fail(const std::string& what) const { throw Error(source + ": " + what); }

    double number(const json& v, const std::string& where) const {
        if (!v.is_number()) fail(where + " is not a number");
        const double d = v.get<double>();
        // JSON text cannot spell NaN or infinity, but a json value handed straight to
        // shapeFromDocument can hold them.
        if (!std::isfinite(d)) fail(where + " is not a finite number");
        return d;
    }

    double coordinate(const json& v, const std::string& where) const {
        const double d = number(v, where);
        // The range check takes a point, so a single coordinate is tested with 0 as its partner;
        // the message can then say whether x or y is at fault.
        if (!withinInputRange({d, 0.0})) {
            fail(where + ": " + inputRangeProblem({d, 0.0}));
        }
        return d;
    }

    Contour polyline(const json& list, const std::string& where) {
        // Checked before any point is read. The subtraction is unsigned and relies on the count
        // never passing the limit, or it would wrap to a huge allowance.
        if (list.size() > kMaxShapePoints - points) fail(tooManyPointsText());
        Contour c;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + ", point " + std::to_string(i + 1);
            const json& p = list[i];
            if (!p.is_array() || p.size() != 2) fail(at + " is not an [x, y] pair");
            c.push_back({coordinate(p[0], at + " x"), coordinate(p[1], at + " y")});
        }
        if (c.size() < 3) fail(where + " has fewer than 3 points");
        return c;
    }

    void add(Contour c, Shape& shape) {
        // Counted before the move, after which the size of c can no longer be relied on.
        points += c.size();
        shape.contours.push_back(std::move(c));
    }

    void contours(const json& list, double tolerance, Shape& shape) {
        if (!list.is_array() || list.empty()) fail("\"contours\" must be a non-empty array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "contour " + std::to_string(i + 1);
            if (list[i].is_string()) {
                try {
                    // One path string can give several contours. The parser gets only what is left
                    // of the point limit: after 100 points, the limit less 100.
                    for (auto& c : parseSvgPath(list[i].get<std::string>(), tolerance,
                                                kMaxShapePoints - points)) {
                        add(std::move(c), shape);
                    }
                } catch (const Error& e) {
                    // Adds the label and the contour's number to the parser's message, counting
                    // from 1.
                    fail(where + ": " + e.what());
                }
            } else if (list[i].is_array()) {
                add(polyline(list[i], where), shape);
            } else {
                fail(where + " must be a list of points or a path string");
            }
        }
    }

    int canvasSide(const json& v, const char* name) const {
        const double d = number(v, std::string("canvas ") + name);
        // A whole number written as 640.0 passes and 640.5 does not. The range is tested here,
        // before the conversion to int.
        if (d != std::floor(d) || d < 1 || d > kMaxCanvasSide) {
            fail(std::string("canvas ") + name + " must be a whole number 1 to " +
                 std::to_string(kMaxCanvasSide));
        }
        return integerFrom<int>(d);
    }
};

std::string tooLargeText() {
    // The shift divides by 1048576, so the limit is shown in whole MiB, rounded down.
    return "larger than " + std::to_string(kMaxShapeFileBytes >> 20) + " MiB";
}

// Reads everything up to the size limit. Standard input ("-") skips the check made before reading
// and is left open at the end.
std::string readWhole(const std::string& path, const Reader& r) {
    int fd = STDIN_FILENO;
    if (path != "-") {
        fd = openToRead(path, "cannot read shape file '" + path + "'");
        // The size is checked before the file is read, and the reading stops
        // at the limit too, in case the file grows meanwhile or is not a
        // plain file.
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::uintmax_t>(st.st_size) > kMaxShapeFileBytes) {
            // fail() throws and nothing else would close the descriptor, so it is closed first.
            close(fd);
            r.fail(tooLargeText());
        }
    }
    std::string text;
    char chunk[1 << 16];
    int err = 0;
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        // A signal can interrupt a read before any data arrives; that is no error, and the read is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is saved at once, since the close() below may change it before the message is
            // made.
            err = n < 0 ? errno : 0;
            break;
        }
        text.append(chunk, static_cast<size_t>(n));
        // The text can pass the limit by at most one chunk of 65536 bytes. The test after the loop
        // then reports it.
        if (text.size() > kMaxShapeFileBytes) break;
    }
    if (fd != STDIN_FILENO) close(fd);
    if (text.size() > kMaxShapeFileBytes) r.fail(tooLargeText());
    if (err != 0) r.fail(std::strerror(err));
    return text;
}

// UTF-16 text, by its byte-order mark or by a first "<" of two bytes: XML
// (pugixml reads it as such), where JSON would have to be UTF-8.
bool looksLikeUtf16Xml(const std::string& text) {
    // rfind with position 0 looks at the start of the text alone, so it works as a prefix test.
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) return true;
    // The two orders are little-endian and big-endian "<". Characters are compared one by one
    // because a zero byte would end a C string literal.
    return text.size() >= 2 &&
           ((text[0] == '<' && text[1] == '\0') || (text[0] == '\0' && text[1] == '<'));
}

// XML starts with "<" after any blanks and byte-order mark; JSON cannot.
bool looksLikeXml(const std::string& text) {
    if (looksLikeUtf16Xml(text)) return true;
    // Skips the three bytes of a UTF-8 byte-order mark. Text that is empty or all blanks ends up
    // as not XML and goes to the JSON parser.
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i < text.size() && text[i] == '<';
}

// `name` starts the warning about what the file holds that is not read.
ShapeFile shapeFromSvgDocument(SvgDocument doc, const std::string& name, const Reader& r) {
    ShapeFile file;
    file.shape = std::move(doc.shape);
    // The canvas is set only when the document gives both sides; otherwise the fields keep their
    // defaults. The 1e-9 absorbs rounding noise: 300.0000000001 stays 300, while 300.2 becomes
    // 301.
    if (doc.width && doc.height) {
        // A canvas of a fraction of a pixel more takes the whole pixel.
        const double w = std::ceil(*doc.width - 1e-9), h = std::ceil(*doc.height - 1e-9);
        // Written as "not within range" so that NaN, for which each comparison is false, is
        // refused too, ahead of the conversion to int.
        if (!(w >= 1 && w <= kMaxCanvasSide && h >= 1 && h <= kMaxCanvasSide)) {
            r.fail("the canvas of " + shortNumber(*doc.width) + " x " + shortNumber(*doc.height) +
                   " pixels is beyond 1 to " + std::to_string(kMaxCanvasSide));
        }
        file.canvasWidth = integerFrom<int>(w);
        file.canvasHeight = integerFrom<int>(h);
    }
    for (const std::string& w : doc.warnings) file.warnings.push_back(name + ": " + w);
    if (!doc.unread.empty()) file.warnings.push_back(name + ": not read: " + doc.unread);
    return file;
}

ShapeFile shapeFromSvg(const std::string& text, double tolerance, const SvgOptions& svg,
                       const std::string& name, const Reader& r) {
    SvgDocument doc;
    try {
        doc = readSvgDocument(text, tolerance, svg);
    } catch (const Error& e) {
        r.fail(e.what());
    }
    return shapeFromSvgDocument(std::move(doc), name, r);
}

// File names from JSON go into every message: a hostile one is cut short.
std::string shortName(const std::string& name) {
    constexpr size_t kLongest = 120;
    // A name of 120 bytes is kept whole; one of 121 becomes its first 120 bytes and the dots.
    return name.size() <= kLongest ? name : name.substr(0, kLongest) + "...";
}

// Edits (insertions, deletions, substitutions) between two short keys, a
// hyphen and an underscore counting as the same.
size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the usual distance table is enough: after round i, row[j] is the distance between
    // the first i characters of a and the first j of b. The first row is j insertions from an
    // empty a.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's value for j - 1, which the row itself has already
        // overwritten. "fillrule" against "fill_rule" comes to 1, "fill-rule" to 0.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const char x = a[i - 1] == '-' ? '_' : a[i - 1], y = b[j - 1] == '-' ? '_' : b[j - 1];
            const size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x == y ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

// "; did you mean "fill_rule"?" for a key a few edits from a known one.
std::string suggestion(std::string_view key, std::initializer_list<std::string_view> known) {
    constexpr size_t kLongestCompared = 64;
    // The work grows with the key's length, and the key comes from the file, so long ones are not
    // compared.
    if (key.size() > kLongestCompared) return "";
    std::string_view best;
    size_t bestDistance = 3;  // more edits than this is another word
    for (std::string_view k : known) {
        const size_t d = editDistance(key, k);
        // Strictly less, so distances 0 to 2 qualify and the first known key wins a tie.
        if (d < bestDistance) bestDistance = d, best = k;
    }
    return best.empty() ? "" : "; did you mean \"" + std::string(best) + "\"?";
}

// A key the form does not read is most likely a misspelt one, which would
// otherwise be dropped without a word ("fillrule" for "fill_rule").
void refuseUnknownKeys(const json& doc, std::initializer_list<std::string_view> known,
                       const Reader& r) {
    for (const auto& item : doc.items()) {
        if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
        std::string list;
        for (std::string_view k : known)
            list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
        // The first unknown key ends the reading, and the message lists the known ones in the
        // caller's order.
        r.fail("unknown key " + quotedExcerpt(item.key(), 40) + "; known: " + list +
               suggestion(item.key(), known));
    }
}

// {"svg": rows, "name": "drawing.svg"}: an SVG file's element tree, parsed
// elsewhere (svg_tree_json.h), named as its file for messages.
ShapeFile shapeFromSvgTree(const json& doc, double tolerance, const SvgOptions& options,
                           const std::string& source) {
    // Tested ahead of the general key check, so that these keys, valid in the other form, get a
    // message saying they cannot stand beside "svg". The caller must have made sure that "svg" is
    // present, as it is looked up below without a test.
    for (const char* other : {"contours", "fill_rule", "canvas"}) {
        if (doc.contains(other)) {
            Reader{source}.fail("\"svg\" takes no \"" + std::string(other) + "\" beside it");
        }
    }
    refuseUnknownKeys(doc, {"name", "svg"}, Reader{source});
    std::string name = source;
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) Reader{source}.fail("\"name\" must be a string");
        name = shortName(doc["name"].get<std::string>());
    }
    // With the name "a.svg", errors start with "SVG file 'a.svg'" and warnings with "a.svg";
    // without a name, both use the source. It is a variable of its own because the Reader refers
    // to it.
    const std::string named = doc.contains("name") ? "SVG file '" + name + "'" : source;
    const Reader r{named};
    SvgDocument svg;
    try {
        svg = interpretSvg(svgTreeFromJson(doc["svg"]), tolerance, options);
    } catch (const Error& e) {
        r.fail(e.what());
    }
    return shapeFromSvgDocument(std::move(svg), name, r);
}

}  // namespace

// Limits that shapeFromJsonText hands to the JSON parser. With a limit of 1000 points this would
// allow 3064 values, the last 64 being room for values outside the points.
JsonBounds shapeFileBounds() {
    // The format nests four deep (object, contours, contour, point), and a
    // point is three JSON values (its array and two numbers).
    return {4, 3 * kMaxShapePoints + 64,
            "more than " + std::to_string(kMaxShapePoints) + " points can need"};
}

// Two labels are needed: the source starts the errors met while reading, and the bare name goes on
// to shapeFromText, which words its own label once the content shows which format it is.
ShapeFile loadShapeFile(const std::string& path, double tolerance, const SvgOptions& svg) {
    const std::string name = path == "-" ? "standard input" : path;
    const std::string source = path == "-" ? name : "shape file '" + path + "'";
    return shapeFromText(readWhole(path, Reader{source}), tolerance, name, svg);
}

ShapeFile shapeFromText(const std::string& text, double tolerance, const std::string& name,
                        const SvgOptions& svg) {
    // The content alone decides the format; the file's extension plays no part.
    if (looksLikeXml(text)) {
        const std::string source =
            name == "standard input" ? "SVG on " + name : "SVG file '" + name + "'";
        return shapeFromSvg(text, tolerance, svg, name, Reader{source});
    }
    const std::string source = name == "standard input" ? name : "shape file '" + name + "'";
    return shapeFromJsonText(text, tolerance, source, svg);
}

ShapeFile shapeFromJsonText(std::string_view text, double tolerance, const std::string& source,
                            const SvgOptions& svg) {
    const Reader r{source};
    // Repeated here because text can arrive without having gone through readWhole.
    if (text.size() > kMaxShapeFileBytes) r.fail(tooLargeText());
    json doc;
    try {
        doc = parseBoundedJson(text, shapeFileBounds(), source);
    } catch (const JsonSyntaxError& e) {
        r.fail(e.what());
    }
    return shapeFromDocument(doc, tolerance, source, svg);
}

// Takes JSON that is already parsed. "svg" is looked for before the key check, which would
// otherwise refuse it as unknown.
ShapeFile shapeFromDocument(const json& doc, double tolerance, const std::string& source,
                            const SvgOptions& svg) {
    Reader r{source};
    if (!doc.is_object()) r.fail("the top level must be an object");
    if (doc.contains("svg")) return shapeFromSvgTree(doc, tolerance, svg, source);
    refuseUnknownKeys(doc, {"canvas", "contours", "fill_rule"}, r);

    ShapeFile file;
    if (doc.contains("fill_rule")) {
        const json& rule = doc["fill_rule"];
        // A json value that is not a string compares unequal to both words, so a number or null
        // ends in the error below.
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
    // "contours" is the one required key; without "fill_rule" or "canvas" the ShapeFile keeps its
    // defaults.
    if (!doc.contains("contours")) r.fail("no \"contours\"");
    r.contours(doc["contours"], tolerance, file.shape);
    return file;
}

}  // namespace bevelhost
