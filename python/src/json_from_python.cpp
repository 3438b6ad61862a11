/*
 * Turns Python values into the settings layer's JSON by asking what a value can do rather than
 * what its exact type is. A settings dictionary is walked one entry at a time, and each value goes
 * through a chain of checks in which the first match wins, so the order of the checks is part of
 * the behaviour. Containers and array-like values recurse through the same chain. The setting's
 * name travels down unchanged, so an error deep inside a nested list still names the setting the
 * caller wrote.
 */
#include "json_from_python.h"

namespace py = pybind11;

namespace bevelpy {

namespace {

[[noreturn]] void cannotUse(py::handle value, const std::string& key) {
    const std::string type = py::str(py::type::handle_of(value).attr("__name__"));
    throw py::value_error("setting \"" + key + "\" cannot be a " + type);
}

bool isText(py::handle v) { return PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()); }

}  // namespace

nlohmann::json jsonFromPython(py::handle v, const std::string& key) {
    if (v.is_none()) return nullptr;
    // Must come before the integer check: Python's bool is a subclass of int, and True would
    // otherwise arrive as the number 1.
    if (PyBool_Check(v.ptr())) return v.cast<bool>();
    if (py::hasattr(v, "tolist") && !isText(v)) {  // numpy arrays and scalars
        return jsonFromPython(v.attr("tolist")(), key);
    }
    if (PyIndex_Check(v.ptr())) {  // int and the like, not floats
        const py::int_ i = py::reinterpret_steal<py::int_>(PyNumber_Index(v.ptr()));
        // A null result means the object's own __index__ raised; that Python exception is passed
        // on as it is.
        if (!i) throw py::error_already_set();
        int overflow = 0;
        const long long n = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
        // Overflow is reported through the flag, not as a Python exception: 2**63 - 1 still fits,
        // 2**63 is refused here.
        if (overflow) throw py::value_error("setting \"" + key + "\" is out of range");
        return n;
    }
    if (PyFloat_Check(v.ptr()) || (py::hasattr(v, "__float__") && !isText(v))) {
        return py::float_(py::reinterpret_borrow<py::object>(v)).cast<double>();
    }
    if (PyUnicode_Check(v.ptr())) return v.cast<std::string>();
    if (py::hasattr(v, "__fspath__")) {
        // fsdecode also takes a path object whose __fspath__ gives bytes, so the JSON string is
        // made from str either way.
        return py::module_::import("os").attr("fsdecode")(v).cast<std::string>();
    }
    if (py::isinstance<py::dict>(v) ||
        py::isinstance(v, py::module_::import("collections.abc").attr("Mapping"))) {
        nlohmann::json object = nlohmann::json::object();
        for (auto item : py::reinterpret_borrow<py::object>(v).attr("items")()) {
            const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
            if (!PyUnicode_Check(pair[0].ptr())) {
                throw py::value_error("setting \"" + key + "\" has a key that is not a string");
            }
            object[pair[0].cast<std::string>()] = jsonFromPython(pair[1], key);
        }
        return object;
    }
    // Bytes count as a sequence in Python; the text check keeps them from becoming a list of
    // numbers, so they end in the error below.
    if (py::isinstance<py::sequence>(v) && !isText(v)) {
        nlohmann::json array = nlohmann::json::array();
        for (py::handle item : py::reinterpret_borrow<py::sequence>(v)) {
            array.push_back(jsonFromPython(item, key));
        }
        return array;
    }
    cannotUse(v, key);
}

nlohmann::json settingsFromPython(py::handle settings) {
    if (!py::isinstance<py::dict>(settings)) {
        throw py::value_error("the settings must be a dictionary of setting names to values");
    }
    nlohmann::json object = nlohmann::json::object();
    for (auto [name, value] : py::reinterpret_borrow<py::dict>(settings)) {
        if (!PyUnicode_Check(name.ptr())) throw py::value_error("setting names must be strings");
        const std::string key = name.cast<std::string>();
        object[key] = jsonFromPython(value, key);
    }
    return object;
}

}  // namespace bevelpy
