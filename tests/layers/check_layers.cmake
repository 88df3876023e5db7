# Include edges between the source folders, checked against the table below.
# Run as: cmake -DSOURCE_DIR=... -P check_layers.cmake
# A folder (with its subfolders) may include its own headers and those of the
# folders listed for it; any other `#include "folder/..."` or
# `#include <folder/...>` fails with the file and the edge. The compiler holds
# the same layers (see forbidden_includes.cmake); this table also keeps a
# folder from using what a lower one only passes on.

set(ALLOWED_platform "")
set(ALLOWED_platform/sdk platform)
set(ALLOWED_platform/sdl platform)
set(ALLOWED_shell platform language)
set(ALLOWED_language platform)
set(ALLOWED_questions platform shell language)
set(ALLOWED_coins platform platform/sdk shell language)
set(ALLOWED_services platform platform/sdk shell language)
set(ALLOWED_modes platform shell language questions coins services)
set(ALLOWED_messages platform shell language)
set(ALLOWED_ui platform shell language)
set(ALLOWED_screens platform platform/sdk shell language questions modes coins services messages ui)
set(ALLOWED_app platform platform/sdl shell screens)

set(FOLDERS platform platform/sdk platform/sdl shell language questions coins services modes messages ui
    screens app)

set(failures "")
foreach(folder ${FOLDERS})
  # Every file below the folder, but those of a deeper folder of the table.
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    set(deeper FALSE)
    foreach(other ${FOLDERS})
      if(NOT other STREQUAL folder AND other MATCHES "^${folder}/" AND rel MATCHES "^${other}/")
        set(deeper TRUE)
      endif()
    endforeach()
    if(deeper)
      continue()
    endif()
    # Quoted and angle-bracket includes of a path with a folder.
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+/[^\">/]+[\">]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)/[^\">/]+[\">].*" "\\1" target "${line}")
      string(REGEX REPLACE "/.*" "" top "${target}")
      # Library headers (<nlohmann/json.hpp>, <SDL2/...>) are not folders of ours.
      if(NOT IS_DIRECTORY ${SOURCE_DIR}/${top} OR top MATCHES "^(tests|bench|fuzz|tools|build.*)$")
        continue()
      endif()
      if(target STREQUAL folder OR target MATCHES "^${folder}/")
        continue()
      endif()
      list(FIND ALLOWED_${folder} "${target}" at)
      if(at EQUAL -1)
        list(APPEND failures "${rel}: ${folder} -> ${target}")
      endif()
    endforeach()
  endforeach()
endforeach()

# A folder of sources that the table does not know is a layer nobody placed.
file(GLOB top LIST_DIRECTORIES true ${SOURCE_DIR}/*)
foreach(dir ${top})
  get_filename_component(name ${dir} NAME)
  file(GLOB sources ${dir}/*.cpp)
  if(IS_DIRECTORY ${dir} AND sources AND NOT name MATCHES "^(tests|bench|fuzz|tools|build.*)$")
    list(FIND FOLDERS ${name} at)
    if(at EQUAL -1)
      list(APPEND failures "${name}/: a folder of sources with no row in tests/layers/check_layers.cmake")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Include edges not in the table of allowed ones:\n  ${text}")
endif()
message(STATUS "Include edges: all within the table")
