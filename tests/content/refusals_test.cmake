# Feeds the content generator broken copies of a floor of the test's own
# (floor.json beside this file, so that the game's content can change
# freely), one fault each, and checks that it refuses every one with the
# file and the line of the fault named; and that it takes that floor and the
# game's content as they are.
#
#   cmake -DGENERATOR=<content.cmake> -DCONTENT=<prison.json> -DWORK=<folder>
#         -P refusals_test.cmake


cmake_minimum_required(VERSION 3.20)
foreach(var GENERATOR CONTENT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(floor "${CMAKE_CURRENT_LIST_DIR}/floor.json")
file(READ "${floor}" original)

set(failures "")

function(generate file out_rc out_text)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DCONTENT=${file} -DOUT=${WORK}/tables
                          -P "${GENERATOR}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_text} "${out}" PARENT_SCOPE)
endfunction()

# The line (counted from 1) of the first place of a text in another.
function(line_in content text out)
  string(FIND "${content}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the test's anchor is not in the content: ${text}")
  endif()
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" ends "${before}")
  list(LENGTH ends count)
  math(EXPR count "${count} + 1")
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# refusal(NAME FIND REPLACE WHY [AT]): the original with FIND (which must
# stand in it once) replaced is refused with a line
# "<file>:<line>: ... WHY ...", the line that of FIND in the original (in
# front of which nothing changed), or of AT in the broken copy.
function(refusal name find replace why)
  string(FIND "${original}" "${find}" first)
  string(FIND "${original}" "${find}" last REVERSE)
  if(first LESS 0 OR NOT first EQUAL last)
    message(FATAL_ERROR "${name}: the text to replace must stand in ${floor} once: ${find}")
  endif()
  string(REPLACE "${find}" "${replace}" broken "${original}")
  if(ARGC GREATER 4)
    line_in("${broken}" "${ARGV4}" line)
  else()
    line_in("${original}" "${find}" line)
  endif()
  set(file "${WORK}/${name}.json")
  file(WRITE "${file}" "${broken}")
  generate("${file}" rc out)
  # Lines of the answer, without what CMake's lists would split on.
  string(REGEX REPLACE "[][;]" "?" plain "${out}")
  string(REPLACE "\n" ";" lines "${plain}")
  string(REGEX REPLACE "[][;]" "?" why "${why}")
  set(found FALSE)
  foreach(text IN LISTS lines)
    string(FIND "${text}" "${file}:${line}:" named)
    string(FIND "${text}" "${why}" said)
    if(named EQUAL 0 AND said GREATER 0)
      set(found TRUE)
    endif()
  endforeach()
  if(rc EQUAL 0)
    string(APPEND failures "${name}: the generator took the broken content\n")
  elseif(NOT found)
    string(APPEND failures "${name}: no line \"${file}:${line}: ...${why}...\" in:\n${out}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Both floors as they are go through and say nothing.
foreach(file IN ITEMS "${floor}" "${CONTENT}")
  generate("${file}" rc out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    string(APPEND failures "${file} was not taken as it is (${rc}):\n${out}\n")
  endif()
endforeach()

refusal(way_without_way_back
  [=["ways": {"north": "upperCorridor3"}}]=]
  [=["ways": {"north": "upperCorridor2"}}]=]
  [=[the way north of "exitRoom" leads to "upperCorridor2", which leads south to "lowerCorridor4"]=])
refusal(way_back_missing
  [=["ways": {"east": "lowerCorridor2"}}]=]
  [=["ways": {}}]=]
  [=[the way west of "lowerCorridor2" leads to "lowerCorridor1", which has no way east]=]
  [=["ways": {"south": "lockedCell", "east": "lowerCorridor3", "west": "lowerCorridor1"}}]=])
refusal(way_to_no_room
  [=["ways": {"north": "lowerCorridor4"}}]=]
  [=["ways": {"north": "lowerCorridor5"}}]=]
  [=[leads to "lowerCorridor5", which is no room]=])
