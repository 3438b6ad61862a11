// Long options that bevel-render does not know, caught before any other
// check: otherwise a misspelt option's value is taken for the input file
// and the answer names the wrong mistake.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CLI/CLI.hpp"

namespace bevelrender {

// "unknown option --styel; did you mean --style?" for the first argument
// that looks like a long option and names none of the app's (the nearest
// name is suggested when it is close), or nothing.  Arguments after "--"
// are not options.
std::optional<std::string> unknownOptionProblem(const CLI::App& app,
                                                const std::vector<std::string>& args);

}  // namespace bevelrender
