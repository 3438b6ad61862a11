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
    EdgeRecord& active(int i) { return *active_[i]; }

    // The last row, at most limit, through which the active edges stay the
    // same ones: none of them ends and no pending edge starts before it.
    int32_t lastRowUnchanged(int32_t limit) const;

  private:
    void advanceActive(int32_t y);
    void activatePending(int32_t y);
    void sortActiveByX();

    EdgeRecord* pending_[kMaxEdges];
    EdgeRecord* active_[kMaxEdges];
    int pendingCount_;
    int activeCount_;
};

// Inline: the walk calls these once per row, for two to four edges.
inline void ActiveEdgeList::reset(EdgeRecord* records, int count) {
    // Insertion sort by yStart, descending.
    for (int i = 0; i < count; ++i) {
        int j = i;
        for (; j > 0 && pending_[j - 1]->yStart < records[i].yStart; --j)
            pending_[j] = pending_[j - 1];
        pending_[j] = &records[i];
    }
    pendingCount_ = count;
    activeCount_ = 0;
}

inline int32_t ActiveEdgeList::lastRowUnchanged(int32_t limit) const {
    int32_t last = limit;
    for (int i = 0; i < activeCount_; ++i) {
        if (active_[i]->yEnd < last) last = active_[i]->yEnd;
    }
    if (pendingCount_ > 0 && pending_[pendingCount_ - 1]->yStart - 1 < last) {
        last = pending_[pendingCount_ - 1]->yStart - 1;
    }
    return last;
}

inline void ActiveEdgeList::enterRow(int32_t y) {
    advanceActive(y);
    activatePending(y);
    sortActiveByX();
}

inline void ActiveEdgeList::advanceActive(int32_t y) {
    int kept = 0;
    for (int i = 0; i < activeCount_; ++i) {
        EdgeRecord* e = active_[i];
        if (y > e->yEnd) continue;  // finished
        e->x += e->slope;
        active_[kept++] = e;
    }
    activeCount_ = kept;
}

inline void ActiveEdgeList::activatePending(int32_t y) {
    while (pendingCount_ > 0 && pending_[pendingCount_ - 1]->yStart <= y) {
        EdgeRecord* e = pending_[--pendingCount_];
        if (y > e->yEnd) continue;  // finished before it was reached
        // The facet starts above row 0: catch up to this row.
        if (y > e->yStart) e->x += int64_t{y - e->yStart} * e->slope;
        active_[activeCount_++] = e;
    }
}

inline void ActiveEdgeList::sortActiveByX() {
    for (int i = 1; i < activeCount_; ++i) {
        EdgeRecord* e = active_[i];
        int j = i;
        for (; j > 0 && active_[j - 1]->x > e->x; --j) active_[j] = active_[j - 1];
        active_[j] = e;
    }
}

}  // namespace bevel
