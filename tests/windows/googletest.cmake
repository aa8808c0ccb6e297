# A cross build finds no GoogleTest for its target; Debian's googletest
# package ships the sources, which are built here with the cross compiler.
set(googletest_source /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
if(NOT EXISTS "${googletest_source}/CMakeLists.txt")
  set(GTest_FOUND FALSE)
  return()
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
# SYSTEM (CMake 3.25) keeps GoogleTest's own warnings out of the build log.
set(googletest_system "")
if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.25)
  set(googletest_system SYSTEM)
endif()
add_subdirectory("${googletest_source}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL ${googletest_system})
# Recent GoogleTest names its targets GTest:: itself.
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
set(GTest_FOUND TRUE)
