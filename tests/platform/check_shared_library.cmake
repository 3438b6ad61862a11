# The ELF shared library as hosts load it: exactly the six functions exported
# by name, a SONAME, nothing imported (no needed library, no undefined
# dynamic symbol, no object referring to the C library or libm), no global
# constructor in any of its objects, and with -DX87_CHECK=ON (32-bit x86) no
# x87 arithmetic.
#
# Usage: cmake -DLIBRARY=libbevel.so -DNM=nm -DREADELF=readelf -DOBJDUMP=objdump
#              -DOBJECTS=a.o;b.o -DSONAME=libbevel.so.1 -P check_shared_library.cmake

function(run_tool out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}): ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")

# Exported names.
run_tool(symbols ${NM} -D --defined-only ${LIBRARY})
string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [^\n]+" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" name "${line}")
  list(APPEND exported "${name}")
endforeach()
list(SORT exported)
set(expected BevelClearError BevelFillQuad BevelFillTriangle BevelGetError BevelGetVersion
             BevelSetTarget)
if(NOT exported STREQUAL expected)
  string(APPEND failures "exported symbols are [${exported}], expected [${expected}]\n")
endif()
foreach(line IN LISTS lines)
  if(NOT line MATCHES " T ")
    string(APPEND failures "exported symbol is not a function: ${line}\n")
  endif()
endforeach()

# Dynamic section: SONAME and no needed library.
run_tool(dynamic ${READELF} -d ${LIBRARY})
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "Shared library: \\[(.*)\\]" "\\1" lib "${entry}")
  string(APPEND failures "needs ${lib}; the library imports nothing\n")
endforeach()

# No symbol left for the dynamic linker to find elsewhere, not even the weak
# ones that the toolchain's start files would add.
run_tool(imports ${NM} -D --undefined-only ${LIBRARY})
string(REGEX MATCHALL "[^\n]+" imported "${imports}")
foreach(line IN LISTS imported)
  string(STRIP "${line}" line)
  string(APPEND failures "imports ${line}\n")
endforeach()

# The objects themselves call nothing of the C library or libm.
include(${CMAKE_CURRENT_LIST_DIR}/foreign_references.cmake)
bevel_find_foreign_references(${NM} "${OBJECTS}" foreign)
foreach(reference IN LISTS foreign)
  string(APPEND failures "foreign reference in ${reference}\n")
endforeach()
if(NOT dynamic MATCHES "Library soname: \\[${SONAME}\\]")
  string(APPEND failures "SONAME is not ${SONAME}\n")
endif()

# Global constructors would sit in .init_array or .ctors of some object.
foreach(object IN LISTS OBJECTS)
  run_tool(headers ${OBJDUMP} -h ${object})
  if(headers MATCHES "\\.(init_array|ctors|preinit_array)")
    get_filename_component(name ${object} NAME)
    string(APPEND failures "${name} has a global constructor\n")
  endif()
endforeach()

# On 32-bit x86, SSE2 floating point throughout (everything here is the
# library's own code or libgcc's integer helpers).
if(X87_CHECK)
  include(${CMAKE_CURRENT_LIST_DIR}/x87_arithmetic.cmake)
  bevel_find_x87_arithmetic(${OBJDUMP} ${LIBRARY} "." x87)
  foreach(hit IN LISTS x87)
    string(APPEND failures "x87 arithmetic in ${hit}\n")
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "${LIBRARY}:\n${failures}")
endif()
list(LENGTH OBJECTS count)
message(STATUS "${LIBRARY}: six exports, no imports, ${count} objects without constructors")
