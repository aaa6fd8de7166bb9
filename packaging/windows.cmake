# Packaging for Windows: zampo-VERSION-windows-x64.zip (cpack -G ZIP) and the installer
# zampo-VERSION-setup.exe (cpack -G NSIS). Both hold one folder as a Windows game keeps it: the program
# with its libraries, its pictures and sounds beside it (where it looks first), the face Wine lacks with
# its licence, and the game's licence and a short README as text files.
set(ZAMPO_DATA_FROM_PROGRAM "../share/zampo" PARENT_SCOPE)  # never used: the files are beside the program
target_compile_definitions(zampo_game PRIVATE ZAMPO_VERSION="${PROJECT_VERSION}")

list(TRANSFORM ZAMPO_ASSET_FILES PREPEND ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ OUTPUT_VARIABLE asset_paths)
install(TARGETS zampo RUNTIME DESTINATION . COMPONENT windows)
install(FILES ${ZAMPO_WINDOWS_DLLS} ${asset_paths} DESTINATION . COMPONENT windows)
install(FILES ${ZAMPO_WINE_FONT} DESTINATION fonts COMPONENT windows)
# Wine's fonts are Wine's, under the LGPL: its Debian copyright file and the licence's text go with the face.
install(FILES /usr/share/doc/fonts-wine/copyright DESTINATION fonts RENAME COPYING-fonts-wine.txt COMPONENT windows)
install(FILES /usr/share/common-licenses/LGPL-2.1 DESTINATION fonts RENAME LGPL-2.1.txt COMPONENT windows)
# Text files with Windows' line ends, which every editor there shows as lines.
foreach(pair "${CMAKE_SOURCE_DIR}/LICENSE;LICENSE.txt" "${CMAKE_CURRENT_SOURCE_DIR}/windows-readme.txt;README.txt")
  list(GET pair 0 from)
  list(GET pair 1 to)
  configure_file(${from} ${CMAKE_CURRENT_BINARY_DIR}/${to} @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${to} DESTINATION . COMPONENT windows)
endforeach()

set(CPACK_PACKAGE_NAME zampo)
set(CPACK_PACKAGE_VENDOR Zampo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zampo, an arcade maze game")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zampo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zampo)
set(CPACK_PACKAGE_EXECUTABLES zampo Zampo)  # the Start menu's entry
set(CPACK_STRIP_FILES ON)
# The installer: for the user who runs it, without administrator rights, in the folder Windows keeps for a
# user's programs; an uninstaller listed among the installed apps; /S installs and uninstalls silently.
set(CPACK_NSIS_PACKAGE_NAME Zampo)
set(CPACK_NSIS_DISPLAY_NAME Zampo)
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_MUI_ICON ${ZAMPO_ICON_DIR}/zampo.ico)
set(CPACK_NSIS_MUI_UNIICON ${ZAMPO_ICON_DIR}/zampo.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME zampo.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MENU_LINKS "README.txt" "Zampo README")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# Each package its own name: zampo-VERSION-windows-x64.zip, zampo-VERSION-setup.exe.
set(CPACK_PACKAGE_FILE_NAME zampo-${PROJECT_VERSION}-setup)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/cpack-names.cmake
     "if(CPACK_GENERATOR STREQUAL \"ZIP\")\n  set(CPACK_PACKAGE_FILE_NAME zampo-${PROJECT_VERSION}-windows-x64)\nendif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-names.cmake)

# CMake's own installer script is a 32-bit program that asks for administrator rights and installs for every user when it has
# them. Ours is the same script made per-user: drawn from CMake's at configure time, so that it follows the
# CMake it runs with, and found first through CPACK_MODULE_PATH.
set(nsis_template ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
file(READ ${nsis_template} template)
string(REPLACE "RequestExecutionLevel admin" "RequestExecutionLevel user" template "${template}")
# A 64-bit installer, as the game is: Debian's NSIS has the amd64 stubs, and a 64-bit Windows (or Wine
# without its 32-bit half) then needs nothing else to run it.
string(REPLACE "  ;Name and file" "  Target amd64-unicode\n  ;Name and file" template "${template}")
string(REPLACE "SetShellVarContext all" "SetShellVarContext current" template "${template}")
string(REPLACE "StrCpy $SV_ALLUSERS \"AllUsers\"" "StrCpy $SV_ALLUSERS \"JustMe\"" template "${template}")
string(REPLACE "StrCpy $INSTDIR \"$DOCUMENTS\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\"" "" template "${template}")
string(REPLACE "HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" "SHCTX \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" template "${template}")
foreach(needed "RequestExecutionLevel user" "SetShellVarContext current" "Target amd64-unicode")
  string(FIND "${template}" "${needed}" at)
  if(at LESS 0)
    message(FATAL_ERROR "CMake's NSIS script changed: ${needed} could not be put in")
  endif()
endforeach()
string(FIND "${template}" "SetShellVarContext all" at)
string(FIND "${template}" "RequestExecutionLevel admin" at2)
if(at GREATER_EQUAL 0 OR at2 GREATER_EQUAL 0)
  message(FATAL_ERROR "CMake's NSIS script changed: it still installs for every user")
endif()
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/nsis)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/nsis/NSIS.template.in "${template}")
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_BINARY_DIR}/nsis)
set(CPACK_GENERATOR "ZIP;NSIS")
include(CPack)
