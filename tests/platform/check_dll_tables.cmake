# The Windows DLL as hosts load it: the six functions exported as ordinals 1
# to 6 with no names, an entry point, an empty import table (not even the C
# runtime), objects that refer to nothing of the C library or libm, and no
# x87 arithmetic anywhere in it.
#
# Usage: cmake -DDLL=bevel.dll -DOBJDUMP=i686-w64-mingw32-objdump
#              -DNM=i686-w64-mingw32-nm -DOBJECTS=a.obj;b.obj -P check_dll_tables.cmake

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

# Imports: none.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(entry IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${entry}")
  string(APPEND failures "imports ${dll}; the library imports nothing\n")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/foreign_references.cmake)
bevel_find_foreign_references(${NM} "${OBJECTS}" foreign)
foreach(reference IN LISTS foreign)
  string(APPEND failures "foreign reference in ${reference}\n")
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

# SSE2 floating point throughout: everything in the DLL is the library's own
# code or libgcc's integer helpers.
include(${CMAKE_CURRENT_LIST_DIR}/x87_arithmetic.cmake)
bevel_find_x87_arithmetic(${OBJDUMP} ${DLL} "." x87)
foreach(hit IN LISTS x87)
  string(APPEND failures "x87 arithmetic in ${hit}\n")
endforeach()

if(failures)
  message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
message(STATUS "${DLL}: ordinals 1-6 without names, no imports")
