# `cmake --install <build> --component bevelhost` installs the host's static
# libraries, its public headers and the package files behind
#   find_package(Bevel COMPONENTS bevelhost)
# which gives Bevel::bevelhost and, where libpng was found, Bevel::bevelhost_png.
# Both link the shared library of the "bevel" component, which must be
# installed beside them.
include(GNUInstallDirs)

set(installed bevelhost)
set(BEVEL_HOST_PNG OFF)
if(TARGET bevelhost_png)
  list(APPEND installed bevelhost_png)
  set(BEVEL_HOST_PNG ON)
endif()
install(TARGETS ${installed} EXPORT BevelHostTargets COMPONENT bevelhost
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The PNG files' headers include png.h; without bevelhost_png they are left out.
set(png_headers png_encoder.h png_reader.h png_writer.h output_file.h)
set(exclude_png)
if(NOT BEVEL_HOST_PNG)
  foreach(header ${png_headers})
    list(APPEND exclude_png PATTERN ${header} EXCLUDE)
  endforeach()
endif()
install(DIRECTORY include/bevelhost DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT bevelhost
        ${exclude_png})

# A separate export, so that the "bevel" component's package stays whole
# without the host's files.
install(EXPORT BevelHostTargets NAMESPACE Bevel:: DESTINATION ${BEVEL_CMAKE_PACKAGE_DIR}
        COMPONENT bevelhost)
configure_file(${PROJECT_SOURCE_DIR}/cmake/BevelHostComponent.cmake.in
               ${PROJECT_BINARY_DIR}/BevelHostComponent.cmake @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/BevelHostComponent.cmake DESTINATION ${BEVEL_CMAKE_PACKAGE_DIR}
        COMPONENT bevelhost)
