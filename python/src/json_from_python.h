// Python values into the settings layer's JSON: the keyword arguments of
// bevel.render and the dictionaries of a batch alike.
#pragma once

#include <pybind11/pybind11.h>

#include <nlohmann/json.hpp>
#include <string>

namespace bevelpy {

// None, bool, int, float (and numpy's scalars), str, os.PathLike, mappings
// with string keys, sequences and numpy arrays.  Raises ValueError naming
// `key` for anything else.
nlohmann::json jsonFromPython(pybind11::handle value, const std::string& key);

// A mapping of setting names to values.
nlohmann::json settingsFromPython(pybind11::handle settings);

}  // namespace bevelpy
