// How long a test may wait for an answer that must come "within seconds".
#pragma once

#include <chrono>

namespace hosttest {

// Whether the tests run under AddressSanitizer, which reserves far more
// address space than any limit on it would allow, and runs several times
// slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// 5 s in the builds people run; the sanitizers' checks cost up to ten times
// that on the slowest of these inputs.
inline constexpr std::chrono::seconds kAnswerTime{kAddressSanitizer ? 60 : 5};

}  // namespace hosttest
