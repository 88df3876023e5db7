# The web page: the same game libraries and SDL backend linked into one
# WebAssembly program, written with its page into ${VORLA_WEB_SITE} (a static
# folder any web host can serve).
set(VORLA_WEB_SITE ${CMAKE_BINARY_DIR}/site)
# The question archives are made by the desktop build's tool (scripts/web.sh
# builds it): the page fetches them one language at a time.
set(VORLA_WEB_ARCHIVES "" CACHE PATH "Folder with the question archives (XX.zip) to serve")
# The manifest's icons are rasterised from the game's mark by the desktop
# build's icon tool (its web-icons folder).
set(VORLA_WEB_ICONS "" CACHE PATH "Folder with the page's icons (192x192.png, 512x512.png, maskable-512x512.png)")
set(VORLA_WEB_ICON_FILES 192x192.png 512x512.png maskable-512x512.png)
list(TRANSFORM VORLA_WEB_ICON_FILES PREPEND ${VORLA_WEB_ICONS}/ OUTPUT_VARIABLE VORLA_WEB_ICON_PATHS)
foreach(icon ${VORLA_WEB_ICON_PATHS})
  if(NOT VORLA_WEB_ICONS OR NOT EXISTS ${icon})
    message(WARNING "No ${icon}: the page cannot be installed (VORLA_WEB_ICONS names the desktop build's web-icons)")
    set(VORLA_WEB_ICON_PATHS "")
    break()
  endif()
endforeach()
set(VORLA_WEB_ICON_COPY "")
if(VORLA_WEB_ICON_PATHS)
  set(VORLA_WEB_ICON_COPY COMMAND ${CMAKE_COMMAND} -E copy ${VORLA_WEB_ICON_PATHS} ${VORLA_WEB_SITE}/icons/)
endif()
find_package(Python3 COMPONENTS Interpreter REQUIRED)

target_link_libraries(vorla_platform PRIVATE SDL2_image::SDL2_image SDL2::SDL2)

# Everything that ships but the archives, preloaded into the page's file
# system, with the fonts where the SDL backend looks for them.
set(VORLA_WEB_FONTS_DIR /usr/share/fonts/truetype/dejavu)
set(VORLA_WEB_PACKAGE ${CMAKE_BINARY_DIR}/package)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VORLA_WEB_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${VORLA_WEB_PACKAGE}/assets
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLA_WEB_PACKAGE}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${VORLA_WEB_FONTS_DIR}/DejaVuSans.ttf ${VORLA_WEB_FONTS_DIR}/DejaVuSans-Bold.ttf
          ${VORLA_WEB_PACKAGE}/fonts/
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/package.stamp
  DEPENDS ${ASSET_FILES}
  COMMENT "Gathering the page's assets")
add_custom_target(vorla_web_package DEPENDS ${CMAKE_BINARY_DIR}/package.stamp)

add_executable(vorla-trivia-web app/web/main.cpp app/Script.cpp app/ElementList.cpp
               app/Options.cpp app/Runner.cpp)
target_link_libraries(vorla-trivia-web PRIVATE vorla_game vorla_sdl)
target_compile_definitions(vorla-trivia-web PRIVATE VORLA_PROGRAM_NAME="vorla-trivia")
add_dependencies(vorla-trivia-web vorla_web_package)
set_target_properties(vorla-trivia-web PROPERTIES OUTPUT_NAME vorla-trivia RUNTIME_OUTPUT_DIRECTORY ${VORLA_WEB_SITE})
target_link_options(vorla-trivia-web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/library_vorla.js"
  -sMODULARIZE=1 -sEXPORT_NAME=VorlaTrivia -sENVIRONMENT=web -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "SHELL:--preload-file ${VORLA_WEB_PACKAGE}/assets@/package/assets"
  "SHELL:--preload-file ${VORLA_WEB_PACKAGE}/fonts@${VORLA_WEB_FONTS_DIR}")

# The page and the archives beside the program.
file(GLOB VORLA_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/page/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${CMAKE_COMMAND} -E copy ${VORLA_WEB_PAGE_FILES} ${VORLA_WEB_SITE}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/images/logo.svg ${VORLA_WEB_SITE}/icon.svg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLA_WEB_SITE}/banks ${VORLA_WEB_SITE}/icons
  ${VORLA_WEB_ICON_COPY}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS ${VORLA_WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/assets/images/logo.svg ${VORLA_WEB_ICON_PATHS}
  COMMENT "Writing the page")
add_custom_target(vorla_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp vorla-trivia-web)
if(VORLA_WEB_ARCHIVES)
  file(GLOB VORLA_WEB_ARCHIVE_FILES ${VORLA_WEB_ARCHIVES}/*.zip)
  add_custom_command(TARGET vorla_web_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${VORLA_WEB_ARCHIVE_FILES} ${VORLA_WEB_SITE}/banks/
    COMMENT "Copying the question archives")
endif()
# Last, the version: the service worker that keeps the site for offline
# starts, named after a hash of every file, and the stamps of the banks.
add_custom_command(TARGET vorla_web_page POST_BUILD
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/platform/web/version_site.py ${VORLA_WEB_SITE}
          ${CMAKE_SOURCE_DIR}/platform/web/worker.js
  COMMENT "Writing the version's service worker")

# The bare page the benchmark suite compares the game's first visit with
# (bench/web): one label through SDL2_ttf, built the same way.
set(VORLA_WEB_BENCH ${CMAKE_BINARY_DIR}/bench)
add_executable(vorla-bare-web bench/baseline/web_bare.cpp)
target_link_libraries(vorla-bare-web PRIVATE SDL2_ttf::SDL2_ttf SDL2::SDL2)
set_target_properties(vorla-bare-web PROPERTIES OUTPUT_NAME bare RUNTIME_OUTPUT_DIRECTORY ${VORLA_WEB_BENCH})
target_link_options(vorla-bare-web PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/library_vorla.js"
  "SHELL:--preload-file ${VORLA_WEB_PACKAGE}/fonts@${VORLA_WEB_FONTS_DIR}")
add_dependencies(vorla-bare-web vorla_web_package)
add_custom_command(TARGET vorla-bare-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web/bare.html ${VORLA_WEB_BENCH}/index.html)
add_dependencies(vorla_web_page vorla-bare-web)
