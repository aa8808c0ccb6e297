# Plays one scripted game: the inputs, joined, are the game's standard input;
# the expected files, joined, must equal its standard output byte for byte.
# The game must end by itself with the expected status and write nothing to
# standard error. The game is one of cases.txt (CASE), or its pieces are
# named directly (INPUTS and EXPECTED).
#
#   cmake -DGAME=... -DNAME=... -DWORK=... -DCASE=opening [-DSTATUS=0] -P run_case.cmake
#   cmake -DGAME=... -DNAME=... -DWORK=... -DINPUTS=a.in;b.in -DEXPECTED=a.out;b.out
#         [-DSTATUS=0] -P run_case.cmake

cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/cases.cmake")
if(DEFINED CASE)
  if(NOT CASE IN_LIST game_cases)
    message(FATAL_ERROR "no scripted game '${CASE}' in ${game_cases_list}")
  endif()
  set(INPUTS "${game_case_${CASE}_input}")
  set(EXPECTED "${game_case_${CASE}_expected}")
endif()
foreach(var GAME NAME WORK INPUTS EXPECTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_case.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()

file(MAKE_DIRECTORY "${WORK}")
set(input "${WORK}/${NAME}.input")
set(expected "${WORK}/${NAME}.expected")
set(actual "${WORK}/${NAME}.actual")

join_pieces("${input}" ${INPUTS})
join_pieces("${expected}" ${EXPECTED})

execute_process(COMMAND "${GAME}"
                INPUT_FILE "${input}"
                OUTPUT_FILE "${actual}"
                ERROR_VARIABLE errors
                RESULT_VARIABLE status
                TIMEOUT 20)

set(failed FALSE)
if(NOT "${status}" STREQUAL "${STATUS}")
  message(SEND_ERROR "exit status: expected ${STATUS}, got '${status}'")
  set(failed TRUE)
endif()
if(NOT "${errors}" STREQUAL "")
  message(SEND_ERROR "standard error was written:\n${errors}")
  set(failed TRUE)
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${expected}" "${actual}"
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u --text "${expected}" "${actual}" OUTPUT_VARIABLE delta)
    message(SEND_ERROR "output differs from ${EXPECTED}:\n${delta}")
  else()
    message(SEND_ERROR "output differs: compare ${expected} with ${actual}")
  endif()
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "scripted game '${NAME}' failed; its output is in ${actual}")
endif()
