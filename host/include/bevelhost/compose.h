// Turning a bevel map into the finished picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "bevelhost/bevel_map.h"
#include "bevelhost/coverage.h"
#include "bevelhost/css_colour.h"
#include "bevelhost/sampled_map.h"

namespace bevelhost {

// How the highlight or the shadow colour combines with the face, per
// channel with a the face and b the colour, both 0 to 1: normal b, screen
// 1 - (1 - a)(1 - b), multiply ab, overlay 2ab where a < 1/2 and
// 1 - 2(1 - a)(1 - b) elsewhere.  The result is then laid over the face
// with the layer's opacity times the pixel's share of the light or shade.
enum class BlendMode { Normal, Screen, Multiply, Overlay };

// "normal", "screen", "multiply" or "overlay".
std::optional<BlendMode> parseBlendMode(std::string_view text);

struct Colours {
    Rgb face{74, 123, 208};
    Rgb highlight{255, 255, 255};
    Rgb shadow{0, 0, 0};
    // 0 to 1, times the colour's own alpha; the face's alpha is the shape's
    // opacity.
    double highlightOpacity = 1.0;
    double shadowOpacity = 1.0;
    BlendMode highlightMode = BlendMode::Normal;
    BlendMode shadowMode = BlendMode::Normal;
};

// 8-bit RGBA, rows top to bottom, not premultiplied.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The colour of every intensity: the face colour moved toward the highlight
// when the intensity lies above the face level and toward the shadow below
// it, by how far it lies from the level (scaled by depth, 1 = as lit, up to
// all the way), so that a band lit like the face looks like the face.
class ShadeTable {
  public:
    ShadeTable(const Colours& colours, uint8_t faceLevel, double depth = 1.0);
    Rgb face() const { return face_; }
    Rgb operator[](uint8_t intensity) const { return lit_[intensity]; }

    // A sample's colour as four 16-bit lanes (red, green, blue, and 1 to
    // count it), so that the samples of a pixel add up in one integer:
    // intensities 0 to 255, kFaceSample and kNoSample (all zero).
    static constexpr int kFaceSample = 256;
    static constexpr int kNoSample = 257;
    uint64_t lanes(int key) const { return lanes_[static_cast<size_t>(key)]; }

  private:
    Rgb face_;
    std::array<Rgb, 256> lit_;
    std::array<uint64_t, 258> lanes_;
};

// A picture in the making, whole or a window of rows: each pixel's colour
// is the average of the shaded colours of its samples inside the painted
// region; `own` marks the pixels that had such a sample.  A window keeps
// its rows in a ring of `capacity` rows (row y at y % capacity), so that
// rows join and leave without moving the others.
struct ShadedPixels {
    int width = 0;
    int height = 0;    // rows held
    int firstRow = 0;  // the picture row of the first row held
    int capacity = 0;  // rows of storage
    std::vector<Rgb> colour;
    std::vector<uint8_t> own;

    ShadedPixels(int w, int h, int first = 0);
    // Shades the tile's inside samples (those the band did not write, or
    // may not write, in the face colour) and averages them into its pixels,
    // which must lie among the rows held.
    void add(const SampleTile& tile, const ShadeTable& shades);

    int endRow() const { return firstRow + height; }
    size_t rowStart(int y) const {
        return static_cast<size_t>(y % capacity) * static_cast<size_t>(width);
    }
    size_t indexOf(int x, int y) const { return rowStart(y) + static_cast<size_t>(x); }
    // Room for `rows` rows (the rows held keep their contents).
    void reserveRows(int rows);
    // Rows [endRow(), endRow() + rows) join, without colours; rows before
    // `row` leave.  Neither moves the rows held unless the ring must grow.
    bool fits(int rows) const { return height + rows <= capacity; }
    void appendRows(int rows);
    void dropRowsBefore(int row);
};

// Blurs the colours of the own pixels among themselves, over about
// `radius` pixels (three box passes); the coverage, and so the outline, is
// untouched.
void soften(ShadedPixels& pixels, double radius);

// Row y of the finished picture into `rgba` (width pixels, left as it is
// where `alpha` is 0): a partly covered pixel without an own colour takes
// that of a neighbour with one, so that antialiased edges keep the band's
// shading.  `pixels` holds rows y - 1 to y + 1 where the picture, `height`
// rows high, has them.
void finishRow(const ShadedPixels& pixels, const uint8_t* alpha, Rgb face, int y, int height,
               uint8_t* rgba);

// The finished picture: alpha is the coverage (see finishRow).
Image finishPicture(const ShadedPixels& pixels, const Coverage& coverage, Rgb face);

// The one-sample picture of a drawn map: shaded, finished.
Image composePicture(const BevelMap& map, const Coverage& coverage, const Colours& colours,
                     uint8_t faceLevel);

// What the picture is laid over: nothing (it stays transparent outside the
// shape), one colour, or an image repeated from the top-left corner.
struct Background {
    enum class Kind { None, Colour, Picture };
    Kind kind = Kind::None;
    Rgb colour;
    Image picture;
};

void layOver(Image& picture, const Background& background);
// The same for `rows` rows of `width` pixels that are rows firstRow... of
// the picture.
void layOverRows(uint8_t* rgba, int width, int firstRow, int rows, const Background& background);

// Every pixel as a factor x factor block, to look at single pixels.
Image enlarged(const Image& picture, int factor);
// Throws Error unless a width x height picture can be enlarged so.
void requireEnlargedSize(int width, int height, int factor);

// Copies `part` into `canvas` with its top-left corner at (x, y), clipped.
void paste(Image& canvas, const Image& part, int x, int y);

// Paints the covered part of a shape in one colour over the canvas.
void paintFlat(Image& canvas, const Coverage& coverage, Rgb colour);

}  // namespace bevelhost
