#include "target.h"

#include <pybind11/numpy.h>

#include <array>
#include <atomic>
#include <limits>
#include <optional>
#include <vector>

#include "bevel.h"
#include "bevelhost/bevel_map.h"
#include "bevelhost/library_target.h"

namespace py = pybind11;

namespace bevelpy {

namespace {

// The array must be the library's target as it is: 32-bit pixels in native
// order, rows one after the other, writeable.  Anything else would need a
// copy, which would draw somewhere the caller never sees.
py::array checkedPixels(const py::object& pixels) {
    if (!py::isinstance<py::array>(pixels)) {
        throw py::value_error("pixels must be a numpy array of uint32, shape (height, width)");
    }
    py::array a = py::reinterpret_borrow<py::array>(pixels);
    if (!a.dtype().equal(py::dtype::of<uint32_t>())) {
        throw py::value_error("pixels must have dtype uint32 in native byte order, not " +
                              std::string(py::str(a.dtype())));
    }
    if (a.ndim() != 2) throw py::value_error("pixels must have shape (height, width)");
    // Contiguous does not imply aligned: an array laid over a byte buffer at an odd offset is the
    // one without the other. Hence both tests.
    if (!(a.flags() & py::array::c_style) || !a.attr("flags").attr("aligned").cast<bool>()) {
        throw py::value_error("pixels must be C-contiguous and aligned (numpy.ascontiguousarray)");
    }
    if (!a.writeable()) throw py::value_error("pixels must be writeable");
    // Only guards the casts to int in the constructor. The library's tighter limits apply at
    // set-up: a width of 20000 passes here and fails there with BAD_BITMAP.
    constexpr auto kMaxSide = static_cast<py::ssize_t>(std::numeric_limits<int32_t>::max());
    if (a.shape(0) > kMaxSide || a.shape(1) > kMaxSide) {
        throw py::value_error("pixels has more rows or columns than a bitmap header holds");
    }
    return a;
}

// The bytes an object's memory spans, as its owner knows them.
struct Extent {
    uintptr_t begin = 0, end = 0;
};

std::optional<Extent> bufferExtent(py::handle owner) {
    Py_buffer view;
    if (PyObject_GetBuffer(owner.ptr(), &view, PyBUF_SIMPLE) != 0) {
        PyErr_Clear();
        return std::nullopt;
    }
    const auto begin = reinterpret_cast<uintptr_t>(view.buf);
    const Extent e{begin, begin + static_cast<uintptr_t>(view.len)};
    PyBuffer_Release(&view);
    return e;
}

// What keeps the pixels where they are while a Target draws into them.  A
// weak reference to each array on the way to the memory's owner makes numpy
// refuse to resize it, even with refcheck=False, which would otherwise free
// the memory under the Target; and the memory's owner, where known, must
// hold every byte the array claims (numpy's as_strided claims any).
class PixelMemory {
  public:
    explicit PixelMemory(const py::array& pixels) {
        const auto begin = reinterpret_cast<uintptr_t>(pixels.data());
        const Extent claimed{begin, begin + static_cast<uintptr_t>(pixels.nbytes())};
        const std::optional<Extent> owned = ownerExtent(pixels);
        if (owned && (claimed.begin < owned->begin || claimed.end > owned->end)) {
            throw py::value_error(
                "pixels reach outside the memory they view (strides or a shape beyond its "
                "buffer); make the array with numpy.zeros or numpy.ascontiguousarray");
        }
    }

  private:
    // Walks from the array through its bases to the object that owns the
    // memory; none if that owner says nothing of its size.
    std::optional<Extent> ownerExtent(py::handle object) {
        for (int steps = 0; steps < 64 && !object.is_none(); ++steps) {
            if (py::isinstance<py::array>(object)) {
                const auto a = py::reinterpret_borrow<py::array>(object);
                held_.push_back(py::weakref(py::handle(a), py::none()));
                if (a.owndata()) {
                    const auto begin = reinterpret_cast<uintptr_t>(a.data());
                    return Extent{begin, begin + static_cast<uintptr_t>(a.nbytes())};
                }
                object = a.base();
                continue;
            }
            if (const std::optional<Extent> e = bufferExtent(object)) return e;
            if (!py::hasattr(object, "base")) return std::nullopt;
            object = object.attr("base");  // numpy's DummyArray of as_strided
        }
        return std::nullopt;
    }

