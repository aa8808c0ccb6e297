# What a scripted game of cases.txt states of itself, checked against what
# it wrote: how it ends (ends=), the content's texts it must show (shows=)
# and those it must never show (never=). Included after cases.cmake by the
# goals test (check_goals.cmake) and by the re-record script's recorder
# (record_cases.cmake), so that both judge a game alike.
#
#   game_case_ending(NAME GAME WORK OUTPUT OUT)
#       how the game NAME ended, given OUTPUT, the file of what it wrote on
#       its own input: it is played once more by GAME in WORK with one line
#       more typed after its input. A game still reading when its input
#       ended writes more for that line (input); one that was over does not,
#       and it died where it wrote the player's dying words (death), else it
#       ended by the exit word (exit).
#   game_case_goal_faults(NAME OUTPUT ENDING OUT)
#       what of its line the game's OUTPUT and ENDING break, one message a
#       fault (an empty list where it keeps them all).

include_guard(GLOBAL)

# The line typed after a game's input: at the prompt a line that runs no
# command, at the fight's menu a wrong letter, in the weapon dialogue a
# slot's number (where a word would end the game as the end of input
# does), at a key wait a key; each is answered with more output.
set(game_case_extra_line "1\n")

function(game_case_ending name game work output out)
  file(MAKE_DIRECTORY "${work}/${name}.more")
  file(READ "${game_case_${name}_input}" typed)
  # An input without its last line end gets one first: that line ends as
  # a player would end it, then the line more.
  if(NOT typed STREQUAL "" AND NOT typed MATCHES "\n$")
    string(APPEND typed "\n")
  endif()
  file(WRITE "${work}/${name}.more.in" "${typed}${game_case_extra_line}")
  execute_process(COMMAND "${game}" ${game_case_${name}_args}
                  WORKING_DIRECTORY "${work}/${name}.more"
                  INPUT_FILE "${work}/${name}.more.in"
                  OUTPUT_FILE "${work}/${name}.more.out"
                  ERROR_QUIET
                  RESULT_VARIABLE status
                  TIMEOUT 300)
  if(NOT status STREQUAL "0")
    # No ending of a game: the goals then name what happened instead.
    set(${out} "a failure ('${status}') when a line more was typed" PARENT_SCOPE)
    return()
  endif()
  file(SHA256 "${output}" written)
  file(SHA256 "${work}/${name}.more.out" more)
  if(NOT written STREQUAL more)
    set(${out} "input" PARENT_SCOPE)
    return()
  endif()
  game_case_text(player.deathText dying)
  file(READ "${output}" text)
  string(FIND "${text}" "${dying}" at)
  if(dying STREQUAL "" OR at LESS 0)
    set(${out} "exit" PARENT_SCOPE)
  else()
    set(${out} "death" PARENT_SCOPE)
  endif()
endfunction()

function(game_case_goal_faults name output ending out)
  set(faults "")
  set(where "${game_cases_list}:${game_case_${name}_line}")
  if(NOT ending STREQUAL game_case_${name}_ends)
    list(APPEND faults "${where}: ${name} must end by ${game_case_${name}_ends} (ends=${game_case_${name}_ends}) but ended by ${ending}")
  endif()
  file(READ "${output}" text)
  foreach(path IN LISTS game_case_${name}_shows)
    game_case_text("${path}" wanted)
    string(FIND "${text}" "${wanted}" at)
    if(at LESS 0)
      list(APPEND faults "${where}: ${name} must show ${path} (shows=) and does not: \"${wanted}\"")
    endif()
  endforeach()
  foreach(path IN LISTS game_case_${name}_never)
    game_case_text("${path}" unwanted)
    string(FIND "${text}" "${unwanted}" at)
    if(at GREATER_EQUAL 0)
      list(APPEND faults "${where}: ${name} must never show ${path} (never=) and does: \"${unwanted}\"")
    endif()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# The game's refusals of a line it cannot follow: a game that newly shows
# one has most likely lost its way (a changed description, a moved wall),
# and the re-record script will not take it unasked.
set(game_case_refusals "Такой команды нет" "Не могу понять" "Дальше некуда идти")

# game_case_new_refusal(OLD NEW OUT): where the output NEW (a file) shows a
# refusal more often than OLD (a file, or "" for none): "line N: TEXT" of
# the first line of NEW past OLD's count of that refusal, or empty.
function(game_case_new_refusal old new out)
  set(${out} "" PARENT_SCOPE)
  set(old_text "")
  if(NOT old STREQUAL "" AND EXISTS "${old}")
    file(READ "${old}" old_text)
  endif()
  file(READ "${new}" new_text)
  # One CMake list item a line: what a list cannot hold is shown as <?>.
  string(REGEX REPLACE "[][;\\]" "<?>" new_text "${new_text}")
  string(REPLACE "\n" ";" new_lines "${new_text}")
  set(first 0)
  foreach(refusal IN LISTS game_case_refusals)
    string(REGEX MATCHALL "${refusal}" before "${old_text}")
    list(LENGTH before allowed)
    set(seen 0)
    set(number 0)
    foreach(line IN LISTS new_lines)
      math(EXPR number "${number} + 1")
      string(REGEX MATCHALL "${refusal}" here "${line}")
      list(LENGTH here count)
      math(EXPR seen "${seen} + ${count}")
      if(seen GREATER allowed)
        if(first EQUAL 0 OR number LESS first)
          set(first ${number})
          set(${out} "line ${number}: ${line}" PARENT_SCOPE)
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endfunction()
