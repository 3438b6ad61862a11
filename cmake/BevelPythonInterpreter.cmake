# The Python interpreter for the tests and the Python module: the one given with
# -DPython3_EXECUTABLE, else the first of `python3` on PATH and the system's
# /usr/bin/python3 that has numpy, without which the module is of no use
# (the first may be a pyenv or virtualenv interpreter without it).
if(NOT Python3_EXECUTABLE)
  find_program(BEVEL_PATH_PYTHON3 NAMES python3 NO_CACHE)
  foreach(candidate IN ITEMS ${BEVEL_PATH_PYTHON3} /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import numpy" RESULT_VARIABLE no_numpy
                    OUTPUT_QUIET ERROR_QUIET)
    if(no_numpy EQUAL 0)
      set(Python3_EXECUTABLE ${candidate} CACHE FILEPATH
          "The Python interpreter for the tests and the Python module")
      break()
    endif()
  endforeach()
endif()

