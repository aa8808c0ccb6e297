# Installing the game: `cmake --install BUILD [--prefix DIR]`.

include(GNUInstallDirs)

# Debian's layout keeps games out of bin/: its package sets this to "games".
set(TYURMA_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Folder below the prefix that receives the game's binary")

# Debian's package (see below); the Windows build has its own layout.
option(TYURMA_DEBIAN_LAYOUT "Leave the documents but the manual pages to Debian's packaging tools" OFF)

# A game that loads the shared C++ runtime at every start spends most of a
# short run doing so, and needs that runtime on the player's machine; the
# Windows .zip links it in. Debian's package links the system's libraries,
# so that their security updates reach the game.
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

# The manual pages: English for every locale without a page of its own, and
# Russian, where the manual reader looks for a Russian locale's page; then
# the desktop's menu entry, its icon and the software centres' description.
# Each is SOURCE:FOLDER, the folder below share/man or share.
set(tyurma_manuals doc/tyurma.6:man6 doc/ru/tyurma.6:ru/man6)
set(tyurma_desktop_files
  packaging/desktop/tyurma.desktop:applications
  packaging/desktop/tyurma.svg:icons/hicolor/scalable/apps
  packaging/desktop/org.example.tyurma.metainfo.xml:metainfo)

# tyurma_install_pairs(ROOT PAIR...): installs each SOURCE:FOLDER into ROOT/FOLDER.
function(tyurma_install_pairs root)
  foreach(pair IN LISTS ARGN)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 folder)
    install(FILES "${source}" DESTINATION "${root}/${folder}")
  endforeach()
endfunction()

if(WIN32)
  # A folder to unpack anywhere and start with a double click.
  install(TARGETS tyurma RUNTIME DESTINATION .)
  install(FILES README.md LICENSE packaging/windows/tyurma.cmd DESTINATION .)
elseif(TYURMA_DEBIAN_LAYOUT)
  # Debian's package (debian/rules): the licence is its copyright file and
  # the README goes in with the NEWS, both by debhelper, which also
  # compresses the manual pages and the documents and strips the game.
  install(TARGETS tyurma RUNTIME DESTINATION "${TYURMA_INSTALL_BINDIR}")
  tyurma_install_pairs("${CMAKE_INSTALL_MANDIR}" ${tyurma_manuals})
  tyurma_install_pairs("${CMAKE_INSTALL_DATAROOTDIR}" ${tyurma_desktop_files})
else()
  install(TARGETS tyurma RUNTIME DESTINATION "${TYURMA_INSTALL_BINDIR}")
  # The pages name the README where Debian's package puts it; SEE ALSO is
  # made to name where this install puts it, whatever --prefix says.
  foreach(pair IN LISTS tyurma_manuals)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 folder)
    get_filename_component(name "${source}" NAME)
    set(page "${CMAKE_BINARY_DIR}/manuals/${folder}/${name}")
    install(CODE "
      file(READ \"${PROJECT_SOURCE_DIR}/${source}\" page)
      string(REPLACE \"/usr/share/doc/tyurma/\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/\" page \"\${page}\")
      file(WRITE \"${page}\" \"\${page}\")")
    install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/${folder}")
  endforeach()
  install(FILES README.md LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  tyurma_install_pairs("${CMAKE_INSTALL_DATAROOTDIR}" ${tyurma_desktop_files})
endif()
