// bevel.render and bevel.maps: settings in, numpy arrays out.
#pragma once

#include <pybind11/pybind11.h>

namespace bevelpy {

// Renders a dictionary of settings, over `background` ((h, w, 4) uint8 RGBA)
// unless it is None.  Returns (picture, position, intensity, output, maps):
// the (h, w, 4) uint8 RGBA picture; the (h, w) uint16 position and uint8
// intensity maps when `withMaps` or the settings name a maps directory, else
// None; and the settings' "output" and "maps" (None when absent), which the
// package writes.
pybind11::tuple renderSettings(pybind11::handle settings, bool withMaps,
                               pybind11::handle background);

}  // namespace bevelpy
