# Writes the page's index.html with the build's stamp: a hash of the files
# one load of the page takes. The page asks for each of them with the stamp
# in its address; the service worker answers such a file from its kept copy
# when the copy is of the same stamp, without asking the server.
#
#   cmake -DTEMPLATE=web/index.html -DPAGE_DIR=build/web/page
#         -DFILES=style.css,page.js,... -DTYURMA_VERSION=1.1.0 -P page_stamp.cmake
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
configure_file("${TEMPLATE}" "${PAGE_DIR}/index.html" @ONLY)
