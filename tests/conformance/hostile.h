// The hostile part of the conformance run: light angles and directions far
// outside what hosts send (huge, denormal, NaN, infinite) and corners at the
// ends of the Fixed16 range, every combination played through the library's
// C interface and folded into one digest.  It must be the same on every
// platform: there the light set-up's sine and cosine of huge arguments and
// every saturating conversion show.
#pragma once

#include <cstdint>

namespace bevel_conformance {

// Sets up the library itself for every case, so it does not depend on what
// ran before.  trace 1 prints the digest after each set-up.
uint64_t runHostileInputs(int trace);

}  // namespace bevel_conformance
