// What shading keeps in the context: the style, the light constants of
// set-up, and the per-facet lighting of the current fill.
#pragma once

#include <cstdint>

#include "shading/band_shading.h"
#include "shading/plane_light.h"
#include "shading/profile_shading.h"
#include "shading/style_table.h"

namespace bevel {

struct StyleSetting {
    int32_t style;
    StyleGroup group;
    const ProfileStyle* profile;  // profile group only
};

struct LightState {
    PlaneLight plane;      // plane and band styles
    ProfileLight profile;  // profile styles
};

struct FacetShading {
    uint8_t planeIntensity;  // style 0
    BandTable bandTable;     // band styles
    BandRuns bandRuns;       // band styles: what bandTable holds
    int32_t k;               // profile styles: the facet factor
    uint8_t outerIntensity;  // profile styles: the overshoot classes
    uint8_t innerIntensity;
};

// style must already be normalized (0 to 14).
StyleSetting selectStyle(int32_t style);

// The light set-up of the style's group; the other group's constants stay.
void setUpLight(const StyleSetting& setting, float azimuthDegrees, float tiltDegrees,
                LightState& light);

// Facet lighting for direction (nx, ny), once per fill.
void lightFacet(const StyleSetting& setting, const LightState& light, double nx, double ny,
                FacetShading& shading);

}  // namespace bevel
