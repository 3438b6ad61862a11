# The page in a real browser: Debian's chromium, driven by puppeteer-core,
# against a native bevel-render built from the same sources for comparison.

find_program(BEVEL_CHROMIUM NAMES chromium chromium-browser REQUIRED)
set(BEVEL_NATIVE_RENDER "" CACHE FILEPATH
    "A native bevel-render to compare the page with (default: built for the test)")

if(NOT BEVEL_NATIVE_RENDER)
  # A host build of the same sources, outside the WebAssembly toolchain.
  set(BEVEL_NATIVE_DIR ${CMAKE_CURRENT_BINARY_DIR}/native)
  set(BEVEL_NATIVE_RENDER ${BEVEL_NATIVE_DIR}/cli/bevel-render)
  add_test(NAME "native bevel-render for the page test"
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${BEVEL_NATIVE_DIR}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/build_native_render.cmake)
  set_tests_properties("native bevel-render for the page test" PROPERTIES
                       FIXTURES_SETUP bevel_native_render TIMEOUT 600)
endif()

add_test(NAME "page in headless chromium"
         COMMAND ${BEVEL_NODE} --test --test-reporter=tap
                 ${CMAKE_CURRENT_SOURCE_DIR}/tests/page_test.js)
set_tests_properties("page in headless chromium" PROPERTIES
  FIXTURES_REQUIRED bevel_native_render
  TIMEOUT 300
  ENVIRONMENT "BEVEL_PAGE_SITE=${BEVEL_PAGE_SITE};BEVEL_PAGE_OUT=${CMAKE_CURRENT_BINARY_DIR}/test-output;BEVEL_NATIVE_RENDER=${BEVEL_NATIVE_RENDER};BEVEL_CHROMIUM=${BEVEL_CHROMIUM};BEVEL_PAGE_NODE_MODULES=${BEVEL_PAGE_NPM}/node_modules;BEVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# The npm package's tarball installed offline into a scratch project, then
# rendering in node and in Chromium, against the same native bevel-render.
add_test(NAME "npm package in node and headless chromium"
         COMMAND ${BEVEL_NODE} --test --test-reporter=tap
                 ${CMAKE_CURRENT_SOURCE_DIR}/tests/package_test.js)
set_tests_properties("npm package in node and headless chromium" PROPERTIES
  FIXTURES_REQUIRED bevel_native_render
  TIMEOUT 300
  ENVIRONMENT "BEVEL_WASM_TARBALL=${BEVEL_WASM_TARBALL};BEVEL_PACKAGE_OUT=${CMAKE_CURRENT_BINARY_DIR}/package-test;BEVEL_NATIVE_RENDER=${BEVEL_NATIVE_RENDER};BEVEL_CHROMIUM=${BEVEL_CHROMIUM};BEVEL_PAGE_NODE_MODULES=${BEVEL_PAGE_NPM}/node_modules;BEVEL_NPM=${BEVEL_NPM};BEVEL_VERSION=${PROJECT_VERSION}")
