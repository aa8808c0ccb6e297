# The version has one home, the project() line of CMakeLists.txt: --version
# and the page's index.html are made from it by the build. The documents that
# are written by hand must follow it: the newest entry of debian/changelog
# (its upstream part) and of NEWS, the newest release of the metainfo and the
# title line of both manual pages, all of them with the same release day.
#
#   cmake -DVERSION=<project version> -DSOURCE=<project folder> -P version_test.cmake

cmake_minimum_required(VERSION 3.20)
foreach(var VERSION SOURCE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(failures "")
# found(FILE WHAT VALUE): VALUE, read from FILE as WHAT, is what it should be.
function(found file what value expected)
  if(NOT value STREQUAL expected)
    string(APPEND failures "${file}: ${what} is \"${value}\", not \"${expected}\"\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()
function(first_line file out)
  file(STRINGS "${SOURCE}/${file}" lines LIMIT_COUNT 1 REGEX "${ARGN}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# debian/changelog: "tyurma (1.1.0-1) unstable; ..." and its trailer
# " -- NAME <MAIL>  Mon, 04 Jan 2027 00:00:00 +0000".
first_line(debian/changelog entry "^tyurma \\(")
string(REGEX REPLACE "^tyurma \\(([^)-]*)(-[^)]*)?\\).*" "\\1" upstream "${entry}")
found(debian/changelog "the newest entry's upstream version" "${upstream}" "${VERSION}")
first_line(debian/changelog trailer "^ -- ")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(trailer MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  list(FIND months "${CMAKE_MATCH_2}" month)
  math(EXPR month "${month} + 1")
  if(month LESS 10)
    set(month "0${month}")
  endif()
  set(day "${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1}")
else()
  string(APPEND failures "debian/changelog: no date in \"${trailer}\"\n")
  set(day "")
endif()

# NEWS: "tyurma 1.1.0 (2027-01-04)".
first_line(NEWS heading "^tyurma [^ ]+ \\(")
string(REGEX REPLACE "^tyurma ([^ ]+) \\(([^)]*)\\)$" "\\1;\\2" heading "${heading}")
list(GET heading 0 news_version)
list(GET heading -1 news_day)
found(NEWS "the newest release" "${news_version}" "${VERSION}")
found(NEWS "its day" "${news_day}" "${day}")

# The metainfo: the first <release> is the newest.
set(metainfo packaging/desktop/org.example.tyurma.metainfo.xml)
first_line(${metainfo} release "<release ")
string(REGEX MATCH "version=\"([^\"]*)\" date=\"([^\"]*)\"" release "${release}")
found(${metainfo} "the newest release" "${CMAKE_MATCH_1}" "${VERSION}")
found(${metainfo} "its date" "${CMAKE_MATCH_2}" "${day}")

# The manual pages: .TH NAME SECTION DATE "tyurma VERSION" SECTION-NAME.
foreach(page doc/tyurma.6 doc/ru/tyurma.6)
  first_line(${page} title "^\\.TH ")
  string(REGEX MATCH "^\\.TH TYURMA 6 ([^ ]*) \"([^\"]*)\"" title "${title}")
  found(${page} "the title line's source" "${CMAKE_MATCH_2}" "tyurma ${VERSION}")
  found(${page} "the title line's date" "${CMAKE_MATCH_1}" "${day}")
endforeach()

# The page's index.html takes it from the build.
file(READ "${SOURCE}/web/index.html" index)
if(NOT index MATCHES "@TYURMA_VERSION@")
  string(APPEND failures "web/index.html: the version is not taken from the build (@TYURMA_VERSION@)\n")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "The version is ${VERSION} (CMakeLists.txt), but\n${failures}")
endif()
