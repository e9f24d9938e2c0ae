# Flags every target of the project shares: strict warnings, no contraction of
# multiply-add (the results file depends on every rounding), sanitizers on demand.
add_library(rollcoater_options INTERFACE)
target_compile_options(rollcoater_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -ffp-contract=off
  $<$<BOOL:${ROLLCOATER_WERROR}>:-Werror>)
if(WIN32)
  # Windows programs carry the C++ run-time and the thread library inside:
  # no libstdc++, libgcc or winpthread DLL to ship beside them.
  target_link_options(rollcoater_options INTERFACE -static)
  # MinGW-w64's sqrtl gives a NaN for a negative number without raising the
  # invalid-operation flag that the calculation's checks read. Without errno
  # to set, every square root is the processor's own instruction, which
  # raises it as on Linux and rounds the same.
  target_compile_options(rollcoater_options INTERFACE -fno-math-errno)
else()
  # Programs resolve every symbol at start-up and keep their relocations read-only.
  target_link_options(rollcoater_options INTERFACE -Wl,-z,relro,-z,now)
endif()
if(ROLLCOATER_SANITIZE OR ROLLCOATER_FUZZ)
  target_compile_options(rollcoater_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(rollcoater_options INTERFACE -fsanitize=address,undefined)
endif()
if(ROLLCOATER_FUZZ)
  # Coverage for the fuzzers in every library they link.
  target_compile_options(rollcoater_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# rollcoater_library(name SOURCES... DEPS...): one static library per folder.
# Its include path holds its own folder alone, under the folder's path in the
# source tree (build/include/NAME/ui/art -> ui/art), so that "ui/art/glyphs.h"
# is found by the library and its dependants and by nothing else: a library
# cannot include the headers of one it does not depend on.
function(rollcoater_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(include_root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(link_parent ${include_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${include_root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE rollcoater_options)
endfunction()

# rollcoater_test(name SOURCES... LIBS...): a GoogleTest executable registered with CTest.
function(rollcoater_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main rollcoater_options)
  set(env ${ARG_ENV})
  if(ROLLCOATER_SANITIZE)
    # Leaks of libraries the program does not own (tests/lsan.supp says which).
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${env}")
endfunction()

# rollcoater_icons(VAR NAME SIZE...): the icon NAME as the program draws it
# (rollcoater-icon-writer), one file per SIZE (pixels, or "scalable" for an SVG)
# in icons/SIZE/ of the current build folder, each installed into the hicolor
# theme. VAR gets the files.
function(rollcoater_icons var name)
  include(GNUInstallDirs)
  set(files)
  foreach(size IN LISTS ARGN)
    if(size STREQUAL "scalable")
      set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/scalable/${name}.svg)
      set(theme_folder scalable)
    else()
      set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/${name}.png)
      set(theme_folder ${size}x${size})
    endif()
    get_filename_component(icon_dir ${icon} DIRECTORY)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
      COMMAND rollcoater-icon-writer ${size} ${icon}
      DEPENDS rollcoater-icon-writer
      COMMENT "Drawing the ${size} icon ${name}")
    list(APPEND files ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${theme_folder}/apps)
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
