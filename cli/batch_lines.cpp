/*
 * Scans a batch once to record where its non-blank lines start and how long they are, then fetches
 * a line's text on demand with a positioned read. A regular file serves those reads directly,
 * while other input is copied to a temporary file during the scan. Recorded offsets therefore
 * count bytes of whichever file fd_ names, and scan and text have to agree on that.
 */
#include "batch_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bevelhost/error.h"
#include "bevelhost/shape_file.h"
#include "bevelhost/waiting_open.h"

namespace bevelrender {

const size_t kMaxLineBytes = size_t{bevelhost::kMaxShapeFileBytes} + (size_t{1} << 20);

namespace {

[[noreturn]] void cannotRead(const std::string& path, int err) {
    throw bevelhost::Error("cannot read batch file '" + path + "': " + std::strerror(err));
}

// A carriage return counts as blank, so an empty line of a CRLF file is skipped too.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// An unlinked temporary file for a batch that cannot be read twice.
int temporaryCopy(const std::string& path) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/bevel-batch-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) cannotRead(path, errno);
    // With its name gone at once, the file lives only as long as a descriptor to it is open, and
    // nothing is left behind even after a crash.
    unlink(name.c_str());
    return fd;
}

void writeAll(int fd, const char* bytes, size_t count, const std::string& path) {
    while (count > 0) {
        // write may take fewer bytes than asked, so the loop advances by what was taken.
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            throw bevelhost::Error("cannot copy batch file '" + path +
                                   "': " + std::strerror(errno));
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

}  // namespace

BatchLines::BatchLines(const std::string& path) : path_(path) {
    const int input = path == "-"
                          ? STDIN_FILENO
                          : bevelhost::openToRead(path, "cannot read batch file '" + path + "'");
    struct stat st;
    const bool seekable = fstat(input, &st) == 0 && S_ISREG(st.st_mode);
    try {
        fd_ = seekable ? input : temporaryCopy(path);
        scan(input, seekable ? -1 : fd_);
    } catch (...) {
        // No destructor runs when a constructor throws, so the descriptors are closed here. If
        // temporaryCopy threw, fd_ is still -1 and only input needs closing.
        if (input != STDIN_FILENO && input != fd_) close(input);
        if (fd_ >= 0 && fd_ != STDIN_FILENO) close(fd_);
        fd_ = -1;
        throw;
    }
    if (input != STDIN_FILENO && input != fd_) close(input);
}

BatchLines::~BatchLines() {
    if (fd_ >= 0 && fd_ != STDIN_FILENO) close(fd_);
}

// One pass: where each non-blank line starts and how long it is.  A copy
// keeps every byte but those of lines too long to read.
void BatchLines::scan(int input, int copy) {
    char buffer[1 << 16];
    uint64_t kept = 0;  // bytes of the file the offsets count: all, or those copied
    BatchLine line{1, 0, 0, false};
    bool blank = true;
    for (;;) {
        const ssize_t n = read(input, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) cannotRead(path_, errno);
        if (n == 0) break;
        size_t keepFrom = 0;  // the start of this chunk's bytes still to copy
        const auto keep = [&](size_t end) {
            if (copy >= 0 && end > keepFrom)
                writeAll(copy, buffer + keepFrom, end - keepFrom, path_);
            keepFrom = end;
        };
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            if (copy < 0 || !line.tooLong) ++kept;
            if (buffer[i] == '\n') {
                if (line.tooLong) keepFrom = i + 1;  // the newline goes with the skipped line
                if (!blank) lines_.push_back(line);
                line = {line.number + 1, kept, 0, false};
                blank = true;
                continue;
            }
            ++line.length;
            blank = blank && isBlank(buffer[i]);
            // The first byte past the limit marks the line, even one of spaces alone. It was
            // already counted in kept, so a copy takes it back and writes only the bytes before
            // it. With a limit of 4, "abcdef\nxy" is copied as "abcdxy": kept reaches 5, returns
            // to 4 and stays there through the newline, so "xy" gets offset 4.
            if (line.length == kMaxLineBytes + 1) {
                if (copy >= 0) --kept;
                keep(i);
                line.tooLong = true;
                blank = false;
            }
            if (line.length > 2 * kMaxLineBytes) {
                endless_ = line.number;
                lines_.push_back(line);
                return;
            }
        }
        if (!line.tooLong) keep(static_cast<size_t>(n));
    }
    if (!blank) lines_.push_back(line);
}

std::string BatchLines::text(const BatchLine& line) const {
    std::string text(line.length, '\0');
    size_t done = 0;
    while (done < line.length) {
        // pread leaves the file offset alone, which forked processes share, so workers reading at
        // once do not move one another's position.
        const ssize_t n = pread(fd_, text.data() + done, line.length - done,
                                static_cast<off_t>(line.offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) cannotRead(path_, errno);
        if (n == 0) throw bevelhost::Error("batch file '" + path_ + "' shrank while read");
        done += static_cast<size_t>(n);
    }
    return text;
}

}  // namespace bevelrender
