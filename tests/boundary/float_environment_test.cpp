// The library's results do not depend on the floating-point state the caller
// left, and every exported call hands that state back exactly as it was.
#include "boundary/float_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "bevel.h"
#include "boundary/context.h"
#include "support/caller_float_state.h"

namespace bevel_test {

void PrintTo(const CallerFloatState& state, std::ostream* os) { *os << state.name; }

}  // namespace bevel_test

namespace {

using bevel_test::CallerFloatState;
using bevel_test::FloatControlState;

constexpr int kWidth = 24;
constexpr int kHeight = 24;
constexpr int32_t kPixel = 65536;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSignallingNaN = std::numeric_limits<double>::signaling_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInff = std::numeric_limits<float>::infinity();
constexpr float kDenormalTilt = 1e-41f;  // a denormal float: DAZ reads it as 0

struct Light {
    float azimuth, tilt;
};

// Ordinary lights, one whose constants underflow into float denormals, and
// angles that are not numbers at all.
constexpr Light kLights[] = {{135.0f, 30.0f}, {180.0f, 45.0f}, {0.0f, kDenormalTilt},
                             {33.3f, 60.0f},  {180.0f, 90.0f}, {kNaNf, kNaNf},
                             {kInff, 20.0f},  {1e30f, -1e30f}, {-7.25f, 1e-30f}};

struct Direction {
    double nx, ny;
};

constexpr Direction kDirections[] = {{0.6, -0.8},
                                     {1.0, 0.0},
                                     {1e-310, 0.5},
                                     {kNaN, 0.0},
                                     {1e300, -1e300},
                                     {0.0, 0.0},
                                     {kInf, -kInf},
                                     {kSignallingNaN, 1.0},
                                     {0.70710678, 0.70710678}};

struct Facet {
    bool quad;
    int32_t points[8];
};

constexpr Facet kFacets[] = {
    // A steep triangle across most of the target.
    {false,
     {3 * kPixel + 123, 1 * kPixel + 7, 20 * kPixel + 999, 22 * kPixel + 32768, 2 * kPixel + 40000,
      19 * kPixel + 5}},
    // A slanted quad, outer line P0-P1.
    {true,
     {2 * kPixel, 3 * kPixel + 11, 21 * kPixel + 3, 6 * kPixel + 77, 18 * kPixel + 500,
      20 * kPixel + 1, 4 * kPixel + 9, 15 * kPixel}},
    // A bow tie: even-odd interior.
    {true,
     {1 * kPixel, 1 * kPixel, 22 * kPixel, 22 * kPixel, 22 * kPixel, 1 * kPixel, 1 * kPixel,
      22 * kPixel}},
    // A facet a few units thick: steps near the 64-bit limit.
    {true, {0, 23 * kPixel, 23 * kPixel, 0, 23 * kPixel + 3, 2, 3, 23 * kPixel + 2}},
    // The extremes of the coordinate range.
    {false, {INT32_MIN, INT32_MIN, INT32_MAX, 12 * kPixel, 5 * kPixel, INT32_MAX}},
};

struct Target {
    BevelBitmapInfoHeader header{};
    std::vector<uint32_t> pixels;
    Target() : pixels(kWidth * kHeight, 0xA5A5FFFFu) {
        header.biSize = sizeof header;
        header.biWidth = kWidth;
        header.biHeight = kHeight;
        header.biPlanes = 1;
        header.biBitCount = 32;
    }
};

// Records every observable result and the library's working values.
class Recorder {
  public:
    explicit Recorder(const CallerFloatState& state)
        : state_(state), startUp_(bevel_test::readFloatControlState()) {}

    // Runs one library call under the caller's state and checks that the
    // state comes back unchanged, flags included.
    template <class Call>
    void call(Call&& libraryCall) {
        bevel_test::applyCallerFloatState(startUp_, state_);
        const FloatControlState before = bevel_test::readFloatControlState();
        const int32_t result = libraryCall();
        const FloatControlState after = bevel_test::readFloatControlState();
        bevel_test::restoreFloatControlState(startUp_);
        EXPECT_EQ(before, after) << "caller state " << state_.name << " not restored, call "
                                 << calls_;
        ++calls_;
        append(result);
        append(BevelGetError());
    }

    template <class T>
    void append(const T& value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        record_.insert(record_.end(), bytes, bytes + sizeof value);
    }
    void appendBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        record_.insert(record_.end(), bytes, bytes + size);
    }

    const std::vector<uint8_t>& record() const { return record_; }

  private:
    CallerFloatState state_;
    FloatControlState startUp_;
    std::vector<uint8_t> record_;
    int calls_ = 0;
};

// Arithmetic leaves NaN's sign and payload open (WebAssembly engines give
// either sign, depending on which of their compilers ran the code), so every
// NaN is recorded as the same one.
template <class T>
void appendNumber(Recorder& r, T value) {
    r.append(value != value ? std::numeric_limits<T>::quiet_NaN() : value);
}

void recordWorkingValues(Recorder& r) {
    const bevel::BevelContext& ctx = bevel::context();
    const bevel::LightState& light = ctx.light;
    for (float v : {light.plane.Lx, light.plane.Ly, light.plane.Lz, light.profile.Kx,
                    light.profile.Ky, light.profile.c})
        appendNumber(r, v);
    r.appendBytes(light.profile.normalTable, sizeof light.profile.normalTable);
    const bevel::FacetGradient& g = ctx.fill.gradient;
    for (double v : {g.ux, g.uy, g.det, g.gx, g.gy}) appendNumber(r, v);
    r.append(g.stepX);
    r.append(g.stepY);
    r.append(g.rowPos);
    const bevel::FacetShading& s = ctx.fill.shading;
    r.append(s.planeIntensity);
    r.appendBytes(s.bandTable, sizeof s.bandTable);
    r.append(s.k);
    r.append(s.outerIntensity);
    r.append(s.innerIntensity);
}

