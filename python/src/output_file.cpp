#include "output_file.h"

#include <string>

#include "bevelhost/output_file.h"

namespace py = pybind11;

namespace bevelpy {

namespace {

void writeFile(const std::string& path, const py::bytes& data) {
    if (path == "-")
        throw py::value_error("output \"-\": give a file name (standard output is sys.stdout)");
    const std::string_view bytes = data;
    // Python keeps its own SIGINT: a file cut short by KeyboardInterrupt is
    // removed as the writer unwinds.
    bevelrender::OutputFile file(path, bevelrender::OutputFile::Signals::Untouched);
    file.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    file.commit();
}

}  // namespace

void defineWriteFile(py::module_& m) {
    m.def("_write_file", &writeFile, py::arg("path"), py::arg("data"));
}

}  // namespace bevelpy
