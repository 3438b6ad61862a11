#include "picture/picture_stream.h"

#include <algorithm>
#include <utility>

#include "bevelhost/parallel.h"

namespace bevelhost {

namespace {

// Fewer rows than this are not worth a thread.
constexpr int kRowsPerThread = 16;

}  // namespace

PictureStream::PictureStream(int width, int height, const Shape& painted, const Colours& colours,
                             double softenPixels, const Background& background,
                             const PictureSink& sink, int batchRows, bool keepOutside)
    : width_(width),
      height_(height),
      colours_(colours),
      background_(background),
      sink_(sink),
      coverage_(painted, width, height),
      pixels_(width, 0, 0, keepOutside),
      beside_(hostThreads() > 1) {
    if (softenPixels > 0.0) soften_.emplace(width, height, softenPixels);
    // The batch being shaded, the one finishing, and the rows around it
    // that it reads.
    const int reach = soften_ ? soften_->reach() : 0;
    pixels_.reserveRows(std::min(height, 2 * batchRows + 2 * reach + 4));
}

PictureStream::~PictureStream() {
    try {
        worker_.wait();
    } catch (...) {  // the caller is failing already
    }
}

void PictureStream::wait() { worker_.wait(); }

ShadedPixels& PictureStream::nextRows(int rows) {
    rows = std::min(rows, height_ - pixels_.endRow());
    pixels_.dropRowsBefore(needed_);
    // Growing the ring moves the rows the work under way reads.
    if (!pixels_.fits(rows)) wait();
    pixels_.appendRows(rows);
    return pixels_;
}

void PictureStream::shaded() {
    Work work;
    work.shadedEnd = pixels_.endRow();
    int ready = work.shadedEnd;  // rows before this one get their final colours
    work.softenFirst = work.softenEnd = softened_;
    if (soften_) {
        const int end = work.shadedEnd;
        work.softenEnd = end == height_ ? height_ : std::max(softened_, end - soften_->reach());
        softened_ = work.softenEnd;
        ready = softened_;
    }
    // A row takes colours from the rows beside it.
    work.finishFirst = done_;
    work.finishEnd = ready == height_ ? height_ : std::max(done_, ready - 1);
    done_ = work.finishEnd;
    // One batch's work at a time, in order.
    wait();
    needed_ = std::max(0, work.finishFirst - 1);
    if (!beside_) {
        run(work);
        return;
    }
    worker_.run([this, work] { run(work); });
}

void PictureStream::close() {
    wait();
    needed_ = done_;
}

void PictureStream::run(const Work& work) {
    if (soften_) {
        soften_->blurAcross(pixels_, work.shadedEnd);
        soften_->soften(pixels_, work.softenFirst, work.softenEnd);
        soften_->dropRowsBefore(work.softenEnd - soften_->reach());
    }
    finish(work.finishFirst, work.finishEnd);
}

void PictureStream::finish(int first, int end) {
    const int rows = end - first;
    if (rows <= 0) return;
    const size_t pixels = static_cast<size_t>(rows) * width_;
    // Every byte is written below: coverage and finishing write whole rows.
    alpha_.resize(std::max(alpha_.size(), pixels));
    rgba_.resize(std::max(rgba_.size(), pixels * 4));
    forEachRange(rows, kRowsPerThread, [&](int begin, int stop) {
        const size_t offset = static_cast<size_t>(begin) * width_;
        coverage_.cover(first + begin, first + stop, nullptr, &alpha_[offset]);
        for (int r = begin; r < stop; ++r) {
            const size_t row = static_cast<size_t>(r) * width_;
            finishRow(pixels_, &alpha_[row], colours_, background_, first + r, height_,
                      &rgba_[row * 4]);
        }
        layOverRows(&rgba_[offset * 4], width_, first + begin, stop - begin, background_);
    });
    sink_({width_, first, rows, rgba_.data()});
}

}  // namespace bevelhost
