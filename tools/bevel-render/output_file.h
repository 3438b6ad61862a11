// Writing a finished file without destroying what the path points at.
//
// "-" is standard output.  A path that names something other than a regular
// file (a FIFO, a device, /dev/stdout) is opened and written in place,
// never replaced.  A regular file, or a name that does not exist yet, is
// written under a temporary name in its own directory and renamed over it
// when complete; a symlink is followed first, so that its target is replaced
// and the link stays.  A replaced file keeps its permissions.  The temporary
// file is removed on every error and on SIGINT, SIGTERM and SIGHUP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bevelrender {

// Throws bevelhost::Error naming the path.
void writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes);

// An error message if the path cannot be an output at all ("is a
// directory"), checked before any work is done; empty otherwise.
std::string outputPathProblem(const std::string& path);

}  // namespace bevelrender
