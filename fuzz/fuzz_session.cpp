/*
 * Plays an input's bytes as a sequence of library calls and predicts the outcome of each. The
 * session keeps its own model of the library: whether a target is bound, its size and style, a
 * copy of its pixels and the error code that should be current. After a call the result, the error
 * code and, for fills, the pixels are compared with that model, and a mismatch aborts the process
 * so that the fuzzer reports the input. A successful set-up replaces the model, a checked fill
 * moves the pixel copy forward, and a refused call changes only the expected error.
 */
#include "fuzz_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "bevel.h"
#include "boundary/context.h"
#include "facet_reach.h"
#include "value_choices.h"

namespace bevel_fuzz {

using bevel_test::GuardedRegion;

namespace {

[[noreturn]] void checkFailed(const char* call, const char* what) {
    std::fprintf(stderr, "bevel fuzz check failed after %s: %s\n", call, what);
    std::fflush(stderr);
    std::abort();
}

bool isKnownErrorCode(int32_t code) {
    return code == BEVEL_OK || code == BEVEL_ERR_BAD_BITMAP || code == BEVEL_ERR_NULL_POINTER ||
           code == BEVEL_ERR_UNPAIRED_EDGE || code == BEVEL_ERR_NOT_SET_UP;
}

// The sides are unsigned, so a negative header value such as -100 shows up as a huge number and
// fails the upper limits.
struct HeaderChoice {
    uint32_t width, height;
    uint16_t planes, bitCount;
};

// The model's own statement of which headers the library must take; setTarget derives the expected
// result from it. Zero width or height is accepted.
bool isAcceptable(const HeaderChoice& h) {
    return h.planes == 1 && h.bitCount == 32 && h.width <= 16384 && h.height <= 65536;
}

// An accepted header whose buffer would be too big to compare after every
// call keeps its larger side and has the other one cut down.
void fitToComparableSize(HeaderChoice& h) {
    // The product is taken in 64 bits because sides from a raw header could overflow 32. The
    // largest accepted header, 16384 x 65536, would need 4 GiB per copy. Past this test both sides
    // are nonzero, so the divisions below are valid, and rounding down keeps the area within the
    // limit.
    if (!isAcceptable(h) || uint64_t{h.width} * h.height <= kMaxTargetPixels) return;
    if (h.width >= h.height) {
        h.height = kMaxTargetPixels / h.width;
    } else {
        h.width = kMaxTargetPixels / h.height;
    }
}

HeaderChoice chooseHeader(FuzzDataReader& in) {
    constexpr uint32_t kEdgeWidths[] = {0, 1, 16384, 16385, 65536, 0x80000000u, 0xFFFFFFFFu};
    constexpr uint32_t kEdgeHeights[] = {0,     1,           65536,      65537,
                                         40000, 0x80000000u, 0xFFFFFF9Cu /* -100 */};
    constexpr uint16_t kBadPlanesOrBits[] = {0, 2, 16, 24, 0xFFFF};
    HeaderChoice h{0, 0, 1, 32};
    // Five of the eight values, zero among them, lead to the default case with sides of 0 to 48,
    // so exhausted data still yields an acceptable header.
    switch (in.byte() % 8) {
        case 5:  // tall or wide
            // Both branches use the same ranges and differ in which side is read first, so either
            // one can get the last real bytes of a short input.
            if (in.oneIn(2)) {
                h.width = in.below(16385);
                h.height = in.below(65537);
            } else {
                h.height = in.below(65537);
                h.width = in.below(16385);
            }
            break;
        case 6:
            h.width = in.pick(kEdgeWidths);
            h.height = in.pick(kEdgeHeights);
            break;
        case 7:
            h.width = in.raw<uint32_t>();
            h.height = in.raw<uint32_t>();
            h.planes = in.raw<uint16_t>();
            h.bitCount = in.raw<uint16_t>();
            break;
        default:
            h.width = in.below(49);
            h.height = in.below(49);
            break;
    }
    if (in.oneIn(16)) h.planes = in.pick(kBadPlanesOrBits);
    if (in.oneIn(16)) h.bitCount = in.pick(kBadPlanesOrBits);
    // Has to follow the last change to planes and bit count, since only accepted headers are cut
    // down.
    fitToComparableSize(h);
    return h;
}

// Position words that accept any facet, some that refuse many, or random
// ones; byte 2 and byte 3 hold varied markers.
void paintTarget(FuzzDataReader& in, uint8_t* pixels, size_t count) {
    const uint8_t mode = in.byte() % 4;
    uint32_t state = in.raw<uint32_t>() | 1u;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;  // a small LCG: cheap varied values
        uint16_t word = 0xFFFF;
        // Words from 0 to 1099 fall on both sides of 1023, the largest position a fill may write.
        if (mode == 1) word = static_cast<uint16_t>((state >> 8) % 1100);
        if (mode == 2) word = static_cast<uint16_t>(state >> 16);
        if (mode == 3) word = 0;
        uint8_t* p = pixels + 4 * i;
        p[0] = static_cast<uint8_t>(word);
        p[1] = static_cast<uint8_t>(word >> 8);
        p[2] = static_cast<uint8_t>(state >> 3);
        p[3] = static_cast<uint8_t>(state >> 11);
    }
}

// The cast turns negative styles into large numbers, so one comparison catches both ends: -1 and
// 15 both become style 0.
int32_t normalizedStyle(int32_t style) { return static_cast<uint32_t>(style) <= 14u ? style : 0; }

// Plane and band styles give every written pixel of one facet an intensity
// that depends on its stored position alone.
bool intensityFollowsPosition(int32_t style) {
    switch (style) {
        case STYLE_PLANE:
        case STYLE_PLATEAU_BANDS:
        case STYLE_BANDS_HALF:
        case STYLE_BANDS_THIRD:
        case STYLE_BANDS_TWO_THIRDS:
        case STYLE_BANDS_FOUR:
        case STYLE_BANDS_SIX:
            return true;
        default:
            return false;
    }
}

// The header and the point arrays, each exactly its size between guard
// pages.  The library keeps no pointer to them, so they are mapped once per
// process and reused: mapping per call would dominate the fuzzer's time.
GuardedRegion& guardedScratch(size_t size) {
    static GuardedRegion header, triangle, quad;
    // Three corners take 24 bytes and four take 32; any other size gets the header's region. A
    // region keeps the size of its first allocation, so each must go on serving a single size.
    GuardedRegion& region = size == 24 ? triangle : size == 32 ? quad : header;
    if (region.data() == nullptr && !region.allocate(size)) checkFailed("set-up", "no memory");
    return region;
}

uint16_t wordOf(const uint8_t* pixel) { return static_cast<uint16_t>(pixel[0] | (pixel[1] << 8)); }

}  // namespace

