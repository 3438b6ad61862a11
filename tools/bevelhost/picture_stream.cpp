/*
 * Turns strips of shaded rows into finished RGBA rows and hands them to a sink from top to bottom.
 * The caller alternates nextRows(), which extends the window of held rows, with shaded(), which
 * softens if asked, finishes the rows that are settled and drops those no longer needed.
 */
#include "picture_stream.h"

#include <algorithm>

#include "bevelhost/parallel.h"

namespace bevelhost {

namespace {

// Fewer rows than this are not worth a thread.
constexpr int kRowsPerThread = 16;

}  // namespace

PictureStream::PictureStream(int width, int height, const Shape& painted, Rgb face,
                             double softenPixels, const Background& background,
                             const PictureSink& sink)
    : width_(width),
      height_(height),
      face_(face),
      background_(background),
      sink_(sink),
      coverage_(painted, width, height),
      pixels_(width, 0) {
    if (softenPixels > 0.0) soften_.emplace(width, height, softenPixels);
}

ShadedPixels& PictureStream::nextRows(int rows) {
    // Clipped at the bottom: at height 100 with 96 rows reached, asking for 16 adds 4.
    pixels_.appendRows(std::min(rows, height_ - pixels_.endRow()));
    return pixels_;
}

void PictureStream::shaded() {
    const int end = pixels_.endRow();
    int ready = end;  // rows before this one have their final colours
    if (soften_) {
        soften_->blurAcross(pixels_);
        // Rows within reach of the end wait for rows still to come: with reach 6 and end 32, the
        // limit is 26. After a short first strip end - reach is negative, and the max keeps the
        // limit from moving back.
        const int limit = end == height_ ? height_ : std::max(softened_, end - soften_->reach());
        soften_->soften(pixels_, softened_, limit);
        softened_ = limit;
        soften_->dropRowsBefore(softened_ - soften_->reach());
        ready = softened_;
    }
    // A row takes colours from the rows beside it.
    const int finished = ready == height_ ? height_ : std::max(done_, ready - 1);
    finish(done_, finished);
    done_ = finished;
    // Row done_ - 1 stays, since finishing row done_ takes colours from it.
    pixels_.dropRowsBefore(done_ - 1);
}

void PictureStream::finish(int first, int end) {
    const int rows = end - first;
    if (rows <= 0) return;
    const size_t pixels = static_cast<size_t>(rows) * width_;
    alpha_.assign(pixels, 0);
    rgba_.assign(pixels * 4, 0);
    forEachRange(rows, kRowsPerThread, [&](int begin, int stop) {
        const size_t offset = static_cast<size_t>(begin) * width_;
        coverage_.cover(first + begin, first + stop, nullptr, &alpha_[offset]);
        for (int r = begin; r < stop; ++r) {
            const size_t row = static_cast<size_t>(r) * width_;
            finishRow(pixels_, &alpha_[row], face_, first + r, height_, &rgba_[row * 4]);
        }
        layOverRows(&rgba_[offset * 4], width_, first + begin, stop - begin, background_);
    });
    // The next call refills rgba_, so this pointer serves only until then.
    sink_({width_, first, rows, rgba_.data()});
}

}  // namespace bevelhost
