# The one reader of the list of scripted games, cases.txt. Every consumer
# reads the list through it: CMake includes this file; scripts and the
# browser tests read what list_cases.cmake writes from it. It refuses a
# malformed list rather than reading it some other way than the others
# would. Including it reads the list and sets:
#
#   game_cases                      the names, in the order of the list
#   game_case_<name>_input          cases/<name>.in, or the input of the
#                                   game its input= names, as a full path
#   game_case_<name>_expected       cases/<name>.out, as a full path
#   game_case_<name>_args           the game's command-line arguments
#   game_case_<name>_not_on         the places where the game is not played
#   game_case_<name>_ends           how it must end: death, exit or input
#   game_case_<name>_shows          the texts it must show, as paths into
#                                   the content file (game_case_text reads one)
#   game_case_<name>_never          the texts it must never show, likewise
#   game_case_<name>_line           the number of its line in the list
#   game_case_<name>_description    its one line of description
#
# Set game_cases_list before including it to read another list (its games
# lie in cases/ beside it), and game_cases_content to name another content
# file than content/prison.json. A game's expected output must exist, unless
# game_cases_recording is set (the re-record script, which writes it).
# The scripts that include it (cmake -P) take the list as -DLIST=...
# (and the content as -DCONTENT=..., which content_text.cmake reads).

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED LIST)
  get_filename_component(game_cases_list "${LIST}" ABSOLUTE)
endif()
if(NOT DEFINED game_cases_list)
  set(game_cases_list "${CMAKE_CURRENT_LIST_DIR}/cases.txt")
endif()
get_filename_component(game_cases_dir "${game_cases_list}" DIRECTORY)
set(game_cases_dir "${game_cases_dir}/cases")
# Where a game can be kept from running, with a tag "not-on=PLACE,...":
# the Windows build under Wine (windows) and the browser page (web).
set(game_case_places windows web)
set(game_case_tags ends input shows never not-on args)
# How a game ends: the player dies, the exit word, or the input ends while
# the game still waits for more.
set(game_case_endings death exit input)
include("${CMAKE_CURRENT_LIST_DIR}/content_text.cmake")

function(game_cases_error number line why)
  message(FATAL_ERROR "${game_cases_list}:${number}: ${why}\n  ${line}")
endfunction()

# game_case_tag(NUMBER LINE WORD): reads one tag into ends, input, shows,
# never, not_on or args of the caller.
macro(game_case_tag number line word)
  string(REGEX MATCH "^([^=]*)=(.*)$" tag_match "${word}")
  set(tag "${CMAKE_MATCH_1}")
  set(values "${CMAKE_MATCH_2}")
  if(NOT tag IN_LIST game_case_tags)
    game_cases_error(${number} "${line}" "'${tag}' is not a tag (${game_case_tags})")
  endif()
  if(tag IN_LIST seen_tags)
    game_cases_error(${number} "${line}" "the tag '${tag}' is given twice")
  endif()
  list(APPEND seen_tags ${tag})
  if(values STREQUAL "")
    game_cases_error(${number} "${line}" "'${word}' names nothing")
  endif()
  if(values MATCHES "^,|,,|,$")
    game_cases_error(${number} "${line}" "'${word}' has an empty item between its commas")
  endif()
  string(REPLACE "," ";" values "${values}")
  if(tag STREQUAL "not-on")
    foreach(place IN LISTS values)
      if(NOT place IN_LIST game_case_places)
        game_cases_error(${number} "${line}" "'${place}' is not a place a game runs (${game_case_places})")
      endif()
    endforeach()
    set(not_on "${values}")
  elseif(tag STREQUAL "ends")
    if(NOT values IN_LIST game_case_endings)
      string(REGEX REPLACE "^ends=" "" values "${word}")
      game_cases_error(${number} "${line}" "'${values}' is not how a game ends (death, exit or input)")
    endif()
    set(ends "${values}")
  elseif(tag STREQUAL "input")
    if(NOT values MATCHES "^[a-z0-9_]+$")
      game_cases_error(${number} "${line}" "'${word}' names no game (input=NAME, one game listed above)")
    endif()
    set(input_of "${values}")
  elseif(tag STREQUAL "shows" OR tag STREQUAL "never")
    foreach(path IN LISTS values)
      game_case_text("${path}" text)
      if(text STREQUAL "")
        game_cases_error(${number} "${line}" "${text_why}")
      endif()
    endforeach()
    set(${tag} "${values}")
  else()
    set(args "${values}")
  endif()
endmacro()

