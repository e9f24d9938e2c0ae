# The Windows build (cmake/mingw-w64-x86_64.cmake): the programs' icon and
# version resource, GoogleTest built from Debian's sources with the cross
# compiler, and Wine to run the tests.
enable_language(RC)

# The tests run each program as tools/wine_run.sh PREFIX PROGRAM, the prefix kept here.
set(ROLLCOATER_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
set(ROLLCOATER_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/wine_run.sh ${ROLLCOATER_WINE_PREFIX})
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ROLLCOATER_WINE_RUN})
endif()

# The icon, drawn by the build machine's rollcoater-icon-writer (make windows builds it).
set(ROLLCOATER_ICON_WRITER "" CACHE FILEPATH "rollcoater-icon-writer of a native build, which draws the programs' icon")
set(ROLLCOATER_WINDOWS_ICON ${PROJECT_BINARY_DIR}/icons/rollcoater.ico)
if(ROLLCOATER_ICON_WRITER)
  add_custom_command(OUTPUT ${ROLLCOATER_WINDOWS_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
    COMMAND ${ROLLCOATER_ICON_WRITER} ico ${ROLLCOATER_WINDOWS_ICON}
    DEPENDS ${ROLLCOATER_ICON_WRITER}
    COMMENT "Drawing the Windows icon")
  add_custom_target(rollcoater_windows_icon DEPENDS ${ROLLCOATER_WINDOWS_ICON})
else()
  message(WARNING "ROLLCOATER_ICON_WRITER is not set: the programs get no icon (make windows sets it)")
endif()

# rollcoater_windows_resources(TARGET DESCRIPTION): the icon and a version
# resource with the file description DESCRIPTION for the program TARGET.
function(rollcoater_windows_resources target description)
  set(program ${target})
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  if(ROLLCOATER_ICON_WRITER)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ROLLCOATER_WINDOWS_ICON})
    add_dependencies(${target} rollcoater_windows_icon)
  else()
    # The same resource without its icon line.
    file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in text)
    string(REGEX REPLACE "\n1 ICON [^\n]*\n" "\n" text "${text}")
    string(CONFIGURE "${text}" text @ONLY)
    file(WRITE ${rc} "${text}")
  endif()
  target_sources(${target} PRIVATE ${rc})
endfunction()

# GoogleTest from Debian's sources (libgtest-dev), built with the cross compiler.
if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
