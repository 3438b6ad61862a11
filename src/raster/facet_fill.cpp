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

// The shader is chosen once per fill, so each span loop is made for it.
uint8_t walkWithStyleShader(FillState& fill, const TargetBinding& target, const StyleSetting& style,
                            const LightState& light) {
    if (style.spanPath == SpanPath::Plain) return walkPlain(fill, target, style, light);
    const FacetShading& s = fill.shading;
    switch (style.group) {
        case StyleGroup::Plane:
            return walk(fill, target, PlaneShader{s.planeIntensity});
        case StyleGroup::Band:
            return walk(fill, target, BandRunShader{s.bandTable, &s.bandRuns});
        case StyleGroup::Profile: {
            const ProfileShader rule{style.profile, light.profile.normalTable, s.k,
                                     s.outerIntensity, s.innerIntensity};
            if (style.profile->slope != nullptr)
                return walk(fill, target, SlopeProfileShader::of(rule));
            return walk(fill, target, LinearProfileShader::of(rule));
        }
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
