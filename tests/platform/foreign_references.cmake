# Finds what the library's objects take from outside themselves.  Every
# undefined symbol of an object must be defined by another of the objects,
# or be one of the few that the static link resolves without importing:
# libgcc's integer helpers (64-bit division on 32-bit x86, -ftrapv's checked
# arithmetic), the stack probe of large frames on Windows, and the ELF
# global offset table.  A C library or libm function (memset, memcpy, sin,
# __stack_chk_fail, ...) is a foreign reference.
#
# bevel_find_foreign_references(<nm> <objects> <out-var>) sets <out-var> to
# "object: symbol" lines, empty when there is none.
function(bevel_find_foreign_references nm objects out)
  set(defined "")
  set(undefined "")
  foreach(object IN LISTS objects)
    execute_process(COMMAND ${nm} ${object} OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${nm} ${object} failed (${rc}): ${err}")
    endif()
    get_filename_component(name ${object} NAME)
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^ +U ([^ ]+)$")
        list(APPEND undefined "${name}: ${CMAKE_MATCH_1}")
      elseif(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ ]+)$")
        list(APPEND defined "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
  set(found "")
  foreach(entry IN LISTS undefined)
    string(REGEX REPLACE "^[^:]+: " "" symbol "${entry}")
    list(FIND defined "${symbol}" index)
    if(index EQUAL -1 AND NOT symbol MATCHES "^_?(__[a-z]+[sdt]i[0-9]|___chkstk_ms|_GLOBAL_OFFSET_TABLE_)$")
      list(APPEND found "${entry}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
