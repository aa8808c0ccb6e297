# Plays the scripted games of cases.txt with a game and writes what each
# wrote as its expected output, cases/NAME.out, for the re-record script.
# Every game is played first, into WORK; only when each ended with status 0,
# wrote nothing to standard error and still keeps its line (goals.cmake:
# its ending, shows= and never=) is any expected output written, and only
# when none newly shows a refusal of the game (one more than its expected
# output held). A game whose expected output does not exist yet is played
# too. ACCEPT takes a changed ending, writing it into the game's line, and
# a new refusal; each is named.
#
#   cmake -DGAME=... -DWORK=... [-DCASE=name] [-DLIST=cases.txt]
#         [-DCONTENT=prison.json] [-DACCEPT=ON] -P record_cases.cmake

cmake_minimum_required(VERSION 3.20)
foreach(var GAME WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "record_cases.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(GAME "${GAME}" ABSOLUTE)
get_filename_component(WORK "${WORK}" ABSOLUTE)
set(game_cases_recording ON)
include("${CMAKE_CURRENT_LIST_DIR}/cases.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/goals.cmake")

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
# What each game now shows, against its line and its expected output.
set(refused "")
set(accepted "")
set(new_endings "")
foreach(name IN LISTS names)
  game_case_ending(${name} "${GAME}" "${WORK}" "${WORK}/${name}.out" ending)
  if(NOT ending STREQUAL game_case_${name}_ends)
    set(fault "${game_cases_list}:${game_case_${name}_line}: ${name} now ends by ${ending}, and its line says ends=${game_case_${name}_ends}")
    if(ACCEPT AND ending IN_LIST game_case_endings)
      string(APPEND accepted "${fault}: accepted, the line now says ends=${ending}\n")
      list(APPEND new_endings "${name}=${ending}")
      set(game_case_${name}_ends ${ending})
    else()
      string(APPEND refused "${fault}\n")
    endif()
  endif()
  game_case_goal_faults(${name} "${WORK}/${name}.out" ${ending} faults)
  foreach(fault IN LISTS faults)
    # An ending already named above; the line's shows= and never= are the
    # list's own word, never taken unasked: change the line.
    if(NOT fault MATCHES " must end by ")
      string(APPEND refused "${fault}\n")
    endif()
  endforeach()
  set(old "")
  if(EXISTS "${game_case_${name}_expected}")
    set(old "${game_case_${name}_expected}")
  endif()
  game_case_new_refusal("${old}" "${WORK}/${name}.out" line)
  if(NOT line STREQUAL "")
    set(fault "${name} newly shows a refusal, at ${line}")
    if(ACCEPT)
      string(APPEND accepted "${fault}: accepted\n")
    else()
      string(APPEND refused "${fault}\n")
    endif()
  endif()
endforeach()
if(NOT refused STREQUAL "")
  message(FATAL_ERROR "nothing was re-recorded:\n${refused}A changed ending or a new refusal is taken with --accept, once read; shows= and never= are changed in the game's line.")
endif()
if(NOT accepted STREQUAL "")
  message(STATUS "accepted:\n${accepted}")
endif()

# The accepted endings go into their lines: ends= of that game's line.
if(new_endings)
  file(READ "${game_cases_list}" list_text)
  foreach(change IN LISTS new_endings)
    string(REGEX MATCH "^([^=]*)=(.*)$" change "${change}")
    set(name "${CMAKE_MATCH_1}")
    set(ending "${CMAKE_MATCH_2}")
    set(head "")
    set(rest "${list_text}")
    set(number 1)
    while(number LESS game_case_${name}_line)
      string(FIND "${rest}" "\n" at)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${rest}" 0 ${at} piece)
      string(APPEND head "${piece}")
      string(SUBSTRING "${rest}" ${at} -1 rest)
      math(EXPR number "${number} + 1")
    endwhile()
    string(FIND "${rest}" "\n" at)
    string(SUBSTRING "${rest}" 0 ${at} line)
    string(SUBSTRING "${rest}" ${at} -1 tail)
    string(REGEX REPLACE "([ \t])ends=[a-z]+" "\\1ends=${ending}" line "${line}")
    set(list_text "${head}${line}${tail}")
  endforeach()
  file(WRITE "${game_cases_list}" "${list_text}")
endif()

foreach(name IN LISTS names)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E copy "${WORK}/${name}.out" "${game_case_${name}_expected}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot write ${game_case_${name}_expected}")
  endif()
endforeach()
list(LENGTH names count)
message(STATUS "played and recorded ${count} scripted games")
