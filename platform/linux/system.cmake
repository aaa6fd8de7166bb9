# The Linux half: POSIX files, fontconfig's faces, X11 and Wayland, the fork's message box.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_library(zampo_system STATIC
  linux/files.cpp
  posix/files.cpp
  linux/fonts.cpp
  linux/program.cpp
  linux/loop.cpp
  linux/settings_store.cpp
  linux/x11.cpp
  linux/xresources.cpp)
target_include_directories(zampo_system PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zampo_system PUBLIC PkgConfig::SDL2 PkgConfig::FONTCONFIG PkgConfig::X11)
