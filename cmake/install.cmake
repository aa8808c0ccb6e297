# Installing the game: `cmake --install BUILD [--prefix DIR]`.

include(GNUInstallDirs)

# Debian's layout keeps games out of bin/: its package sets this to "games".
set(TYURMA_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Folder below the prefix that receives the game's binary")

# Debian's package layout (see below); the Windows build has its own.
option(TYURMA_DEBIAN_LAYOUT "Install the documents as Debian's packages hold them" OFF)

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
elseif(TYURMA_DEBIAN_LAYOUT)
  # What Debian's tools expect of a package: the licence only in the
  # copyright file, a changelog, and the manual page and the longer texts
  # compressed with "gzip -9n", which stores no name and no time stamp, so
  # that every build gives the same bytes.
  find_program(TYURMA_GZIP gzip REQUIRED)
  set(debian_out "${CMAKE_BINARY_DIR}/debian")
  set(compressed)
  foreach(source doc/tyurma.6 packaging/debian/changelog README.md)
    get_filename_component(name "${source}" NAME)
    add_custom_command(
      OUTPUT "${debian_out}/${name}.gz"
      COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/${source}" "${debian_out}/${name}"
      COMMAND "${TYURMA_GZIP}" -9nf "${debian_out}/${name}"
      DEPENDS "${PROJECT_SOURCE_DIR}/${source}"
      COMMENT "Compressing ${source}"
      VERBATIM)
    list(APPEND compressed "${debian_out}/${name}.gz")
  endforeach()
  add_custom_target(tyurma_debian_files ALL DEPENDS ${compressed})

  install(TARGETS tyurma RUNTIME DESTINATION "${TYURMA_INSTALL_BINDIR}")
  install(FILES "${debian_out}/tyurma.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
  install(FILES "${debian_out}/README.md.gz" "${debian_out}/changelog.gz" packaging/debian/copyright
          DESTINATION "${CMAKE_INSTALL_DOCDIR}")
else()
  install(TARGETS tyurma RUNTIME DESTINATION "${TYURMA_INSTALL_BINDIR}")
  install(FILES doc/tyurma.6 DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
  install(FILES README.md LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()
