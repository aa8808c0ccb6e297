# The browser build: the game as WebAssembly plus the static page that plays
# it, all in one folder (page/ in the build tree) that any static file host
# can serve as it is.

# The page's tests drive a browser; the unit and scripted tests run in the
# native build.
set(TYURMA_BUILD_TESTS OFF)

set(TYURMA_PAGE_DIR "${CMAKE_BINARY_DIR}/page")

# ASYNCIFY lets a blocking read suspend the game until the page has a line.
# Its stack must hold the deepest nesting of scenes and fights at a read.
# MODULARIZE makes every new game a fresh instance with fresh global state.
# The page starts main itself (an asynchronous ccall), so that it learns when
# and how main returns. DYNAMIC_EXECUTION=0 fails the build where the module
# would need eval, which the page's content security policy refuses.
target_link_options(tyurma PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH
  -sMODULARIZE
  -sEXPORT_NAME=createTyurma
  -sENVIRONMENT=web
  -sDYNAMIC_EXECUTION=0
  -sINVOKE_RUN=0
  -sEXPORTED_FUNCTIONS=_main
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sINCOMING_MODULE_JS_API=page,locateFile,print,printErr,onAbort,instantiateWasm
)
set_target_properties(tyurma PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${TYURMA_PAGE_DIR}")

# The page's files, from their one list (web/files.txt): what one load
# takes, which index.html's stamp hashes, and the browser's own files, which
# the service worker keeps beside them.
set(page_files_list "${CMAKE_SOURCE_DIR}/web/files.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${page_files_list}")
file(STRINGS "${page_files_list}" page_file_lines REGEX "^[a-z]+ ")
set(page_load_files "")
set(page_kept_files "")
foreach(line IN LISTS page_file_lines)
  string(REGEX MATCH "^(load|kept) ([A-Za-z0-9._-]+)$" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "web/files.txt: cannot read the line '${line}'")
  endif()
  list(APPEND page_${CMAKE_MATCH_1}_files "${CMAKE_MATCH_2}")
endforeach()

# The files the build makes; the rest are copied as they are.
set(page_built_files page.js tyurma.js tyurma.wasm)
foreach(file IN LISTS page_load_files page_kept_files)
  if(NOT file IN_LIST page_built_files)
    configure_file("${CMAKE_SOURCE_DIR}/web/${file}" "${TYURMA_PAGE_DIR}/${file}" COPYONLY)
  endif()
endforeach()

# The scripts are served without their comments and indentation, which make
# up near half of them (cmake/strip_script.py, Python's standard library
# only). The page's script is written in parts, and served as one file: each
# script of its own cost the first key wait some milliseconds.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(page_script_parts "")
foreach(part map.js record.js input.js reading.js speech.js load.js page.js)
  list(APPEND page_script_parts "${CMAKE_SOURCE_DIR}/web/${part}")
endforeach()
add_custom_command(OUTPUT "${TYURMA_PAGE_DIR}/page.js"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/cmake/strip_script.py"
          "${TYURMA_PAGE_DIR}/page.js" ${page_script_parts}
  DEPENDS ${page_script_parts} "${CMAKE_SOURCE_DIR}/cmake/strip_script.py"
  COMMENT "Writing the page's script"
  VERBATIM)

# The worker learns the page's files from the list.
list(JOIN page_load_files "', '" TYURMA_LOAD_FILES)
list(JOIN page_kept_files "', '" TYURMA_KEPT_FILES)
set(TYURMA_LOAD_FILES "'${TYURMA_LOAD_FILES}'")
set(TYURMA_KEPT_FILES "'${TYURMA_KEPT_FILES}'")
configure_file("${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_BINARY_DIR}/sw.js" @ONLY)
add_custom_command(OUTPUT "${TYURMA_PAGE_DIR}/sw.js"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/cmake/strip_script.py"
          "${TYURMA_PAGE_DIR}/sw.js" "${CMAKE_BINARY_DIR}/sw.js"
  DEPENDS "${CMAKE_BINARY_DIR}/sw.js" "${CMAKE_SOURCE_DIR}/cmake/strip_script.py"
  COMMENT "Writing the service worker"
  VERBATIM)

# The part of the page's script that stands in index.html itself.
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/boot.js"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/cmake/strip_script.py"
          "${CMAKE_BINARY_DIR}/boot.js" "${CMAKE_SOURCE_DIR}/web/boot.js"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/boot.js" "${CMAKE_SOURCE_DIR}/cmake/strip_script.py"
  COMMENT "Writing the page's boot script"
  VERBATIM)

# index.html carries the stamp of the files one load takes, so it is written
# once they are built; and the boot script with its hash.
set(page_index "${TYURMA_PAGE_DIR}/index.html")
set(page_load_paths "")
foreach(file IN LISTS page_load_files)
  list(APPEND page_load_paths "${TYURMA_PAGE_DIR}/${file}")
endforeach()
list(JOIN page_load_files "," page_load_arg)
add_custom_command(OUTPUT "${page_index}"
  COMMAND "${CMAKE_COMMAND}" "-DTEMPLATE=${CMAKE_SOURCE_DIR}/web/index.html"
          "-DPAGE_DIR=${TYURMA_PAGE_DIR}" "-DBOOT=${CMAKE_BINARY_DIR}/boot.js"
          "-DFILES=${page_load_arg}" "-DTYURMA_VERSION=${PROJECT_VERSION}"
          -P "${CMAKE_SOURCE_DIR}/cmake/page_stamp.cmake"
  DEPENDS tyurma "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/cmake/page_stamp.cmake"
          "${CMAKE_BINARY_DIR}/boot.js" ${page_load_paths}
  COMMENT "Stamping the page's index.html"
  VERBATIM)
add_custom_target(tyurma_page ALL DEPENDS "${page_index}" "${TYURMA_PAGE_DIR}/sw.js")
