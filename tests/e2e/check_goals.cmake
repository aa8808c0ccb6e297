# Every scripted game of cases.txt keeps what its line states (goals.cmake):
# its expected output ends as ends= says, shows every text of shows= and
# none of never=. The expected output is what the game writes (the game's
# own test compares the two), so a game re-recorded into another ending,
# or past the texts it is for, fails here, naming its line.
#
#   cmake -DGAME=... -DWORK=... [-DLIST=cases.txt] [-DCONTENT=prison.json] -P check_goals.cmake

cmake_minimum_required(VERSION 3.20)
foreach(var GAME WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_goals.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(GAME "${GAME}" ABSOLUTE)
get_filename_component(WORK "${WORK}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/cases.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/goals.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(all_faults "")
foreach(name IN LISTS game_cases)
  game_case_ending(${name} "${GAME}" "${WORK}" "${game_case_${name}_expected}" ending)
  game_case_goal_faults(${name} "${game_case_${name}_expected}" ${ending} faults)
  foreach(fault IN LISTS faults)
    string(APPEND all_faults "${fault}\n")
  endforeach()
endforeach()
if(NOT all_faults STREQUAL "")
  message(FATAL_ERROR "scripted games that do not keep what their line says:\n${all_faults}")
endif()
list(LENGTH game_cases count)
message(STATUS "all ${count} scripted games end as their lines say and show what they must")
