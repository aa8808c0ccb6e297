# Reads the list of scripted games, cases.txt, for CMake:
#
#   game_cases                   the names, in the order of the list
#   game_case_<name>_input       the input pieces, as full paths
#   game_case_<name>_expected    the expected output pieces, as full paths
#
# and join_pieces(OUT piece...), which joins pieces into one file.

set(game_cases_dir "${CMAKE_CURRENT_LIST_DIR}/cases")
set(game_cases_list "${CMAKE_CURRENT_LIST_DIR}/cases.txt")

function(read_game_cases)
  file(STRINGS "${game_cases_list}" lines ENCODING UTF-8)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    separate_arguments(words UNIX_COMMAND "${line}")
    list(POP_FRONT words name)
    list(FIND words "->" arrow)
    if(NOT name MATCHES "^[A-Za-z0-9_]+$" OR arrow LESS 1)
      message(FATAL_ERROR "${game_cases_list}: not a game: ${line}")
    endif()
    list(SUBLIST words 0 ${arrow} input)
    math(EXPR first_output "${arrow} + 1")
    list(SUBLIST words ${first_output} -1 expected)
    if(NOT expected)
      message(FATAL_ERROR "${game_cases_list}: no expected output: ${line}")
    endif()
    if(name IN_LIST names)
      message(FATAL_ERROR "${game_cases_list}: '${name}' is listed twice")
    endif()
    list(TRANSFORM input PREPEND "${game_cases_dir}/")
    list(TRANSFORM expected PREPEND "${game_cases_dir}/")
    list(APPEND names ${name})
    set(game_case_${name}_input "${input}" PARENT_SCOPE)
    set(game_case_${name}_expected "${expected}" PARENT_SCOPE)
  endforeach()
  set(game_cases "${names}" PARENT_SCOPE)
endfunction()

# The pieces one after another, byte for byte, into the file OUT.
function(join_pieces out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E cat ${ARGN} OUTPUT_FILE "${out}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot join ${ARGN}")
  endif()
endfunction()

read_game_cases()
