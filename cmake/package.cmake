# The .zip of the Windows build, made by `cpack` in the build folder. Debian's
# package is made from debian/ by dpkg-buildpackage; scripts/package.sh makes
# both from a fresh clone.

if(WIN32)
  set(CPACK_PACKAGE_NAME tyurma)
  set(CPACK_PACKAGE_VENDOR "the tyurma contributors")
  set(CPACK_PACKAGE_CONTACT "the tyurma contributors <tyurma@example.org>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Russian text adventure: escape from a prison floor")
  set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
  set(CPACK_RESOURCE_FILE_README "${CMAKE_CURRENT_SOURCE_DIR}/README.md")
  set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "tyurma-${PROJECT_VERSION}-windows-x86_64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
endif()

option(TYURMA_PACKAGE_TESTS "Test the installed game and its packages" OFF)
if(TYURMA_PACKAGE_TESTS)
  enable_testing()
  add_subdirectory(tests/package)
endif()
