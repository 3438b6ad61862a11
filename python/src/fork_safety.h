// The host's library lock held across fork(), so that a child never starts
// with the lock taken by a thread it does not have.
#pragma once

namespace bevelpy {

void keepLibraryLockAcrossFork();

}  // namespace bevelpy
