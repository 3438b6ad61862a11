// The library's one state record, all zero at load.  No constructor, no
// tear-down, no locking: the host serialises its calls.
#pragma once

#include <cstdint>

#include "raster/facet_fill.h"
#include "raster/target.h"
#include "shading/shading_state.h"

namespace bevel {

// Asked of the processor once, at the first successful set-up.
struct ProcessorFeatures {
    bool probed;
    bool avx2;
};

struct BevelContext {
    TargetBinding target;  // pixels is null while unbound
    ProcessorFeatures processor;
    StyleSetting style;
    uint8_t lastError;  // sticky: only a failure or BevelClearError changes it
    LightState light;
    FillState fill;
};

BevelContext& context();

}  // namespace bevel