    std::vector<py::weakref> held_;
};

// Corner coordinates in 16.16 fixed point: `count` integers, flat or in
// (x, y) pairs.
std::array<BevelFixed16, 8> fixedPoints(py::handle points, size_t count) {
    std::vector<py::object> flat;
    // A numpy array becomes nested lists of Python numbers, so the loops below see the same shapes
    // whatever the caller passed.
    const py::object items = py::hasattr(points, "tolist")
                                 ? points.attr("tolist")()
                                 : py::reinterpret_borrow<py::object>(points);
    if (!py::isinstance<py::sequence>(items) || py::isinstance<py::str>(items)) {
        throw py::value_error("points must be a sequence of integers");
    }
    for (py::handle item : py::reinterpret_borrow<py::sequence>(items)) {
        // Opens one level of nesting: [(0, 0), (65536, 0), (0, 65536)] gives 0, 0, 65536, 0, 0,
        // 65536. A sequence nested deeper stays one item and fails the integer test below.
        if (py::isinstance<py::sequence>(item) && !py::isinstance<py::str>(item)) {
            for (py::handle v : py::reinterpret_borrow<py::sequence>(item)) {
                flat.push_back(py::reinterpret_borrow<py::object>(v));
            }
        } else {
            flat.push_back(py::reinterpret_borrow<py::object>(item));
        }
    }
    if (flat.size() != count) {
        throw py::value_error("points must hold " + std::to_string(count) + " coordinates, not " +
                              std::to_string(flat.size()));
    }
    // Zero-filled, so a triangle's two spare slots at the end hold 0.
    std::array<BevelFixed16, 8> fixed{};
    for (size_t i = 0; i < count; ++i) {
        // bool is a subclass of int and would pass as 0 or 1, so it is refused by name. Floats
        // have no __index__, so 1.5 is refused rather than cut to 1.
        if (PyBool_Check(flat[i].ptr()) || !PyIndex_Check(flat[i].ptr())) {
            throw py::value_error("points must be integers in 16.16 fixed point (65536 a pixel)");
        }
        // __index__ may run Python code that raises; a null result passes that exception on
        // unchanged.
        const auto n = py::reinterpret_steal<py::int_>(PyNumber_Index(flat[i].ptr()));
        if (!n) throw py::error_already_set();
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(n.ptr(), &overflow);
        // Beyond 64 bits the call sets overflow and returns -1, which would look like a valid
        // coordinate, so the flag is tested too. The 32-bit limit lies just under 32768 pixels:
        // 32768 * 65536 is 2147483648, one too many.
        if (overflow || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max()) {
            throw py::value_error("points must fit in 32 bits");
        }
        fixed[i] = static_cast<BevelFixed16>(v);
    }
    return fixed;
}

// A bare cast would wrap: 4294967296 would become 0, which is a valid style.
int32_t int32Of(long long v, const char* what) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        throw py::value_error(std::string(what) + " must fit in 32 bits");
    }
    return static_cast<int32_t>(v);
}

// Ids start at 1 because 0 is recorded when no target is bound. Unlike an address, an id is not
// used again, so a new Target cannot be taken for a destroyed one.
uint64_t nextTargetId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

// Each Target keeps its own set-up and its own sticky error, as though it
// had a context of its own: before a fill the library is bound to this
// target again if another one (or a picture render) used it in between.
class Target {
  public:
    explicit Target(const py::object& pixels)
        : pixels_(checkedPixels(pixels)),
          memory_(pixels_),
          header_(bevelhost::bitmapHeader(static_cast<int>(pixels_.shape(1)),
                                          static_cast<int>(pixels_.shape(0)))),
          data_(pixels_.mutable_data()) {}

