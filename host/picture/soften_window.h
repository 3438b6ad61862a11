// The blur of soften() a few rows at a time, for pictures made in strips:
// rows are blurred across as they arrive and softened once every row within
// reach below them has arrived.  The same sums in the same order as over
// the whole picture, so the same colours.
#pragma once

#include <vector>

#include "picture/shaded_pixels.h"

namespace bevelhost {

class SoftenWindow {
  public:
    // For a picture `width` x `height`; radius > 0.
    SoftenWindow(int width, int height, double radius);

    // How many rows above and below a row its blur reaches.
    int reach() const { return reach_; }

    // Blurs the rows of `pixels` from the end of the last call to `end`
    // across (their colours stay as they are).
    void blurAcross(const ShadedPixels& pixels, int end);
    // The rows blurred across so far end here.
    int acrossEnd() const { return across_.firstRow + across_.rows; }

    // Softens rows [first, end) of `pixels` in place; every row within
    // reach of them must have been blurred across.
    void soften(ShadedPixels& pixels, int first, int end) const;

    // Rows above `row` are no longer needed.
    void dropRowsBefore(int row);

    // Colour sums (weighted by alpha too, so that a clear pixel lends its
    // alpha but no colour), alpha sums and weight of one pixel (its share
    // inside the outline),
    // and the sums of its highlight and shadow outside the outline with
    // their weight (its share there): the light outside is softened apart
    // from the face, and the outline itself stays sharp.
    struct Weighted {
        float c[3];
        float w;
        float a = 0;
        float light[2] = {0, 0};
        float lightWeight = 0;

        void add(float f, const Weighted& v) {
            for (int k = 0; k < 3; ++k) c[k] += f * v.c[k];
            w += f * v.w;
            a += f * v.a;
            if (v.lightWeight == 0.0f) return;
            light[0] += f * v.light[0];
            light[1] += f * v.light[1];
            lightWeight += f * v.lightWeight;
        }
    };

  private:
    struct Rows {
        int firstRow = 0;
        int rows = 0;
        std::vector<Weighted> data;
    };

    int width_, height_, reach_;
    std::vector<float> kernel_;
    Rows across_;
};

}  // namespace bevelhost
