// The colour of every intensity of a picture's band.
#pragma once

#include <array>
#include <cstdint>

#include "bevelhost/colours.h"
#include "bevelhost/gloss_contour.h"

namespace bevelhost {

// The face colour at its fill opacity, as a sample of the face shows it.
Rgb faceAtFill(const Colours& colours);

// The colour of every intensity: the face colour moved toward the highlight
// when the intensity lies above the face level and toward the shadow below
// it, by how far it lies from the level (scaled by depth, 1 = as lit, up to
// all the way), so that a band lit like the face looks like the face.  The
// intensity goes through the gloss contour first: a table of 256 colours,
// so that a curve costs nothing per sample.  The face lies under the
// highlight and the shadow at its fill opacity (see lightOver); each
// colour's `a` is the alpha of the face and the light together, 255 at full
// fill opacity.  The face colour's own alpha is not in it: it is the whole
// shape's opacity, applied when the picture is finished.
class ShadeTable {
  public:
    ShadeTable(const Colours& colours, uint8_t faceLevel, double depth = 1.0,
               const GlossContour& gloss = {});
    Rgb face() const { return face_; }
    Rgb operator[](uint8_t intensity) const { return lit_[intensity]; }
    // Every colour is opaque: samples may be averaged without their alphas.
    bool opaque() const { return opaque_; }

    // A sample's colour as four 16-bit lanes (red, green, blue, and 1 to
    // count it), so that the samples of a pixel add up in one integer:
    // intensities 0 to 255, kFaceSample and kNoSample (all zero).  For
    // opaque tables only.
    static constexpr int kFaceSample = 256;
    static constexpr int kNoSample = 257;
    uint64_t lanes(int key) const { return lanes_[static_cast<size_t>(key)]; }
    // A sample's colour by key, with its alpha; null for kNoSample.
    const Rgb* sample(int key) const {
        if (key == kNoSample) return nullptr;
        return key == kFaceSample ? &face_ : &lit_[static_cast<size_t>(key)];
    }

    // How strongly the highlight and the shadow show at an intensity (in
    // 1 / kStrengthOne): their alpha where the band lies outside the
    // outline over the backdrop, the share of the way the face moves
    // toward them inside it.
    static constexpr uint32_t kStrengthOne = 1u << 16;
    uint32_t highlightStrength(uint8_t intensity) const { return highlightStrength_[intensity]; }
    uint32_t shadowStrength(uint8_t intensity) const { return shadowStrength_[intensity]; }

  private:
    Rgb face_;
    std::array<Rgb, 256> lit_;
    std::array<uint64_t, 258> lanes_;
    std::array<uint32_t, 256> highlightStrength_{}, shadowStrength_{};
    bool opaque_;
};

}  // namespace bevelhost
