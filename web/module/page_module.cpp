// The WebAssembly module of the npm package bevel-wasm, which the page runs
// on: the host's render from one settings object in the host's settings form
// (bevel-render's option names, as --batch lines take them), so that the
// package, the page and the command give the same picture for the same
// settings.  The package sets text itself and sends it as "shape" path data;
// the page sends SVG files as the element trees its browser parsed them into.
// One render at a time: the page runs it in a worker.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/render.h"
#include "bevelhost/setting_table.h"
#include "bevelhost/settings.h"
#include "bevelhost/styles.h"
#include "bevelhost/work_limits.h"

namespace {

struct LastRender {
    bevelhost::Image picture;
    std::string error;
    std::string warnings;  // one a line, as bevel-render prints them
    // A background picture the page decoded, under the file name that the
    // settings' "background" gives for it.
    std::string backgroundName;
    bevelhost::Image background;
};
LastRender& last() {
    static LastRender state;
    return state;
}

void render(const char* settings) {
    std::vector<std::string> warnings;
    bevelhost::RenderJob job = bevelhost::prepareJob(
        bevelhost::readJobSettings(bevelhost::parseSettingsText(settings), bevelhost::kPage),
        &warnings);
    for (const std::string& w : warnings)
        last().warnings += (last().warnings.empty() ? "" : "\n") + w;
    if (!job.backgroundFile.empty()) {
        // The page has no files: the picture is the one it handed over.
        if (job.backgroundFile != last().backgroundName) {
            throw bevelhost::Error("no background picture named '" + job.backgroundFile + "'");
        }
        job.settings.background.kind = bevelhost::Background::Kind::Picture;
        job.settings.background.picture = last().background;
    }
    last().picture = bevelhost::renderShape(job.shape, job.width, job.height, job.settings).picture;
}

}  // namespace

extern "C" {

// 0 on success, the picture then in bevelPagePixels; -1 with a message in
// bevelPageError.
EMSCRIPTEN_KEEPALIVE int bevelPageRender(const char* settings) {
    last().error.clear();
    last().warnings.clear();
    last().picture = {};
    try {
        render(settings);
        return 0;
    } catch (const bevelhost::Error& e) {
        last().error = e.what();
    } catch (const std::bad_alloc&) {
        last().error = "out of memory";
    } catch (const std::exception& e) {
        last().error = e.what();
    }
    return -1;
}

// Keeps `width` x `height` RGBA pixels (rows top to bottom, not
// premultiplied) as the background picture called `name`.  0, or -1 for a
// size the host would not take.
EMSCRIPTEN_KEEPALIVE int bevelPageSetBackground(const char* name, const uint8_t* rgba, int width,
                                                int height) {
    const int most = bevelhost::kMaxCanvasSide;
    if (width < 1 || height < 1 || width > most || height > most) return -1;
    last().backgroundName = name;
    last().background = {
        width, height, std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width) * height * 4)};
    return 0;
}

// RGBA, rows top to bottom, not premultiplied.
EMSCRIPTEN_KEEPALIVE const uint8_t* bevelPagePixels() { return last().picture.rgba.data(); }
EMSCRIPTEN_KEEPALIVE int bevelPageWidth() { return last().picture.width; }
EMSCRIPTEN_KEEPALIVE int bevelPageHeight() { return last().picture.height; }
EMSCRIPTEN_KEEPALIVE const char* bevelPageError() { return last().error.c_str(); }
// What the last render's shape left out and the like, one a line.
EMSCRIPTEN_KEEPALIVE const char* bevelPageWarnings() { return last().warnings.c_str(); }

// The settings the page may send, as rows of the host's setting table in
// JSON (key, kind, range, choices, default): the page's controls take their
// bounds and choices from it.
EMSCRIPTEN_KEEPALIVE const char* bevelPageSettingTable() {
    static std::string table;
    table = bevelhost::settingTableJson(bevelhost::kPage).dump();
    return table.c_str();
}

EMSCRIPTEN_KEEPALIVE int bevelPageStyleCount() { return bevelhost::kStyleCount; }
// The style's name, as bevel-render's --style takes it.
EMSCRIPTEN_KEEPALIVE const char* bevelPageStyleName(int style) {
    static std::string name;
    name = bevelhost::styleName(style);
    return name.c_str();
}
}