function(read_game_cases)
  if(NOT EXISTS "${game_cases_list}")
    message(FATAL_ERROR "no list of scripted games: ${game_cases_list}")
  endif()
  file(READ "${game_cases_list}" text)
  # A CMake list cannot hold these; none has a place in the list, and each
  # is shown as <?> in the line refused.
  string(REGEX REPLACE "[][;\\]" "<?>" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(names "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(line MATCHES "[ \t]->([ \t]|$)")
      game_cases_error(${number} "${line}" "'->' joins pieces, and a game has none: its files are cases/NAME.in and cases/NAME.out, and its line is its name, a description and its tags")
    endif()
    # Names, descriptions and tags: no quote, no backslash, nothing a shell
    # or JSON would read otherwise.
    if(line MATCHES "[^-A-Za-z0-9_.,:!?()/+*%&#= \t]")
      game_cases_error(${number} "${line}" "a character that has no place in a game's line (no quotes; a description is plain English)")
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
    # The description, then the tags: every word that holds "=" is a tag,
    # and tags end the line.
    set(description "")
    set(not_on "")
    set(args "")
    set(ends "")
    set(input_of "")
    set(shows "")
    set(never "")
    set(seen_tags "")
    foreach(word IN LISTS words)
      if(word MATCHES "=")
        game_case_tag(${number} "${line}" "${word}")
      elseif(seen_tags)
        game_cases_error(${number} "${line}" "'${word}' after the tags: tags end the line")
      else()
        list(APPEND description "${word}")
      endif()
    endforeach()
    if(NOT description)
      game_cases_error(${number} "${line}" "'${name}' has no description: one line after its name says what the game plays")
    endif()
    list(JOIN description " " description)
    if(ends STREQUAL "")
      game_cases_error(${number} "${line}" "'${name}' does not say how it ends: ends=death, ends=exit or ends=input")
    endif()
    set(input "${game_cases_dir}/${name}.in")
    set(expected "${game_cases_dir}/${name}.out")
    if(NOT input_of STREQUAL "")
      # One input per game: a game played on another's input has none of
      # its own, so that the two cannot drift apart.
      if(NOT input_of IN_LIST names)
        game_cases_error(${number} "${line}" "'input=${input_of}' names no game listed above")
      endif()
      if(EXISTS "${input}")
        game_cases_error(${number} "${line}" "'${name}' plays the input of '${input_of}' and has one of its own, ${name}.in: remove it")
      endif()
      set(input "${game_case_${input_of}_input}")
    elseif(NOT EXISTS "${input}" OR IS_DIRECTORY "${input}")
      game_cases_error(${number} "${line}" "no input ${name}.in in ${game_cases_dir}")
    else()
      file(SHA256 "${input}" digest)
      if(DEFINED input_digest_${digest})
        game_cases_error(${number} "${line}" "${name}.in is the input of '${input_digest_${digest}}' again: give '${name}' the tag input=${input_digest_${digest}} and remove ${name}.in")
      endif()
      set(input_digest_${digest} ${name})
    endif()
    if(NOT game_cases_recording AND (NOT EXISTS "${expected}" OR IS_DIRECTORY "${expected}"))
      game_cases_error(${number} "${line}" "no expected output ${name}.out in ${game_cases_dir}: ./scripts/rerecord-cases.sh ${name} records it")
    endif()
    list(APPEND names ${name})
    set(game_case_${name}_input "${input}")
    set(game_case_${name}_input "${input}" PARENT_SCOPE)
    set(game_case_${name}_ends "${ends}" PARENT_SCOPE)
    set(game_case_${name}_shows "${shows}" PARENT_SCOPE)
    set(game_case_${name}_never "${never}" PARENT_SCOPE)
    set(game_case_${name}_line "${number}" PARENT_SCOPE)
    set(game_case_${name}_expected "${expected}" PARENT_SCOPE)
    set(game_case_${name}_args "${args}" PARENT_SCOPE)
    set(game_case_${name}_not_on "${not_on}" PARENT_SCOPE)
    set(game_case_${name}_description "${description}" PARENT_SCOPE)
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${game_cases_list}: no scripted game")
  endif()
  # A game's file that no line lists would never be played.
  file(GLOB files RELATIVE "${game_cases_dir}" "${game_cases_dir}/*.in" "${game_cases_dir}/*.out")
  list(SORT files)
  foreach(file IN LISTS files)
    string(REGEX REPLACE "\\.(in|out)$" "" owner "${file}")
    if(NOT owner IN_LIST names)
      message(FATAL_ERROR "${game_cases_dir}/${file} belongs to no game of ${game_cases_list}: add the game's line, or remove the file")
    endif()
  endforeach()
  set(game_cases "${names}" PARENT_SCOPE)
endfunction()

read_game_cases()