// The library's context outlives the session. Without this reset, a target or error left by one
// input would contradict the next session's model and make failures depend on the order of inputs.
FuzzSession::FuzzSession() {
    // Every input starts from the state at load.
    bevel::context() = bevel::BevelContext{};
}

void FuzzSession::run(FuzzDataReader& in) {
    // Each pass consumes at least one byte, so the loop ends with the data or at the call limit,
    // whichever comes first.
    for (int call = 0; call < kMaxCallsPerInput && !in.exhausted(); ++call) {
        switch (in.byte() % 8) {
            case 0:
            case 1:
                setTarget(in);
                break;
            case 2:
            case 3:
                fill(in, false);
                break;
            case 4:
            case 5:
                fill(in, true);
                break;
            case 6:
                clearError();
                break;
            default:
                getErrorOrVersion(in);
                break;
        }
    }
}

// Errors are sticky in this model: a successful call leaves the earlier code standing. After a
// failed fill and then a good one, the failure's code is still expected.
void FuzzSession::checkErrorCode(const char* call) const {
    const int32_t code = BevelGetError();
    if (!isKnownErrorCode(code)) checkFailed(call, "error code outside 0, 1, 6, 8, 12");
    if (code != expectedError_) checkFailed(call, "error code changed other than by a failure");
}

// The expected code is replaced before the comparison, so the newest failure overrides an older
// one.
void FuzzSession::expectFailure(int32_t result, uint8_t code, const char* call) {
    if (result != -1) checkFailed(call, "expected -1");
    expectedError_ = code;
    checkErrorCode(call);
}

void FuzzSession::expectSuccess(int32_t result, const char* call) {
    if (result != 0) checkFailed(call, "expected 0");
    checkErrorCode(call);
}

