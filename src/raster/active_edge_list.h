// The active edge list.  The pending edges, not reached yet, are kept by
// yStart descending so that the next to start is at the end; the active
// edges, crossing the current row, by x ascending.  An edge leaves the list
// once its last row is passed.
#pragma once

#include <cstdint>

#include "raster/edge_builder.h"

namespace bevel {

class ActiveEdgeList {
  public:
    // Takes every record as pending; the active part starts empty.
    void reset(EdgeRecord* records, int count);

    // Brings the list to row y: advances the active edges by one row, drops
    // the finished ones, activates the pending ones that start by y and
    // orders the active part by x.
    void enterRow(int32_t y);

    int activeCount() const { return activeCount_; }
    const EdgeRecord& active(int i) const { return *active_[i]; }

  private:
    void advanceActive(int32_t y);
    void activatePending(int32_t y);
    void sortActiveByX();

    EdgeRecord* pending_[kMaxEdges];
    EdgeRecord* active_[kMaxEdges];
    int pendingCount_;
    int activeCount_;
};

}  // namespace bevel
