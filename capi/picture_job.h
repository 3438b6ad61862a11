// The C entry point's work in C++: a settings text into a picture or a PNG
// file's bytes, through the same reader and render as a batch line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "bevelhost/image.h"

namespace bevelhostc {

// Throws bevelhost::SettingsError for settings the caller must change,
// bevelhost::Error for a render that failed, std::bad_alloc.
bevelhost::Image renderPicture(std::string_view settingsJson);
std::vector<uint8_t> renderPng(std::string_view settingsJson);

// The keys renderPicture takes, in the table's order.
const std::vector<std::string_view>& takenSettingNames();

}  // namespace bevelhostc
