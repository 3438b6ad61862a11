// bevel.Target: the library itself, thinly, over a caller's numpy array.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace bevelpy {

// A call into the library that returned -1: raised as bevel.Error with the
// code as its `code`.
struct LibraryFailure {
    int32_t code;
    std::string message;
};

void defineTarget(pybind11::module_& m);

}  // namespace bevelpy
