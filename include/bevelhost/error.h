// The one exception type of the host library: a failure that a person can
// act on, with a message that fits on one line.
#pragma once

#include <stdexcept>
#include <string>

namespace bevelhost {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bevelhost
