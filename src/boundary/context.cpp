#include "boundary/context.h"

namespace bevel {

namespace {

// Zero-initialised at load; constinit rules out a global constructor.
constinit BevelContext gContext{};

}  // namespace

BevelContext& context() { return gContext; }

}  // namespace bevel
