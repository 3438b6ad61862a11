#include "fork_safety.h"

#include <pthread.h>

#include <optional>

#include "bevelhost/library_target.h"

namespace bevelpy {

namespace {

// Taken by the forking thread just before fork, given back on both sides.
std::optional<bevelhost::LibraryAccess> heldForFork;

}  // namespace

void keepLibraryLockAcrossFork() {
    pthread_atfork([] { heldForFork.emplace(); }, [] { heldForFork.reset(); },
                   [] { heldForFork.reset(); });
}

}  // namespace bevelpy
