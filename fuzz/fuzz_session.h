// One fuzz input: a fresh library state, a sequence of calls decoded from the
// bytes, and after every call the checks that hold whatever the arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bevel.h"
#include "fuzz_data_reader.h"
#include "support/guarded_region.h"

namespace bevel_fuzz {

// Targets the fuzzer binds stay small enough to compare whole after every
// call; the limits tests cover the largest ones.
inline constexpr uint32_t kMaxTargetPixels = 1u << 16;
inline constexpr int kMaxCallsPerInput = 48;

class FuzzSession {
  public:
    FuzzSession();
    void run(FuzzDataReader& in);

  private:
    void setTarget(FuzzDataReader& in);
    void fill(FuzzDataReader& in, bool quad);
    void clearError();
    void getErrorOrVersion(FuzzDataReader& in);

    // What the library must report next from BevelGetError.
    void expectFailure(int32_t result, uint8_t code, const char* call);
    void expectSuccess(int32_t result, const char* call);
    void checkErrorCode(const char* call) const;
    // Fills again from the target as it was, on the general walk alone: the
    // bytes and the result must be the same.
    void checkTheGeneralWalkAgrees(const BevelFixed16* points, bool quad, double nx, double ny,
                                   int32_t result);
    // Checks the target against the copy from before the fill, then renews it.
    void checkPixelsAfterFill(const int32_t* coordinates, int corners);

    uint8_t expectedError_ = 0;
    // The bound target: the library keeps its pointer until the next
    // successful set-up, so the memory stays alive until then.
    bevel_test::GuardedRegion pixels_;
    bool bound_ = false;
    int32_t width_ = 0, height_ = 0;
    int32_t style_ = 0;
    std::vector<uint8_t> before_;  // the target as it was before the call
};

}  // namespace bevel_fuzz
