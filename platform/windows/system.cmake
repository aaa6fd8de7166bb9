# The Windows half (MinGW-w64): wide-character files, the installed fonts, MessageBoxW, the parent's
# console, per-monitor DPI awareness, the settings in %APPDATA%\Zampo.
add_library(zampo_system STATIC
  windows/files.cpp
  windows/fonts.cpp
  windows/program.cpp
  windows/desktop.cpp
  windows/loop.cpp
  windows/settings.cpp)
target_include_directories(zampo_system PUBLIC ${PROJECT_SOURCE_DIR})
# Every program has a main of its own (the game's, GoogleTest's): none is renamed to SDL2main's SDL_main.
target_compile_definitions(zampo_system PUBLIC SDL_MAIN_HANDLED UNICODE _UNICODE)
target_link_libraries(zampo_system PUBLIC PkgConfig::SDL2 shell32 user32 gdi32 advapi32 ole32 uuid)

# What every program needs beside it to start: the libraries cross-built for Windows, the threads library
# of the compiler (the C++ runtime is linked into each program), and the face that Wine lacks. Copied
# into the program folder, where Windows looks for a program's libraries first.
set(ZAMPO_WINDOWS_DLLS
  ${ZAMPO_WINDOWS_LIBS}/bin/SDL2.dll ${ZAMPO_WINDOWS_LIBS}/bin/SDL2_ttf.dll ${ZAMPO_WINDOWS_LIBS}/bin/SDL2_mixer.dll
  ${ZAMPO_WINDOWS_LIBS}/bin/libfreetype.dll /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
  CACHE INTERNAL "")
set(ZAMPO_WINE_FONT /usr/share/wine/fonts/tahoma.ttf CACHE FILEPATH "Tahoma for Windows without it (fonts-wine)")
file(MAKE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)
file(COPY ${ZAMPO_WINDOWS_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
file(COPY ${ZAMPO_WINE_FONT} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)
