// How many facets a render's band takes, and how long preparing them takes:
// the cost of flattening curves finely.  Each argument is one render's
// settings as a batch line (JSON text).
//
//   curve_facets '{"text": "Bevel", "size": 160, "style": 1, "band": 18}' ...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "bevelhost/render.h"
#include "bevelhost/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

int report(const std::string& line) {
    const bevelhost::RenderJob job =
        bevelhost::renderJobFromSettings(bevelhost::parseSettingsText(line));
    size_t points = 0;
    for (const bevelhost::Contour& c : job.shape.contours) points += c.size();
    double fastest = 1e300;
    size_t facets = 0;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = Clock::now();
        const bevelhost::PreparedShape prepared =
            bevelhost::prepareShape(job.shape, job.width, job.height, job.settings.band);
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - t0).count());
        facets = prepared.facets.size();
    }
    std::printf("%s\n  outline points %zu, facets %zu, prepareShape %.2f ms\n", line.c_str(),
                points, facets, fastest * 1e3);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        for (int i = 1; i < argc; ++i) report(argv[i]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "curve_facets: %s\n", e.what());
        return 1;
    }
    return 0;
}
