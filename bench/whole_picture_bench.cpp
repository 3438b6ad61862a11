// One whole picture, PNG included, against ImageMagick's -shade pipeline on
// the same star in the same run: bevel-render's wall time over convert's,
// and bevel-render's stages (facets, map, coverage, compose, encode) timed
// one by one in this process.  Best of several runs each; the load average
// is printed because the figures mean little on a busy machine.
//
//   whole_picture_bench BEVEL_RENDER [--size N] [--band B] [--runs R]
//                       [--convert PATH] [--keep DIR]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "bevelhost/coverage.h"
#include "bevelhost/demo_shapes.h"
#include "bevelhost/face_level.h"
#include "bevelhost/facets.h"
#include "bevelhost/parallel.h"
#include "bevelhost/png_writer.h"
#include "bevelhost/render.h"
#include "bevelhost/work_limits.h"
#include "draw/sampled_map.h"
#include "picture/finish.h"
#include "picture/shade_table.h"
#include "picture/shaded_pixels.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string bevelRender;
    std::string convert = "/usr/bin/convert";
    int size = 2000;
    double band = 100.0;
    int runs = 3;
    std::string keep;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The fastest of `runs` calls, in seconds.
double best(int runs, const std::function<void()>& run) {
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        run();
        fastest = std::min(fastest, seconds(Clock::now() - t0));
    }
    return fastest;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void runCommand(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::cerr << "whole_picture_bench: failed: " << command << "\n";
        std::exit(1);
    }
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// bevel-render's demo star, scaled to fill the canvas and centred on it as
// --canvas centres it, so that both programs draw the same polygon.
bevelhost::Shape starOn(int size) {
    bevelhost::Shape star = *bevelhost::demoShape("star");
    const double scale = size / 320.0;  // the demo star's own canvas
    for (bevelhost::Contour& c : star.contours) {
        for (bevelhost::Point& p : c) p = scale * p;
    }
    return bevelhost::centredOn(star, size, size);
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

void writeShapeFile(const bevelhost::Shape& shape, const std::string& path) {
    std::ofstream out(path);
    out << "{\"contours\": [[";
    const bevelhost::Contour& c = shape.contours.front();
    for (size_t i = 0; i < c.size(); ++i) {
        out << (i ? ", " : "") << "[" << number(c[i].x) << ", " << number(c[i].y) << "]";
    }
    out << "]]}\n";
}

std::string convertPolygon(const bevelhost::Shape& shape) {
    std::ostringstream s;
    s << "polygon";
    for (const bevelhost::Point& p : shape.contours.front()) s << " " << p.x << "," << p.y;
    return s.str();
}

struct Encoding {
    const char* name;
    bevelrender::Compression compression;
    double seconds = 0;
    uintmax_t bytes = 0;
};

struct Stages {
    double facets = 0, coverage = 0, map = 0, compose = 0, encode = 0;
    double threads = 0, parallelCoverage = 0, parallelPicture = 0;
    std::vector<Encoding> encodings{{"fast", bevelrender::Compression::Fast},
                                    {"default", bevelrender::Compression::Default},
                                    {"best", bevelrender::Compression::Best}};
};

// drawPicture's steps one after another on one thread, each timed on its
// own; then the parallel ones on all threads.
Stages timeStages(const bevelhost::Shape& shape, const Options& o, const std::string& png) {
    bevelhost::RenderSettings settings;
    settings.band.width = o.band;
    const int w = o.size, h = o.size;
    Stages s;
    s.threads = bevelhost::hostThreads();
    bevelhost::limitHostThreads(1);
    std::vector<bevelhost::Facet> facets;
    s.facets = best(o.runs, [&] {
        facets = bevelhost::buildBandFacets(shape, settings.band, bevelhost::maxFacets(w, h));
    });
    bevelhost::Coverage coverage;
    s.coverage = best(o.runs, [&] { coverage = bevelhost::computeCoverage(shape, w, h); });

    const bevelhost::ShadeTable shades(settings.colours, bevelhost::faceLevel(settings.light),
                                       settings.depthPercent / 100.0);
    bevelhost::Image picture;
    s.map = s.compose = 1e300;
    for (int i = 0; i < o.runs; ++i) {
        bevelhost::ShadedPixels pixels(w, h);
        Clock::duration inVisitor{};
        const auto t0 = Clock::now();
        bevelhost::drawSampledMap(facets, shape, nullptr, nullptr, w, h, settings.samples,
                                  settings.style, settings.light,
                                  [&](const bevelhost::SampleTile& tile) {
                                      const auto v0 = Clock::now();
                                      pixels.add(tile, shades);
                                      inVisitor += Clock::now() - v0;
                                  });
        const auto t1 = Clock::now();
        picture = bevelhost::finishPicture(pixels, coverage, settings.colours);
        const auto t2 = Clock::now();
        s.map = std::min(s.map, seconds(t1 - t0 - inVisitor));
        s.compose = std::min(s.compose, seconds(inVisitor + (t2 - t1)));
    }
    s.encode = best(o.runs, [&] { bevelrender::writeRgbaPng(png, picture); });
    bevelhost::limitHostThreads(0);
    s.parallelCoverage = best(o.runs, [&] { coverage = bevelhost::computeCoverage(shape, w, h); });
    const bevelhost::PreparedShape prepared = bevelhost::prepareShape(shape, w, h, settings.band);
    s.parallelPicture = best(o.runs, [&] { picture = bevelhost::drawPicture(prepared, settings); });
    for (Encoding& e : s.encodings) {
        e.seconds = best(o.runs, [&] { bevelrender::writeRgbaPng(png, picture, e.compression); });
        e.bytes = std::filesystem::file_size(png);
    }
    bevelrender::writeRgbaPng(png, picture);
    return s;
}

Options parse(int argc, char** argv) {
    Options o;
    if (argc < 2) {
        std::cerr << "usage: whole_picture_bench BEVEL_RENDER [--size N] [--band B] [--runs R] "
                     "[--convert PATH] [--keep DIR]\n";
        std::exit(2);
    }
    o.bevelRender = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--size")
            o.size = std::stoi(value);
        else if (key == "--band")
            o.band = std::stod(value);
        else if (key == "--runs")
            o.runs = std::max(1, std::stoi(value));
        else if (key == "--convert")
            o.convert = value;
        else if (key == "--keep")
            o.keep = value;
        else {
            std::cerr << "whole_picture_bench: unknown option " << key << "\n";
            std::exit(2);
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    namespace fs = std::filesystem;
    const fs::path dir = o.keep.empty() ? fs::temp_directory_path() /
                                              ("whole_picture_bench." + std::to_string(getpid()))
                                        : fs::path(o.keep);
    fs::create_directories(dir);
    const std::string shapeFile = (dir / "star.json").string();
    const std::string ours = (dir / "bevel-render.png").string();
    const std::string theirs = (dir / "imagemagick.png").string();
    const std::string stagesPng = (dir / "stages.png").string();

    const bevelhost::Shape star = starOn(o.size);
    writeShapeFile(star, shapeFile);
    const std::string canvas = std::to_string(o.size) + "x" + std::to_string(o.size);

    std::cout << "star " << canvas << ", band " << o.band << ", best of " << o.runs
              << " runs; load average before: " << loadAverage() << "\n";
    const std::string bevelCommand = quoted(o.bevelRender) + " --shape " + quoted(shapeFile) +
                                     " --canvas " + canvas + " --band " + number(o.band) +
                                     " --style plane -o " + quoted(ours);
    const std::string convertCommand =
        quoted(o.convert) + " -size " + canvas + " xc:black -fill white -draw " +
        quoted(convertPolygon(star)) +
        " \\( +clone -morphology Distance Euclidean:4,1% -shade 135x30 \\)"
        " -compose multiply -composite " +
        quoted(theirs);
    const double bevel = best(o.runs, [&] { runCommand(bevelCommand); });
    const double magick = best(o.runs, [&] { runCommand(convertCommand); });
    const Stages s = timeStages(star, o, stagesPng);

    std::printf("bevel-render   %8.3f s  (%s bytes)\n", bevel,
                std::to_string(fs::file_size(ours)).c_str());
    std::printf("ImageMagick    %8.3f s  (%s bytes)\n", magick,
                std::to_string(fs::file_size(theirs)).c_str());
    std::printf("ratio          %8.2f  (ImageMagick / bevel-render)\n", magick / bevel);
    std::printf("stages, in this process, on one thread:\n");
    std::printf("  facets       %8.4f s\n", s.facets);
    std::printf("  map          %8.4f s\n", s.map);
    std::printf("  coverage     %8.4f s\n", s.coverage);
    std::printf("  compose      %8.4f s\n", s.compose);
    std::printf("  encode       %8.4f s\n", s.encode);
    std::printf("  sum          %8.4f s\n", s.facets + s.map + s.coverage + s.compose + s.encode);
    std::printf("on %g threads:\n", s.threads);
    std::printf("  coverage     %8.4f s\n", s.parallelCoverage);
    std::printf("  map+compose  %8.4f s\n", s.parallelPicture);
    std::printf("--compression: encode time, file size\n");
    for (const Encoding& e : s.encodings) {
        std::printf("  %-10s %8.4f s %10ju bytes\n", e.name, e.seconds, e.bytes);
    }
    std::cout << "load average after: " << loadAverage() << "\n";
    if (o.keep.empty()) fs::remove_all(dir);
    return 0;
}
