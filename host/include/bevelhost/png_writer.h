// PNG files, encoded whole in memory and then written through
// writeOutputFile (output_file.h): never half written, never replacing what
// the path does not own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bevelhost/image.h"
#include "bevelhost/png_encoder.h"

namespace bevelrender {

// Each throws bevelhost::Error naming the file.
void writeRgbaPng(const std::string& path, const bevelhost::Image& image,
                  Compression compression = Compression::Fast);
void writeGrey8Png(const std::string& path, int width, int height, const std::vector<uint8_t>& grey,
                   Compression compression = Compression::Fast);
void writeGrey16Png(const std::string& path, int width, int height,
                    const std::vector<uint16_t>& grey, Compression compression = Compression::Fast);

// Whether an output name suits a PNG file: "-", ".png" in any case, or no
// extension at all (as devices and FIFOs have).
bool isPngName(const std::string& path);

}  // namespace bevelrender
