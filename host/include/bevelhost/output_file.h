// Writing a finished file without destroying what the path points at.
//
// "-" is standard output.  A path that names something other than a regular
// file (a FIFO, a device, /dev/stdout) is opened and written in place,
// never replaced.  A regular file, or a name that does not exist yet, is
// written under a temporary name in its own directory and renamed over it
// when complete; a symlink is followed first, so that its target is replaced
// and the link stays.  A replaced file keeps its permissions.  The temporary
// file is removed on every error and on SIGINT, SIGTERM, SIGHUP, SIGXCPU and
// SIGXFSZ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bevelrender {

// A file written a piece at a time and committed when complete: until then
// a replaced file keeps its old contents (a FIFO, a device or standard
// output receives the pieces as they come).  Destroyed uncommitted, it
// leaves no temporary file.  Every call throws bevelhost::Error naming the
// path.
class OutputFile {
  public:
    // Whether the signals above remove the temporary file before
    // the process dies, or keep whatever handlers the process has (Python's).
    enum class Signals { RemoveTemporary, Untouched };

    explicit OutputFile(const std::string& path, Signals signals = Signals::RemoveTemporary);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const uint8_t* bytes, size_t count);
    void commit();

  private:
    struct Destination;
    void flush();

    std::string path_;
    std::unique_ptr<Destination> destination_;
    std::vector<uint8_t> buffer_;
};

// The whole file at once.
void writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes);

// An error message if the path cannot be an output at all ("is a
// directory"), checked before any work is done; empty otherwise.
std::string outputPathProblem(const std::string& path);

}  // namespace bevelrender
