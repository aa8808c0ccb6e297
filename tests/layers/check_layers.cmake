# Checks that the folders of src/ stay layers: a file includes only from its
# own folder and the folders below it, a console backend only from its own
# folder and the shared console, and nothing above the console reaches the
# standard streams or the operating system.
#
#   cmake -DSOURCE=<src folder> -P check_layers.cmake

# Lowest first. Folders joined by "|" are one layer and may not include
# each other. content/ is the game's content, the tables the build makes
# from content/prison.json, which include nothing.
set(layers
  content
  "console|text|state"
  combat
  floor
  items
  commands
  app
)
# The headers that only the console may include: the standard streams and
# the interfaces of an operating system or a browser.
set(system_headers
  iostream cstdio stdio.h fstream cstdlib stdlib.h unistd.h termios.h
  signal.h csignal poll.h fcntl.h sys/ windows.h io.h conio.h emscripten
  histedit.h editline
)

if(NOT SOURCE)
  message(FATAL_ERROR "SOURCE (the src folder) is not set")
endif()

set(rank 0)
foreach(layer IN LISTS layers)
  string(REPLACE "|" ";" members "${layer}")
  foreach(folder IN LISTS members)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*.h" "${SOURCE}/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no sources under ${SOURCE}")
endif()

set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT DEFINED rank_${folder})
    list(APPEND faults "${file}: the folder ${folder} is in no layer")
    continue()
  endif()
  # A backend is the second level of the console: console/posix/... .
  set(backend "")
  if(file MATCHES "^console/([^/]+)/")
    set(backend "${CMAKE_MATCH_1}")
  endif()
  file(STRINGS "${SOURCE}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" target_folder "${target}")
      if(NOT DEFINED rank_${target_folder})
        list(APPEND faults "${file}: includes ${target}, which is in no layer")
        continue()
      endif()
      if(NOT target_folder STREQUAL folder)
        if(NOT rank_${target_folder} LESS rank_${folder})
          list(APPEND faults "${file}: includes ${target} from a layer that is not below ${folder}/")
        endif()
      endif()
      if(target MATCHES "^console/([^/]+)/")
        if(NOT backend STREQUAL CMAKE_MATCH_1)
          list(APPEND faults "${file}: includes ${target} from the ${CMAKE_MATCH_1} backend")
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(target "${CMAKE_MATCH_1}")
      if(NOT folder STREQUAL "console")
        foreach(header IN LISTS system_headers)
          string(FIND "${target}" "${header}" at)
          if(at EQUAL 0)
            list(APPEND faults "${file}: includes <${target}>, which only the console may use")
          endif()
        endforeach()
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The folders of src/ are not layers:\n  ${text}")
endif()
list(LENGTH files checked)
message(STATUS "${checked} files of src/ include only downwards")
