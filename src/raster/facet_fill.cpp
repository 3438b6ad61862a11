#include "raster/facet_fill.h"

#include "bevel.h"
#include "raster/scan_converter.h"
#include "shading/span_shaders.h"

namespace bevel {

namespace {

uint8_t walkWithStyleShader(FillState& fill, const TargetBinding& target, const StyleSetting& style,
                            const LightState& light) {
    const FacetShading& s = fill.shading;
    switch (style.group) {
        case StyleGroup::Plane:
            return walkRows(fill.edges, fill.edges.box, fill.gradient, target,
                            PlaneShader{s.planeIntensity});
        case StyleGroup::Band:
            return walkRows(fill.edges, fill.edges.box, fill.gradient, target,
                            BandShader{s.bandTable});
        case StyleGroup::Profile:
            return walkRows(fill.edges, fill.edges.box, fill.gradient, target,
                            ProfileShader{style.profile, light.profile.normalTable, s.k,
                                          s.outerIntensity, s.innerIntensity});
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
