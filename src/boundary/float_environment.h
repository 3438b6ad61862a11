// The floating-point state the library computes in, set on entry to every
// exported function that uses floating point and undone on every way out.
//
// Hosts leave the processor in all sorts of states: another rounding mode,
// flush-to-zero or denormals-are-zero switched on, exceptions unmasked so that
// an invalid operation traps, or (on 32-bit x86) the x87 precision cut down.
// The library's results must not depend on any of that, and nothing it does
// may trap or leave a flag behind.  So the scope below saves the caller's whole
// state, installs round-to-nearest with every exception masked and no
// flushing, and restores the saved state bit for bit (flags included) when it
// ends.  Every return path of an exported function runs the destructor.
//
// Cost: on x86-64 one STMXCSR and two LDMXCSR, about 11 ns a call on the
// AMD EPYC this was measured on.  (Reading MXCSR twice and loading it only on
// a change measured 14 ns there, so the plain form stays.)  On 32-bit x86 the
// x87 unit still carries the doubles that functions return (in st(0)), and
// loading a signalling NaN there raises invalid, so its environment is saved
// and restored as well (FNSTENV / FLDENV).  Elsewhere <fenv.h> does the work.
//
// The floating-point work itself lives in other translation units, so the
// compiler cannot move it across the state changes made here.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
#define BEVEL_FLOAT_ENV_SSE 1
#include <xmmintrin.h>
#endif
#if defined(__i386__) || defined(_M_IX86)
#define BEVEL_FLOAT_ENV_X87 1
#endif
#if !defined(BEVEL_FLOAT_ENV_SSE)
#include <cfenv>
#endif

namespace bevel {

// MXCSR: all six exceptions masked (bits 7 to 12), round to nearest (bits 13
// and 14 clear), flush-to-zero (bit 15) and denormals-are-zero (bit 6) off,
// no flag raised.  This is the processor's reset value.
inline constexpr uint32_t kLibraryMxcsr = 0x1F80;

// x87 control word: all exceptions masked (bits 0 to 5, bit 6 reads as one),
// round to nearest (bits 10 and 11 clear) and the precision each platform
// starts its programs with: 64-bit extended on Linux, 53-bit double on
// Windows.  The library only moves values through the x87 unit, which no
// precision changes.
#if defined(_WIN32)
inline constexpr uint16_t kLibraryX87Control = 0x027F;
#else
inline constexpr uint16_t kLibraryX87Control = 0x037F;
#endif

#if defined(BEVEL_FLOAT_ENV_X87)
// FNSTENV's 28-byte image in 32-bit protected mode.
struct X87Environment {
    uint32_t words[7];
};
#endif

struct SavedFloatEnvironment {
#if defined(BEVEL_FLOAT_ENV_SSE)
    uint32_t mxcsr;
#else
    std::fenv_t env;
#endif
#if defined(BEVEL_FLOAT_ENV_X87)
    X87Environment x87;
#endif
};

inline void enterLibraryFloatEnvironment(SavedFloatEnvironment& saved) {
#if defined(BEVEL_FLOAT_ENV_X87)
    // FNSTENV masks every x87 exception as a side effect; FNCLEX then drops
    // any pending one of the caller's, so that our first x87 instruction
    // cannot trap on it.  Both are non-waiting.
    __asm__ __volatile__("fnstenv %0" : "=m"(saved.x87)::"memory");
    __asm__ __volatile__("fnclex" ::: "memory");
    __asm__ __volatile__("fldcw %0" ::"m"(kLibraryX87Control) : "memory");
#endif
#if defined(BEVEL_FLOAT_ENV_SSE)
    saved.mxcsr = _mm_getcsr();
    _mm_setcsr(kLibraryMxcsr);
#else
    std::fegetenv(&saved.env);
    std::fesetenv(FE_DFL_ENV);
#endif
}

inline void leaveLibraryFloatEnvironment(const SavedFloatEnvironment& saved) {
#if defined(BEVEL_FLOAT_ENV_SSE)
    _mm_setcsr(saved.mxcsr);
#else
    std::fesetenv(&saved.env);
#endif
#if defined(BEVEL_FLOAT_ENV_X87)
    // Restores the caller's control and status words: the flags our own x87
    // work raised disappear, so none can turn into a pending exception.
    __asm__ __volatile__("fldenv %0" ::"m"(saved.x87) : "memory");
#endif
}

// Scope guard: the library's state from construction to destruction.
class FloatEnvironmentScope {
  public:
    FloatEnvironmentScope() { enterLibraryFloatEnvironment(saved_); }
    ~FloatEnvironmentScope() { leaveLibraryFloatEnvironment(saved_); }
    FloatEnvironmentScope(const FloatEnvironmentScope&) = delete;
    FloatEnvironmentScope& operator=(const FloatEnvironmentScope&) = delete;

  private:
    SavedFloatEnvironment saved_;
};

}  // namespace bevel
