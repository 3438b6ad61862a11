// bevel-render --batch: many pictures from a file of JSON settings, one
// object a line, in several worker processes.
#pragma once

#include <string>
#include <vector>

#include "CLI/CLI.hpp"

namespace bevelrender {

struct BatchOptions {
    std::string file;
    int jobs = 1;
    std::vector<const CLI::Option*> others;  // the options --batch cannot go with
};

// Adds --batch and --jobs.  Call it after every other option is defined:
// --batch goes with none of them, since each line carries its own settings.
void defineBatchOptions(CLI::App& app, BatchOptions& batch);

// Renders every line and writes one line on standard error for each that
// failed.  Returns the exit status: 0 when all succeeded, 1 when any failed,
// 2 when another option was given with --batch.
int runBatch(const BatchOptions& batch);

}  // namespace bevelrender
