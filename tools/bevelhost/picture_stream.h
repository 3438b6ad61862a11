// The finished picture made a few rows at a time: the shaded rows of each
// strip come in, in order, and every row that no later row can change any
// more (its neighbours' colours, and with soften every row within the
// blur's reach) is finished, laid over the background and handed on.
#pragma once

#include <optional>
#include <vector>

#include "bevelhost/compose.h"
#include "bevelhost/coverage.h"
#include "bevelhost/picture_rows.h"
#include "soften_window.h"

namespace bevelhost {

class PictureStream {
  public:
    // A width x height picture of `painted` (its coverage gives the alpha).
    // The shape, the background and the sink must outlive the stream.
    PictureStream(int width, int height, const Shape& painted, Rgb face, double softenPixels,
                  const Background& background, const PictureSink& sink);

    // The rows held, with `rows` more rows at the end, without colours, to
    // be shaded next.
    ShadedPixels& nextRows(int rows);
    // The rows asked for last are shaded: finishes what it can.
    void shaded();

  private:
    void finish(int first, int end);

    int width_, height_;
    Rgb face_;
    const Background& background_;
    const PictureSink& sink_;
    CoverageRows coverage_;
    std::optional<SoftenWindow> soften_;
    ShadedPixels pixels_;
    int softened_ = 0;  // rows before this one are softened
    int done_ = 0;      // rows before this one are handed on
    std::vector<uint8_t> alpha_, rgba_;
};

}  // namespace bevelhost
