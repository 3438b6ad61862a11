// Whole pictures, PNG included, against ImageMagick's -shade pipeline on
// the same shapes in the same run: the star at 1, 4 x 4 and 16 x 16 samples
// and the text "Bevel" at size 160 from a font file, each program's wall
// time over convert's; the floor of the 4 x 4 star (process start, the PNG
// encode of the same rows at the same setting on the same cores, and
// writing its bytes); the star on one allowed core, as the build chooses
// against told to use one thread; and bevel-render's stages (facets, map,
// coverage, compose, encode) timed one by one in this process.  The
// programs take turns, round after round, and each figure is the median of
// its rounds; the load average is printed because the figures mean little
// on a busy machine.  Run it under taskset to choose the cores.
//
//   whole_picture_bench BEVEL_RENDER [--size N] [--band B] [--runs R]
//                       [--convert PATH] [--font FILE] [--keep DIR]
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
    int runs = 11;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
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

// The first three fields of /proc/loadavg are the averages over 1, 5 and 15 minutes. If the file
// cannot be read, the strings stay empty and only the separating spaces are returned.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// A failed command ends the whole benchmark with status 1, because the time of a program that
// stopped early would distort the ratio.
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
    // For size 2000 the factor is 2000 / 320.0 = 6.25. The divisor is a double, so sizes below 320
    // do not truncate to 0.
    const double scale = size / 320.0;  // the demo star's own canvas
    for (bevelhost::Contour& c : star.contours) {
        for (bevelhost::Point& p : c) p = scale * p;
    }
    return bevelhost::centredOn(star, size, size);
}

// Seventeen significant digits let a double be read back exactly, so bevel-render receives the
// same coordinates and band that timeStages uses. The longest result has 24 characters, which fits
// the buffer.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Writes the shape as JSON with one contour, taken from the front of the list, so the shape must
// have at least one.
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

// One row of the compression table: name and compression are set up front, and timeStages fills in
// the time and file size.
struct Encoding {
    const char* name;
    bevelrender::Compression compression;
    double seconds = 0;
    uintmax_t bytes = 0;
};

// The first row holds single-thread times. In the second, threads is a count and the other two are
// times on all threads. Times are the best of the runs, in seconds.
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
                     "[--convert PATH] [--font FILE] [--keep DIR]\n";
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
        else if (key == "--font")
            o.font = value;
        else if (key == "--keep")
            o.keep = value;
        else {
            std::cerr << "whole_picture_bench: unknown option " << key << "\n";
            std::exit(2);
        }
    }
    return o;
}

// A command run again each round, its wall times kept.
struct Timed {
    std::string name;
    std::string command;
    std::vector<double> times = {};

    double median() const {
        std::vector<double> t = times;
        std::sort(t.begin(), t.end());
        return t.empty() ? 0.0 : t[t.size() / 2];
    }
};

// Every command once a round, in turn, so that a slow spell of the machine
// falls on all of them alike.
void takeTurns(std::vector<Timed*> commands, int rounds) {
    for (int r = 0; r < rounds; ++r) {
        for (Timed* c : commands) {
            const auto t0 = Clock::now();
            runCommand(c->command);
            c->times.push_back(seconds(Clock::now() - t0));
        }
    }
}

// A PNG file's width and height, from its header.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto word = [&](int at) {
        return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 |
               int(head[at + 3]);
    };
    return {word(16), word(20)};
}

// ImageMagick's -shade pipeline over a white drawing on black.
std::string magickShade(const std::string& convert, const std::string& canvas,
                        const std::string& drawing, const std::string& out) {
    return quoted(convert) + " -size " + canvas + " xc:black -fill white " + drawing +
           " \\( +clone -morphology Distance Euclidean:4,1% -shade 135x30 \\)"
           " -compose multiply -composite " +
           quoted(out);
}

// The machine's floor for the picture: its rows PNG-encoded at the default
// setting and written to a file, on this process's threads, and its bytes
// written once into fresh memory on the same threads.
struct Floor {
    double encode = 0, fill = 0;
};

Floor floorOf(const bevelhost::Image& picture, const std::string& png, int runs) {
    Floor f;
    f.encode = best(runs, [&] { bevelrender::writeRgbaPng(png, picture); });
    f.fill = best(runs, [&] {
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[picture.rgba.size()]);
        const int rows = picture.height;
        const size_t rowBytes = size_t(picture.width) * 4;
        bevelhost::forEachRange(rows, 16, [&](int first, int end) {
            std::fill_n(bytes.get() + first * rowBytes, (end - first) * rowBytes, uint8_t{255});
        });
    });
    return f;
}

int firstAllowedCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &set)) return c;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    namespace fs = std::filesystem;
    const fs::path dir = o.keep.empty() ? fs::temp_directory_path() /
                                              ("whole_picture_bench." + std::to_string(getpid()))
                                        : fs::path(o.keep);
    fs::create_directories(dir);
    const auto file = [&](const std::string& name) { return quoted((dir / name).string()); };
    const std::string shapeFile = (dir / "star.json").string();
    const std::string stagesPng = (dir / "stages.png").string();

    const bevelhost::Shape star = starOn(o.size);
    writeShapeFile(star, shapeFile);
    const std::string canvas = std::to_string(o.size) + "x" + std::to_string(o.size);
    const std::string bevel = quoted(o.bevelRender);
    const std::string starArgs = " --shape " + quoted(shapeFile) + " --canvas " + canvas +
                                 " --band " + number(o.band) + " --style plane";
    const bool haveFont = fs::exists(o.font);
    const std::string textArgs = " --text Bevel --size 160 --font " + quoted(o.font) +
                                 " --style plane -o " + file("text.png");
    if (haveFont) runCommand(bevel + textArgs);
    const auto [textWidth, textHeight] =
        haveFont ? pngSize((dir / "text.png").string()) : std::pair<int, int>{0, 0};
    const std::string textCanvas = std::to_string(textWidth) + "x" + std::to_string(textHeight);

    std::cout << "star " << canvas << ", band " << o.band << "; text \"Bevel\" at 160 ("
              << textCanvas << "); medians of " << o.runs << " rounds on "
              << bevelhost::hostThreads() << " threads; load average before: " << loadAverage()
              << "\n";
    const int cpu = firstAllowedCpu();
    const std::string oneCore = "taskset -c " + std::to_string(cpu) + " ";
    Timed star1{"star, 1 sample", bevel + starArgs + " --samples 1 -o " + file("star1.png")};
    Timed star4{"star, 4 x 4", bevel + starArgs + " --samples 4 -o " + file("star4.png")};
    Timed star16{"star, 16 x 16", bevel + starArgs + " --samples 16 -o " + file("star16.png")};
    Timed text{"text \"Bevel\" 160", bevel + textArgs};
    Timed start{"process start", bevel + " --version > /dev/null"};
    Timed oneAuto{"star 4 x 4, one core", oneCore + star4.command};
    Timed oneTold{"  told one thread", "BEVEL_THREADS=1 " + oneCore + star4.command};
    Timed magickStar{"ImageMagick star",
                     magickShade(o.convert, canvas, "-draw " + quoted(convertPolygon(star)),
                                 file("imagemagick.png"))};
    Timed magickText{"ImageMagick text",
                     magickShade(o.convert, textCanvas,
                                 "-font " + quoted(o.font) +
                                     " -pointsize 160 -gravity center -annotate +0+0 Bevel",
                                 file("imagemagick-text.png"))};
    std::vector<Timed*> all{&star1, &star4, &star16, &start, &oneAuto, &oneTold, &magickStar};
    if (haveFont) {
        all.push_back(&text);
        all.push_back(&magickText);
    }
    takeTurns(all, o.runs);

    // The floor, from the same picture drawn in this process.
    bevelhost::RenderSettings settings;
    settings.band.width = o.band;
    const bevelhost::PreparedShape prepared =
        bevelhost::prepareShape(star, o.size, o.size, settings.band);
    const bevelhost::Image picture = bevelhost::drawPicture(prepared, settings);
    const Floor f = floorOf(picture, stagesPng, o.runs);
    const double floor = start.median() + f.encode + f.fill;

    const double im = magickStar.median();
    std::printf("%-22s %9s %8s\n", "picture", "seconds", "IM/ours");
    for (const Timed* t : {&star1, &star4, &star16}) {
        std::printf("%-22s %9.4f %8.2f\n", t->name.c_str(), t->median(), im / t->median());
    }
    std::printf("%-22s %9.4f\n", magickStar.name.c_str(), im);
    if (haveFont) {
        std::printf("%-22s %9.4f %8.2f\n", text.name.c_str(), text.median(),
                    magickText.median() / text.median());
        std::printf("%-22s %9.4f\n", magickText.name.c_str(), magickText.median());
    }
    std::printf(
        "floor of the 4 x 4 star %8.4f s: start %.4f + encode and write %.4f + "
        "bytes %.4f; star / floor %.2f\n",
        floor, start.median(), f.encode, f.fill, star4.median() / floor);
    std::printf("%-22s %9.4f\n%-22s %9.4f  (on cpu %d; automatic / told %.2f)\n",
                oneAuto.name.c_str(), oneAuto.median(), oneTold.name.c_str(), oneTold.median(), cpu,
                oneAuto.median() / oneTold.median());

    const Stages s = timeStages(star, o, stagesPng);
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
