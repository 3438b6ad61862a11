// The conformance run: a fixed, seeded sequence of scenarios played through
// the library's C interface, each call's result, error code and target bytes
// folded into one digest.  The same seed must give the same digest on every
// platform the library is built for.
#pragma once

#include <cstdint>

namespace bevel_conformance {

struct RunOptions {
    uint64_t seed;
    int scenarios;
    // 0: quiet.  1: the digest after every scenario.  2: also after every call.
    // Diffing two platforms' traces finds the first call that differs.
    int trace;
};

uint64_t runScenarios(const RunOptions& options);

}  // namespace bevel_conformance
