# The one compare step of the tests that run the game: it plays a game with
# its input from a file and checks its exit status and both output streams
# byte for byte. The game is one of cases.txt (CASE), or its pieces are
# named (INPUTS, EXPECTED, each joined in order; an EXPECTED given empty
# means no output at all). Standard error must stay empty unless
# EXPECTED_STDERR names a file it must equal.
#
#   cmake -DGAME=... -DNAME=... -DWORK=... -DCASE=opening -P run_case.cmake
#   cmake -DGAME=... -DNAME=... -DWORK=... -DINPUTS=a.in;b.in -DEXPECTED=a.out;b.out
#         -P run_case.cmake
#
# and, for any of them:
#
#   -DARGS=a;b            the game's command-line arguments (a game of
#                         cases.txt gets those of its line first)
#   -DSTATUS=n            the exit status expected (0)
#   -DWRAPPER=cmd;arg     the command that starts the game (Wine, Valgrind,
#                         strace), with its own arguments
#   -DTRANSFORM=dos       the game is the Windows build, and the files are
#                         as the POSIX build reads and writes them: the input
#                         is typed in code page 866 with CR LF line ends, and
#                         both expected streams are code page 866 with CR LF
#                         line ends, without the POSIX escape sequence of a
#                         clear ("cls" writes nothing into a file under Wine
#                         and a form feed on Windows, which is dropped)
#   -DTIMEOUT=seconds     the hang guard (300): a game that runs away is
#                         stopped rather than waited for
#
# It leaves, in WORK, NAME.input and NAME.expected as the game got and should
# have written them, and NAME.stdout and NAME.stderr as it wrote them.

cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/cases.cmake")
if(DEFINED CASE)
  if(NOT CASE IN_LIST game_cases)
    message(FATAL_ERROR "no scripted game '${CASE}' in ${game_cases_list}")
  endif()
  set(INPUTS "${game_case_${CASE}_input}")
  set(EXPECTED "${game_case_${CASE}_expected}")
  set(ARGS ${game_case_${CASE}_args} ${ARGS})
endif()
foreach(var GAME NAME WORK INPUTS EXPECTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_case.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 300)
endif()
if(DEFINED TRANSFORM AND NOT TRANSFORM STREQUAL "" AND NOT TRANSFORM STREQUAL "dos")
  message(FATAL_ERROR "run_case.cmake knows no TRANSFORM '${TRANSFORM}' (only dos)")
endif()
set(dos FALSE)
if(TRANSFORM STREQUAL "dos")
  set(dos TRUE)
  # CMake reads a file as text, CR dropped: the bytes are changed by tools.
  find_program(ICONV iconv)
  find_program(SED sed)
  find_program(GREP grep)
  if(NOT ICONV OR NOT SED OR NOT GREP)
    message(FATAL_ERROR "the dos transform needs iconv, GNU sed and grep")
  endif()
endif()

file(MAKE_DIRECTORY "${WORK}")
set(input "${WORK}/${NAME}.input")
set(expected "${WORK}/${NAME}.expected")
set(expected_errors "${WORK}/${NAME}.expected-stderr")
set(actual "${WORK}/${NAME}.stdout")
set(errors "${WORK}/${NAME}.stderr")

# dos_file(FILE WHAT): FILE, as the POSIX build reads or writes it (UTF-8,
# LF line ends, a clear as an escape sequence), as the Windows build does:
# code page 866, CR LF line ends, and nothing for a clear, which leaves no
# trace in a file. In place.
function(dos_file file what)
  execute_process(COMMAND "${SED}" -z "s/\\x1b\\[H\\x1b\\[2J\\x1b\\[3J//g"
                  COMMAND "${ICONV}" -f UTF-8 -t CP866
                  COMMAND "${SED}" -z "s/\\n/\\r\\n/g"
                  INPUT_FILE "${file}" OUTPUT_FILE "${file}.dos"
                  RESULTS_VARIABLE codes ERROR_QUIET)
  if(NOT codes MATCHES "^0;0;0$")
    message(FATAL_ERROR "${what} of '${NAME}' cannot be written in code page 866")
  endif()
  file(RENAME "${file}.dos" "${file}")
