// What the lines of a batch write, checked against one another before any
// of them renders: no two lines write one file, none writes over a file that
// a line reads, and standard output (or another FIFO or device) takes the
// pictures of one line only while several workers run.
#pragma once

#include <string>
#include <vector>

#include "batch_lines.h"

namespace bevelrender {

struct LineOutput {
    std::string output;   // as the line names it; empty if it names none
    std::string refusal;  // why the line may not run; empty if it may
};

// One entry a line, in their order.  A line that is not JSON is left to its
// render to report.
std::vector<LineOutput> checkBatchOutputs(const BatchLines& lines, int workers);

}  // namespace bevelrender
