# The Windows DLL as hosts load it: the six functions exported as ordinals 1
# to 6 with no names, an entry point, an import table that names the C
# runtime (msvcrt.dll) at most, so neither a C++ runtime nor a libgcc DLL,
# and no x87 arithmetic in the library's own code.
#
# Usage: cmake -DDLL=bevel.dll -DOBJDUMP=i686-w64-mingw32-objdump -P check_dll_tables.cmake

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed (${rc}): ${err}")
endif()

set(failures "")

if(NOT dump MATCHES "file format pei-i386")
  string(APPEND failures "not a 32-bit x86 image\n")
endif()
if(dump MATCHES "AddressOfEntryPoint[ \t]+0+\n")
  string(APPEND failures "no entry point\n")
endif()

# Imports.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(entry IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${entry}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll STREQUAL "msvcrt.dll")
    string(APPEND failures "imports ${dll}; only the C runtime msvcrt.dll is allowed\n")
  endif()
endforeach()

# Exports: ordinal base 1, six addresses, no names.
if(NOT dump MATCHES "Ordinal Base[ \t]+1\n")
  string(APPEND failures "ordinal base is not 1\n")
endif()
if(NOT dump MATCHES "Export Address Table[ \t]+0+6\n")
  string(APPEND failures "export address table does not hold six entries\n")
endif()
if(NOT dump MATCHES "\\[Name Pointer/Ordinal\\] Table[ \t]+0+\n")
  string(APPEND failures "some function is exported by name\n")
endif()
foreach(ordinal RANGE 1 6)
  if(NOT dump MATCHES "\\+base\\[ *${ordinal}\\] +[0-9a-f]*[1-9a-f][0-9a-f]* Export RVA")
    string(APPEND failures "ordinal ${ordinal} has no address\n")
  endif()
endforeach()
# The name table's listing must be empty: nothing between its heading and
# the next section of the dump.
if(dump MATCHES "\\[Ordinal/Name Pointer\\] Table\n[ \t]*\\[")
  string(APPEND failures "the name table lists names\n")
endif()

# SSE2 floating point in the library's own code.  The C runtime's sine and
# cosine (mingw-w64's, linked in) use the x87 unit and are not ours to check.
include(${CMAKE_CURRENT_LIST_DIR}/x87_arithmetic.cmake)
bevel_find_x87_arithmetic(${OBJDUMP} ${DLL} "^(_Bevel|__ZN5bevel|__ZN12_GLOBAL__N_|_DllMain)" x87)
foreach(hit IN LISTS x87)
  string(APPEND failures "x87 arithmetic in ${hit}\n")
endforeach()

if(failures)
  message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
message(STATUS "${DLL}: ordinals 1-6 without names, imports [${imports}]")
