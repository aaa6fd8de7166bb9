# The Windows program: a GUI program (no console window of its own), its icon and version information
enable_language(RC)
# as resources.
set_target_properties(zampo PROPERTIES WIN32_EXECUTABLE ON)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zampo.rc.in ${CMAKE_BINARY_DIR}/zampo.rc @ONLY)
target_sources(zampo PRIVATE ${CMAKE_BINARY_DIR}/zampo.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/zampo.rc PROPERTIES OBJECT_DEPENDS ${ZAMPO_ICON_DIR}/zampo.ico)
add_dependencies(zampo zampo_windows_icon)
