# Installing the game: `cmake --install BUILD [--prefix DIR]`.

include(GNUInstallDirs)

# Debian's layout keeps games out of bin/: its package sets this to "games".
set(TYURMA_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Folder below the prefix that receives the game's binary")

# A game that loads the shared C++ runtime at every start spends most of a
# short run doing so, and needs that runtime on the player's machine; the
# packages link it in.
option(TYURMA_STATIC_RUNTIME "Link the C++ runtime statically (Linux, MSVC)" OFF)
if(TYURMA_STATIC_RUNTIME AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_link_options(tyurma PRIVATE -static-libstdc++ -static-libgcc)
endif()
if(TYURMA_STATIC_RUNTIME AND MSVC)
  # Without it the exe needs the Visual C++ runtime installed. Libraries
  # linked into the same program must agree, so the tests (built against a
  # GoogleTest of their own choice) are best left off in such a build.
  set_property(TARGET tyurma tyurma_core PROPERTY
               MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
endif()

if(EMSCRIPTEN)
  # The browser build is served, not installed.
  return()
endif()

if(WIN32)
  # A folder to unpack anywhere and start with a double click.
  install(TARGETS tyurma RUNTIME DESTINATION .)
  install(FILES README.md LICENSE packaging/windows/tyurma.cmd DESTINATION .)
else()
  install(TARGETS tyurma RUNTIME DESTINATION "${TYURMA_INSTALL_BINDIR}")
  install(FILES doc/tyurma.6 DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
  install(FILES README.md LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()
