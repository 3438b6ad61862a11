# WebAssembly with Debian's emscripten package, through emscripten's own
# platform file.  Nothing here may download: emscripten's ports (-sUSE_*)
# are never used.  Test programs run under node, which needs
# NODE_PATH=/usr/share/nodejs for emcc itself (the web preset sets it).
find_program(BEVEL_NODE NAMES node nodejs REQUIRED)
# emscripten's generated loader fetches the .wasm with node's fetch, which
# cannot read a file path; without it the loader reads the file directly.
set(CMAKE_CROSSCOMPILING_EMULATOR "${BEVEL_NODE};--no-experimental-fetch")

set(BEVEL_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's installation")
include(${BEVEL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Programs (the tests) run under node, grow their memory as they need and
# read the real file system (the fuzz corpus replay reads the source tree).
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1")
# The host reports bad input by exceptions, which WebAssembly's own exception
# handling carries (emscripten's default only aborts).  The library proper
# is built without exceptions, as everywhere.
set(CMAKE_CXX_FLAGS_INIT -fwasm-exceptions)
