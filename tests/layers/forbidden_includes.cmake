# Each layer is compiled against build/layers/NAME, which holds only the
# folders it may use: here a header it may use compiles and one it may not
# fails to compile, as the compiler itself says.
# Run as: cmake -DCXX=... -DLAYERS=build/layers -DWORK=dir -P forbidden_includes.cmake
#
# layer | header | what happens
set(cases
  "questions|shell/GamePref.h|compiles"
  "questions|modes/GameMode.h|fails"
  "questions|<modes/GameMode.h>|fails"
  "shell|questions/DataBaseAccess.h|fails"
  "language|shell/Logs.h|fails"
  "coins|ui/Kit.h|fails"
  "ui|modes/GameMode.h|fails"
  "screens|modes/GameMode.h|compiles"
  "platform|platform/Engine.h|compiles"
  "platform|shell/Logs.h|fails"
  "platform|platform/sdk/Ads.h|fails"
  "platform|platform/sdl/Painter.h|fails"
  "sdk|platform/sdk/Ads.h|compiles"
  "sdk|platform/sdl/Painter.h|fails")

file(MAKE_DIRECTORY ${WORK})
set(failures "")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 layer)
  list(GET parts 1 header)
  list(GET parts 2 expected)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" id)
  set(source ${WORK}/${id}.cpp)
  if(header MATCHES "^<(.*)>$")
    set(line "#include ${header}")
    set(header ${CMAKE_MATCH_1})
  else()
    set(line "#include \"${header}\"")
  endif()
  file(WRITE ${source} "${line}\nint main() { return 0; }\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${LAYERS}/${layer} ${source}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "compiles")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${layer} may include ${header}, but it did not compile:\n${err}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failures "${layer} may not include ${header}, but it compiled")
  elseif(NOT err MATCHES "${header}: No such file or directory")
    # It must fail for the right reason, not for some other fault.
    list(APPEND failures "${layer} including ${header} failed, but not as a missing header:\n${err}")
  else()
    message(STATUS "${layer} -> ${header}: does not compile, as it should")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layers the compiler does not hold:\n  ${text}")
endif()
list(LENGTH cases n)
message(STATUS "Layers: ${n} include cases as they should be")
