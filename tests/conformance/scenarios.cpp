#include "scenarios.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bevel.h"
#include "digest.h"
#include "facets.h"
#include "seeded_random.h"

namespace bevel_conformance {

namespace {

// Two pixel buffers, so that a failed set-up can leave the library bound to
// the previous scenario's buffer while the next one is prepared.  Each holds
// the largest target drawn below (3 x 32768 pixels) and a guard
// zone that no call may touch.
constexpr size_t kBufferBytes = size_t{1} << 19;
constexpr size_t kGuardBytes = 256;

// Larger targets get their facets in a window of this many pixels.
constexpr int32_t kFocusWindow = 128;
// Windows stay below this row and column, so that corners a few thousand
// pixels beyond them still fit in Fixed16.
constexpr int32_t kFocusLimit = 28000;

enum class Call : int32_t {
    GetVersion = 1,
    SetTarget,
    FillTriangle,
    FillQuad,
    ClearError,
    GetError,
};

struct Target {
    int32_t width, height;
    size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

class ScenarioRun {
  public:
    explicit ScenarioRun(const RunOptions& options) : rng_(options.seed), trace_(options.trace) {
        for (auto& buffer : buffers_) buffer.assign(kBufferBytes + kGuardBytes, 0);
    }

    uint64_t run(int scenarios) {
        fillsBeforeAnySetUp();
        for (int i = 0; i < scenarios; ++i) {
            scenario_ = i;
            scenario();
            if (trace_ >= 1) std::printf("scenario %d digest %016" PRIx64 "\n", i, digest_.value());
        }
        return digest_.value();
    }

  private:
    // What every call leaves behind: its result, the sticky error and the
    // bytes of the target the library is bound to.
    void record(Call call, int32_t result) {
        const int32_t error = BevelGetError();
        digest_.addInt32(static_cast<int32_t>(call));
        digest_.addInt32(result);
        digest_.addInt32(error);
        if (bound_ >= 0) digest_.addBytes(buffers_[bound_].data(), boundTarget_.bytes());
        if (trace_ >= 2) {
            std::printf("  scenario %d call %d result %d error %d digest %016" PRIx64 "\n",
                        scenario_, static_cast<int>(call), result, error, digest_.value());
        }
    }

    void fillsBeforeAnySetUp() {
        const int32_t quad[8] = {0, 0, 4 << 16, 0, 4 << 16, 4 << 16, 0, 4 << 16};
        record(Call::GetVersion, BevelGetVersion());
        record(Call::FillQuad, BevelFillQuad(quad, 1.0, 0.0));
        record(Call::ClearError, BevelClearError());
        record(Call::FillTriangle, BevelFillTriangle(quad, 0.0, 1.0));
        record(Call::FillQuad, BevelFillQuad(nullptr, 1.0, 0.0));
    }

    void scenario() {
        digest_.addInt32(scenario_);
        const int buffer = bound_ == 0 ? 1 : 0;
        const Target target = drawTarget();
        fillPixels(buffer, target);
        extent_[buffer] = std::max(extent_[buffer], target.bytes());

        if (rng_.percent(30)) failingSetUp(buffer, target);
        if (rng_.percent(5)) fills(target, rng_.between(1, 3));  // into the old binding
        setUp(buffer, target);

        const int32_t draws = rng_.between(1, 20);
        for (int32_t i = 0; i < draws; ++i) {
            fills(target, 1);
            const uint32_t extra = rng_.below(100);
            if (extra < 5) {
                setUp(buffer, target);  // new style and light, same bitmap
            } else if (extra < 8) {
                failingSetUp(buffer, target);  // keeps the binding
            } else if (extra < 12) {
                record(Call::ClearError, BevelClearError());
            } else if (extra < 14) {
                record(Call::GetVersion, BevelGetVersion());
            }
        }

        // Nothing outside a bound target may change, in either buffer.
        for (int b = 0; b < 2; ++b) digest_.addBytes(buffers_[b].data(), extent_[b] + kGuardBytes);
    }

    Target drawTarget() {
        const uint32_t kind = rng_.below(100);
        if (kind < 78) return {rng_.between(1, 48), rng_.between(1, 48)};
        if (kind < 86) return {rng_.between(49, 160), rng_.between(1, 40)};
        if (kind < 90) {
            return rng_.percent(50) ? Target{0, rng_.between(0, 20)}
                                    : Target{rng_.between(0, 20), 0};
        }
        if (kind < 95) {
            return rng_.percent(50) ? Target{1, rng_.between(100, 400)}
                                    : Target{rng_.between(100, 400), 1};
        }
        // At the limits of the header check.
        const Target kLimits[] = {{16384, 1}, {16384, 4}, {1, 65536}, {2, 40000}, {3, 32768}};
        return rng_.pick(kLimits);
    }

    // Position words that accept any facet, or that some facets lose to, and
    // bytes 2 and 3 that must survive where nothing is written.
    void fillPixels(int buffer, const Target& target) {
        uint8_t* p = buffers_[buffer].data();
        const uint32_t kind = rng_.below(100);
        for (size_t i = 0; i < target.bytes(); i += 4) {
            const uint64_t r = rng_.next();
            uint16_t word = 0xFFFF;
            if (kind >= 60) word = static_cast<uint16_t>(kind < 85 ? r % 1100 : r);
            p[i] = static_cast<uint8_t>(word);
            p[i + 1] = static_cast<uint8_t>(word >> 8);
            p[i + 2] = static_cast<uint8_t>(r >> 16);
            p[i + 3] = static_cast<uint8_t>(r >> 24);
        }
    }