// The model is updated only after every check of a successful call. A refused call returns early
// and leaves the previous target in place, so later fills are still checked against that one.
void FuzzSession::setTarget(FuzzDataReader& in) {
    const char* call = "BevelSetTarget";
    const bool nullPixels = in.oneIn(16);
    const bool nullHeader = in.oneIn(16);
    const HeaderChoice choice = chooseHeader(in);
    const int32_t style = chooseStyle(in);
    const float azimuth = chooseAngle(in);
    const float tilt = chooseAngle(in);

    BevelBitmapInfoHeader fields{};
    // The expected result does not depend on biSize, so any value here must be tolerated.
    fields.biSize = in.raw<uint32_t>();
    fields.biWidth = static_cast<int32_t>(choice.width);
    fields.biHeight = static_cast<int32_t>(choice.height);
    fields.biPlanes = choice.planes;
    fields.biBitCount = choice.bitCount;
    GuardedRegion& header = guardedScratch(sizeof fields);
    std::memcpy(header.data(), &fields, sizeof fields);
    // Exactly width x height x 4 bytes; a refused header gets an empty region,
    // which faults on any access.
    const bool acceptable = isAcceptable(choice);
    const size_t bytes = acceptable ? size_t{choice.width} * choice.height * 4 : 0;
    GuardedRegion pixels;
    if (!nullPixels) {
        if (!pixels.allocate(bytes)) checkFailed(call, "no memory for the target");
        paintTarget(in, pixels.data(), bytes / 4);
    }
    const std::vector<uint8_t> painted(pixels.data(), pixels.data() + (nullPixels ? 0 : bytes));

    const int32_t result = BevelSetTarget(
        nullHeader ? nullptr : reinterpret_cast<const BevelBitmapInfoHeader*>(header.data()),
        nullPixels ? nullptr : pixels.data(), style, azimuth, tilt);

    // The order matters: a null pointer together with a bad header must be reported as the null
    // pointer.
    if (nullPixels || nullHeader) return expectFailure(result, BEVEL_ERR_NULL_POINTER, call);
    if (!acceptable) return expectFailure(result, BEVEL_ERR_BAD_BITMAP, call);
    expectSuccess(result, call);
    if (bytes > 0 && std::memcmp(painted.data(), pixels.data(), bytes) != 0) {
        checkFailed(call, "set-up wrote pixels");
    }
    // The library draws into this buffer in later calls, so the session takes ownership. The move
    // must keep the address already passed to BevelSetTarget.
    pixels_ = std::move(pixels);
    bound_ = true;
    width_ = static_cast<int32_t>(choice.width);
    height_ = static_cast<int32_t>(choice.height);
    style_ = normalizedStyle(style);
    before_ = painted;
}

void FuzzSession::fill(FuzzDataReader& in, bool quad) {
    const char* call = quad ? "BevelFillQuad" : "BevelFillTriangle";
    const int corners = quad ? 4 : 3;
    const bool nullPoints = in.oneIn(32);
    GuardedRegion& points = guardedScratch(sizeof(int32_t) * 2 * corners);
    int32_t coordinates[8] = {};
    for (int i = 0; i < corners; ++i) {
        // The previous corner is offered to the chooser as a reference, with zero standing in for
        // the first corner.
        const int32_t previousX = i > 0 ? coordinates[2 * i - 2] : 0;
        const int32_t previousY = i > 0 ? coordinates[2 * i - 1] : 0;
        coordinates[2 * i] = chooseCoordinate(in, bound_ ? width_ : 64, previousX);
        coordinates[2 * i + 1] = chooseCoordinate(in, bound_ ? height_ : 64, previousY);
    }
    std::memcpy(points.data(), coordinates, points.size());
    const double nx = chooseDirectionComponent(in);
    const double ny = chooseDirectionComponent(in);
    const auto* pointer =
        nullPoints ? nullptr : reinterpret_cast<const BevelFixed16*>(points.data());

    const int32_t result =
        quad ? BevelFillQuad(pointer, nx, ny) : BevelFillTriangle(pointer, nx, ny);

    // Comes before the null test because a missing target takes precedence over missing points.
    if (!bound_) return expectFailure(result, BEVEL_ERR_NOT_SET_UP, call);
    if (!nullPoints) {
        // Must run before checkPixelsAfterFill, which overwrites before_. The second drawing has
        // to start from the same pixels as the first.
        checkTheGeneralWalkAgrees(pointer, quad, nx, ny, result);
        checkPixelsAfterFill(coordinates, corners);
    }
    if (nullPoints) return expectFailure(result, BEVEL_ERR_NULL_POINTER, call);
    // Every walked row is crossed by an even number of sides, and no live
    // edge can look finished: the unpaired-edge failure is only a guard.
    if (result == -1) checkFailed(call, "a fill failed with a bound target and points");
    expectSuccess(result, call);
}

