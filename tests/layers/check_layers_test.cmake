# The layers check (check_layers.cmake) on small trees of its own: each
# include that breaks the layers is refused, naming the file and the
# include, whether it is written in quotes or in angle brackets; includes
# that go down, stay in their folder or name the standard library pass.
#
#   cmake -DCHECK=check_layers.cmake -DWORK=<folder> -P check_layers_test.cmake

foreach(var CHECK WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_layers_test.cmake needs -D${var}=...")
  endif()
endforeach()

set(failed FALSE)
set(number 0)
# tree(EXPECT FILE INCLUDE [MESSAGE]): a tree of src/ with a fine file in
# each layer and FILE holding the line INCLUDE; the check must pass
# (EXPECT pass) or refuse it with a message holding MESSAGE.
function(tree expect file include)
  math(EXPR number "${number} + 1")
  set(number ${number} PARENT_SCOPE)
  set(root "${WORK}/tree${number}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/state/item.h" "#pragma once\n#include <string>\n")
  file(WRITE "${root}/combat/fight.h" "#pragma once\n#include \"state/item.h\"\n")
  file(WRITE "${root}/items/item_table.h" "#pragma once\n#include <state/item.h>\n")
  file(WRITE "${root}/console/posix/posix_console.cpp" "#include <unistd.h>\n")
  file(WRITE "${root}/${file}" "#pragma once\n${include}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${root} -P "${CHECK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\n]+" " " out "${out}")
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${file} with '${include}' was refused:\n${out}")
      set(failed TRUE PARENT_SCOPE)
    endif()
  elseif(rc EQUAL 0)
    message(SEND_ERROR "${file} with '${include}' passed")
    set(failed TRUE PARENT_SCOPE)
  else()
    string(FIND "${out}" "${ARGV3}" at)
    if(at LESS 0)
      message(SEND_ERROR "${file} with '${include}': the refusal does not say '${ARGV3}':\n${out}")
      set(failed TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Upwards and across, in quotes and in angle brackets.
tree(refuse "combat/loot.h" "#include \"items/item_table.h\""
     "combat/loot.h: includes items/item_table.h from a layer that is not below combat/")
tree(refuse "combat/loot.h" "#include <items/item_table.h>"
     "combat/loot.h: includes items/item_table.h from a layer that is not below combat/")
tree(refuse "combat/loot.h" "  #  include   <items/item_table.h>"
     "combat/loot.h: includes items/item_table.h from a layer that is not below combat/")
tree(refuse "state/world.h" "#include <console/console.h>"
     "state/world.h: includes console/console.h from a layer that is not below state/")
tree(refuse "console/web/web_console.cpp" "#include <console/posix/job_control.h>"
     "console/web/web_console.cpp: includes console/posix/job_control.h from the posix backend")
tree(refuse "combat/loot.h" "#include <unistd.h>"
     "combat/loot.h: includes <unistd.h>, which only the console may use")
# Downwards, within the folder and the standard library: fine.
tree(pass "items/item_use.h" "#include <combat/fight.h>")
tree(pass "items/item_use.h" "#include <items/item_table.h>")
tree(pass "items/item_use.h" "#include <string_view>")
tree(pass "items/item_use.h" "#include <sys_like/not_ours.h>")
tree(pass "combat/loot.h" "#include \"state/item.h\"")

if(failed)
  message(FATAL_ERROR "the layers check lets a fault through or refuses what is fine")
endif()
message(STATUS "the layers check refuses every fault tried, in quotes and in angle brackets")
