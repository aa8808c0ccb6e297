# Checks that the includes of every source file stay in the order that the
# project's .clang-format gives them: sorted within each block. Only the
# include lines are compared, so the rest of a file's layout is left to its
# author.
#
#   cmake -DCLANG_FORMAT=<program> -DSOURCE=<project folder> -P check_includes.cmake

if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found: it checks the order of the includes")
endif()
if(NOT EXISTS "${SOURCE}/.clang-format")
  message(FATAL_ERROR "no .clang-format in ${SOURCE}")
endif()

file(GLOB_RECURSE files RELATIVE "${SOURCE}"
  "${SOURCE}/src/*.h" "${SOURCE}/src/*.cpp" "${SOURCE}/tests/*.h" "${SOURCE}/tests/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no sources under ${SOURCE}")
endif()

set(faults "")
foreach(file IN LISTS files)
  execute_process(
    COMMAND "${CLANG_FORMAT}" --style=file "${SOURCE}/${file}"
    WORKING_DIRECTORY "${SOURCE}"
    OUTPUT_VARIABLE formatted
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    list(APPEND faults "${file}: clang-format failed: ${errors}")
    continue()
  endif()
  file(STRINGS "${SOURCE}/${file}" written REGEX "^[ \t]*#[ \t]*include")
  string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[^\n]*" sorted "${formatted}")
  set(wanted "")
  foreach(line IN LISTS sorted)
    string(REGEX REPLACE "^\n" "" line "${line}")
    list(APPEND wanted "${line}")
  endforeach()
  if(NOT written STREQUAL wanted)
    # The first line out of place, to find it quickly.
    list(LENGTH written count)
    set(index 0)
    while(index LESS count)
      list(GET written ${index} have)
      list(GET wanted ${index} want)
      if(NOT have STREQUAL want)
        break()
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
    list(APPEND faults "${file}: the includes are out of order: '${have}' stands where '${want}' belongs (clang-format --style=file -i ${file} sorts them)")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "${report}")
endif()
list(LENGTH files count)
message(STATUS "the includes of ${count} files are in order")
