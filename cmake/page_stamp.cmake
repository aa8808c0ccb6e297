# Writes the page's index.html with the build's stamp: a hash of the files
# one load of the page takes. The page asks for each of them with the stamp
# in its address; the service worker answers such a file from its kept copy
# when the copy is of the same stamp, without asking the server.
#
# It also puts the boot script (web/boot.js, stripped) into the page, and
# gives the page's content security policy the hashes of that script and of
# the page's own style element, the only inline code it lets run.
#
#   cmake -DTEMPLATE=web/index.html -DPAGE_DIR=build/web/page
#         -DBOOT=build/web/boot.js -DFILES=style.css,page.js,... -DTYURMA_VERSION=1.1.0
#         -P page_stamp.cmake
#
# FILES: the "load" files of web/files.txt, in its order.
string(REPLACE "," ";" files "${FILES}")
if(NOT TYURMA_VERSION)
  message(FATAL_ERROR "page_stamp.cmake: no TYURMA_VERSION")
endif()
if(NOT files)
  message(FATAL_ERROR "page_stamp.cmake: no FILES")
endif()
set(hashes "")
foreach(file IN LISTS files)
  file(SHA256 "${PAGE_DIR}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 TYURMA_BUILD "${hashes}")

# A SHA-256 in hexadecimal as a content security policy writes it: base64.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    # Three bytes at a time; the last group may hold one or two.
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    string(SUBSTRING "${group}000000" 0 6 group)
    math(EXPR value "0x${group}")
    math(EXPR chars "${digits} / 2 + 1")
    foreach(i RANGE 1 4)
      if(i GREATER chars)
        string(APPEND result "=")
      else()
        math(EXPR index "(${value} >> (24 - 6 * ${i})) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 char)
        string(APPEND result "${char}")
      endif()
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The inline code must stand in the page exactly as hashed: configure_file
# changes only @NAME@, and neither part may hold one, or end its element.
file(READ "${BOOT}" TYURMA_BOOT)
file(READ "${TEMPLATE}" template)
string(FIND "${template}" "<style>" style_start)
string(FIND "${template}" "</style>" style_end)
if(style_start LESS 0 OR style_end LESS style_start)
  message(FATAL_ERROR "page_stamp.cmake: ${TEMPLATE} has no <style> element")
endif()
math(EXPR style_start "${style_start} + 7")
math(EXPR style_length "${style_end} - ${style_start}")
string(SUBSTRING "${template}" ${style_start} ${style_length} style)
foreach(part style TYURMA_BOOT)
  if("${${part}}" MATCHES "@|</")
    message(FATAL_ERROR "page_stamp.cmake: the page's inline ${part} holds '@' or '</'")
  endif()
endforeach()
string(SHA256 hash "${TYURMA_BOOT}")
hex_to_base64("${hash}" TYURMA_BOOT_HASH)
string(SHA256 hash "${style}")
hex_to_base64("${hash}" TYURMA_STYLE_HASH)
configure_file("${TEMPLATE}" "${PAGE_DIR}/index.html" @ONLY)
