#include "raster/convex_walker.h"

namespace bevel {

namespace {

// The loops below run three or four times; unrolled, every corner index is
// a constant and the corners stay in registers.
#if defined(__clang__)
#define BEVEL_UNROLL _Pragma("clang loop unroll(full)")
#elif defined(__GNUC__)
#define BEVEL_UNROLL _Pragma("GCC unroll 4")
#else
#define BEVEL_UNROLL
#endif

// The first corner of the smallest y and the first of the largest.
template <int n>
void topAndBottom(const FacetPoint* p, int& top, int& bottom) {
    top = 0;
    bottom = 0;
    BEVEL_UNROLL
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

// Bit i for side i, from corner i to the next one: whether it reaches the
// target (sideReachesTarget), tested for every corner at once.
template <int n>
unsigned sidesReachingTarget(const FacetPoint* p, const TargetBinding& target) {
    unsigned above = 0, below = 0, level = 0;
    BEVEL_UNROLL
    for (int i = 0; i < n; ++i) {
        const FacetPoint a = p[i], b = p[nextCorner<n>(i)];
        above |= unsigned{a.y < 0} << i;
        below |= unsigned{a.y >= target.bottom16} << i;
        level |= unsigned{a.x == b.x && a.y == b.y} << i;
    }
    constexpr unsigned kAll = (1u << n) - 1;
    // Bit i of these: the same test for corner i + 1.
    const unsigned aboveNext = (above >> 1) | ((above & 1u) << (n - 1));
    const unsigned belowNext = (below >> 1) | ((below & 1u) << (n - 1));
    return ~((above & aboveNext) | (below & belowNext) | level) & kAll;
}

// The box of buildFacetEdges: both ends of every side that reaches the target.
template <int n>
BoundingBox boxOfSides(const FacetPoint* p, unsigned reaching) {
    BoundingBox box = emptyBox();
    if (reaching == (1u << n) - 1) {
        // Every corner ends a reaching side.
        BEVEL_UNROLL
        for (int i = 0; i < n; ++i) extendBox(box, p[i]);
        return box;
    }
    BEVEL_UNROLL
    for (int i = 0; i < n; ++i) {
        if ((reaching >> i & 1u) == 0) continue;
        extendBox(box, p[i]);
        extendBox(box, p[nextCorner<n>(i)]);
    }
    return box;
}

// The corner count is a constant here, so that the steps around the
// corners cost no division.
template <int n>
void buildChains(const FacetPoint* corners, const TargetBinding& target, FacetChains& chains) {
    // A copy, which the stores below cannot alias.
    FacetPoint p[n];
    BEVEL_UNROLL
    for (int i = 0; i < n; ++i) p[i] = corners[i];
    const unsigned reaching = sidesReachingTarget<n>(p, target);
    chains.box = boxOfSides<n>(p, reaching);
    int top, bottom;
    topAndBottom<n>(p, top, bottom);
    // Both chains run from the top corner down to the bottom one; every side
    // on the way goes down or stays level, so its first corner is its top.
    EdgeChain& forward = chains.chains[0];
    forward.count = 0;
    for (int i = top; i != bottom; i = nextCorner<n>(i)) {
        if ((reaching >> i & 1u) != 0 &&
            edgeRecordOf(p[i], p[nextCorner<n>(i)], forward.edges[forward.count])) {
            ++forward.count;
        }
    }
    EdgeChain& backward = chains.chains[1];
    backward.count = 0;
    for (int i = top; i != bottom; i = previousCorner<n>(i)) {
        const int side = previousCorner<n>(i);
        if ((reaching >> side & 1u) != 0 &&
            edgeRecordOf(p[i], p[side], backward.edges[backward.count])) {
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
