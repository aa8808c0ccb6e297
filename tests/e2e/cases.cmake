# The one reader of the list of scripted games, cases.txt. Every consumer
# reads the list through it: CMake includes this file; scripts and the
# browser tests read what list_cases.cmake writes from it. It refuses a
# malformed list rather than reading it some other way than the others
# would. Including it reads the list and sets:
#
#   game_cases                   the names, in the order of the list
#   game_case_<name>_input       the input pieces, as full paths
#   game_case_<name>_expected    the expected output pieces, as full paths
#   game_case_<name>_not_on      the places where the game is not played
#   game_case_<name>_args        the game's command-line arguments
#
# and join_pieces(OUT piece...), which joins pieces into one file. Set
# game_cases_list before including it to read another list (its pieces lie
# in cases/ beside it).

if(NOT DEFINED game_cases_list)
  set(game_cases_list "${CMAKE_CURRENT_LIST_DIR}/cases.txt")
endif()
get_filename_component(game_cases_dir "${game_cases_list}" DIRECTORY)
set(game_cases_dir "${game_cases_dir}/cases")
# Where a game can be kept from running, with a tag "not-on=PLACE,...":
# the Windows build under Wine (windows) and the browser page (web).
set(game_case_places windows web)

function(game_cases_error number line why)
  message(FATAL_ERROR "${game_cases_list}:${number}: ${why}\n  ${line}")
endfunction()

function(read_game_cases)
  if(NOT EXISTS "${game_cases_list}")
    message(FATAL_ERROR "no list of scripted games: ${game_cases_list}")
  endif()
  file(READ "${game_cases_list}" text)
  # A CMake list cannot hold these; none has a place in the list, and each
  # is shown as <?> in the line refused.
  string(REGEX REPLACE "[][;\\]" "<?>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(line MATCHES "[^-A-Za-z0-9_.,=> \t]")
      game_cases_error(${number} "${line}" "a character that has no place in a game's line (no quotes: a name or piece never holds a blank)")
    endif()
    string(STRIP "${line}" words)
    string(REGEX REPLACE "[ \t]+" ";" words "${words}")
    list(POP_FRONT words name)
    if(NOT name MATCHES "^[a-z0-9_]+$")
      game_cases_error(${number} "${line}" "'${name}' is not a game's name (small Latin letters, digits and _)")
    endif()
    if(name IN_LIST names)
      game_cases_error(${number} "${line}" "'${name}' is listed twice")
    endif()
    list(FIND words "->" arrow)
    if(arrow LESS 1)
      game_cases_error(${number} "${line}" "a game needs its input pieces, then '->' and its expected output pieces")
    endif()
    set(input "")
    set(expected "")
    set(not_on "")
    set(args "")
    set(part input)
    foreach(word IN LISTS words)
      if(word STREQUAL "->")
        if(part STREQUAL "expected")
          game_cases_error(${number} "${line}" "a second '->'")
        endif()
        set(part expected)
      elseif(word MATCHES "^args=(.*)$")
        # Each argument as the game gets it, a comma between two.
        set(given "${CMAKE_MATCH_1}")
        if(given STREQUAL "" OR given MATCHES "(^,|,,|,$)")
          game_cases_error(${number} "${line}" "'${word}' gives an empty argument")
        endif()
        string(REPLACE "," ";" given "${given}")
        list(APPEND args ${given})
        set(part tags)
      elseif(word MATCHES "^not-on=(.*)$")
        string(REPLACE "," ";" places "${CMAKE_MATCH_1}")
        if(NOT places)
          game_cases_error(${number} "${line}" "'${word}' names no place")
        endif()
        foreach(place IN LISTS places)
          if(NOT place IN_LIST game_case_places)
            game_cases_error(${number} "${line}" "'${place}' is not a place a game runs (${game_case_places})")
          endif()
        endforeach()
        list(APPEND not_on ${places})
        set(part tags)
      elseif(part STREQUAL "tags")
        game_cases_error(${number} "${line}" "'${word}' after the tags: tags end the line")
      elseif(NOT word MATCHES "^[A-Za-z0-9_][-A-Za-z0-9_.]*$")
        game_cases_error(${number} "${line}" "'${word}' is not a piece's file name")
      elseif(NOT EXISTS "${game_cases_dir}/${word}" OR IS_DIRECTORY "${game_cases_dir}/${word}")
        game_cases_error(${number} "${line}" "no piece ${word} in ${game_cases_dir}")
      else()
        list(APPEND ${part} "${game_cases_dir}/${word}")
      endif()
    endforeach()
    if(NOT expected)
      game_cases_error(${number} "${line}" "no expected output pieces after '->'")
    endif()
    list(APPEND names ${name})
    set(game_case_${name}_input "${input}" PARENT_SCOPE)
    set(game_case_${name}_expected "${expected}" PARENT_SCOPE)
    set(game_case_${name}_not_on "${not_on}" PARENT_SCOPE)
    set(game_case_${name}_args "${args}" PARENT_SCOPE)
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${game_cases_list}: no scripted game")
  endif()
  set(game_cases "${names}" PARENT_SCOPE)
endfunction()

# The pieces one after another, byte for byte, into the file OUT.
function(join_pieces out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E cat ${ARGN} OUTPUT_FILE "${out}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot join ${ARGN}")
  endif()
endfunction()

read_game_cases()
