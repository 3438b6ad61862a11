/*
 * Takes one facet from its coordinates to written pixels. The entry point builds the position
 * gradient, then chains or edges with their box, then the lighting, and hands a shader picked by
 * style group to the matching walk. All of these steps share the caller's FillState and read what
 * earlier ones left in it, so their order matters. The chosen span loops decide which wrapper, if
 * any, goes around the shader.
 */
#include "raster/facet_fill.h"

#include "bevel.h"
#include "raster/scan_converter.h"
#include "raster/simd_choice.h"
#include "raster/span_runs_avx2.h"
#include "raster/span_shaders.h"

namespace bevel {

// Plain is never returned here; a caller that wants the reference loops sets them in FillState
// itself.
SpanLoops spanLoopsFor(bool processorHasAvx2) {
#if defined(BEVEL_SPAN_AVX2)
    // Both conditions are needed: AVX2 instructions fault on a processor that lacks them.
    if (processorHasAvx2) return SpanLoops::Avx2;
#else
    (void)processorHasAvx2;
#endif
    return SpanLoops::Default;
}

namespace {

template <class Shader>
uint8_t walk(FillState& fill, const TargetBinding& target, const Shader& shader) {
    // Only the general walk can pass on a failure code; the chain walk always ends in BEVEL_OK.
    if (fill.chainWalk) {
        walkChains(fill.chains, fill.gradient, target, shader);
        return BEVEL_OK;
    }
    return walkRows(fill.edges, fill.edges.box, fill.gradient, target, shader);
}

// Only the box picked by chainWalk belongs to the current facet; the other may be left from an
// earlier one.
const BoundingBox& facetBox(const FillState& fill) {
    return fill.chainWalk ? fill.chains.box : fill.edges.box;
}

// The shader's own loops, or with the AVX2 ones for its inside runs.
template <class Shader>
uint8_t walkWith(FillState& fill, const TargetBinding& target, SpanLoops loops,
                 const Shader& shader) {
#if defined(BEVEL_SPAN_AVX2)
    if (loops == SpanLoops::Avx2) return walk(fill, target, Avx2Spans<Shader>{shader});
#else
    (void)loops;
#endif
    return walk(fill, target, shader);
}

ProfileShader profileShaderOf(const StyleSetting& style, const LightState& light,
                              const FacetShading& s) {
    return {style.profile, light.profile.normalTable, s.k, s.outerIntensity, s.innerIntensity};
}

// The plain path with the rules as written, for comparison with the default.
uint8_t walkPlain(FillState& fill, const TargetBinding& target, const StyleSetting& style,
                  const LightState& light) {
    const FacetShading& s = fill.shading;
    switch (style.group) {
        case StyleGroup::Plane:
            return walk(fill, target, PlainSpans<PlaneShader>{{s.planeIntensity}});
        case StyleGroup::Band:
            return walk(fill, target, PlainSpans<BandShader>{{s.bandTable}});
        case StyleGroup::Profile:
            return walk(fill, target, PlainSpans<ProfileShader>{profileShaderOf(style, light, s)});
    }
    return BEVEL_OK;
}

// Expects integer bounds, after roundAndClipBox: x 10 to 50 and y 5 to 25 give 40 * 20 = 800. The
// product is taken in 64 bits.
int64_t boxArea(const BoundingBox& box) {
    return int64_t{box.xMax - box.xMin} * int64_t{box.yMax - box.yMin};
}

template <class Rule>
void tabulate(SpanLoops loops, const Rule& rule, uint8_t* table) {
#if defined(BEVEL_SPAN_AVX2)
    if (loops == SpanLoops::Avx2) return tabulateInsideAvx2(rule, table);
#else
    (void)loops;
#endif
    tabulateInside(rule, table);
}

template <class Rule>
uint8_t walkProfileWith(FillState& fill, const TargetBinding& target, SpanLoops loops,
                        const Rule& rule) {
    ProfileTable& table = fill.profileTable;
    // The cost follows the loops that would build the table, so the choice below can differ
    // between them for the same box.
    const int64_t cost = loops == SpanLoops::Avx2 ? kTableCostAvx2 : kTableCost;
    switch (useOfProfileTable(table, fill.shading.k, boxArea(facetBox(fill)), cost)) {
        case ProfileTableUse::Formula:
            // Goes to walk directly, without the AVX2 wrapper: lane_runs.h has inside runs for
            // plane, band-run and table shaders, not for the profile rules.
            return walk(fill, target, rule);
        case ProfileTableUse::MakeAndRead:
            tabulate(loops, rule, table.intensities);
            break;
        case ProfileTableUse::Read:
            break;
    }
    // The table covers positions inside the band only, so the overshoot intensities are passed
    // beside it.
    const FacetShading& s = fill.shading;
    return walkWith(fill, target, loops,
                    TableShader{table.intensities, s.outerIntensity, s.innerIntensity});
}

uint8_t walkProfile(FillState& fill, const TargetBinding& target, SpanLoops loops,
                    const StyleSetting& style, const LightState& light) {
    const ProfileShader rule = profileShaderOf(style, light, fill.shading);
    // Without slope entries the sum changes by a constant kStep per position; with them each
    // position multiplies its own entry by k.
    if (style.profile->slope != nullptr) {
        return walkProfileWith(fill, target, loops, SlopeProfileShader::of(rule));
    }
    return walkProfileWith(fill, target, loops, LinearProfileShader::of(rule));
}

// The shader is chosen once per fill, so each span loop is made for it.
uint8_t walkWithStyleShader(FillState& fill, const TargetBinding& target, SpanLoops loops,
                            const StyleSetting& style, const LightState& light) {
    // Handled before the switch, so walkWith and walkProfile never see Plain.
    if (loops == SpanLoops::Plain) return walkPlain(fill, target, style, light);
    const FacetShading& s = fill.shading;
    switch (style.group) {
        case StyleGroup::Plane:
            return walkWith(fill, target, loops, PlaneShader{s.planeIntensity});
        case StyleGroup::Band:
            // The shader points into fill.shading, which must stay unchanged until the walk ends.
            return walkWith(fill, target, loops, BandRunShader{{s.bandTable}, &s.bandRuns});
        case StyleGroup::Profile:
            return walkProfile(fill, target, loops, style, light);
    }
    return BEVEL_OK;
}

}  // namespace

uint8_t fillFacet(const TargetBinding& target, const StyleSetting& style, const LightState& light,
                  FacetShape shape, const Fixed16* coordinates, double nx, double ny,
                  FillState& fill) {
    FacetPoint points[4];
    for (int i = 0; i < cornerCount(shape); ++i)
        points[i] = {coordinates[2 * i], coordinates[2 * i + 1]};

    if (!buildFacetGradient(shape, points, fill.gradient)) return BEVEL_OK;  // degenerate
    // The plain path keeps the general walk too: it is the reference.
    fill.chainWalk = !fill.generalWalkOnly && fill.loops != SpanLoops::Plain &&
                     goesDownOnceAndUpOnce(shape, points);
    // Count and box must come from the same structure that the walk will read.
    int keptEdges;
    BoundingBox* box;
    if (fill.chainWalk) {
        buildFacetChains(shape, points, target, fill.chains);
        keptEdges = fill.chains.count;
        box = &fill.chains.box;
    } else {
        buildFacetEdges(shape, points, target, fill.edges);
        keptEdges = fill.edges.count;
        box = &fill.edges.box;
    }
    // Without a kept edge there is no row to fill, so the lighting is skipped.
    if (keptEdges == 0) return BEVEL_OK;
    lightFacet(style, light, nx, ny, fill.shading);
    // Rounds in place through the pointer, so the walk and the table's area estimate both see
    // integer bounds.
    if (!roundAndClipBox(*box, target)) return BEVEL_OK;
    return walkWithStyleShader(fill, target, fill.loops, style, light);
}

}  // namespace bevel
