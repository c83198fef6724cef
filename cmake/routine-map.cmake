# Writes MAP, a plain text map of PROGRAM's routines in CR LF lines for a
# reader with no tools but a text editor: each line the routine's first
# address, its size in bytes and its name, demangled, in the order of their
# addresses. A report's address lies in the routine of the last line whose
# address is not above it. The program's symbols give no sizes: each
# routine runs up to the next one. Run with cmake -DNM=... -DPROGRAM=...
# -DMAP=... -P.
execute_process(
  COMMAND ${NM} --demangle --numeric-sort --defined-only ${PROGRAM}
  OUTPUT_FILE ${MAP}.symbols COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${MAP}.symbols symbols REGEX "^[0-9a-f]+ [tT] ")
file(REMOVE ${MAP}.symbols)
set(lines)
set(previous)
foreach(symbol IN LISTS symbols)
  string(REGEX MATCH "^([0-9a-f]+) [tT] (.*)$" matched "${symbol}")
  set(address 0x${CMAKE_MATCH_1})
  set(name "${CMAKE_MATCH_2}")
  if(DEFINED previous_address AND NOT address EQUAL previous_address)
    math(EXPR size "${address} - ${previous_address}")
    math(EXPR start "${previous_address}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" start "${start}")
    string(TOUPPER "${start}" start)
    string(LENGTH "${start}" digits)
    math(EXPR padding "8 - ${digits}")
    string(REPEAT "0" ${padding} zeros)
    string(APPEND lines "0x${zeros}${start} ${size} ${previous_name}\r\n")
  endif()
  set(previous_address ${address})
  set(previous_name "${name}")
endforeach()
file(WRITE ${MAP} "${lines}")
