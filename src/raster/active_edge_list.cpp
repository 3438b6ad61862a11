#include "raster/active_edge_list.h"

#include "common/wrapping.h"

namespace bevel {

void ActiveEdgeList::reset(EdgeRecord* records, int count) {
    records_ = records;
    for (int i = 0; i < count; ++i) order_[i] = static_cast<uint8_t>(i);
    // Insertion sort of the pending part by yStart, descending.
    for (int i = 1; i < count; ++i) {
        const uint8_t edge = order_[i];
        int j = i;
        for (; j > 0 && records_[order_[j - 1]].yStart < records_[edge].yStart; --j) {
            order_[j] = order_[j - 1];
        }
        order_[j] = edge;
    }
    boundary_ = count;
    end_ = count;
}

void ActiveEdgeList::enterRow(int32_t y) {
    advanceActive(y);
    activatePending(y);
    sortActiveByX();
    dropFinished();
}

void ActiveEdgeList::advanceActive(int32_t y) {
    for (int i = boundary_; i < end_; ++i) {
        EdgeRecord& e = records_[order_[i]];
        e.x = y > e.yEnd ? kFinishedEdge : wrapAdd32(e.x, e.slope);
    }
}

void ActiveEdgeList::activatePending(int32_t y) {
    while (boundary_ > 0 && records_[order_[boundary_ - 1]].yStart <= y) {
        EdgeRecord& e = records_[order_[--boundary_]];
        if (y > e.yEnd) {
            e.x = kFinishedEdge;
        } else if (y > e.yStart) {
            // The facet starts above row 0: catch up to this row.
            e.x = wrapAdd32(e.x, wrapMul32(wrapSub32(y, e.yStart), e.slope));
        }
    }
}

void ActiveEdgeList::sortActiveByX() {
    for (int i = boundary_ + 1; i < end_; ++i) {
        const uint8_t edge = order_[i];
        int j = i;
        for (; j > boundary_ && records_[order_[j - 1]].x > records_[edge].x; --j) {
            order_[j] = order_[j - 1];
        }
        order_[j] = edge;
    }
}

void ActiveEdgeList::dropFinished() {
    // kFinishedEdge is the largest x, so finished edges sit at the right end.
    while (end_ > boundary_ && records_[order_[end_ - 1]].x == kFinishedEdge) --end_;
}

}  // namespace bevel
