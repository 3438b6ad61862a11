// The active edge list: one ordered sequence of edge references in two parts.
// Left, the pending part: edges not reached yet, by yStart descending, so the
// next to start is at its right end.  Right, the active part: edges crossing
// the current row, by x ascending.  Activation moves the boundary left.
#pragma once

#include <cstdint>

#include "raster/edge_builder.h"

namespace bevel {

class ActiveEdgeList {
  public:
    // Takes every record as pending; the active part starts empty.
    void reset(EdgeRecord* records, int count);

    // Steps 1 to 3 of a row: advance the active edges to row y, activate the
    // pending ones that start by y, order the active part by x and drop the
    // finished edges.  An edge whose x reads kFinishedEdge counts as finished.
    void enterRow(int32_t y);

    int activeCount() const { return end_ - boundary_; }
    const EdgeRecord& active(int i) const { return records_[order_[boundary_ + i]]; }

  private:
    void advanceActive(int32_t y);
    void activatePending(int32_t y);
    void sortActiveByX();
    void dropFinished();

    EdgeRecord* records_;
    uint8_t order_[kMaxEdges];
    int boundary_;  // first active slot
    int end_;       // one past the last active slot
};

}  // namespace bevel
