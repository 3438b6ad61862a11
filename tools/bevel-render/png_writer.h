// PNG files written whole or not at all: to a temporary name beside the
// target, renamed over it when complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bevelhost/compose.h"

namespace bevelrender {

// Each throws bevelhost::Error naming the file.
void writeRgbaPng(const std::string& path, const bevelhost::Image& image);
void writeGrey8Png(const std::string& path, int width, int height,
                   const std::vector<uint8_t>& grey);
void writeGrey16Png(const std::string& path, int width, int height,
                    const std::vector<uint16_t>& grey);

}  // namespace bevelrender
