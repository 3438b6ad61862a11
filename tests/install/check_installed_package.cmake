# Installs the library from a build tree and builds and runs a C host
# against the installed tree alone: through find_package(Bevel) with the
# shared and with the static library, and through pkg-config (not for
# Windows).  Also checks the installed files, the library's symlinks, and
# that the version file refuses version 2.
#
# Variables: BUILD_DIR, WORK_DIR, CONFIG, CONSUMER_DIR, CONSUMER_SOURCE,
# GENERATOR, C_COMPILER, C_FLAGS, TOOLCHAIN_FILE, EMULATOR, WINDOWS,
# LIBDIR, BINDIR, INCLUDEDIR, VERSION, PKG_CONFIG, READELF.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(require_file path)
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

function(require_symlink path target)
  if(NOT IS_SYMLINK "${path}")
    message(FATAL_ERROR "not a symlink: ${path}")
  endif()
  file(READ_SYMLINK "${path}" points_to)
  if(NOT points_to STREQUAL target)
    message(FATAL_ERROR "${path} points to ${points_to}, not ${target}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/install)
file(REMOVE_RECURSE ${WORK_DIR})

set(config_args "")
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
run(${CMAKE_COMMAND} --install ${BUILD_DIR} ${config_args} --component bevel --prefix ${prefix})

# The installed files.
require_file(${prefix}/${INCLUDEDIR}/bevel.h)
require_file(${prefix}/${LIBDIR}/libbevel_static.a)
foreach(file BevelConfig.cmake BevelConfigVersion.cmake BevelTargets.cmake)
  require_file(${prefix}/${LIBDIR}/cmake/Bevel/${file})
endforeach()
if(WINDOWS)
  require_file(${prefix}/${BINDIR}/bevel.dll)
  require_file(${prefix}/${LIBDIR}/libbevel.dll.a)
else()
  string(REGEX MATCH "^[0-9]+" major "${VERSION}")
  require_file(${prefix}/${LIBDIR}/libbevel.so.${VERSION})
  require_symlink(${prefix}/${LIBDIR}/libbevel.so.${major} libbevel.so.${VERSION})
  require_symlink(${prefix}/${LIBDIR}/libbevel.so libbevel.so.${major})
  require_file(${prefix}/${LIBDIR}/pkgconfig/bevel.pc)
  run(${READELF} -d ${prefix}/${LIBDIR}/libbevel.so.${VERSION})
  if(NOT run_output MATCHES "Library soname: \\[libbevel\\.so\\.${major}\\]")
    message(FATAL_ERROR "installed library has no SONAME libbevel.so.${major}")
  endif()
endif()

# Runs a consumer program and checks that it used the installed library:
# the shared one, or with "static" none but the objects linked in.
function(run_consumer program)
  if(WINDOWS AND ARGV1 STREQUAL "static")
    # An import of the DLL would name it in the import table.
    file(STRINGS ${program} imports REGEX "bevel\\.dll")
    if(imports)
      message(FATAL_ERROR "${program} imports bevel.dll")
    endif()
  endif()
  if(EMULATOR)
    run(${EMULATOR} ${program})
  else()
    run(${READELF} -d ${program})
    if(ARGV1 STREQUAL "static")
      if(run_output MATCHES "libbevel")
        message(FATAL_ERROR "${program} links libbevel dynamically")
      endif()
    else()
      if(NOT run_output MATCHES "Shared library: \\[libbevel\\.so\\.[0-9]+\\]")
        message(FATAL_ERROR "${program} does not link libbevel")
      endif()
      if(NOT run_output MATCHES "(RUNPATH|RPATH)[^\n]*${prefix}/${LIBDIR}")
        message(FATAL_ERROR "${program} does not find libbevel in ${prefix}/${LIBDIR}")
      endif()
    endif()
    run(${program})
  endif()
  message(STATUS "${program}: ${run_output}")
endfunction()

# find_package(Bevel 1.0) and Bevel::bevel.
set(configure_args -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${C_COMPILER}
                   -DCONSUMER_SOURCE=${CONSUMER_SOURCE})
if(TOOLCHAIN_FILE)
  list(APPEND configure_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()
if(WINDOWS)
  # A cross build looks for packages under its find roots only.
  list(APPEND configure_args -DCMAKE_FIND_ROOT_PATH=${prefix})
endif()
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/find-package ${configure_args}
    -DBEVEL_VERSION_WANTED=1.0)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/find-package)
if(WINDOWS)
  run_consumer(${WORK_DIR}/find-package/consumer.exe)
  run_consumer(${WORK_DIR}/find-package/consumer_static.exe static)
else()
  run_consumer(${WORK_DIR}/find-package/consumer)
  run_consumer(${WORK_DIR}/find-package/consumer_static static)
endif()

# Version 2 of the interface is not this one.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/version-2
                        ${configure_args} -DBEVEL_VERSION_WANTED=2.0
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "find_package(Bevel 2.0) accepted version ${VERSION}")
endif()

# pkg-config, with the installed tree as its only search path.
if(NOT WINDOWS)
  set(pc_env ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${prefix}/${LIBDIR}/pkgconfig
             PKG_CONFIG_PATH=)
  run(${pc_env} ${PKG_CONFIG} --modversion bevel)
  string(STRIP "${run_output}" pc_version)
  if(NOT pc_version STREQUAL VERSION)
    message(FATAL_ERROR "bevel.pc says version ${pc_version}, not ${VERSION}")
  endif()
  run(${pc_env} ${PKG_CONFIG} --cflags --libs bevel)
  separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
  separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
  file(MAKE_DIRECTORY ${WORK_DIR}/pkg-config)
  run(${C_COMPILER} ${c_flags} ${CONSUMER_SOURCE} ${pc_flags}
      -Wl,-rpath,${prefix}/${LIBDIR} -o ${WORK_DIR}/pkg-config/consumer)
  run_consumer(${WORK_DIR}/pkg-config/consumer)
endif()