// Repeats the fill from the saved pixels with the general walk forced, then compares results and
// bytes. On success the buffer holds the same picture as after the first call, so the pixel checks
// that follow cover both walks.
void FuzzSession::checkTheGeneralWalkAgrees(const BevelFixed16* points, bool quad, double nx,
                                            double ny, int32_t result) {
    const char* call = quad ? "BevelFillQuad" : "BevelFillTriangle";
    // A target without pixels has no buffer: only the results can differ.
    const size_t bytes = before_.size();
    std::vector<uint8_t> drawn;
    if (bytes > 0) {
        drawn.assign(pixels_.data(), pixels_.data() + bytes);
        std::memcpy(pixels_.data(), before_.data(), bytes);
    }
    bevel::context().fill.generalWalkOnly = true;
    const int32_t again = quad ? BevelFillQuad(points, nx, ny) : BevelFillTriangle(points, nx, ny);
    // The flag sits in the shared context, so leaving it set would make later fills skip the
    // default walk.
    bevel::context().fill.generalWalkOnly = false;
    const bool samePixels = bytes == 0 || std::memcmp(pixels_.data(), drawn.data(), bytes) == 0;
    if (again != result || !samePixels) {
        checkFailed(call, "the general walk drew other bytes than the default one");
    }
}

void FuzzSession::checkPixelsAfterFill(const int32_t* coordinates, int corners) {
    const char* call = corners == 4 ? "BevelFillQuad" : "BevelFillTriangle";
    const PixelRange reach = facetReach(coordinates, corners);
    const uint8_t* now = pixels_.data();
    // One slot per position from 0 to 1023, with -1 for not seen yet, a value no intensity byte
    // can have.
    int intensityOfWord[1024];
    for (int& v : intensityOfWord) v = -1;
    int planeIntensity = -1;
    const size_t rowBytes = size_t{static_cast<uint32_t>(width_)} * 4;
    if (rowBytes == 0) return;  // a target without columns has nothing to check
    for (int32_t row = 0; row < height_; ++row) {
        // Most rows are untouched: one comparison clears them.
        const size_t rowOffset = size_t{static_cast<uint32_t>(row)} * rowBytes;
        if (std::memcmp(before_.data() + rowOffset, now + rowOffset, rowBytes) == 0) continue;
        for (int32_t column = 0; column < width_; ++column) {
            const size_t offset = rowOffset + size_t{static_cast<uint32_t>(column)} * 4;
            const uint8_t* was = before_.data() + offset;
            const uint8_t* is = now + offset;
            // Tested before unchanged pixels are skipped, and for every style: a fill may alter
            // the position word and the intensity, never this byte.
            if (was[2] != is[2]) checkFailed(call, "byte 2 of a pixel changed");
            if (std::memcmp(was, is, 4) == 0) continue;
            if (!reach.contains(column, row)) {
                checkFailed(call, "a pixel outside the facet's rows and columns changed");
            }
            const uint16_t word = wordOf(is);
            // Also keeps the index into intensityOfWord in range below.
            if (word > 1023) checkFailed(call, "a written position word above 1023");
            // Equal positions pass: a pixel at 500 may be rewritten at 500 with another intensity,
            // but not at 501.
            if (word > wordOf(was)) checkFailed(call, "a pixel took a larger position");
            if (!intensityFollowsPosition(style_)) continue;
            // The first changed pixel at a position sets the intensity that the others at that
            // position must match.
            if (intensityOfWord[word] < 0) intensityOfWord[word] = is[3];
            if (intensityOfWord[word] != is[3])
                checkFailed(call, "two intensities for one position");
            // A plane is held to a stricter rule, one intensity across the whole facet whatever
            // the position.
            if (style_ == STYLE_PLANE && planeIntensity < 0) planeIntensity = is[3];
            if (style_ == STYLE_PLANE && planeIntensity != is[3]) {
                checkFailed(call, "a plane facet with two intensities");
            }
        }
    }
    // These pixels become the starting point for the next fill, so this waits until all rows have
    // been compared.
    before_.assign(now, now + before_.size());
}

void FuzzSession::clearError() {
    if (BevelClearError() != 0) checkFailed("BevelClearError", "expected 0");
    // The one place where the expected code returns to BEVEL_OK; successful calls elsewhere leave
    // it alone.
    expectedError_ = BEVEL_OK;
    checkErrorCode("BevelClearError");
}

void FuzzSession::getErrorOrVersion(FuzzDataReader& in) {
    if (in.oneIn(2)) {
        if (BevelGetVersion() != 0x10000) checkFailed("BevelGetVersion", "expected 65536");
    }
    // Reading the error must not clear it, because the same code is expected again after the next
    // successful call.
    checkErrorCode("BevelGetError");
}

}  // namespace bevel_fuzz
