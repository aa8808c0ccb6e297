# Line editing and history at the terminal, through libedit (Debian's
# libedit-dev; the system's own editline on macOS and the BSDs). Only the
# POSIX console backend uses it.

if(WIN32 OR EMSCRIPTEN)
  return()
endif()

option(TYURMA_LINE_EDITING "Edit the lines typed at a terminal with libedit" ON)
if(NOT TYURMA_LINE_EDITING)
  # The terminal's own line input reads every line.
  target_sources(tyurma_core PRIVATE src/console/posix/no_line_editor.cpp)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBEDIT REQUIRED libedit)
target_sources(tyurma_core PRIVATE src/console/posix/libedit_editor.cpp)
target_include_directories(tyurma_core PRIVATE ${LIBEDIT_INCLUDE_DIRS})
if(TYURMA_STATIC_RUNTIME AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # libedit is linked in with the C++ runtime. The terminal database library
  # under it stays shared: every system has it, and a copy of it inside the
  # game would miss its security updates.
  target_link_directories(tyurma_core PUBLIC ${LIBEDIT_STATIC_LIBRARY_DIRS})
  set(static_libedit)
  set(shared_libedit)
  foreach(library IN LISTS LIBEDIT_STATIC_LIBRARIES)
    if(library MATCHES "^(termcap|tinfo|tinfow|ncurses|ncursesw)$")
      list(APPEND shared_libedit "-l${library}")
    else()
      list(APPEND static_libedit "-l${library}")
    endif()
  endforeach()
  target_link_libraries(tyurma_core PUBLIC -Wl,-Bstatic ${static_libedit} -Wl,-Bdynamic ${shared_libedit})
else()
  target_link_directories(tyurma_core PUBLIC ${LIBEDIT_LIBRARY_DIRS})
  target_link_libraries(tyurma_core PUBLIC ${LIBEDIT_LINK_LIBRARIES})
endif()
