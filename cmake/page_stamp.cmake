# Writes the page's index.html with the build's stamp: a hash of the files
# one load of the page takes. The service worker compares the page the server
# gives with its kept one; the same stamp means the same files, which it can
# then answer from its copy without asking the server for each of them.
#
#   cmake -DTEMPLATE=web/index.html -DPAGE_DIR=build/web/page
#         -DFILES=style.css,page.js,... -P page_stamp.cmake
#
# FILES: the "load" files of web/files.txt, in its order.
string(REPLACE "," ";" files "${FILES}")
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
