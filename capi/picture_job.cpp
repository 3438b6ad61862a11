/*
 * Turns a JSON settings text into RGBA pixels or an encoded PNG, and lists the keys accepted. Both
 * render paths take the same process-wide lock, then parse the text, prepare the job, load a
 * background picture if one is named, and draw. The lock stays held until the result exists, so
 * concurrent callers queue. Failures leave as exceptions, which release the lock on the way.
 */
#include "picture_job.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "bevelhost/png_encoder.h"
#include "bevelhost/png_reader.h"
#include "bevelhost/render.h"
#include "bevelhost/settings.h"

namespace bevelhostc {

namespace {

// A batch line names the files it writes; here the picture goes back to the
// caller, so those keys would be silently ignored.
constexpr std::string_view kFileKeys[] = {"output", "maps"};

bool isFileKey(std::string_view key) {
    return std::find(std::begin(kFileKeys), std::end(kFileKeys), key) != std::end(kFileKeys);
}

// The library has one global context, and fonts are looked up through
// process-wide state as well: one render at a time, whole.
std::mutex& renderLock() {
    // Constructed on the first call, and only once even when several threads arrive together.
    static std::mutex lock;
    return lock;
}

bevelhost::RenderJob jobOf(std::string_view settingsJson) {
    const nlohmann::json json = bevelhost::parseSettingsText(settingsJson);
    const bevelhost::JobSettings settings = bevelhost::readJobSettings(json, bevelhost::kBatch);
    // Only non-empty values are refused here. With both set, the message names "output".
    if (!settings.output.empty() || !settings.maps.empty()) {
        const char* key = settings.output.empty() ? "maps" : "output";
        throw bevelhost::SettingsError(std::string("setting \"") + key +
                                       "\" is for batch files: the picture is returned to the "
                                       "caller, and no file is written");
    }
    bevelhost::RenderJob job = bevelhost::prepareJob(settings);
    // renderShape is handed the settings but not the path, so the file's pixels must be in the
    // settings before drawing.
    if (!job.backgroundFile.empty()) {
        job.settings.background.kind = bevelhost::Background::Kind::Picture;
        job.settings.background.picture = bevelrender::readRgbaPng(job.backgroundFile);
    }
    return job;
}

bevelhost::Image pictureOf(const bevelhost::RenderJob& job) {
    return bevelhost::renderShape(job.shape, job.width, job.height, job.settings).picture;
}

}  // namespace

bevelhost::Image renderPicture(std::string_view settingsJson) {
    const std::lock_guard<std::mutex> hold(renderLock());
    return pictureOf(jobOf(settingsJson));
}

std::vector<uint8_t> renderPng(std::string_view settingsJson) {
    const std::lock_guard<std::mutex> hold(renderLock());
    // Kept in a variable because the encoder needs the job's compression after the drawing.
    const bevelhost::RenderJob job = jobOf(settingsJson);
    const bevelhost::Image picture = pictureOf(job);
    return bevelrender::encodePng("the picture", picture.width, picture.height,
                                  bevelrender::PngPixels::Rgba8, job.compression,
                                  picture.rgba.data());
}

const std::vector<std::string_view>& takenSettingNames() {
    // Filled once and then shared by reference. If filling throws, the next call tries again.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> taken;
        for (std::string_view key : bevelhost::settingNames(bevelhost::kBatch)) {
            if (!isFileKey(key)) taken.push_back(key);
        }
        return taken;
    }();
    return names;
}

}  // namespace bevelhostc
