// bevel-render: a shape, a text or a built-in demo into a lit bevel picture.
// Exit codes: 0 success, 2 bad arguments, 1 any other failure, each failure
// reported in one line on standard error.
#include <unistd.h>

#include <iostream>
#include <new>

#include "batch.h"
#include "bevelhost/demo_shapes.h"
#include "bevelhost/error.h"
#include "bevelhost/png_reader.h"
#include "bevelhost/shape_file.h"
#include "bevelhost/sizing.h"
#include "bevelhost/styles.h"
#include "bevelhost/text.h"
#include "gallery.h"
#include "options.h"
#include "progress.h"
#include "render_output.h"
#include "unknown_option.h"

namespace bevelrender {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

using Scene = bevelhost::Placement;

void warn(const std::string& message) { std::cerr << "bevel-render: warning: " << message << "\n"; }

// The source at a scale: text set at the scaled size, shapes flattened for
// the scaled size and then scaled.
bevelhost::ShapeFile loadScaled(const Request& req, double scale) {
    bevelhost::ShapeFile source;
    switch (req.source) {
        case Request::Source::Text: {
            bevelhost::TextStyle style = req.textStyle;
            style.size *= scale;
            bevelhost::SetText set = bevelhost::setText(req.text, style, req.tolerance);
            source.shape = std::move(set.shape);
            source.warnings = std::move(set.warnings);
            break;
        }
        case Request::Source::Demo:
            source.shape = bevelhost::scaled(*bevelhost::demoShape(req.demo), scale);
            break;
        case Request::Source::ShapeFile:
            source = bevelhost::loadShapeFile(req.shapeFile, req.tolerance / scale, req.svg);
            source.shape = bevelhost::scaled(std::move(source.shape), scale);
            break;
    }
    return source;
}

// The shape on its canvas, with room for `band` if the canvas is fitted.
Scene sceneFor(const Request& req, const bevelhost::BandOptions& band) {
    std::vector<std::string> warnings;
    Scene scene = bevelhost::placeSized([&](double s) { return loadScaled(req, s); }, req.sizing,
                                        band, &warnings);
    for (const std::string& w : warnings) warn(w);
    return scene;
}

void renderOne(const Request& req, const Scene& scene, Progress& progress) {
    int shownPercent = -1;
    auto onFacet = [&](size_t done, size_t total) {
        const int percent = static_cast<int>(100 * done / total);
        if (percent == shownPercent) return;
        shownPercent = percent;
        progress.show("bevel-render: drawing " + std::to_string(percent) + "%");
    };
    bevelhost::FacetProgress callback;
    if (progress.enabled()) callback = onFacet;
    const bevelhost::PreparedShape prepared =
        bevelhost::prepareShape(scene.shape, scene.width, scene.height, req.settings.band);
    renderToFiles(prepared, req.settings, req.output, req.mapsDir, req.compression, callback);
    progress.clear();
}

void writeGallery(const Request& req, const Gallery& g) {
    const MapPlanes maps{g.width, g.height, g.positions, g.intensities};
    if (req.settings.zoom > 1) {
        writePictureAndMaps(bevelhost::enlarged(g.picture, req.settings.zoom), req.output,
                            req.mapsDir, maps, req.compression);
    } else {
        writePictureAndMaps(g.picture, req.output, req.mapsDir, maps, req.compression);
    }
}

// The background, once the picture's size is known: a background file may
// hold no more pixels than it can use (`cells` pictures of the scene's size).
void readBackground(Request& req, const Scene& scene, uint64_t cells) {
    if (req.backgroundFile.empty()) return;
    const uint64_t pixels = uint64_t(scene.width) * uint64_t(scene.height) * cells;
    req.settings.background.kind = bevelhost::Background::Kind::Picture;
    req.settings.background.picture = readBackgroundPng(req.backgroundFile, pixels);
}

int run(Request req) {
    Progress progress;
    // A gallery's labels and gaps take up to as much room again as its cells.
    constexpr uint64_t kGalleryCells = 2 * bevelhost::kStyleCount;
    if (req.bandGallery) {
        // Every cell leaves room for the band outside the outline.
        bevelhost::BandOptions outer = req.settings.band;
        outer.placement = bevelhost::BandPlacement::Outer;
        const Scene scene = sceneFor(req, outer);
        readBackground(req, scene, kGalleryCells);
        writeGallery(req, renderBandGallery(scene.shape, scene.width, scene.height, req.settings,
                                            req.labelFont, progress));
        return 0;
    }
    const Scene scene = sceneFor(req, req.settings.band);
    readBackground(req, scene, req.gallery || req.glossGallery ? kGalleryCells : 1);
    if (req.gallery) {
        writeGallery(req, renderGallery(scene.shape, scene.width, scene.height, req.settings,
                                        req.galleryColumns, req.labelFont, progress));
    } else if (req.glossGallery) {
        writeGallery(req, renderGlossGallery(scene.shape, scene.width, scene.height, req.settings,
                                             req.labelFont, progress));
    } else {
        renderOne(req, scene, progress);
    }
    return 0;
}

void report(const std::string& message) { std::cerr << "bevel-render: " << message << "\n"; }

}  // namespace

int main(int argc, char** argv) {
    RawOptions raw;
    CLI::App app("", "bevel-render");
    defineOptions(app, raw);
    BatchOptions batch;
    defineBatchOptions(app, batch);
    if (const auto problem = unknownOptionProblem(app, {argv + 1, argv + argc})) {
        report(*problem +
               (problem->find("did you mean") == std::string::npos ? " (see --help)" : ""));
        return kExitUsage;
    }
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

    if (!batch.file.empty()) {
        try {
            return runBatch(batch);
        } catch (const std::exception& e) {
            report(e.what());
            return kExitFailure;
        }
    }

    Request req;
    try {
        req = checkedRequest(raw);
    } catch (const UsageError& e) {
        report(e.message + " (see --help)");
        return kExitUsage;
    }
    // A PNG's bytes on a terminal are of use to no one, as image tools agree.
    if (req.output == "-" && isatty(STDOUT_FILENO) == 1) {
        report("-o - would write the PNG to a terminal; redirect standard output or name a file");
        return kExitUsage;
    }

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