endfunction()

join_pieces("${input}" ${INPUTS})
if(EXPECTED STREQUAL "")
  file(WRITE "${expected}" "")
else()
  join_pieces("${expected}" ${EXPECTED})
endif()
if(DEFINED EXPECTED_STDERR AND NOT EXPECTED_STDERR STREQUAL "")
  join_pieces("${expected_errors}" ${EXPECTED_STDERR})
else()
  file(WRITE "${expected_errors}" "")
endif()
if(dos)
  dos_file("${input}" "the input")
  dos_file("${expected}" "the expected output")
  dos_file("${expected_errors}" "the expected standard error")
endif()

execute_process(COMMAND ${WRAPPER} "${GAME}" ${ARGS}
                INPUT_FILE "${input}"
                OUTPUT_FILE "${actual}"
                ERROR_FILE "${errors}"
                RESULT_VARIABLE status
                TIMEOUT ${TIMEOUT})
if(dos)
  # "cls" writes a form feed into a file on Windows.
  execute_process(COMMAND "${SED}" -z "s/\\f//g" INPUT_FILE "${actual}" OUTPUT_FILE "${actual}.dos")
  file(RENAME "${actual}.dos" "${actual}")
endif()

set(failed FALSE)
if(NOT "${status}" STREQUAL "${STATUS}")
  message(SEND_ERROR "exit status: expected ${STATUS}, got '${status}'")
  set(failed TRUE)
endif()

# differs(STREAM EXPECTED ACTUAL): says how ACTUAL differs from EXPECTED.
find_program(DIFF diff)
function(differs stream wanted got)
  set(shown_wanted "${wanted}")
  set(shown_got "${got}")
  set(hints "")
  if(dos)
    # Shown decoded, so that a difference in the text can be read.
    execute_process(COMMAND "${ICONV}" -f UTF-8 -t UTF-8 INPUT_FILE "${got}"
                    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE utf8)
    execute_process(COMMAND "${ICONV}" -f UTF-8 -t UTF-8 INPUT_FILE "${wanted}"
                    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE wanted_utf8)
    if(utf8 EQUAL 0 AND NOT wanted_utf8 EQUAL 0)
      string(APPEND hints "\nit looks like UTF-8, not code page 866")
    endif()
    execute_process(COMMAND "${GREP}" -q "\r" "${got}" RESULT_VARIABLE no_cr)
    file(SIZE "${got}" size)
    if(no_cr AND size GREATER 0)
      string(APPEND hints "\nit has no CR LF line ends")
    endif()
    foreach(side wanted got)
      execute_process(COMMAND "${ICONV}" -f CP866 -t UTF-8 INPUT_FILE "${${side}}"
                      OUTPUT_FILE "${${side}}.decoded" ERROR_QUIET)
      set(shown_${side} "${${side}}.decoded")
    endforeach()
  endif()
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u --text "${shown_wanted}" "${shown_got}" OUTPUT_VARIABLE delta)
    string(SUBSTRING "${delta}" 0 8000 delta)
  else()
    set(delta "compare ${wanted} with ${got}")
  endif()
  message(SEND_ERROR "${stream} differs from what is expected (${wanted}):${hints}\n${delta}")
endfunction()

foreach(stream output errors)
  if(stream STREQUAL "output")
    set(wanted "${expected}")
    set(got "${actual}")
    set(what "standard output")
  else()
    set(wanted "${expected_errors}")
    set(got "${errors}")
    set(what "standard error")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${wanted}" "${got}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    differs("${what}" "${wanted}" "${got}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the game '${NAME}' failed; what it wrote is in ${actual} and ${errors}")
endif()
