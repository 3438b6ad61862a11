# Finds x87 arithmetic in the library's own functions.  With -mfpmath=sse all
# double arithmetic runs in SSE2 registers, in IEEE double as on x86-64; the
# x87 unit may only move values (fld, fst, fild, fistp: exact) and keep its
# control word.  An x87 add, multiply or divide would round in extended
# precision and could change a result.
#
# bevel_find_x87_arithmetic(<objdump> <binary> <our-symbol-regex> <out-var>)
# sets <out-var> to "function: instruction" lines, empty when there is none.
function(bevel_find_x87_arithmetic objdump binary ours out)
  execute_process(COMMAND ${objdump} -d --no-show-raw-insn ${binary} OUTPUT_VARIABLE listing
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${objdump} -d ${binary} failed (${rc}): ${err}")
  endif()
  # Function headings and x87 arithmetic lines only, in listing order.
  string(REGEX MATCHALL
         "<[^>\n]+>:\n|\tf(i?(add|sub|subr|mul|div|divr)[pslq]?|sqrt|prem1?|rndint|scale|sin|cos|sincos|ptan|patan|2xm1|yl2xp?1?)[ \n]"
         hits "${listing}")
  set(found "")
  set(function "")
  foreach(hit IN LISTS hits)
    if(hit MATCHES "^<(.*)>:")
      set(function "${CMAKE_MATCH_1}")
    elseif(function MATCHES "${ours}")
      string(STRIP "${hit}" instruction)
      list(APPEND found "${function}: ${instruction}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
