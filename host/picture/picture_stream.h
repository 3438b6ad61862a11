// The finished picture made a few rows at a time: the shaded rows of each
// batch of strips come in, in order, and every row that no later row can
// change any more (its neighbours' colours, and with soften every row
// within the blur's reach) is finished, laid over the background and handed
// on.  Where there are threads, that work on one batch runs beside the
// drawing of the next.
#pragma once

#include <exception>
#include <optional>
#include <vector>

#include "bevelhost/background.h"
#include "bevelhost/colours.h"
#include "bevelhost/coverage.h"
#include "bevelhost/picture_rows.h"
#include "common/large_buffer.h"
#include "common/worker_pool.h"
#include "picture/finish.h"
#include "picture/shade_table.h"
#include "picture/shaded_pixels.h"
#include "picture/soften_window.h"

namespace bevelhost {

class PictureStream {
  public:
    // A width x height picture of `painted` (its coverage gives the alpha),
    // shaded about `batchRows` rows at a time; `keepOutside` where its band
    // reaches outside the outline (see ShadedPixels).  The shape, the background
    // and the sink must outlive the stream.
    PictureStream(int width, int height, const Shape& painted, const Colours& colours,
                  double softenPixels, const Background& background, const PictureSink& sink,
                  int batchRows, bool keepOutside);
    // Waits for the work under way; its failure is dropped.
    ~PictureStream();
    PictureStream(const PictureStream&) = delete;
    PictureStream& operator=(const PictureStream&) = delete;

    // The rows held, with `rows` more rows at the end, without colours, to
    // be shaded next.  The rows before them may still be finishing.
    ShadedPixels& nextRows(int rows);
    // The rows asked for last are shaded: finishes what it can, perhaps
    // beside the caller.
    void shaded();
    // After the last rows: returns when every row is handed on, and
    // rethrows a failure of the finishing or of the sink.
    void close();

  private:
    // Rows one batch's work takes: all before `shadedEnd` are shaded.
    struct Work {
        int shadedEnd;
        int softenFirst, softenEnd;
        int finishFirst, finishEnd;
    };

    void run(const Work& work);
    void finish(int first, int end);
    void wait();

    int width_, height_;
    Colours colours_;
    const Background& background_;
    const PictureSink& sink_;
    CoverageRows coverage_;
    std::optional<SoftenWindow> soften_;
    ShadedPixels pixels_;
    bool beside_;       // the work runs on a thread of its own
    int softened_ = 0;  // rows before this one are (or are being) softened
    int done_ = 0;      // rows before this one are (or are being) handed on
    int needed_ = 0;    // the first row the work under way reads
    TaskGroup worker_;
    LargeVector<uint8_t> alpha_, rgba_;
};

}  // namespace bevelhost
