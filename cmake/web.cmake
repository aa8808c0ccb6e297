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
  -sINCOMING_MODULE_JS_API=page,locateFile,print,printErr,onAbort
)
set_target_properties(tyurma PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${TYURMA_PAGE_DIR}")

# The page's own files; sw.js keeps them (with the module) for offline play,
# and the manifest and icons let a phone add the page to its home screen.
foreach(file style.css sw.js manifest.webmanifest icon.svg icon-192.png icon-512.png)
  configure_file("${CMAKE_SOURCE_DIR}/web/${file}" "${TYURMA_PAGE_DIR}/${file}" COPYONLY)
endforeach()

# The page's script is written in parts, and served as one file: each script
# of its own cost the first key wait some milliseconds.
set(page_script "")
foreach(part map.js record.js input.js reading.js page.js)
  file(READ "${CMAKE_SOURCE_DIR}/web/${part}" text)
  string(APPEND page_script "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/${part}")
endforeach()
file(WRITE "${TYURMA_PAGE_DIR}/page.js" "${page_script}")

# index.html carries the stamp of the files above, so it is written once they
# are built.
set(page_index "${TYURMA_PAGE_DIR}/index.html")
add_custom_command(OUTPUT "${page_index}"
  COMMAND "${CMAKE_COMMAND}" "-DTEMPLATE=${CMAKE_SOURCE_DIR}/web/index.html"
          "-DPAGE_DIR=${TYURMA_PAGE_DIR}" -P "${CMAKE_SOURCE_DIR}/cmake/page_stamp.cmake"
  DEPENDS tyurma "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/cmake/page_stamp.cmake"
          "${TYURMA_PAGE_DIR}/style.css" "${TYURMA_PAGE_DIR}/page.js"
  COMMENT "Stamping the page's index.html"
  VERBATIM)
add_custom_target(tyurma_page ALL DEPENDS "${page_index}")
