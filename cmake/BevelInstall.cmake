# The installed package: the header, the shared library (libbevel.so.1 with
# its symlinks, or bevel.dll with its import library), the static library
# libbevel_static.a, a CMake package (find_package(Bevel) gives Bevel::bevel
# and Bevel::bevel_static) and bevel.pc for pkg-config (the shared library).
# Everything is in the "bevel" component, so that
#   cmake --install <build> --component bevel
# installs the library alone.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BEVEL_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Bevel)

install(TARGETS bevel bevel_static EXPORT BevelTargets COMPONENT bevel
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/bevel.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT bevel)

install(EXPORT BevelTargets NAMESPACE Bevel:: DESTINATION ${BEVEL_CMAKE_PACKAGE_DIR}
        COMPONENT bevel)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/BevelConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/BevelConfig.cmake
                              INSTALL_DESTINATION ${BEVEL_CMAKE_PACKAGE_DIR})
# The interface version: 1.x hosts take any 1.y.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/BevelConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/BevelConfig.cmake ${PROJECT_BINARY_DIR}/BevelConfigVersion.cmake
        DESTINATION ${BEVEL_CMAKE_PACKAGE_DIR} COMPONENT bevel)

# bevel.pc finds the prefix from its own place, so the installed tree can
# move (and cmake --install --prefix works).
file(RELATIVE_PATH BEVEL_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" BEVEL_PC_TO_PREFIX "${BEVEL_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/bevel.pc.in ${PROJECT_BINARY_DIR}/bevel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/bevel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT bevel)
