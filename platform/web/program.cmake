# The browser's programs. The asset generator runs under Node at build time (CMake puts the emulator,
# node, before it) and writes its files to the real disk; the game is the page's module, its pictures,
# sounds and face packed into one data file that the page fetches beside it.
target_link_options(zampo_assetgen PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node)

# The labels' face: the desktop asks fontconfig for Tahoma; the page has it in its data. Wine's metric
# twin of it (fonts-wine, LGPL) is the face the desktop takes too when it is installed.
set(ZAMPO_WEB_FACE /usr/share/wine/fonts/tahoma.ttf CACHE FILEPATH "The labels' face shipped in the page's data")
if(NOT EXISTS ${ZAMPO_WEB_FACE})
  message(FATAL_ERROR "The page's face ${ZAMPO_WEB_FACE} is missing (Debian's fonts-wine has it)")
endif()

# -O2 by default; -Oz is smaller and slower to link.
set(ZAMPO_WEB_LINK_OPT -O2 CACHE STRING "The optimisation of the page's program at its link")
set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
# The face beside the pictures, where the tests under Node find it as the page finds it in its data.
add_custom_command(OUTPUT ${bin}/tahoma.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZAMPO_WEB_FACE} ${bin}/tahoma.ttf
  DEPENDS ${ZAMPO_WEB_FACE} VERBATIM)
add_custom_target(zampo_web_face DEPENDS ${bin}/tahoma.ttf)
add_dependencies(zampo_assets zampo_web_face)
# SHELL: each option a pair, as CMake would otherwise merge the repeated --preload-file.
# The sounds stay out of it: the page makes them as the program starts (sounds.cpp).
set(zampo_web_data "SHELL:--preload-file ${bin}/tahoma.ttf@/tahoma.ttf")
set(zampo_web_files ${ZAMPO_ASSET_FILES})
list(FILTER zampo_web_files EXCLUDE REGEX "[.]wav$")
foreach(file ${zampo_web_files})
  list(APPEND zampo_web_data "SHELL:--preload-file ${bin}/${file}@/${file}")
endforeach()
set(zampo_web_sounds ${PROJECT_SOURCE_DIR}/tools/assetgen/sound.cpp ${PROJECT_SOURCE_DIR}/tools/assetgen/files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sounds.cpp)
target_sources(zampo PRIVATE ${zampo_web_sounds})
# The page's benchmark counts the timers' firings (bench.cpp): linked into the program itself, as nothing
# of the game calls it.
target_sources(zampo PRIVATE ${CMAKE_CURRENT_LIST_DIR}/bench.cpp)
# -sLZ4: the data file is packed, and the page unpacks each file as it is opened; the pictures are mostly
# runs of one colour.
target_link_options(zampo PRIVATE ${zampo_web_data} -sLZ4=1
  -sMODULARIZE=1 -sEXPORT_NAME=createZampo -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[] -sEXPORTED_FUNCTIONS=[_main,_zampo_timer_firings] -sINCOMING_MODULE_JS_API=[noExitRuntime,canvas,wasmBinary,getPreloadedPackage,print,printErr,onExit,onAbort,preRun,arguments,locateFile]
  ${ZAMPO_WEB_LINK_OPT}
  # Emscripten 3.1.6 leaves out two JavaScript helpers SDL 2.26 calls (a file: a "$" would not survive make).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.json)
list(TRANSFORM zampo_web_files PREPEND ${bin}/ OUTPUT_VARIABLE zampo_web_assets)
set_property(TARGET zampo APPEND PROPERTY LINK_DEPENDS ${zampo_web_assets} ${bin}/tahoma.ttf)

# Every other program of the build (the tests, the soak, the benchmarks, the tools) runs under Node, as
# CMake's emulator, on the real disk: their pictures and sounds are beside them as on the desktop, and
# their exit code is main's.
function(zampo_node_programs folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND NOT target STREQUAL "zampo" AND NOT target STREQUAL "zampo_assetgen")
      target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub ${folders})
    zampo_node_programs(${sub})
  endforeach()
endfunction()
zampo_node_programs(${PROJECT_SOURCE_DIR})
