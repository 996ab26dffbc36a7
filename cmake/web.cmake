# The browser build (configured with emcmake; scripts/build-web.sh does everything): the
# libraries compiled for wasm by that script into BERRIMAX_WEB_DEPS, as targets of the same
# names the desktop build finds on the system.

set(BERRIMAX_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${BERRIMAX_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${BERRIMAX_WEB_DEPS}: run scripts/build-web.sh")
endif()

# The page's download is mostly its code: compiled for size and optimised again across all
# of it at the link.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_compile_options(-flto)
add_link_options(-flto)
# The request workers are threads; every object shares one memory. (This compiler's
# WebAssembly exceptions would be smaller, but catch by type wrongly: a thrown
# std::invalid_argument is not caught as one.)
add_compile_options(-pthread -fexceptions)
# The compiler's coroutines over the C++ library's <experimental/coroutine> (engine/core/compat).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# clang's notes on what GCC accepts: JavaScript's $0 in EM_ASM blocks, and the branch-free
# boolean '&' of the line evaluation, which is meant.
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-bitwise-instead-of-logical)
add_link_options(-pthread -fexceptions)

function(berrimax_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files "${BERRIMAX_WEB_DEPS}/lib/${lib}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${BERRIMAX_WEB_DEPS}/include")
endfunction()

berrimax_web_library(nlohmann_json::nlohmann_json)
berrimax_web_library(OpenSSL::Crypto libcrypto.a)
berrimax_web_library(PkgConfig::SQLITE3 libsqlite3.a)
berrimax_web_library(PkgConfig::SDL2 libSDL2.a)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${BERRIMAX_WEB_DEPS}/include/SDL2")
berrimax_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a)
berrimax_web_library(ZLIB::ZLIB libz.a)
berrimax_web_library(PkgConfig::UTF8PROC libutf8proc.a)
berrimax_web_library(GTest::gtest libgtest.a)
berrimax_web_library(GTest::gmock libgmock.a)

# What has no place in the browser: the HTTP server and the operator side, the real store's
# purchase check (the server's own), the PostgreSQL and Redis connections (their stores have
# web/ stand-ins), loading librsvg (the art is baked).
set(BERRIMAX_WEB_LEFT_OUT
  "/backend/server/"
  "/backend/operator/"
  "/backend/receipts/play_[a-z_]+\\.cpp$"
  "/backend/storage/(postgres|redis)_connection\\.cpp$"
  "/frontend/sdl/shared_library\\.cpp$")

# The baked art: every raster the screens draw, made by the desktop build (berrimax --bake-art)
# and read in the browser as the raster cache (frontend/sdl/web/svg_rasteriser.cpp).
set(BERRIMAX_BAKED_ART "${CMAKE_BINARY_DIR}/baked-art" CACHE PATH "Art baked by the desktop build")
set(BERRIMAX_WEB_BAKED_DIR "/baked/berrimax")
set(BERRIMAX_WEB_FONTS "/usr/share/fonts/truetype/dejavu")  # Debian's fonts-dejavu-core
# Those faces as the page carries them (web/slim-font.py, run by scripts/build-web.sh).
set(BERRIMAX_WEB_SLIM_FONTS "${CMAKE_BINARY_DIR}/fonts" CACHE PATH "The game's faces, slimmed for the page")

# The baked art for one device pixel ratio (baked-art/1x, 2x, 3x), as a data package of its
# own (berrimax-art-1x.data and the script that loads it): the page downloads the one for the
# ratio it is drawn at, beside what every ratio shares.
find_program(BERRIMAX_PYTHON3 python3 REQUIRED)
function(berrimax_web_art_packages target)
  set(commands)
  foreach(ratio 1x 2x 3x)
    list(APPEND commands COMMAND ${BERRIMAX_PYTHON3} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
      ${CMAKE_BINARY_DIR}/berrimax-art-${ratio}.data --preload ${BERRIMAX_BAKED_ART}/${ratio}@${BERRIMAX_WEB_BAKED_DIR}
      --js-output=${CMAKE_BINARY_DIR}/berrimax-art-${ratio}.js)
  endforeach()
  # Always made again: the folders are baked again on every run of scripts/build-web.sh.
  add_custom_target(${target}_art ${commands} VERBATIM)
  add_dependencies(${target} ${target}_art)
endfunction()

# The page's files: berrimax.js, berrimax.wasm, berrimax.worker.js and berrimax.data (the
# resources without the development keys, the fonts and the art every ratio shares), and the
# art packages, beside web/index.html.
function(berrimax_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_compile_definitions(frontend PRIVATE BERRIMAX_BAKED_ART_DIR="${BERRIMAX_WEB_BAKED_DIR}")
  target_link_libraries(frontend PUBLIC ZLIB::ZLIB)
  # The resources keep their own path inside the page's file system, so the game finds them
  # where the build told it (BERRIMAX_RESOURCES_DIR).
  set(resources ${CMAKE_SOURCE_DIR}/resources)
  target_link_options(${target} PRIVATE
    -sPTHREAD_POOL_SIZE=12 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
    -sFETCH=1 -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # SDL's page glue calls dynCall, which this runtime includes only when asked (the list is
    # in a file: a '$' on the command line does not survive make).
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,callMain]" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json"
    "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_berrimax_probe]"
    -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--exclude-file ${resources}/dev-keys"
    # The showcase is a scene of the desktop's command line, which the page cannot open.
    "SHELL:--exclude-file ${resources}/art/showcase"
    "SHELL:--preload-file ${resources}@${resources}"
    "SHELL:--preload-file ${BERRIMAX_BAKED_ART}/common@${BERRIMAX_WEB_BAKED_DIR}"
    # The game's two faces, where the desktop finds them (frontend/sdl/font_library.cpp).
    "SHELL:--preload-file ${BERRIMAX_WEB_SLIM_FONTS}/DejaVuSans.ttf@${BERRIMAX_WEB_FONTS}/DejaVuSans.ttf"
    "SHELL:--preload-file ${BERRIMAX_WEB_SLIM_FONTS}/DejaVuSans-Bold.ttf@${BERRIMAX_WEB_FONTS}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
  berrimax_web_art_packages(${target})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html)
endfunction()
