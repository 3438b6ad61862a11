# Installs the library and bevel-render from a build tree into a fresh
# prefix, then runs the installed command from a directory of its own: it
# must find the installed library and fonts without the build tree.
#
# Variables: BUILD_DIR, WORK_DIR, CONFIG, BINDIR, MANDIR, DATADIR.

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/install)
set(config_args "")
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
foreach(component bevel bevel-render)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} ${config_args} --component ${component}
      --prefix ${prefix})
endforeach()

foreach(file ${BINDIR}/bevel-render ${MANDIR}/man1/bevel-render.1 ${DATADIR}/bevel/shapes/logo.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
run(${prefix}/${BINDIR}/bevel-render --version)
if(NOT run_output MATCHES "^bevel-render ")
  message(FATAL_ERROR "installed bevel-render --version printed: ${run_output}")
endif()
run(${prefix}/${BINDIR}/bevel-render --text Hi --font "DejaVu Sans:bold" -o hi.png)
if(NOT EXISTS ${WORK_DIR}/hi.png)
  message(FATAL_ERROR "installed bevel-render wrote no picture")
endif()
run(${prefix}/${BINDIR}/bevel-render ${prefix}/${DATADIR}/bevel/shapes/logo.svg -o logo.png)
if(NOT EXISTS ${WORK_DIR}/logo.png)
  message(FATAL_ERROR "installed bevel-render drew no picture of its sample shape")
endif()
