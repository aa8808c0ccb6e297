# Packages made by `cpack` in the build folder: a .deb on Linux, a .zip of the
# Windows build. scripts/package.sh makes both from a fresh clone.

set(CPACK_PACKAGE_NAME tyurma)
set(CPACK_PACKAGE_VENDOR "the tyurma contributors")
set(CPACK_PACKAGE_CONTACT "the tyurma contributors <tyurma@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Russian text adventure: escape from a prison floor")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${CMAKE_CURRENT_SOURCE_DIR}/README.md")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "tyurma-${PROJECT_VERSION}-windows-x86_64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Depends comes from the libraries the binary really loads.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The first line is the synopsis; Debian wants the rest indented, with a
  # lone "." for an empty line, which CPack does for us.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A single-player text adventure for the terminal, all of its text in
Russian. A prisoner wakes up in his cell next to a cellmate who has turned
into a zombie, and fights his way through one prison floor of twelve rooms,
three guards, a key and two medkits. Commands are Russian words typed at
the prompt; fights use a lettered menu.

Текстовая приключенческая игра на русском языке для консоли. Ты
заключённый: ты приходишь в себя в камере, а твой сокамерник стал зомби.
Пробейся через этаж тюрьмы из двенадцати помещений, мимо трёх охранников,
с ключом от запертой камеры и двумя аптечками.")
endif()

include(CPack)

option(TYURMA_PACKAGE_TESTS "Test the installed game and its packages" OFF)
if(TYURMA_PACKAGE_TESTS)
  enable_testing()
  add_subdirectory(tests/package)
endif()