    // Leaves the library bound to no pixels if it still holds these, as a
    // LibraryTarget does, so that no fill can reach them once they are freed.
    ~Target() {
        // The GIL goes before the lock is taken, here and in the other methods, so a thread
        // waiting for the lock does not stall Python. Destruction runs in reverse, so the lock is
        // dropped before the GIL is awaited.
        const py::gil_scoped_release unlocked;
        bevelhost::LibraryAccess library;
        // Someone else's binding must stay, as they may go on drawing without a new set-up.
        if (library.boundBy() != id_) return;
        // Set-up refuses null pixels but accepts a 0 by 0 bitmap, so a real address is needed. It
        // is static because the library keeps the pointer after the call.
        static uint32_t nothing;
        const BevelBitmapInfoHeader empty = bevelhost::bitmapHeader(0, 0);
        BevelSetTarget(&empty, &nothing, 0, 0.0f, 0.0f);
        BevelClearError();
        library.recordBinding(0);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    void setUp(long long style, float azimuth, float tilt) {
        const SetUp s{int32Of(style, "style"), azimuth, tilt};
        int32_t failed = BEVEL_OK;
        {
            const py::gil_scoped_release unlocked;
            bevelhost::LibraryAccess library;
            failed = bind(library, s);
            // Kept only on success: after a failed call, later fills go on with the previous
            // set-up, if there was one.
            if (failed == BEVEL_OK) setUp_ = s;
        }
        raiseOnFailure(failed);
    }

    void fill(py::handle points, double nx, double ny, bool quad) {
        const std::array<BevelFixed16, 8> p = fixedPoints(points, quad ? 8 : 6);
        int32_t failed = BEVEL_OK;
        {
            const py::gil_scoped_release unlocked;
            bevelhost::LibraryAccess library;
            // The library's own check cannot serve here, since it passes whenever any other target
            // is bound. A failure here never reaches the library, so the code is stored directly.
            if (!setUp_) {
                failed = error_ = BEVEL_ERR_NOT_SET_UP;
            } else if (library.boundBy() == id_ || (failed = bind(library, *setUp_)) == BEVEL_OK) {
                failed = record(quad ? BevelFillQuad(p.data(), nx, ny)
                                     : BevelFillTriangle(p.data(), nx, ny));
            }
        }
        raiseOnFailure(failed);
    }

    // Read and cleared without the lock, which is why the field is atomic.
    int32_t error() const { return error_; }
    void clearError() { error_ = BEVEL_OK; }
    py::array pixels() const { return pixels_; }

  private:
    // What a repeated bind needs besides the header and pixels, which stay fixed for the object's
    // life.
    struct SetUp {
        int32_t style;
        float azimuth, tilt;
    };

    // A failed set-up leaves the library's binding as it was.
    int32_t bind(bevelhost::LibraryAccess& library, const SetUp& s) {
        const int32_t failed = record(BevelSetTarget(&header_, data_, s.style, s.azimuth, s.tilt));
        // Recorded only on success, so the recorded id keeps matching what the library really
        // holds.
        if (failed == BEVEL_OK) library.recordBinding(id_);
        return failed;
    }

    // Under the lock: moves the library's sticky error, if the call failed,
    // to this target's, so that another target never sees it.
    int32_t record(int32_t result) {
        // Success leaves error_ alone, so an earlier failure stays visible until clearError.
        if (result == 0) return BEVEL_OK;
        const int32_t code = BevelGetError();
        BevelClearError();
        error_ = code;
        return code;
    }

    static void raiseOnFailure(int32_t code) {
        if (code != BEVEL_OK) throw LibraryFailure{code, bevelhost::libraryErrorText(code)};
    }

    py::array pixels_;
    PixelMemory memory_;
    BevelBitmapInfoHeader header_;
    void* data_;  // the array's own memory, which pixels_ keeps alive
    uint64_t id_ = nextTargetId();
    std::optional<SetUp> setUp_;            // written and read under the lock
    std::atomic<int32_t> error_{BEVEL_OK};  // sticky, as the library's
};

}  // namespace

void defineTarget(py::module_& m) {
    py::class_<Target>(m, "Target", R"(The bevel library itself, drawing into a numpy array.

Target(pixels) binds a numpy array of dtype uint32 and shape (height, width),
C-contiguous and writeable; it is used in place, never copied, and kept alive
by the Target.  Each pixel holds the position word in its low 16 bits (set
it to 0xFFFF so that any facet may draw there), bits 16-23 are never changed,
and the intensity is in bits 24-31: ``pixels & 0xFFFF`` and ``pixels >> 24``.

Calls of every Target and of bevel.render are serialised by one lock, with
the GIL released, so threads may use them freely.  Failures raise
bevel.Error with the library's code as ``code``; the code also stays in
``error`` until clear_error(), like the library's sticky error.)")
        .def(py::init<const py::object&>(), py::arg("pixels"))
        .def("set_up", &Target::setUp, py::arg("style"), py::arg("azimuth"), py::arg("tilt"),
             R"(Binds the pixels with a style (0 to 14; others mean 0) and the light:
azimuth in the bitmap plane and tilt from straight above, in degrees
(BevelSetTarget).  Raises bevel.Error with code BAD_BITMAP for a target the
library does not take (wider than 16384 or taller than 65536 pixels).)")
        .def(
            "fill_triangle",
            [](Target& t, py::handle points, double nx, double ny) {
                t.fill(points, nx, ny, false);
            },
            py::arg("points"), py::arg("nx"), py::arg("ny"),
            R"(Draws a triangle (BevelFillTriangle).  points: six integers x0, y0, x1, y1,
x2, y2 in 16.16 fixed point (65536 a pixel), flat or as three (x, y) pairs;
P0 is the outer point, P1-P2 the inner line.  (nx, ny): the unit direction
the facet leans to.  Raises bevel.Error (code NOT_SET_UP) before set_up.)")
        .def(
            "fill_quad",
            [](Target& t, py::handle points, double nx, double ny) {
                t.fill(points, nx, ny, true);
            },
            py::arg("points"), py::arg("nx"), py::arg("ny"),
            R"(Draws a quad (BevelFillQuad).  points: eight integers x0, y0 ... x3, y3 in
16.16 fixed point, flat or as four (x, y) pairs; P0-P1 is the outer line,
the line through P2 parallel to it the inner line.)")
        .def_property_readonly(
            "error",
            [](const Target& t) {
                // The enum is looked up when the property is read, so it need not exist yet when
                // this class is defined.
                return py::module_::import("bevel._bevel").attr("ErrorCode")(t.error());
            },
            "The sticky error code of this target's calls (an ErrorCode).")
        .def("clear_error", &Target::clearError, "Resets error to ErrorCode.OK.")
        .def_property_readonly("pixels", &Target::pixels, "The array drawn into.");
}

}  // namespace bevelpy