refusal(room_nobody_reaches
  [=[  {"id": "exitRoom",]=]
  [=[  {"id": "cellar", "name": "Подвал.", "description": "Сыро."},
  {"id": "exitRoom",]=]
  [=[no way leads to "cellar" from "startingCell"]=])
refusal(marker_missing
  [=[|========|\t    |ТЫ ЗДЕСЬ|"}]=]
  [=[|========|\t    |        |"}]=]
  [=[the marker line of "exitRoom" has no "ТЫ ЗДЕСЬ"]=])
refusal(marker_left_out
  [=[   "marker": {"line": 9, "text": "         |        |        |ТЫ ЗДЕСЬ|                 "},
]=]
  ""
  [=[rooms: "darkCell" has no marker; a room without a picture says "marker": null]=]
  [=[{"id": "darkCell"]=])
refusal(marker_twice
  [=["         |        |ТЫ ЗДЕСЬ|        |                 "}]=]
  [=["         |        |ТЫ ЗДЕСЬ|ТЫ ЗДЕСЬ|                 "}]=]
  [=[the marker line of "startingCell" holds "ТЫ ЗДЕСЬ" twice]=])
refusal(marker_line_with_a_wrong_left_wall
  [=["|         ТЫ ЗДЕСЬ                  |       |        |"}]=]
  [=["|        ТЫ ЗДЕСЬ                  |       |        |"}]=]
  [=[the marker line of "lowerCorridor2" is not plan line 7 with the marker over its blanks]=])
refusal(marker_over_a_wall
  [=[{"line": 7, "text": "|ТЫ ЗДЕСЬ\t                    |       |        |"}]=]
  [=[{"line": 7, "column": 0}]=]
  [=[it must stand on blanks]=])
refusal(marker_off_the_plan
  [=[{"line": 5, "text":]=]
  [=[{"line": 12, "text":]=]
  [=[the marker of "exitRoom" stands on line 12; the plan has lines 1 to 11]=])
refusal(two_rooms_one_marker
  [=["         |        |        |ТЫ ЗДЕСЬ|                 "}]=]
  [=["         |        |ТЫ ЗДЕСЬ|        |                 "}]=]
  [=["darkCell" has its marker where "startingCell" has it]=])
refusal(plan_beyond_ascii
  [=["\t +--------+--------+--------+                 "]=]
  [=["\t ╚════════╩════════╩════════╝                 "]=]
  [=[plan: line 11 holds more than ASCII]=])
refusal(text_outside_code_page_866
  [=["Здесь лестница, ведущая вниз."]=]
  [=["Здесь лестница — ведущая вниз."]=]
  [=[rooms: "description" holds what code page 866 cannot: —]=])
refusal(typographic_quotes
  [=[Он кричит: \"Halt,\nHaeftling!\"]=]
  [=[Он кричит: «Halt,\nHaeftling!»]=]
  [=[cast: "introText" holds what code page 866 cannot: «»]=])
refusal(two_weapons_of_one_name
  [=[{"id": "parabellum",]=]
  [=[{"id": "patrolParabellum",]=]
  [=[weapons: a second row named "patrolParabellum" (the first is row 3)]=])
refusal(two_rooms_of_one_name
  [=[{"id": "darkCell",]=]
  [=[{"id": "startingCell",]=]
  [=[rooms: a second row named "startingCell"]=])
refusal(two_commands_of_one_handler
  [=[{"handler": "useItem",]=]
  [=[{"handler": "lookAtItem",]=]
  [=[commands: a second row named "lookAtItem"]=])
refusal(room_and_enemy_of_one_name
  [=[{"id": "doorGuard",]=]
  [=[{"id": "exitRoom",]=]
  [=[cast: "exitRoom" names a World object already (in rooms)]=])
refusal(weapon_kind_that_does_not_fit_its_slot
  [=["kind": "blade", "slot": 1]=]
  [=["kind": "blade", "slot": 2]=]
  [=[weapons: "shiv" is a weapon of the kind blade, which does not fit slot 2; it fits 1, 3, 4, 5]=])
refusal(weapon_of_no_kind
  [=["kind": "blade", "slot": 1]=]
  [=["kind": "spear", "slot": 1]=]
  [=[weapons: "spear" of "shiv" is no kind]=])
refusal(slot_beyond_the_six
  [=[{"name": "blade", "slots": [1, 3, 4, 5]}]=]
  [=[{"name": "blade", "slots": [1, 3, 4, 6]}]=]
  [=[weaponKinds: a creature has the weapon slots 0 to 5, not 6]=])
refusal(direction_leading_back_wrong
  [=[{"name": "east", "back": "west",]=]
  [=[{"name": "east", "back": "north",]=]
  [=[directions: "east" leads back "north", which does not lead back "east"]=])
refusal(direction_of_no_exit
  [=[{"name": "west", "back": "east",]=]
  [=[{"name": "up", "back": "east",]=]
  [=[directions: "up" is no exit of a room]=])
refusal(empty_stem
  [=["stems": ["брос"]]=]
  [=["stems": [""]]=]
  [=[commands: "stems" holds an empty word]=])
refusal(two_enemies_in_one_room
  [=["weapon": "parabellum", "room": "upperCorridor1"}]=]
  [=["weapon": "parabellum", "room": "lowerCorridor3"}]=]
  [=[cast: "dozingGuard" stands in "lowerCorridor3", where "patrolGuard" stands]=])
refusal(too_many_items_in_a_room
  [=[{"id": "corridorMedkit", "item": "medkit", "room": "upperCorridor3"}]=]
  [=[{"id": "corridorMedkit", "item": "medkit", "room": "upperCorridor3"},
  {"id": "medkit2", "item": "medkit", "room": "upperCorridor3"},
  {"id": "medkit3", "item": "medkit", "room": "upperCorridor3"},
  {"id": "medkit4", "item": "medkit", "room": "upperCorridor3"}]=]
  [=[floorItems: "upperCorridor3" holds 3 items at most]=]
  [=[{"id": "medkit4",]=])
refusal(unknown_field
  [=["locked": true]=]
  [=["lockd": true]=]
  [=[rooms: unknown field "lockd"]=])
refusal(number_that_is_a_text
  [=["health": 10, "skill": 2,]=]
  [=["health": "10", "skill": 2,]=]
  [=[cast: "health" must be a whole number]=])
refusal(not_json
  [=["ways": {"north": "lowerCorridor4"}},]=]
  [=["ways": {"north": "lowerCorridor4"}}]=]
  [=[not JSON: Missing ',' or ']' in array declaration]=]
  [=[{"id": "upperCorridor2"]=])

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
