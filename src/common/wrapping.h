// Two's-complement wrap-around arithmetic for the integer rules that are
// defined to wrap.  Signed overflow is undefined in C++, so every wrapping
// operation goes through unsigned arithmetic here; the conversion back to the
// signed type is modular since C++20.
#pragma once

#include <cstdint>

namespace bevel {

constexpr int32_t wrapAdd32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t wrapMul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

constexpr int32_t wrapNeg32(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

constexpr int64_t wrapAdd64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

constexpr int64_t wrapMul64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

}  // namespace bevel
