#include "json_from_python.h"

#include <unordered_set>
#include <vector>

namespace py = pybind11;

namespace bevelpy {

namespace {

bool isText(py::handle v) { return PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()); }

// One walk over a setting's value: where it is (for messages such as
// setting "shape[0][1]"), and which containers it is inside, so that a list
// holding itself, or an object whose tolist() returns itself, is named
// instead of followed until the C stack ends.
class Walk {
  public:
    explicit Walk(const std::string& key) : key_(key) {}

    nlohmann::json value(py::handle v) {
        if (v.is_none()) return nullptr;
        if (PyBool_Check(v.ptr())) return v.cast<bool>();
        if (py::hasattr(v, "tolist") && !isText(v)) {  // numpy arrays and scalars
            const Inside inside(*this, v);
            const py::object list = v.attr("tolist")();
            if (list.ptr() == v.ptr()) fail("has a tolist() that returns the object itself");
            return value(list);
        }
        if (PyIndex_Check(v.ptr())) return integer(v);
        if (PyFloat_Check(v.ptr()) || (py::hasattr(v, "__float__") && !isText(v))) {
            return py::float_(py::reinterpret_borrow<py::object>(v)).cast<double>();
        }
        if (PyUnicode_Check(v.ptr())) return v.cast<std::string>();
        if (py::hasattr(v, "__fspath__")) {
            return py::module_::import("os").attr("fsdecode")(v).cast<std::string>();
        }
        if (py::isinstance<py::dict>(v) ||
            py::isinstance(v, py::module_::import("collections.abc").attr("Mapping"))) {
            return object(v);
        }
        if (py::isinstance<py::sequence>(v) && !isText(v)) return array(v);
        const std::string type = py::str(py::type::handle_of(v).attr("__name__"));
        fail("cannot be a " + type);
    }

  private:
    // Deep enough for any shape document, an SVG tree's included; far short
    // of what the C stack holds.
    static constexpr size_t kMaxDepth = 256;

    // A container for as long as its items are read.
    class Inside {
      public:
        Inside(Walk& walk, py::handle container) : walk_(walk), id_(container.ptr()) {
            if (walk_.depth_ == kMaxDepth) {
                walk_.fail("is nested deeper than " + std::to_string(kMaxDepth) + " levels");
            }
            if (!walk_.open_.insert(id_).second) walk_.fail("contains itself");
            ++walk_.depth_;
        }
        ~Inside() {
            --walk_.depth_;
            walk_.open_.erase(id_);
        }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

      private:
        Walk& walk_;
        const void* id_;
    };

    // The position of an item, for as long as it is read.
    class At {
      public:
        At(Walk& walk, std::string step) : walk_(walk) { walk_.path_.push_back(std::move(step)); }
        ~At() { walk_.path_.pop_back(); }
        At(const At&) = delete;
        At& operator=(const At&) = delete;

      private:
        Walk& walk_;
    };

    nlohmann::json integer(py::handle v) {  // int and the like, not floats
        const py::int_ i = py::reinterpret_steal<py::int_>(PyNumber_Index(v.ptr()));
        if (!i) throw py::error_already_set();
        int overflow = 0;
        const long long n = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
        if (overflow) fail("is out of range");
        return n;
    }

    nlohmann::json object(py::handle v) {
        const Inside inside(*this, v);
        nlohmann::json object = nlohmann::json::object();
        for (auto item : py::reinterpret_borrow<py::object>(v).attr("items")()) {
            const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
            if (!PyUnicode_Check(pair[0].ptr())) fail("has a key that is not a string");
            const std::string name = pair[0].cast<std::string>();
            const At at(*this, "[\"" + name.substr(0, 40) + "\"]");
            object[name] = value(pair[1]);
        }
        return object;
    }

    nlohmann::json array(py::handle v) {
        const Inside inside(*this, v);
        nlohmann::json array = nlohmann::json::array();
        size_t index = 0;
        for (py::handle item : py::reinterpret_borrow<py::sequence>(v)) {
            const At at(*this, "[" + std::to_string(index++) + "]");
            array.push_back(value(item));
        }
        return array;
    }

    [[noreturn]] void fail(const std::string& why) const {
        // A deep path keeps its ends: shape[0][0][0]...[0][1].
        std::string where = key_;
        for (size_t i = 0; i < path_.size(); ++i) {
            if (path_.size() > 8 && i == 3) {
                where += "...";
                i = path_.size() - 3;
            }
            where += path_[i];
        }
        throw py::value_error("setting \"" + where + "\" " + why);
    }

    const std::string& key_;
    std::vector<std::string> path_;
    std::unordered_set<const void*> open_;
    size_t depth_ = 0;
};

}  // namespace

nlohmann::json jsonFromPython(py::handle v, const std::string& key) { return Walk(key).value(v); }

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
