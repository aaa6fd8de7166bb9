# The browser build's libraries: SDL2, FreeType, SDL2_ttf and SDL2_mixer as scripts/web-libs.sh builds them
# from Debian's sources into one prefix (ZAMPO_WEB_LIBS). Each is linked by its full path through its own
# CMake package: a bare -lSDL2_mixer is taken by Emscripten for its downloading port. The targets carry the
# names the desktop's pkg-config gives them, so that the rest of the build is the same for both.
set(ZAMPO_WEB_LIBS "" CACHE PATH "The prefix of the browser's libraries (scripts/web-libs.sh prints it)")
if(NOT ZAMPO_WEB_LIBS)
  message(FATAL_ERROR "The browser build needs -DZAMPO_WEB_LIBS=<prefix of scripts/web-libs.sh>")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${ZAMPO_WEB_LIBS})
list(APPEND CMAKE_PREFIX_PATH ${ZAMPO_WEB_LIBS})
# A build folder made with another prefix (the libraries made again, by a new recipe) takes the new one:
# find_package and the modules it calls keep in the cache where they found each package and file, so what
# the cache holds from any other prefix beside this one is forgotten (also in a folder made before its
# prefix was remembered).
get_filename_component(zampo_web_libs_parent "${ZAMPO_WEB_LIBS}" DIRECTORY)
get_property(entries DIRECTORY PROPERTY CACHE_VARIABLES)
foreach(entry ${entries})
  string(FIND "${${entry}}" "${zampo_web_libs_parent}/" beside)
  string(FIND "${${entry}}" "${ZAMPO_WEB_LIBS}/" inside)
  if(beside EQUAL 0 AND NOT inside EQUAL 0 AND NOT entry STREQUAL "ZAMPO_WEB_LIBS")
    unset(${entry} CACHE)
  endif()
endforeach()
find_package(SDL2 CONFIG REQUIRED NO_DEFAULT_PATH PATHS ${ZAMPO_WEB_LIBS})
find_package(freetype CONFIG REQUIRED NO_DEFAULT_PATH PATHS ${ZAMPO_WEB_LIBS})
find_package(SDL2_ttf CONFIG REQUIRED NO_DEFAULT_PATH PATHS ${ZAMPO_WEB_LIBS})
find_package(SDL2_mixer CONFIG REQUIRED NO_DEFAULT_PATH PATHS ${ZAMPO_WEB_LIBS})

function(zampo_web_library name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(PkgConfig::${name} INTERFACE ${ARGN})
endfunction()
zampo_web_library(SDL2 SDL2::SDL2-static)
zampo_web_library(FREETYPE freetype)
zampo_web_library(SDL2_TTF SDL2_ttf::SDL2_ttf-static PkgConfig::FREETYPE PkgConfig::SDL2)
zampo_web_library(SDL2_MIXER SDL2_mixer::SDL2_mixer-static PkgConfig::SDL2)

# C++ exceptions on: the game's code and its tests throw (the headless backend's fatal error, the replay
# reader), and Emscripten's default would abort at the first throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The message loop and a sound played to its end wait in place; asyncify lets them give the browser its
# turn meanwhile (emscripten_sleep) without turning the game's blocking loop inside out.
add_link_options(-sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
                 -sTOTAL_STACK=1048576)
# Programs of the build (the asset generator) and the tests run under Node. Emscripten's CMake hands Node a
# threads flag that Node 18 and later refuse; and Emscripten 3.1.6 fetches its WebAssembly file by URL
# wherever a fetch exists, which Node has had since 18: without it, it reads the file.
find_program(ZAMPO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZAMPO_NODE} --no-experimental-fetch)
