// bevel-render: a shape, a text or a built-in demo into a lit bevel picture.
// Exit codes: 0 success, 2 bad arguments, 1 any other failure, each failure
// reported in one line on standard error.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>

#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/text.h"
#include "gallery.h"
#include "options.h"
#include "png_writer.h"
#include "progress.h"
#include "shape_file.h"

namespace bevelrender {

namespace {

// Also the status main falls through to after reporting a failure that is not the user's
// arguments.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Room around a fitted shape for its antialiased edge.
constexpr double kMargin = 8.0;

// The outline in canvas pixels, already placed, with the canvas size it was placed for.
struct Scene {
    bevelhost::Shape shape;
    int width = 0;
    int height = 0;
};

// Loads the outline from the one source checkedRequest settled on, then chooses the canvas in
// order of precedence: --canvas, the size given in the shape file, or a fit around the shape with
// kMargin.
Scene sceneFor(const Request& req) {
    bevelhost::Shape shape;
    std::optional<int> fileWidth, fileHeight;
    switch (req.source) {
        case Request::Source::Text:
            shape = bevelhost::textShape(req.font, req.text, req.textSize, req.tolerance);
            break;
        case Request::Source::Demo:
            // Dereferenced without a test because checkedRequest accepts only the three built-in
            // names; a new demo must be added there as well.
            shape = *bevelhost::demoShape(req.demo);
            break;
        case Request::Source::ShapeFile: {
            ShapeFile file = loadShapeFile(req.shapeFile, req.tolerance);
            shape = std::move(file.shape);
            fileWidth = file.canvasWidth;
            fileHeight = file.canvasHeight;
            break;
        }
    }
    if (shape.contours.empty()) throw bevelhost::Error("the shape has no outline to render");

    Scene scene;
    if (req.canvasWidth) {
        // parseCanvas sets width and height together, so testing the width is enough to read both.
        scene.width = *req.canvasWidth;
        scene.height = *req.canvasHeight;
        scene.shape = bevelhost::centredOn(shape, scene.width, scene.height);
    } else if (fileWidth) {
        // The file's own canvas keeps the shape at the file's coordinates, without centring.
        // Reading the height here relies on loadShapeFile giving both sizes or neither.
        scene.width = *fileWidth;
        scene.height = *fileHeight;
        scene.shape = std::move(shape);
    } else {
        bevelhost::Placement p = bevelhost::placeWithMargin(shape, kMargin);
        scene = {std::move(p.shape), p.width, p.height};
    }
    return scene;
}

// Creates one level only: for a/b, a must exist already. A name that already exists is accepted,
// so repeated runs can write into the same directory.
void makeDirectory(const std::string& dir) {
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        throw bevelhost::Error("cannot create directory '" + dir + "': " + std::strerror(errno));
    }
}

// The vectors must hold width * height samples, rows from the top without gaps, because the PNG
// writers receive no separate row length.
void writeMaps(const std::string& dir, int width, int height,
               const std::vector<uint16_t>& positions, const std::vector<uint8_t>& intensities) {
    makeDirectory(dir);
    writeGrey16Png(dir + "/position.png", width, height, positions);
    writeGrey8Png(dir + "/intensity.png", width, height, intensities);
}

void renderOne(const Request& req, const Scene& scene, Progress& progress) {
    int shownPercent = -1;
    auto onFacet = [&](size_t done, size_t total) {
        // Integer division keeps the line from being redrawn for every facet: with 400 facets, 1
        // to 3 give 0 and 4 gives the first 1. Starting shownPercent at -1 lets 0% be shown too.
        const int percent = static_cast<int>(100 * done / total);
        if (percent == shownPercent) return;
        shownPercent = percent;
        progress.show("bevel-render: facets " + std::to_string(done) + "/" + std::to_string(total) +
                      " (" + std::to_string(percent) + "%)");
    };
    // Stays empty when progress is not shown, so the renderer is handed no callback. The lambda
    // refers to locals of this function and must not outlive the call.
    bevelhost::FacetProgress callback;
    if (progress.enabled()) callback = onFacet;
    const bevelhost::Render r =
        bevelhost::renderShape(scene.shape, scene.width, scene.height, req.settings, callback);
    progress.clear();
    if (!req.mapsDir.empty()) {
        // The map is read through its accessors into plain row-by-row arrays, the layout writeMaps
        // expects.
        std::vector<uint16_t> positions(static_cast<size_t>(r.map.width) * r.map.height);
        std::vector<uint8_t> intensities(positions.size());
        for (int y = 0; y < r.map.height; ++y) {
            for (int x = 0; x < r.map.width; ++x) {
                positions[static_cast<size_t>(y) * r.map.width + x] = r.map.position(x, y);
                intensities[static_cast<size_t>(y) * r.map.width + x] = r.map.intensity(x, y);
            }
        }
        writeMaps(req.mapsDir, r.map.width, r.map.height, positions, intensities);
    }
    // Written after the maps, so a failure while writing those leaves no new picture behind.
    writeRgbaPng(req.output, r.picture);
}

void renderAllStyles(const Request& req, const Scene& scene, Progress& progress) {
    // The scene's size becomes the size of one cell here; the finished picture is larger. The map
    // vectors in the result are filled because checkedRequest sets oneSampleMap whenever mapsDir
    // is given.
    const Gallery g = renderGallery(scene.shape, scene.width, scene.height, req.settings,
                                    req.galleryColumns, req.font, progress);
    if (!req.mapsDir.empty()) writeMaps(req.mapsDir, g.width, g.height, g.positions, g.intensities);
    writeRgbaPng(req.output, g.picture);
}

// Returns only on success; every failure leaves as an exception for main to turn into a message
// and an exit code.
int run(const Request& req) {
    Progress progress;
    const Scene scene = sceneFor(req);
    if (req.gallery) {
        renderAllStyles(req, scene, progress);
    } else {
        renderOne(req, scene, progress);
    }
    return 0;
}

void report(const std::string& message) { std::cerr << "bevel-render: " << message << "\n"; }

}  // namespace

// Works in three stages: CLI11 parses the text, checkedRequest validates it, run does the work.
// The first two end with kExitUsage on failure. Help and version requests arrive as exceptions
// derived from ParseError, so their handlers must stay ahead of the ParseError one or they would
// be reported as errors.
int main(int argc, char** argv) {
    RawOptions raw;
    CLI::App app("", "bevel-render");
    defineOptions(app, raw);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        report(std::string(e.what()) + " (see --help)");
        return kExitUsage;
    }

    Request req;
    try {
        req = checkedRequest(raw);
    } catch (const UsageError& e) {
        report(e.message + " (see --help)");
        return kExitUsage;
    }

    // The first matching handler wins, so the order goes from particular to general. BandError
    // comes first because only rendering can tell that a band is too wide for this shape, yet it
    // is still an argument error with exit code 2. bad_alloc must precede std::exception, its
    // base, to get its own wording.
    try {
        return run(req);
    } catch (const bevelhost::BandError& e) {
        report("--band too large for the shape: " + std::string(e.what()) + " (see --help)");
        return kExitUsage;
    } catch (const bevelhost::Error& e) {
        report(e.what());
    } catch (const std::bad_alloc&) {
        report("out of memory");
    } catch (const std::exception& e) {
        report(e.what());
    }
    return kExitFailure;
}

}  // namespace bevelrender

int main(int argc, char** argv) { return bevelrender::main(argc, argv); }
