// Reading a PNG file as 8-bit RGBA.
#pragma once

#include <string>

#include "bevelhost/image.h"

namespace bevelrender {

// Throws bevelhost::Error naming the file.
bevelhost::Image readRgbaPng(const std::string& path);

}  // namespace bevelrender
