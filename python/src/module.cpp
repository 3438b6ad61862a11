// The extension module bevel._bevel; the package bevel (bevel/__init__.py)
// is its public face.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "bevel.h"
#include "bevelhost/parallel.h"
#include "bevelhost/setting_table.h"
#include "bevelhost/settings.h"
#include "bevelhost/styles.h"
#include "fork_safety.h"
#include "output_file.h"
#include "picture.h"
#include "target.h"

namespace py = pybind11;

namespace {

// Builds the enum through Python's functional IntEnum call from (name, value) pairs. Members are
// ints, so they compare equal to the library's plain codes.
py::object errorCodes() {
    py::list members;
    for (const auto& [name, code] : {std::pair<const char*, int>{"OK", BEVEL_OK},
                                     {"BAD_BITMAP", BEVEL_ERR_BAD_BITMAP},
                                     {"NULL_POINTER", BEVEL_ERR_NULL_POINTER},
                                     {"UNPAIRED_EDGE", BEVEL_ERR_UNPAIRED_EDGE},
                                     {"NOT_SET_UP", BEVEL_ERR_NOT_SET_UP}}) {
        members.append(py::make_tuple(name, code));
    }
    // The module argument makes the class name bevel as its home instead of this extension module.
    py::object codes = py::module_::import("enum").attr("IntEnum")("ErrorCode", members,
                                                                   py::arg("module") = "bevel");
    codes.attr("__doc__") = "The library's sticky error codes (BEVEL_OK, BEVEL_ERR_...).";
    return codes;
}

py::tuple names(const std::vector<std::string_view>& list) {
    py::list out;
    // The length is passed along because a string_view need not end in a null character.
    for (std::string_view n : list) out.append(py::str(n.data(), n.size()));
    return py::tuple(out);
}

}  // namespace

PYBIND11_MODULE(_bevel, m) {
    m.doc() = "The bevel library and its reference host, for the package bevel.";
    bevelpy::keepLibraryLockAcrossFork();

    // Kept for the life of the process: the translators below raise it.
    static auto* error = new py::object(py::exception<bevelhost::Error>(m, "Error"));
    error->attr("__doc__") =
        "A render or library call failed; the message says why.  Errors of "
        "bevel.Target calls carry the library's code as `code` (an ErrorCode), "
        "others None.";
    error->attr("__module__") = "bevel";
    error->attr("code") = py::none();
    m.attr("ErrorCode") = errorCodes();

    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const bevelhost::SettingsError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const bevelhost::Error& e) {
            PyErr_SetString(error->ptr(), e.what());
        } catch (const bevelpy::LibraryFailure& f) {
            py::object instance = (*error)(f.message);
            instance.attr("code") = py::module_::import("bevel._bevel").attr("ErrorCode")(f.code);
            PyErr_SetObject(error->ptr(), instance.ptr());
        }
    });

    m.def("_render", &bevelpy::renderSettings, py::arg("settings"), py::arg("with_maps"),
          py::arg("background") = py::none());
    // A pool already keeps every processor busy with whole pictures; its
    // workers draw each one on a single thread so that they do not crowd out
    // one another.
    m.def("_limit_host_threads", &bevelhost::limitHostThreads, py::arg("threads"));
    // The processors this process may use: its CPU set within its cgroup's quota.
    m.def("_available_processors", &bevelhost::availableProcessors);
    bevelpy::defineTarget(m);
#ifdef BEVEL_PYTHON_PNG_FILES
    bevelpy::defineWriteFile(m);
    m.attr("_READS_PNG") = true;
#else
    m.attr("_READS_PNG") = false;
#endif

    m.attr("SETTINGS") = names(bevelhost::settingNames(bevelhost::kPython));
    // The rows of the host's setting table, for the type stubs (make_stub.py).
    m.attr("_SETTING_TABLE") = bevelhost::settingTableJson(bevelhost::kPython).dump();
    std::vector<std::string_view> styles;
    for (int s = 0; s < bevelhost::kStyleCount; ++s) styles.push_back(bevelhost::styleName(s));
    m.attr("STYLES") = names(styles);
    m.attr("LIBRARY_VERSION") = BevelGetVersion();
}
