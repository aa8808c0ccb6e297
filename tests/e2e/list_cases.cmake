# Writes the list of scripted games as cases.cmake reads it, for the
# consumers that are not CMake (the browser tests, the re-record script),
# as JSON: the games in the order of the list, each with its name, the file
# names of its input (its own, or that of the game its input= names) and
# expected output (in cases/), its arguments, the places where it is not
# played, how it ends, the paths of the content's texts it shows and never
# shows, and its description.
#
#   cmake -DOUT=games.json [-DLIST=cases.txt] [-DCONTENT=prison.json] [-DRECORDING=ON]
#         -P list_cases.cmake
#
# {"cases": [{"name": "opening", "input": "opening.in", "expected": "opening.out",
#             "args": [], "notOn": [], "ends": "input", "shows": [], "never": [],
#             "description": "..."}, ...]}
#
# RECORDING lets a game whose expected output is not yet recorded through.

cmake_minimum_required(VERSION 3.20)
if(NOT DEFINED OUT)
  message(FATAL_ERROR "list_cases.cmake needs -DOUT=...")
endif()
set(game_cases_recording "${RECORDING}")
include("${CMAKE_CURRENT_LIST_DIR}/cases.cmake")

# The reader lets no quote or backslash into a line: each string is written
# as it is.
function(json_strings out)
  set(items "")
  foreach(item IN LISTS ARGN)
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " items)
  set(${out} "[${items}]" PARENT_SCOPE)
endfunction()

set(games "")
foreach(name IN LISTS game_cases)
  json_strings(args ${game_case_${name}_args})
  json_strings(not_on ${game_case_${name}_not_on})
  json_strings(shows ${game_case_${name}_shows})
  json_strings(never ${game_case_${name}_never})
  get_filename_component(input "${game_case_${name}_input}" NAME)
  list(APPEND games "  {\"name\": \"${name}\", \"input\": \"${input}\", \"expected\": \"${name}.out\", \"args\": ${args}, \"notOn\": ${not_on}, \"ends\": \"${game_case_${name}_ends}\", \"shows\": ${shows}, \"never\": ${never}, \"description\": \"${game_case_${name}_description}\"}")
endforeach()
list(JOIN games ",\n" games)
file(WRITE "${OUT}" "{\"cases\": [\n${games}\n]}\n")
