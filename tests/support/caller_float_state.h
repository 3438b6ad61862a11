// Reading and setting the floating-point control state the way a host might
// leave it: another rounding mode, flush-to-zero, denormals-are-zero,
// unmasked exceptions, a cut-down x87 precision.  Direct register access on
// x86 (MinGW has no feenableexcept); rounding modes through <cfenv> anywhere.
#pragma once

#include <cfenv>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define BEVEL_TEST_X86 1
#include <xmmintrin.h>
#endif

namespace bevel_test {

// Everything the library must leave as it found it.
struct FloatControlState {
    uint32_t mxcsr = 0;       // control bits and flags
    uint16_t x87Control = 0;  // masks, precision, rounding
    uint16_t x87Status = 0;   // flags (bits 0 to 5) and the error summary
    int rounding = 0;         // fegetround()

    bool operator==(const FloatControlState&) const = default;
};

inline FloatControlState readFloatControlState() {
    FloatControlState s;
#if defined(BEVEL_TEST_X86)
    s.mxcsr = _mm_getcsr();
    __asm__ __volatile__("fnstcw %0" : "=m"(s.x87Control));
    __asm__ __volatile__("fnstsw %0" : "=m"(s.x87Status));
    s.x87Status &= 0x00FF;  // flags, stack fault and error summary; not the stack top
#endif
    s.rounding = std::fegetround();
    return s;
}

// MXCSR bits.
inline constexpr uint32_t kMxcsrFlags = 0x003F;
inline constexpr uint32_t kMxcsrDaz = 0x0040;
inline constexpr uint32_t kMxcsrInvalidMask = 0x0080;
inline constexpr uint32_t kMxcsrDivideMask = 0x0200;
inline constexpr uint32_t kMxcsrOverflowMask = 0x0400;
inline constexpr uint32_t kMxcsrAllMasks = 0x1F80;
inline constexpr uint32_t kMxcsrInexactFlag = 0x0020;
inline constexpr uint32_t kMxcsrFtz = 0x8000;
// x87 control word bits.
inline constexpr uint16_t kX87InvalidMask = 0x0001;
inline constexpr uint16_t kX87DivideMask = 0x0004;
inline constexpr uint16_t kX87OverflowMask = 0x0008;
inline constexpr uint16_t kX87AllMasks = 0x003F;
inline constexpr uint16_t kX87PrecisionBits = 0x0300;  // 00 = 24-bit, 10 = 53, 11 = 64

// A caller's state as changes to the state found at start-up.
struct CallerFloatState {
    const char* name;
    int rounding;          // FE_TONEAREST for none
    uint32_t mxcsrSet;     // bits switched on
    uint32_t mxcsrClear;   // bits switched off (exception masks)
    uint16_t x87Clear;     // control bits switched off (masks, precision)
    uint32_t flagsRaised;  // MXCSR flags the caller already has raised
};

// Applies the state on top of `base`, with every flag cleared but the
// caller's own.
inline void applyCallerFloatState([[maybe_unused]] const FloatControlState& base,
                                  const CallerFloatState& state) {
    std::fesetround(state.rounding);
#if defined(BEVEL_TEST_X86)
    uint16_t control = static_cast<uint16_t>(base.x87Control & ~state.x87Clear);
    __asm__ __volatile__("fnclex");
    __asm__ __volatile__("fldcw %0" ::"m"(control));
    std::fesetround(state.rounding);  // fldcw above reset the x87 rounding bits
    const uint32_t rounding = _mm_getcsr() & 0x6000;
    _mm_setcsr(((base.mxcsr & ~kMxcsrFlags & ~0x6000u & ~state.mxcsrClear) | state.mxcsrSet |
                state.flagsRaised | rounding));
#endif
}

inline void restoreFloatControlState(const FloatControlState& base) {
#if defined(BEVEL_TEST_X86)
    _mm_setcsr(base.mxcsr);
    __asm__ __volatile__("fnclex");
    __asm__ __volatile__("fldcw %0" ::"m"(base.x87Control));
#endif
    std::fesetround(base.rounding);
}

// Invalid, overflow and divide-by-zero unmasked in both units: a host that
// wants to hear of them.
inline constexpr uint32_t kTrapsMxcsr = kMxcsrInvalidMask | kMxcsrDivideMask | kMxcsrOverflowMask;
inline constexpr uint16_t kTrapsX87 = kX87InvalidMask | kX87DivideMask | kX87OverflowMask;

inline constexpr CallerFloatState kDefaultCallerState = {"default", FE_TONEAREST, 0, 0, 0, 0};

inline constexpr CallerFloatState kNonDefaultCallerStates[] = {
    {"round_down", FE_DOWNWARD, 0, 0, 0, 0},
    {"round_up", FE_UPWARD, 0, 0, 0, 0},
    {"round_toward_zero", FE_TOWARDZERO, 0, 0, 0, 0},
    {"flush_to_zero", FE_TONEAREST, kMxcsrFtz, 0, 0, 0},
    {"denormals_are_zero", FE_TONEAREST, kMxcsrDaz, 0, 0, 0},
    {"traps_unmasked", FE_TONEAREST, 0, kTrapsMxcsr, kTrapsX87, 0},
    {"every_trap_unmasked", FE_TONEAREST, 0, kMxcsrAllMasks, kX87AllMasks, 0},
    {"x87_single_precision", FE_TONEAREST, 0, 0, kX87PrecisionBits, 0},
    {"caller_flag_raised", FE_TONEAREST, 0, 0, 0, kMxcsrInexactFlag},
    {"everything_at_once", FE_UPWARD, kMxcsrFtz | kMxcsrDaz, kTrapsMxcsr,
     kTrapsX87 | kX87PrecisionBits, kMxcsrInexactFlag},
};

}  // namespace bevel_test
