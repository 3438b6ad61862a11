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

// The sides from the top corner to the bottom one, stepping through the
// corners by step (1 or n - 1).  Every side goes down or stays level, so its
// first corner is its top.
template <int n>
void buildChain(const FacetPoint* p, int top, int bottom, int step, const TargetBinding& target,
                EdgeChain& chain) {
    chain.count = 0;
    for (int i = top, sides = 0; i != bottom && sides < n; ++sides) {
        const int next = (i + step) % n;
        if (sideReachesTarget(p[i], p[next], target) &&
            edgeRecordOf(p[i], p[next], chain.edges[chain.count])) {
            ++chain.count;
        }
        i = next;
    }
}

// The corner count is a constant here, so that the steps around the
// corners cost no division.
template <int n>
void buildChains(const FacetPoint* p, const TargetBinding& target, FacetChains& chains) {
    // The box grows by both ends of every side that reaches the target, as
    // in buildFacetEdges.
    chains.box = emptyBox();
    for (int i = 0; i < n; ++i) {
        const FacetPoint a = p[i], b = p[i + 1 < n ? i + 1 : 0];
        if (!sideReachesTarget(a, b, target)) continue;
        extendBox(chains.box, a);
        extendBox(chains.box, b);
    }
    int top, bottom;
    topAndBottom<n>(p, top, bottom);
    buildChain<n>(p, top, bottom, 1, target, chains.chains[0]);
    buildChain<n>(p, top, bottom, n - 1, target, chains.chains[1]);
    chains.count = chains.chains[0].count + chains.chains[1].count;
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
