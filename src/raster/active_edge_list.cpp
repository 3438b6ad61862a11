/*
 * Keeps the edges that cross the current row in x order as rows are walked downward. reset queues
 * the records by start row; each enterRow then steps, drops, activates and sorts. The list stores
 * pointers into the caller's records and advances their x in place, so the records must outlive
 * the walk.
 */
#include "raster/active_edge_list.h"

namespace bevel {

void ActiveEdgeList::reset(EdgeRecord* records, int count) {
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

void ActiveEdgeList::enterRow(int32_t y) {
    // Advancing adds one slope, so rows must be entered one by one; it runs first so that edges
    // activated at y are not stepped twice.
    advanceActive(y);
    activatePending(y);
    sortActiveByX();
}

void ActiveEdgeList::advanceActive(int32_t y) {
    int kept = 0;
    for (int i = 0; i < activeCount_; ++i) {
        EdgeRecord* e = active_[i];
        if (y > e->yEnd) continue;  // finished
        e->x += e->slope;
        active_[kept++] = e;
    }
    activeCount_ = kept;
}

void ActiveEdgeList::activatePending(int32_t y) {
    while (pendingCount_ > 0 && pending_[pendingCount_ - 1]->yStart <= y) {
        EdgeRecord* e = pending_[--pendingCount_];
        if (y > e->yEnd) continue;  // finished before it was reached
        // The facet starts above row 0: catch up to this row.
        if (y > e->yStart) e->x += int64_t{y - e->yStart} * e->slope;
        active_[activeCount_++] = e;
    }
}

void ActiveEdgeList::sortActiveByX() {
    for (int i = 1; i < activeCount_; ++i) {
        EdgeRecord* e = active_[i];
        int j = i;
        for (; j > 0 && active_[j - 1]->x > e->x; --j) active_[j] = active_[j - 1];
        active_[j] = e;
    }
}

}  // namespace bevel
