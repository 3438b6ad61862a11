#include "raster/convex_walker.h"

namespace bevel {

namespace {

// The first corner of the smallest y and the first of the largest.
template <int n>
void topAndBottom(const FacetPoint* p, int& top, int& bottom) {
    top = 0;
    bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (p[i].y < p[top].y) top = i;
        if (p[i].y > p[bottom].y) bottom = i;
    }
}

template <int n>
constexpr int nextCorner(int i) {
    return i + 1 == n ? 0 : i + 1;
}

template <int n>
constexpr int previousCorner(int i) {
    return i == 0 ? n - 1 : i - 1;
}

// The corner count is a constant here, so that the steps around the
// corners cost no division.
template <int n>
void buildChains(const FacetPoint* corners, const TargetBinding& target, FacetChains& chains) {
    // A copy, which the stores below cannot alias.
    FacetPoint p[n];
    for (int i = 0; i < n; ++i) p[i] = corners[i];
    // Side i runs from corner i to the next one.  The box grows by both ends
    // of every side that reaches the target, as in buildFacetEdges.
    bool reaches[n];
    BoundingBox box = emptyBox();
    for (int i = 0; i < n; ++i) {
        const FacetPoint a = p[i], b = p[nextCorner<n>(i)];
        reaches[i] = sideReachesTarget(a, b, target);
        if (!reaches[i]) continue;
        extendBox(box, a);
        extendBox(box, b);
    }
    chains.box = box;
    int top, bottom;
    topAndBottom<n>(p, top, bottom);
    // Both chains run from the top corner down to the bottom one; every side
    // on the way goes down or stays level, so its first corner is its top.
    EdgeChain& forward = chains.chains[0];
    forward.count = 0;
    for (int i = top; i != bottom; i = nextCorner<n>(i)) {
        if (reaches[i] && edgeRecordOf(p[i], p[nextCorner<n>(i)], forward.edges[forward.count])) {
            ++forward.count;
        }
    }
    EdgeChain& backward = chains.chains[1];
    backward.count = 0;
    for (int i = top; i != bottom; i = previousCorner<n>(i)) {
        const int side = previousCorner<n>(i);
        if (reaches[side] && edgeRecordOf(p[i], p[side], backward.edges[backward.count])) {
            ++backward.count;
        }
    }
    chains.count = forward.count + backward.count;
    chains.firstRow = fixed16RoundHalfUp(p[top].y);
    chains.endRow = fixed16RoundHalfUp(p[bottom].y);
}

}  // namespace

void buildFacetChains(FacetShape shape, const FacetPoint* p, const TargetBinding& target,
                      FacetChains& chains) {
    if (shape == FacetShape::Triangle) {
        buildChains<3>(p, target, chains);
    } else {
        buildChains<4>(p, target, chains);
    }
}

}  // namespace bevel
