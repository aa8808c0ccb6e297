# A text of the content file by its place there, for the tests that look
# for the game's texts: cases.cmake (shows= and never= of cases.txt) and
# the suites that wait for a text on a screen, which take it from here
# rather than keep a copy of their own, so that a changed name or
# description leaves them as they are.
#
#   include(content_text.cmake)    defines game_case_text(PATH OUT)
#   cmake -DPATH=rooms.startingCell.description [-DCONTENT=prison.json]
#         [-DOUT=file] -P content_text.cmake
#       writes the text, as it is (no line end of its own), into OUT, or to
#       standard output; fails, saying why, where PATH names no text
#
# game_cases_content (or CONTENT in script mode) names another content file
# than content/prison.json.

include_guard(GLOBAL)
if(NOT DEFINED game_cases_content)
  if(DEFINED CONTENT)
    set(game_cases_content "${CONTENT}")
  else()
    set(game_cases_content "${CMAKE_CURRENT_LIST_DIR}/../../content/prison.json")
  endif()
endif()
get_filename_component(game_cases_content "${game_cases_content}" ABSOLUTE)

# game_case_text(PATH OUT): the text of the content file that PATH names:
# player.FIELD, plan.LINE (from 1), or LIST.ID.FIELD for the row of LIST
# (rooms, weapons, cast, items) whose id is ID, FIELD.KEY for a key of an
# object (rooms.darkCell.marker.text). OUT is left empty where PATH names no text, and
# OUT_why then says why.
function(game_case_text path out)
  set(${out} "" PARENT_SCOPE)
  get_property(json GLOBAL PROPERTY game_cases_content_json)
  if(NOT json)
    if(NOT EXISTS "${game_cases_content}")
      set(${out}_why "there is no content file ${game_cases_content}" PARENT_SCOPE)
      return()
    endif()
    file(READ "${game_cases_content}" json)
    set_property(GLOBAL PROPERTY game_cases_content_json "${json}")
  endif()
  string(REPLACE "." ";" parts "${path}")
  list(LENGTH parts count)
  if(NOT path MATCHES "^[A-Za-z0-9_.]+$" OR path MATCHES "\\.\\.|^\\.|\\.$" OR count LESS 2 OR count GREATER 4)
    set(${out}_why "'${path}' is not a text's path (player.FIELD, plan.LINE or LIST.ID.FIELD)" PARENT_SCOPE)
    return()
  endif()
  list(POP_FRONT parts section)
  if(section STREQUAL "plan")
    # A line of the plan, counted from 1.
    list(GET parts 0 line)
    string(JSON length ERROR_VARIABLE error LENGTH "${json}" plan)
    if(error OR NOT line MATCHES "^[1-9][0-9]*$" OR count GREATER 2 OR line GREATER length)
      set(${out}_why "'${path}' names no line of the plan" PARENT_SCOPE)
      return()
    endif()
    math(EXPR line "${line} - 1")
    set(parts ${line})
  elseif(count GREATER 2)
    # LIST.ID.FIELD: the row of LIST whose id is ID.
    list(POP_FRONT parts id)
    string(JSON length ERROR_VARIABLE error LENGTH "${json}" ${section})
    if(error OR length EQUAL 0)
      set(${out}_why "'${path}': the content file has no list '${section}'" PARENT_SCOPE)
      return()
    endif()
    math(EXPR last "${length} - 1")
    set(found "")
    foreach(i RANGE ${last})
      string(JSON row_id ERROR_VARIABLE error GET "${json}" ${section} ${i} id)
      if(NOT error AND row_id STREQUAL id)
        set(found ${i})
        break()
      endif()
    endforeach()
    if(found STREQUAL "")
      set(${out}_why "'${path}': no row of '${section}' has the id '${id}'" PARENT_SCOPE)
      return()
    endif()
    list(PREPEND parts ${found})
  endif()
  string(JSON type ERROR_VARIABLE error TYPE "${json}" ${section} ${parts})
  if(error OR NOT type STREQUAL "STRING")
    set(${out}_why "'${path}' names no text of the content file" PARENT_SCOPE)
    return()
  endif()
  string(JSON text GET "${json}" ${section} ${parts})
  if(text STREQUAL "")
    set(${out}_why "'${path}' is an empty text: nothing a game could show" PARENT_SCOPE)
    return()
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()


if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED PATH)
    message(FATAL_ERROR "content_text.cmake needs -DPATH=...")
  endif()
  game_case_text("${PATH}" text)
  if(text STREQUAL "")
    message(FATAL_ERROR "${game_cases_content}: ${text_why}")
  endif()
  if(NOT DEFINED OUT)
    set(OUT /dev/stdout)
  endif()
  file(WRITE "${OUT}" "${text}")
endif()
