// The failure exit shared by every exported function: record the code, give
// up the rest of the call, return -1.  Nothing else is rolled back.
#pragma once

#include <cstdint>

#include "boundary/context.h"

namespace bevel {

inline constexpr int32_t kSuccess = 0;
inline constexpr int32_t kFailure = -1;

inline int32_t failWith(BevelContext& ctx, uint8_t code) {
    ctx.lastError = code;
    return kFailure;
}

// Success never touches the sticky error.
inline int32_t finish(BevelContext& ctx, uint8_t code) {
    return code == 0 ? kSuccess : failWith(ctx, code);
}

}  // namespace bevel
