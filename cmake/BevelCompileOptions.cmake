# Compile options shared by every target of this project.

# Our own code builds warning-free; -Werror only where we ask for it, so that a
# consumer's newer compiler cannot break their build over a new warning.
add_library(bevel_warnings INTERFACE)
target_compile_options(bevel_warnings INTERFACE -Wall -Wextra)
if(BEVEL_WERROR)
  target_compile_options(bevel_warnings INTERFACE -Werror)
endif()

# Floating point exactly as written, in IEEE double, on every build: no fused
# multiply-add, no fast-math, SSE2 rather than x87 on 32-bit x86.
add_library(bevel_float_model INTERFACE)
target_compile_options(bevel_float_model INTERFACE -ffp-contract=off -fno-fast-math)
# (emscripten's platform file names its processor x86, but WebAssembly's
# doubles are IEEE already.)
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86|X86|AMD64|x86_64)$"
   AND NOT EMSCRIPTEN)
  target_compile_options(bevel_float_model INTERFACE -msse2 -mfpmath=sse)
endif()

# Every report is fatal.  GCC leaves float-cast-overflow out of "undefined".
if(BEVEL_SANITIZE)
  set(BEVEL_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${BEVEL_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${BEVEL_SANITIZERS} -fno-sanitize-recover=all)
endif()

# Coverage for libFuzzer on our code; only the fuzzer links its runtime.
# Boost.Polygon's sweep, inlined into the host, stays under the sanitizers
# but without coverage: its inner branches cost most of each input's time and
# would send the fuzzer after the sweep's internals instead of our logic.
if(BEVEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link
    -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz_coverage_ignorelist.txt)
  # UBSan's checks make even one-line accessors too large to inline at the
  # default threshold; out of line, Boost.Polygon's took a third of each
  # host input's time.  The checks all stay.
  add_compile_options("SHELL:-mllvm -inline-threshold=1000")
endif()

# Signed overflow traps instead of wrapping silently: the library's wrapping
# rules must all go through the helpers in src/common/wrapping.h.
if(BEVEL_TRAPV)
  add_compile_options(-ftrapv)
endif()
