# GoogleTest for the test suite: the installed package, or, for builds that
# the host's libraries do not serve (32-bit x86, Windows), built here from the
# sources that Debian's libgtest-dev ships in /usr/src/googletest.
set(BEVEL_GTEST_SOURCE_DIR "" CACHE PATH
    "Build GoogleTest from these sources instead of using the installed package")

if(BEVEL_GTEST_SOURCE_DIR)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${BEVEL_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
