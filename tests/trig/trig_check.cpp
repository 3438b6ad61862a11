// The library's sine and cosine over float angles, as the light set-up makes
// their arguments (angle in degrees, a float, times the double nearest
// pi/180), compared with the C library's sin and cos.
//
//   trig_check [--stride S] [--offset O] [--threads T] [--no-libm]
//              [--expect-digest HEX]
//
// visits the float bit patterns O, O + S, O + 2S, ... below 2^32 (all of them
// by default: NaNs and infinities included) and prints one line per result
// that differs from the C library's:
//
//   sin <float bits> <argument> <ours> <libm>
//
// with the doubles in hexadecimal, for decide_rounding.py to judge, then a
// summary with a digest of all our results.  The digest does not depend on
// the thread count, so it can be compared across platforms.
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/sine_cosine.h"
#include "shading/plane_light.h"

namespace {

// Bits as another type (std::bit_cast is missing from emscripten's C++
// library).
template <class To, class From>
To bitCast(From value) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &value, sizeof to);
    return to;
}

struct Options {
    uint64_t stride = 1;
    uint64_t offset = 0;
    unsigned threads = 1;
    bool compareWithLibm = true;
    bool expectDigest = false;
    uint64_t expectedDigest = 0;
};

struct Difference {
    uint32_t angleBits;
    const char* function;
    double argument, ours, libm;
};

// The angles are cut into this many pieces whatever the thread count, and
// each piece's digest is folded in order.
constexpr uint64_t kPieces = 1024;

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325u;
constexpr uint64_t kFnvPrime = 0x100000001B3u;

uint64_t fold(uint64_t digest, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        digest = (digest ^ ((value >> (8 * i)) & 0xFF)) * kFnvPrime;
    }
    return digest;
}

bool sameResult(double a, double b) {
    return bitCast<uint64_t>(a) == bitCast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// NaNs fold as one value: their payloads are not part of the contract.
uint64_t digestBits(double v) { return std::isnan(v) ? 0x7FF8000000000000u : bitCast<uint64_t>(v); }

struct Piece {
    uint64_t digest = kFnvOffset;
    uint64_t visited = 0;
    std::vector<Difference> differences;
};

void runPiece(const Options& options, uint64_t first, uint64_t last, Piece& piece) {
    for (uint64_t index = first; index < last; ++index) {
        const uint32_t bits = static_cast<uint32_t>(options.offset + index * options.stride);
        const double x = bitCast<float>(bits) * bevel::kRadiansPerDegree;
        const bevel::SineCosine ours = bevel::sineCosine(x);
        piece.digest = fold(fold(piece.digest, digestBits(ours.sine)), digestBits(ours.cosine));
        ++piece.visited;
        if (!options.compareWithLibm) continue;
        const double libmSine = std::sin(x);
        const double libmCosine = std::cos(x);
        if (!sameResult(ours.sine, libmSine)) {
            piece.differences.push_back({bits, "sin", x, ours.sine, libmSine});
        }
        if (!sameResult(ours.cosine, libmCosine)) {
            piece.differences.push_back({bits, "cos", x, ours.cosine, libmCosine});
        }
    }
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--stride" && hasValue) {
            options.stride = std::strtoull(argv[++i], nullptr, 0);
        } else if (arg == "--offset" && hasValue) {
            options.offset = std::strtoull(argv[++i], nullptr, 0);
        } else if (arg == "--threads" && hasValue) {
            options.threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg == "--no-libm") {
            options.compareWithLibm = false;
        } else if (arg == "--expect-digest" && hasValue) {
            options.expectDigest = true;
            options.expectedDigest = std::strtoull(argv[++i], nullptr, 16);
        } else {
            return false;
        }
    }
    return options.stride > 0 && options.offset < options.stride && options.threads > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: trig_check [--stride S] [--offset O < S] [--threads T] [--no-libm] "
                     "[--expect-digest HEX]\n");
        return 2;
    }
    const uint64_t count =
        ((uint64_t{1} << 32) - options.offset + options.stride - 1) / options.stride;

    std::vector<Piece> pieces(kPieces);
    std::atomic<uint64_t> next{0};
    auto worker = [&] {
        for (uint64_t p; (p = next.fetch_add(1)) < kPieces;) {
            runPiece(options, count * p / kPieces, count * (p + 1) / kPieces, pieces[p]);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < options.threads; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads) thread.join();

    uint64_t digest = kFnvOffset, visited = 0, differing = 0;
    for (const Piece& piece : pieces) {
        digest = fold(digest, piece.digest);
        visited += piece.visited;
        uint32_t lastAngle = 0;
        bool any = false;
        for (const Difference& d : piece.differences) {
            std::printf("%s 0x%08" PRIX32 " %a %a %a\n", d.function, d.angleBits, d.argument,
                        d.ours, d.libm);
            if (!any || d.angleBits != lastAngle) ++differing;
            any = true;
            lastAngle = d.angleBits;
        }
    }
    std::printf("checked %" PRIu64 " angles, %" PRIu64 " differ from libm, digest %016" PRIX64 "\n",
                visited, differing, digest);
    if (options.expectDigest && digest != options.expectedDigest) {
        std::printf("expected digest %016" PRIX64 "\n", options.expectedDigest);
        return 1;
    }
    return 0;
}
