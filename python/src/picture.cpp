/*
 * Turns a dictionary of settings into a rendered picture and, when asked for, two maps, handed
 * back as numpy arrays. Work on Python objects stays at the two ends, under the GIL: settings
 * become JSON and a background array becomes a host image first, and the results become arrays
 * last. The stretch between them uses C++ data alone, so other Python threads can run during the
 * draw.
 */
#include "picture.h"

#include <pybind11/numpy.h>

#include <optional>
#include <vector>

#include "bevelhost/settings.h"
#ifdef BEVEL_PYTHON_PNG_FILES
#include "bevelhost/png_reader.h"
#endif
#include "json_from_python.h"

namespace py = pybind11;

namespace bevelpy {

namespace {

// An array over the vector's own memory, which the array then owns: the
// picture is never copied.
template <class T>
py::array_t<T> adopt(std::vector<T>&& values, std::vector<py::ssize_t> shape) {
    // Moved to the heap so that the buffer outlives this call; the capsule, as the array's base,
    // deletes it once no array or view refers to it, and having a base is what stops pybind11
    // copying the data.
    auto* owned = new std::vector<T>(std::move(values));
    const py::capsule owner(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>(std::move(shape), owned->data(), owner);
}

// A background picture: (h, w, 4) uint8 RGBA, copied into the host's image.
bevelhost::Image imageFromArray(py::handle value) {
    const auto isPicture = [](const py::array& a) {
        return a.dtype().equal(py::dtype::of<uint8_t>()) && a.ndim() == 3 && a.shape(2) == 4;
    };
    // The type test comes first because the borrow after it does no checking of its own.
    if (!py::isinstance<py::array>(value) || !isPicture(py::reinterpret_borrow<py::array>(value))) {
        throw py::value_error("a background picture must be an (h, w, 4) uint8 RGBA array");
    }
    // A strided or Fortran-ordered array is repacked here, so the flat copy below reads row by
    // row: shape (2, 3, 4) gives 24 bytes, width 3, height 2.
    const auto a = py::array_t<uint8_t, py::array::c_style | py::array::forcecast>::ensure(value);
    bevelhost::Image image;
    image.width = static_cast<int>(a.shape(1));
    image.height = static_cast<int>(a.shape(0));
    image.rgba.assign(a.data(), a.data() + a.size());
    return image;
}

py::object textOrNone(const std::string& s) {
    return s.empty() ? py::none() : py::object(py::str(s));
}

}  // namespace

py::tuple renderSettings(py::handle settings, bool withMaps, py::handle background) {
    const nlohmann::json json = settingsFromPython(settings);
    std::optional<bevelhost::Image> backdrop;
    if (!background.is_none()) backdrop = imageFromArray(background);
    bevelhost::RenderJob job;
    bevelhost::Render r;
    {
        // An exception leaving this block takes the GIL back as it unwinds, before it is
        // translated for Python.
        const py::gil_scoped_release unlocked;
        job = bevelhost::renderJobFromSettings(json, bevelhost::kPython);
        // A background array wins over a file named in the settings, which is then not read.
        if (backdrop) {
            job.settings.background.kind = bevelhost::Background::Kind::Picture;
            job.settings.background.picture = std::move(*backdrop);
        } else if (!job.backgroundFile.empty()) {
#ifdef BEVEL_PYTHON_PNG_FILES
            // As bevel-render reads it: refused from its header when it has
            // far more pixels than the picture can use.
            const uint64_t pixels = uint64_t(job.width) * uint64_t(job.height);
            job.settings.background.kind = bevelhost::Background::Kind::Picture;
            job.settings.background.picture =
                bevelrender::readBackgroundPng(job.backgroundFile, pixels);
#else
            throw bevelhost::Error("the background file '" + job.backgroundFile + "' was not read");
#endif
        }
        job.settings.oneSampleMap = withMaps || !job.maps.empty();
        // The host takes the library's lock for each of its draws.
        r = bevelhost::renderShape(job.shape, job.width, job.height, job.settings);
    }
    py::object position = py::none(), intensity = py::none();
    if (job.settings.oneSampleMap) {
        const std::vector<py::ssize_t> shape{r.map.height, r.map.width};
        position = adopt(bevelhost::positionPlane(r.map), shape);
        intensity = adopt(bevelhost::intensityPlane(r.map), shape);
    }
    const py::ssize_t h = r.picture.height, w = r.picture.width;
    return py::make_tuple(adopt(std::move(r.picture.rgba), {h, w, 4}), position, intensity,
                          textOrNone(job.output), textOrNone(job.maps));
}

}  // namespace bevelpy