// Every style under every light, every facet in every direction, and the
// failure paths.
std::vector<uint8_t> runWorkload(const CallerFloatState& state) {
    bevel::context() = bevel::BevelContext{};
    Recorder r(state);
    int32_t points[8] = {};
    r.call([&] { return BevelFillQuad(points, 1.0, 0.0); });  // before set-up
    for (int style = 0; style < 15; ++style) {
        for (const Light& light : kLights) {
            Target target;
            r.call([&] {
                return BevelSetTarget(&target.header, target.pixels.data(), style, light.azimuth,
                                      light.tilt);
            });
            recordWorkingValues(r);
            for (const Facet& facet : kFacets) {
                for (const Direction& d : kDirections) {
                    r.call([&] {
                        return facet.quad ? BevelFillQuad(facet.points, d.nx, d.ny)
                                          : BevelFillTriangle(facet.points, d.nx, d.ny);
                    });
                    recordWorkingValues(r);
                }
            }
            r.appendBytes(target.pixels.data(), target.pixels.size() * 4);
        }
    }
    // The failure exits.
    Target target;
    r.call([&] { return BevelSetTarget(&target.header, nullptr, 0, 1.0f, 2.0f); });
    r.call([&] { return BevelSetTarget(nullptr, target.pixels.data(), 0, 1.0f, 2.0f); });
    target.header.biBitCount = 24;
    r.call([&] { return BevelSetTarget(&target.header, target.pixels.data(), 0, 1.0f, 2.0f); });
    r.call([&] { return BevelFillTriangle(nullptr, 1.0, 0.0); });
    r.call([] { return BevelClearError(); });
    return r.record();
}

class CallerStateTest : public ::testing::TestWithParam<CallerFloatState> {};

TEST_P(CallerStateTest, ResultsMatchTheDefaultStateByteForByte) {
    const std::vector<uint8_t> expected = runWorkload(bevel_test::kDefaultCallerState);
    const std::vector<uint8_t> actual = runWorkload(GetParam());
    ASSERT_EQ(expected.size(), actual.size());
    size_t firstDifference = 0;
    while (firstDifference < expected.size() &&
           expected[firstDifference] == actual[firstDifference])
        ++firstDifference;
    EXPECT_EQ(firstDifference, expected.size()) << "first differing byte of the record";
}

INSTANTIATE_TEST_SUITE_P(FloatEnvironment, CallerStateTest,
                         ::testing::ValuesIn(bevel_test::kNonDefaultCallerStates),
                         [](const auto& info) { return std::string(info.param.name); });

// Inside the library, whatever the caller left: round to nearest, no
// flush-to-zero or denormals-are-zero, every exception masked and no flag
// raised; on 32-bit x86 also the x87 precision its C library is written for.
// (The tests above show only that the results do not depend on the caller.)
TEST(FloatEnvironment, TheLibraryComputesInItsOwnFixedState) {
    std::vector<CallerFloatState> states = {bevel_test::kDefaultCallerState};
    for (const CallerFloatState& s : bevel_test::kNonDefaultCallerStates) states.push_back(s);
    const FloatControlState startUp = bevel_test::readFloatControlState();
    for (const CallerFloatState& state : states) {
        bevel_test::applyCallerFloatState(startUp, state);
        FloatControlState inside;
        {
            const bevel::FloatEnvironmentScope libraryState;
            inside = bevel_test::readFloatControlState();
        }
        bevel_test::restoreFloatControlState(startUp);
#if defined(BEVEL_TEST_X86)
        // SSE does the library's arithmetic (on x86-64 the x87 unit is left
        // as the caller had it: nothing in the library uses it there).
        EXPECT_EQ(inside.mxcsr, 0x1F80u) << state.name;  // masks only: the reset value
#else
        EXPECT_EQ(inside.rounding, FE_TONEAREST) << state.name;
#endif
#if defined(__i386__)
        // Masks (bit 6 reads as one) and round to nearest; 53-bit precision
        // on Windows, 64-bit elsewhere; no flag.
        EXPECT_EQ(inside.x87Status & 0x3F, 0) << state.name;
#if defined(_WIN32)
        EXPECT_EQ(inside.x87Control & 0x0FFF, 0x027F) << state.name;
#else
        EXPECT_EQ(inside.x87Control & 0x0FFF, 0x037F) << state.name;
#endif
#endif
    }
}

// Directly: the call leaves the caller's own raised flags in place and adds
// none, even when its arithmetic meets NaN, infinities and overflow.
TEST(FloatEnvironment, NoFlagRaisedByBadArguments) {
    const FloatControlState startUp = bevel_test::readFloatControlState();
    Target target;
    bevel::context() = bevel::BevelContext{};
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(BevelSetTarget(&target.header, target.pixels.data(), 2, kInff, kNaNf), 0);
    ASSERT_EQ(BevelFillQuad(kFacets[1].points, kSignallingNaN, 1e308), 0);
    ASSERT_EQ(BevelFillTriangle(kFacets[4].points, -kInf, kNaN), 0);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    bevel_test::restoreFloatControlState(startUp);
}

}  // namespace
