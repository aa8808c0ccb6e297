# Starts the game with command-line arguments and typed input ready for it,
# and checks its exit status and both output streams byte for byte. An
# expected stream given as an empty string must stay empty; the input is
# there to show a game that started when it should not have.
#
#   cmake -DGAME=... -DNAME=... -DWORK=... -DARGS=a;b -DINPUT=file
#         -DSTATUS=n -DSTDOUT=file-or-empty -DSTDERR=file-or-empty -P run_arguments.cmake

cmake_minimum_required(VERSION 3.20)

foreach(var GAME NAME WORK ARGS INPUT STATUS STDOUT STDERR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_arguments.cmake needs -D${var}=...")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK}")
set(out "${WORK}/${NAME}.stdout")
set(err "${WORK}/${NAME}.stderr")
execute_process(COMMAND "${GAME}" ${ARGS}
                INPUT_FILE "${INPUT}"
                OUTPUT_FILE "${out}"
                ERROR_FILE "${err}"
                RESULT_VARIABLE status
                TIMEOUT 20)

set(failed FALSE)
if(NOT "${status}" STREQUAL "${STATUS}")
  message(SEND_ERROR "exit status: expected ${STATUS}, got '${status}'")
  set(failed TRUE)
endif()

set(actual_STDOUT "${out}")
set(actual_STDERR "${err}")
foreach(stream STDOUT STDERR)
  set(actual "${actual_${stream}}")
  if("${${stream}}" STREQUAL "")
    file(SIZE "${actual}" size)
    if(NOT size EQUAL 0)
      file(READ "${actual}" text)
      message(SEND_ERROR "${stream} should be empty, but got:\n${text}")
      set(failed TRUE)
    endif()
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${${stream}}" "${actual}"
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      file(READ "${${stream}}" wanted)
      file(READ "${actual}" text)
      message(SEND_ERROR "${stream} differs.\nExpected:\n${wanted}\nGot:\n${text}")
      set(failed TRUE)
    endif()
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "'${NAME}' failed; the streams are in ${out} and ${err}")
endif()
