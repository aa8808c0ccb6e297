# Plays the scripted games of cases.txt with a game and writes what each
# wrote as its expected output, cases/NAME.out, for the re-record script.
# Every game is played first, into WORK; only when each ended with status 0
# and wrote nothing to standard error is any expected output written. A
# game whose expected output does not exist yet is played too.
#
#   cmake -DGAME=... -DWORK=... [-DCASE=name] [-DLIST=cases.txt] -P record_cases.cmake

cmake_minimum_required(VERSION 3.20)
foreach(var GAME WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "record_cases.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(GAME "${GAME}" ABSOLUTE)
get_filename_component(WORK "${WORK}" ABSOLUTE)
if(DEFINED LIST)
  get_filename_component(game_cases_list "${LIST}" ABSOLUTE)
endif()
set(game_cases_recording ON)
include("${CMAKE_CURRENT_LIST_DIR}/cases.cmake")

set(names ${game_cases})
if(DEFINED CASE AND NOT CASE STREQUAL "")
  if(NOT CASE IN_LIST game_cases)
    message(FATAL_ERROR "no scripted game '${CASE}' in ${game_cases_list}")
  endif()
  set(names ${CASE})
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(name IN LISTS names)
  # Each game in a folder of its own, where any file its arguments name
  # is written.
  file(MAKE_DIRECTORY "${WORK}/${name}")
  execute_process(COMMAND "${GAME}" ${game_case_${name}_args}
                  WORKING_DIRECTORY "${WORK}/${name}"
                  INPUT_FILE "${game_case_${name}_input}"
                  OUTPUT_FILE "${WORK}/${name}.out"
                  ERROR_FILE "${WORK}/${name}.err"
                  RESULT_VARIABLE status
                  TIMEOUT 300)
  file(READ "${WORK}/${name}.err" errors)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${name}: the game ended with '${status}' (a scripted game ends with 0); nothing was re-recorded\n${errors}")
  endif()
  if(NOT errors STREQUAL "")
    message(FATAL_ERROR "${name}: the game wrote to standard error; nothing was re-recorded\n${errors}")
  endif()
endforeach()
foreach(name IN LISTS names)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E copy "${WORK}/${name}.out" "${game_case_${name}_expected}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot write ${game_case_${name}_expected}")
  endif()
endforeach()
list(LENGTH names count)
message(STATUS "played and recorded ${count} scripted games")
