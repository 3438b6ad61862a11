// The C entry points of bevelhost.h: every C++ failure caught here and
// turned into a status and a message, so that none crosses into C.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "bevelhost.h"
#include "bevelhost/error.h"
#include "bevelhost/job_settings.h"
#include "picture_job.h"

namespace {

// Copies as much of the message as fits, always terminated.
void writeError(char* error, size_t size, std::string_view message) {
    if (error == nullptr || size == 0) return;
    const size_t n = std::min(message.size(), size - 1);
    std::memcpy(error, message.data(), n);
    error[n] = '\0';
}

// Runs `body`, which returns BEVELHOST_OK or throws; the thrown failure
// becomes its status and message.
template <class Body>
int guarded(char* error, size_t errorSize, Body&& body) noexcept {
    writeError(error, errorSize, "");
    try {
        return body();
    } catch (const bevelhost::SettingsError& e) {
        writeError(error, errorSize, e.what());
        return BEVELHOST_ERROR_SETTINGS;
    } catch (const std::bad_alloc&) {
        writeError(error, errorSize, "out of memory");
        return BEVELHOST_ERROR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        writeError(error, errorSize, e.what());
        return BEVELHOST_ERROR_RENDER;
    } catch (...) {
        writeError(error, errorSize, "an unexpected failure");
        return BEVELHOST_ERROR_RENDER;
    }
}

int nullArgument(char* error, size_t errorSize, std::string_view message) {
    writeError(error, errorSize, message);
    return BEVELHOST_ERROR_ARGUMENT;
}

// malloc'd memory, which bevelhost_free frees whoever allocated the vector.
unsigned char* handOut(const void* bytes, size_t size) {
    auto* copy = static_cast<unsigned char*>(std::malloc(size > 0 ? size : 1));
    if (copy == nullptr) throw std::bad_alloc();
    if (size > 0) std::memcpy(copy, bytes, size);
    return copy;
}

}  // namespace

extern "C" {

int bevelhost_render(const char* settings_json, bevelhost_image* out, char* error,
                     size_t error_size) {
    if (out != nullptr) *out = bevelhost_image{0, 0, 0, nullptr};
    if (settings_json == nullptr) return nullArgument(error, error_size, "settings_json is NULL");
    if (out == nullptr) return nullArgument(error, error_size, "out is NULL");
    return guarded(error, error_size, [&] {
        const bevelhost::Image picture = bevelhostc::renderPicture(settings_json);
        out->data = handOut(picture.rgba.data(), picture.rgba.size());
        out->width = picture.width;
        out->height = picture.height;
        out->stride = static_cast<size_t>(picture.width) * 4;
        return BEVELHOST_OK;
    });
}

int bevelhost_render_png(const char* settings_json, unsigned char** png, size_t* png_size,
                         char* error, size_t error_size) {
    if (png != nullptr) *png = nullptr;
    if (png_size != nullptr) *png_size = 0;
    if (settings_json == nullptr) return nullArgument(error, error_size, "settings_json is NULL");
    if (png == nullptr) return nullArgument(error, error_size, "png is NULL");
    if (png_size == nullptr) return nullArgument(error, error_size, "png_size is NULL");
    return guarded(error, error_size, [&] {
        const std::vector<uint8_t> bytes = bevelhostc::renderPng(settings_json);
        *png = handOut(bytes.data(), bytes.size());
        *png_size = bytes.size();
        return BEVELHOST_OK;
    });
}

void bevelhost_free(void* memory) { std::free(memory); }

const char* bevelhost_version(void) { return BEVELHOST_C_VERSION; }

// The list is made on first use, which could fail for want of memory.
size_t bevelhost_setting_count(void) {
    try {
        return bevelhostc::takenSettingNames().size();
    } catch (...) {
        return 0;
    }
}

const char* bevelhost_setting_name(size_t index) {
    try {
        const auto& names = bevelhostc::takenSettingNames();
        // The table's keys are string literals: terminated.
        return index < names.size() ? names[index].data() : nullptr;
    } catch (...) {
        return nullptr;
    }
}
}
