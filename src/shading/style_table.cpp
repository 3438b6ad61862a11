/*
 * Sorts a style number into its lighting group by listing the band and profile styles and leaving
 * the rest to plane.
 */
#include "shading/style_table.h"

#include "bevel.h"

namespace bevel {

StyleGroup styleGroup(int32_t style) {
    switch (style) {
        case STYLE_PLATEAU_BANDS:
        case STYLE_BANDS_HALF:
        case STYLE_BANDS_THIRD:
        case STYLE_BANDS_TWO_THIRDS:
        case STYLE_BANDS_FOUR:
        case STYLE_BANDS_SIX:
            return StyleGroup::Band;
        case STYLE_ARC:
        case STYLE_SHALLOW_ARC:
        case STYLE_QUARTER_ARC_OUT:
        case STYLE_SHALLOW_QUARTER_OUT:
        case STYLE_QUARTER_ARC_IN:
        case STYLE_SHALLOW_QUARTER_IN:
        case STYLE_TRIPLE_ARC:
        case STYLE_FIVE_ARC:
            return StyleGroup::Profile;
        // An unlisted number raises no error, so a new band or profile style must be added above.
        default:
            return StyleGroup::Plane;
    }
}

}  // namespace bevel
