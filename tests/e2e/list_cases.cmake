# Writes the list of scripted games as cases.cmake reads it, for the
# consumers that are not CMake (the browser tests, the re-record script),
# as JSON: the games in the order of the list, each with its name, the file
# names of its input and expected output pieces (in cases/), the places
# where it is not played and its command-line arguments.
#
#   cmake -DOUT=games.json [-DLIST=cases.txt] -P list_cases.cmake
#
# {"cases": [{"name": "opening", "inputs": ["opening.in"],
#             "expected": ["opening.out", "eof.out"], "notOn": [], "args": []}, ...]}

cmake_minimum_required(VERSION 3.20)
if(NOT DEFINED OUT)
  message(FATAL_ERROR "list_cases.cmake needs -DOUT=...")
endif()
if(DEFINED LIST)
  get_filename_component(game_cases_list "${LIST}" ABSOLUTE)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/cases.cmake")

# The reader lets no quote or backslash into a name or a piece: each is
# written as it is.
function(json_strings out)
  set(items "")
  foreach(item IN LISTS ARGN)
    get_filename_component(item "${item}" NAME)
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " items)
  set(${out} "[${items}]" PARENT_SCOPE)
endfunction()

# Arguments are written whole: no folder is taken off them.
function(json_words out)
  set(items "")
  foreach(item IN LISTS ARGN)
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " items)
  set(${out} "[${items}]" PARENT_SCOPE)
endfunction()

set(games "")
foreach(name IN LISTS game_cases)
  json_strings(inputs ${game_case_${name}_input})
  json_strings(expected ${game_case_${name}_expected})
  json_strings(not_on ${game_case_${name}_not_on})
  json_words(args ${game_case_${name}_args})
  list(APPEND games "  {\"name\": \"${name}\", \"inputs\": ${inputs}, \"expected\": ${expected}, \"notOn\": ${not_on}, \"args\": ${args}}")
endforeach()
list(JOIN games ",\n" games)
file(WRITE "${OUT}" "{\"cases\": [\n${games}\n]}\n")
