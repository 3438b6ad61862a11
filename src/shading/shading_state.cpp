/*
 * Takes a style through three steps: its group is chosen, that group's light constants are
 * derived, and each facet direction is turned into intensities. They must run in that order with
 * the same setting, because lightFacet reads only the constants that the group's branch of
 * setUpLight wrote.
 */
#include "shading/shading_state.h"

#include "shading/intensity.h"

namespace bevel {

StyleSetting selectStyle(int32_t style) {
    const StyleGroup group = styleGroup(style);
    // Null outside the profile group, so the group must be checked before the pointer is followed.
    return StyleSetting{style, group,
                        group == StyleGroup::Profile ? &profileStyle(style) : nullptr};
}

void setUpLight(const StyleSetting& setting, float azimuthDegrees, float tiltDegrees,
                LightState& light) {
    if (setting.group == StyleGroup::Profile) {
        setUpProfileLight(*setting.profile, azimuthDegrees, tiltDegrees, light.profile);
    } else {
        light.plane = planeLightFor(azimuthDegrees, tiltDegrees);
    }
}

void lightFacet(const StyleSetting& setting, const LightState& light, double nx, double ny,
                FacetShading& shading) {
    switch (setting.group) {
        case StyleGroup::Plane:
            shading.planeIntensity =
                forwardPlaneIntensity(light.plane, planeLightAlong(light.plane, nx, ny));
            break;
        case StyleGroup::Band:
            lightBandFacet(light.plane, setting.style, nx, ny, shading.bandRuns, shading.bandTable);
            break;
        case StyleGroup::Profile: {
            const ProfileStyle& style = *setting.profile;
            const int32_t* table = light.profile.normalTable;
            // k is stored first because both overshoot indexes below are computed from it.
            shading.k = profileFacetFactor(light.profile, nx, ny);
            shading.outerIntensity = intensityForIndex(profileOuterIndex(style, table, shading.k));
            shading.innerIntensity = intensityForIndex(profileInnerIndex(style, table, shading.k));
            break;
        }
    }
}

}  // namespace bevel
