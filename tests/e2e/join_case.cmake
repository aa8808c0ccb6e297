# Joins the pieces of a scripted game of cases.txt into one file: its typed
# input or its expected output. The one way for scripts to get a game whole.
#
#   cmake -DCASE=walkthrough -DPART=input -DOUT=walkthrough.in -P join_case.cmake
#   cmake -DPART=expected -DOUT=folder -P join_case.cmake
#       every game, into folder/<name>.expected
#   cmake -DCASE=walkthrough_plain -DPART=args -DOUT=args.txt -P join_case.cmake
#       the game's command-line arguments, one a line
#
# PART is "input", "expected" or "args".

cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/cases.cmake")

if(NOT DEFINED OUT)
  message(FATAL_ERROR "join_case.cmake needs -DOUT=...")
endif()
if(PART STREQUAL "args")
  if(NOT DEFINED CASE OR NOT CASE IN_LIST game_cases)
    message(FATAL_ERROR "join_case.cmake needs -DCASE=... of a game in ${game_cases_list} for its arguments")
  endif()
  set(lines "")
  foreach(argument IN LISTS game_case_${CASE}_args)
    string(APPEND lines "${argument}\n")
  endforeach()
  file(WRITE "${OUT}" "${lines}")
  return()
endif()
if(NOT PART STREQUAL "input" AND NOT PART STREQUAL "expected")
  message(FATAL_ERROR "join_case.cmake needs -DPART=input, -DPART=expected or -DPART=args")
endif()
if(DEFINED CASE)
  if(NOT CASE IN_LIST game_cases)
    message(FATAL_ERROR "no scripted game '${CASE}' in ${game_cases_list}")
  endif()
  join_pieces("${OUT}" ${game_case_${CASE}_${PART}})
else()
  file(MAKE_DIRECTORY "${OUT}")
  foreach(name IN LISTS game_cases)
    join_pieces("${OUT}/${name}.${PART}" ${game_case_${name}_${PART}})
  endforeach()
endif()
