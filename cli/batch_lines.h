// The lines of a --batch file, found by one pass over it and read back one
// at a time, so that a batch of any length never sits in memory whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bevelrender {

// A line may carry a whole shape file inline, and a little more: its other
// settings.
extern const size_t kMaxLineBytes;

struct BatchLine {
    size_t number;  // from 1, as editors count
    uint64_t offset;
    size_t length;         // without its newline
    bool tooLong = false;  // longer than kMaxLineBytes: not read
};

// The non-blank lines of a batch file.  A FIFO or standard input ("-") is
// copied into a temporary file as it is read; every file is read once.  A
// line longer than kMaxLineBytes is skipped, unless it goes on for as long
// again: then the reading ends there (/dev/zero is one endless line), and
// `endless` names it.
class BatchLines {
  public:
    // Throws bevelhost::Error when the file cannot be read.
    explicit BatchLines(const std::string& path);
    ~BatchLines();
    BatchLines(const BatchLines&) = delete;
    BatchLines& operator=(const BatchLines&) = delete;

    const std::vector<BatchLine>& lines() const { return lines_; }
    size_t endless() const { return endless_; }  // its number, or 0

    // A line's text, read again from the file (safe in several processes
    // at once).  Throws bevelhost::Error.
    std::string text(const BatchLine& line) const;

  private:
    void scan(int input, int copy);

    std::string path_;
    int fd_ = -1;  // the file, or its copy
    std::vector<BatchLine> lines_;
    size_t endless_ = 0;
};

}  // namespace bevelrender
