# The page's libraries: built with emscripten from Debian's source packages by
# scripts/web-deps.sh into one prefix (VORLA_WEB_PREFIX). The targets carry the
# names the desktop build gets from find_package and pkg-config.
set(VORLA_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built by scripts/web-deps.sh")
if(NOT EXISTS "${VORLA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${VORLA_WEB_PREFIX}': scripts/web.sh builds them")
endif()

function(vorla_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(name ${ARGN})
    list(APPEND libs ${VORLA_WEB_PREFIX}/lib/${name})
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VORLA_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

vorla_web_library(SQLite::SQLite3 libsqlite3.a)
vorla_web_library(PkgConfig::LIBZIP libzip.a libz.a)
vorla_web_library(PkgConfig::NETTLE libnettle.a)
vorla_web_library(PkgConfig::LIBPNG libpng16.a libz.a)
vorla_web_library(JPEG::JPEG libjpeg.a)
vorla_web_library(SDL2::SDL2 libSDL2.a)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${VORLA_WEB_PREFIX}/include/SDL2")
vorla_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a libfreetype.a libz.a)
vorla_web_library(SDL2_image::SDL2_image libSDL2_image.a libpng16.a libjpeg.a libz.a)
# The fonts are shipped with the page; see platform/web/compat/fontconfig.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
# nlohmann's JSON is headers only: the copy web-deps.sh took from the machine.
vorla_web_library(nlohmann_json::nlohmann_json)
# Not on the page: fetch() and no speech stand in for them.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::ESPEAK INTERFACE IMPORTED GLOBAL)

# Coroutines of libc++ 13 and C++ exceptions, everywhere; the exceptions are
# WebAssembly's own, not calls out to JavaScript around every call that may throw.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
# The web stand-ins of PartialPresent and WebClient leave desktop fields unused.
add_compile_options(-Wno-unused-private-field)
add_link_options(-fwasm-exceptions)
