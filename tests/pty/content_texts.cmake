# Writes the header of the content's texts that the pseudo-terminal tests
# wait for (pty_content.h), from the content file, so that they look for
# what the game shows now: a changed name or description leaves them as
# they are. The words around the texts are the rules', and stay in the
# tests.
#
#   cmake -DCONTENT=prison.json -DOUT=pty_content.h -P content_texts.cmake

cmake_minimum_required(VERSION 3.20)
set(game_cases_content "${CONTENT}")
include("${CMAKE_CURRENT_LIST_DIR}/../e2e/content_text.cmake")

# name=place of each text.
set(texts
  hero=player.name
  cellmate=cast.zombieCellmate.name
  cellmateIntro=cast.zombieCellmate.introText
  punchesWith=weapons.fists.instrumental
  fists=weapons.fists.name)
set(lines "")
foreach(entry IN LISTS texts)
  string(REGEX MATCH "^([^=]*)=(.*)$" entry "${entry}")
  set(name "${CMAKE_MATCH_1}")
  set(place "${CMAKE_MATCH_2}")
  game_case_text("${place}" text)
  if(text STREQUAL "")
    message(FATAL_ERROR "${CONTENT}: ${text_why}")
  endif()
  # As a C++ literal.
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(APPEND lines "// ${place}\nconstexpr std::string_view ${name} = \"${text}\";\n")
endforeach()
set(header "// Made by tests/pty/content_texts.cmake from the content file: change that file.
#pragma once

#include <string_view>

namespace pty::content {

${lines}
}  // namespace pty::content
")
# Written only when it changes, so that only a changed text rebuilds the
# tests that include it.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL header)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${header}")
