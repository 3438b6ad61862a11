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

// The band, or the corners it draws, reaches too far for the canvas or the
// fixed-point range: the band width is the setting to change.
class BandError : public Error {
  public:
    using Error::Error;
};

// The bevel library refused a call: never the input's fault, since the host
// hands it only facets and targets it accepts.
class LibraryError : public Error {
  public:
    using Error::Error;
};

}  // namespace bevelhost
