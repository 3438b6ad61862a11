# The "python" install component, staged under DESTDIR: the package imports
# from there alone, renders, and loads the libbevel.so.1 installed beside its
# module rather than the build tree's.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK_DIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --component python
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install --component python failed")
endif()
if(IS_ABSOLUTE "${SITE_DIR}")
  set(site ${WORK_DIR}${SITE_DIR})
else()
  set(site ${WORK_DIR}${PREFIX}/${SITE_DIR})
endif()
set(check [=[
import os, sys
import bevel
package = os.path.dirname(bevel.__file__)
assert package.startswith(sys.argv[1]), package
assert os.path.exists(os.path.join(package, "__init__.pyi"))
picture = bevel.render(demo="star")
assert picture.shape[2] == 4 and picture[..., 3].max() == 255
libraries = {line.split()[-1] for line in open("/proc/self/maps") if "libbevel" in line}
assert libraries == {os.path.join(package, "libbevel.so.1")}, libraries
print("installed package at", package)
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${site} LD_LIBRARY_PATH=
                        ${PYTHON} -c "${check}" ${WORK_DIR}
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed package does not work")
endif()