    // The header with the four fields the library reads; the rest is noise.
    BevelBitmapInfoHeader header(const Target& target) {
        BevelBitmapInfoHeader h;
        uint8_t noise[sizeof h];
        for (uint8_t& b : noise) b = static_cast<uint8_t>(rng_.next());
        std::memcpy(&h, noise, sizeof h);
        h.biWidth = target.width;
        h.biHeight = target.height;
        h.biPlanes = 1;
        h.biBitCount = 32;
        return h;
    }

    int32_t style() {
        if (rng_.percent(90)) return rng_.between(0, 14);
        const int32_t kOutOfRange[] = {15, 16, 255, 1000, -1, INT32_MIN, INT32_MAX};
        return rng_.pick(kOutOfRange);
    }

    // Degrees: the usual lights, multiples of 15, whole degrees and 1/64ths,
    // up to two turns either way.  All exact as floats.
    float angle() {
        switch (rng_.below(4)) {
            case 0: {
                const float kUsual[] = {0,   30,  45,  60,  90,  135,  180, 225,
                                        270, 315, 360, -45, -90, -180, 720};
                return rng_.pick(kUsual);
            }
            case 1:
                return static_cast<float>(rng_.between(-48, 48) * 15);
            case 2:
                return static_cast<float>(rng_.between(-360, 720));
            default:
                return static_cast<float>(rng_.between(-360 * 64, 720 * 64)) / 64.0f;
        }
    }

    void setUp(int buffer, const Target& target) {
        const BevelBitmapInfoHeader h = header(target);
        const int32_t s = style();
        const float azimuth = angle();
        const float tilt =
            rng_.percent(75) ? static_cast<float>(rng_.between(0, 90 * 4)) / 4.0f : angle();
        const int32_t result = BevelSetTarget(&h, buffers_[buffer].data(), s, azimuth, tilt);
        if (result == 0) {
            bound_ = buffer;
            boundTarget_ = target;
        }
        record(Call::SetTarget, result);
    }

    // A set-up that must fail and change nothing.
    void failingSetUp(int buffer, const Target& target) {
        BevelBitmapInfoHeader h = header(target);
        const BevelBitmapInfoHeader* headerArg = &h;
        void* pixels = buffers_[buffer].data();
        switch (rng_.below(12)) {
            case 0:
                pixels = nullptr;
                break;
            case 1:
                headerArg = nullptr;
                break;
            case 2:
                pixels = nullptr, headerArg = nullptr;
                break;
            case 3:
                h.biPlanes = rng_.percent(50) ? 0 : 2;
                break;
            case 4:
                h.biPlanes = 0x0101;
                break;
            case 5:
                h.biBitCount = 24;
                break;
            case 6:
                h.biBitCount = rng_.percent(50) ? 0 : 0x0120;
                break;
            case 7:
                h.biWidth = 16385;
                break;
            case 8:
                h.biWidth = rng_.percent(50) ? -1 : INT32_MIN;
                break;
            case 9:
                h.biHeight = 65537;
                break;
            case 10:
                h.biHeight = -100;
                break;
            default:
                h.biHeight = -1;
                break;
        }
        // One draw per statement: the order of evaluating arguments varies.
        const int32_t s = style();
        const float azimuth = angle();
        const float tilt = angle();
        const int32_t result = BevelSetTarget(headerArg, pixels, s, azimuth, tilt);
        if (result == 0) {  // must not happen; the digest shows it either way
            bound_ = buffer;
            boundTarget_ = target;
        }
        record(Call::SetTarget, result);
    }

    FocusBox focus(const Target& target) {
        auto window = [&](int32_t size, int32_t& lo, int32_t& hi) {
            if (size <= 160) {
                lo = 0;
                hi = size;
                return;
            }
            lo = rng_.between(0, std::min(size, kFocusLimit) - kFocusWindow);
            hi = lo + kFocusWindow;
        };
        FocusBox f;
        window(target.width, f.x0, f.x1);
        window(target.height, f.y0, f.y1);
        return f;
    }

    void fills(const Target& target, int32_t draws) {
        Facet facets[kMaxFacetsPerDraw];
        for (int32_t d = 0; d < draws; ++d) {
            const int count = drawFacets(rng_, focus(target), target.width, target.height, facets);
            for (int i = 0; i < count; ++i) fill(facets[i]);
        }
    }

    void fill(const Facet& facet) {
        const int32_t* points = facet.nullPoints ? nullptr : facet.points;
        if (facet.quad) {
            record(Call::FillQuad, BevelFillQuad(points, facet.nx, facet.ny));
        } else {
            record(Call::FillTriangle, BevelFillTriangle(points, facet.nx, facet.ny));
        }
    }

    SeededRandom rng_;
    int trace_;
    int scenario_ = -1;
    Digest digest_;
    std::vector<uint8_t> buffers_[2];
    size_t extent_[2] = {0, 0};
    int bound_ = -1;  // the buffer the library draws into, as its results say
    Target boundTarget_{0, 0};
};

}  // namespace

uint64_t runScenarios(const RunOptions& options) {
    ScenarioRun run(options);
    return run.run(options.scenarios);
}

}  // namespace bevel_conformance
