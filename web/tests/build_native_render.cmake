# Builds bevel-render natively (no toolchain file) from SOURCE_DIR into
# BINARY_DIR; incremental after the first time.
if(NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
                          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEVEL_BUILD_TESTS=OFF
                          -DBEVEL_BUILD_BENCHMARKS=OFF -DBEVEL_REQUIRE_HOST=ON
                  RESULT_VARIABLE result)
  if(result)
    message(FATAL_ERROR "configuring the native build failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target bevel-render --parallel 8
                RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "building the native bevel-render failed")
endif()
