# Writes the page's index.html with the build's stamp: a hash of the files
# one load of the page takes. The service worker compares the page the server
# gives with its kept one; the same stamp means the same files, which it can
# then answer from its copy without asking the server for each of them.
#
#   cmake -DTEMPLATE=web/index.html -DPAGE_DIR=build/web/page -P page_stamp.cmake
set(hashes "")
foreach(file style.css page.js tyurma.js tyurma.wasm)
  file(SHA256 "${PAGE_DIR}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 TYURMA_BUILD "${hashes}")
configure_file("${TEMPLATE}" "${PAGE_DIR}/index.html" @ONLY)
