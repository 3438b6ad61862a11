// Opening a file that may be a FIFO with nobody at its other end, which a
// plain open() waits for without end: here the wait is bounded.
#pragma once

#include <string>

namespace bevelhost {

// How long a FIFO may wait for its writer or reader.
inline constexpr int kFifoWaitMilliseconds = 3000;

// A descriptor open for reading (flags: O_RDONLY and any of O_CLOEXEC,
// O_NOCTTY), blocking as usual once open.  A FIFO that no process writes to
// within the wait throws Error("PREFIX: no process writes to the FIFO ...");
// any other failure throws Error("PREFIX: <strerror>").
int openToRead(const std::string& path, const std::string& prefix);

// The same for writing in place (flags O_WRONLY, O_TRUNC and the like): a
// FIFO that no process reads within the wait throws.
int openToWrite(const std::string& path, int flags, const std::string& prefix);

}  // namespace bevelhost
