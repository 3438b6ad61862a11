#include "raster/facet_fill.h"

#include "bevel.h"
#include "raster/scan_converter.h"
#include "shading/span_shaders.h"

namespace bevel {

namespace {

template <class Shader>
uint8_t walk(FillState& fill, const TargetBinding& target, const Shader& shader) {
    return walkRows(fill.edges, fill.edges.box, fill.gradient, target, shader);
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
            return walk(fill, target,
                        PlainSpans<ProfileShader>{{style.profile, light.profile.normalTable, s.k,
                                                   s.outerIntensity, s.innerIntensity}});
    }
    return BEVEL_OK;
}

// A facet whose box holds this many pixels gets its inside intensities
// tabulated first: 1024 evaluations of the index formula, against one per
// pixel and a table read per pixel after that.
inline constexpr int64_t kTabulatedFacetArea = 4096;

int64_t boxArea(const BoundingBox& box) {
    return int64_t{box.xMax - box.xMin} * int64_t{box.yMax - box.yMin};
}

template <class Rule>
uint8_t walkProfileWith(FillState& fill, const TargetBinding& target, const StyleSetting& style,
                        const Rule& rule) {
    if (boxArea(fill.edges.box) < kTabulatedFacetArea) return walk(fill, target, rule);
    FacetShading& s = fill.shading;
    tabulateInside(rule, s.insideIntensity);
    const TableShader tabulated{s.insideIntensity, s.outerIntensity, s.innerIntensity};
#if defined(BEVEL_SPAN_AVX2)
    if (style.avx2) return walk(fill, target, GatheredTableShader{tabulated});
#else
    (void)style;
#endif
    return walk(fill, target, tabulated);
}

uint8_t walkProfile(FillState& fill, const TargetBinding& target, const StyleSetting& style,
                    const LightState& light) {
    const FacetShading& s = fill.shading;
    const ProfileShader rule{style.profile, light.profile.normalTable, s.k, s.outerIntensity,
                             s.innerIntensity};
    if (style.profile->slope != nullptr) {
        return walkProfileWith(fill, target, style, SlopeProfileShader::of(rule));
    }
    return walkProfileWith(fill, target, style, LinearProfileShader::of(rule));
}

// The shader is chosen once per fill, so each span loop is made for it.
uint8_t walkWithStyleShader(FillState& fill, const TargetBinding& target, const StyleSetting& style,
                            const LightState& light) {
    if (style.spanPath == SpanPath::Plain) return walkPlain(fill, target, style, light);
    const FacetShading& s = fill.shading;
    const PlaneShader plane{s.planeIntensity};
    const BandRunShader band{s.bandTable, &s.bandRuns};
#if defined(BEVEL_SPAN_AVX2)
    if (style.avx2 && style.group == StyleGroup::Plane)
        return walk(fill, target, Avx2PlaneShader{plane});
    if (style.avx2 && style.group == StyleGroup::Band)
        return walk(fill, target, Avx2BandShader{band});
#endif
    switch (style.group) {
        case StyleGroup::Plane:
            return walk(fill, target, plane);
        case StyleGroup::Band:
            return walk(fill, target, band);
        case StyleGroup::Profile:
            return walkProfile(fill, target, style, light);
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
    buildFacetEdges(shape, points, target, fill.edges);
    if (fill.edges.count == 0) return BEVEL_OK;
    lightFacet(style, light, nx, ny, fill.shading);
    if (!roundAndClipBox(fill.edges.box, target)) return BEVEL_OK;
    return walkWithStyleShader(fill, target, style, light);
}

}  // namespace bevel
