# Installs the library and the host from a build tree into a fresh prefix
# and builds and runs a C++ application, and a C one on the C entry point
# (Bevel::bevelhost_c), against the installed tree alone,
# through find_package(Bevel COMPONENTS bevelhost).  Also checks that every
# installed header includes only installed headers, and that a prefix with
# the library alone refuses the component.
#
# Variables: BUILD_DIR, WORK_DIR, CONFIG, CONSUMER_DIR, GENERATOR,
# CXX_COMPILER, C_COMPILER, LIBDIR, INCLUDEDIR.

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(install_components prefix)
  set(config_args "")
  if(CONFIG)
    set(config_args --config ${CONFIG})
  endif()
  foreach(component ${ARGN})
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} ${config_args} --component ${component}
        --prefix ${prefix})
  endforeach()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/install)
install_components(${prefix} bevel bevelhost)

set(package_dir ${prefix}/${LIBDIR}/cmake/Bevel)
foreach(file ${LIBDIR}/libbevelhost.a ${LIBDIR}/libbevelhost_png.a
             ${LIBDIR}/libbevelhost_c.so ${INCLUDEDIR}/bevelhost.h
             ${INCLUDEDIR}/bevelhost/render.h ${LIBDIR}/cmake/Bevel/BevelHostTargets.cmake
             ${LIBDIR}/cmake/Bevel/BevelHostComponent.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# A public header that includes one of the host's internal headers builds
# in the tree and nowhere else.
file(GLOB headers ${prefix}/${INCLUDEDIR}/bevelhost/*.h)
foreach(header ${headers})
  file(STRINGS ${header} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS ${prefix}/${INCLUDEDIR}/${included})
      message(FATAL_ERROR "${header} includes \"${included}\", which is not installed")
    endif()
  endforeach()
endforeach()

set(configure_args -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_C_COMPILER=${C_COMPILER})
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer ${configure_args}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/render_star)
message(STATUS "render_star: ${run_output}")
if(NOT EXISTS ${WORK_DIR}/star.png)
  message(FATAL_ERROR "the installed host wrote no picture")
endif()
run(${WORK_DIR}/consumer/render_c)
message(STATUS "render_c: ${run_output}")
file(READ ${WORK_DIR}/star_c.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the installed C entry point wrote no PNG")
endif()

# The library alone is a whole package, but without the host.
set(library_only ${WORK_DIR}/library-only)
install_components(${library_only} bevel)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/library-only-consumer
                        ${configure_args} -DCMAKE_PREFIX_PATH=${library_only}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "find_package(Bevel COMPONENTS bevelhost) accepted a prefix without the host")
endif()
if(NOT err MATCHES "bevelhost is not installed")
  message(FATAL_ERROR "a prefix without the host was refused without saying why:\n${err}")
endif()
