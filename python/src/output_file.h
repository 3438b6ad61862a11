// Writing a finished file as bevel-render's -o writes it: a regular file is
// replaced whole (a symlink's target, not the link), a FIFO, a device or
// /dev/stdout is written through, a directory is refused.
#pragma once

#include <pybind11/pybind11.h>

namespace bevelpy {

// bevel._bevel._write_file(path, data): raises bevel.Error naming the path.
void defineWriteFile(pybind11::module_& m);

}  // namespace bevelpy
