// bevel-render --batch: many pictures from a file of JSON settings, one
// object a line, in several worker processes.
#pragma once

#include <string>

#include "CLI/CLI.hpp"

namespace bevelrender {

struct BatchOptions {
    std::string file;
    int jobs = 1;
};

// Adds --batch and --jobs.  Call it after every other option is defined:
// --batch excludes them all, since each line carries its own settings.
void defineBatchOptions(CLI::App& app, BatchOptions& batch);

// Renders every line and writes one line on standard error for each that
// failed.  Returns the exit status: 0 when all succeeded, else 1.
int runBatch(const BatchOptions& batch);

}  // namespace bevelrender
