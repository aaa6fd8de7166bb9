# The browser half (Emscripten): files in the page's memory or, under Node, on the disk; the face shipped in
# the data; the page as the desktop; asyncify's waits; the canvas as the screen; localStorage for settings.
add_library(zampo_system STATIC
  web/files.cpp
  posix/files.cpp
  web/fonts.cpp
  web/program.cpp
  web/desktop.cpp
  web/settings.cpp)
target_include_directories(zampo_system PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zampo_system PUBLIC PkgConfig::SDL2)
set(ZAMPO_SDL_SCREEN web/screen.cpp)
