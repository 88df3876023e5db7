# The tables of the libraries opened on first use take each entry's name and
# type from the library's header: an entry bound to a function of another
# type does not compile, and the same entry bound to its own function does.
# Run as: cmake -DCXX=... -DSOURCE_DIR=... -DWORK=dir -P binding_types.cmake
file(MAKE_DIRECTORY ${WORK})
set(failures "")
foreach(c "zip_close|compiles" "zip_open|fails")
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 fn)
  list(GET parts 1 expected)
  set(source ${WORK}/bind_${fn}.cpp)
  file(WRITE ${source} "#include <zip.h>\n#include \"platform/SharedLibrary.h\"\n"
                       "bool bindIt(platform::SharedLibrary& lib) {\n"
                       "  decltype(&::zip_close) close = nullptr;\n"
                       "  return VORLA_BIND(lib, close, ${fn});\n}\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${source}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expected STREQUAL "compiles" AND NOT rc EQUAL 0)
    list(APPEND failures "the close entry bound to zip_close did not compile:\n${err}")
  elseif(expected STREQUAL "fails" AND rc EQUAL 0)
    list(APPEND failures "the close entry bound to ${fn} compiled")
  elseif(expected STREQUAL "fails" AND NOT err MATCHES "a table entry has the type of the header's function")
    list(APPEND failures "binding the close entry to ${fn} failed, but not for its type:\n${err}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "Library tables: an entry of another type does not compile")
