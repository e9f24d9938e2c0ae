# Flags every target of the project shares: strict warnings, no contraction of
# multiply-add (the results file depends on every rounding), sanitizers on demand.
add_library(rollcoater_options INTERFACE)
target_compile_options(rollcoater_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -ffp-contract=off
  $<$<BOOL:${ROLLCOATER_WERROR}>:-Werror>)
# Programs resolve every symbol at start-up and keep their relocations read-only.
target_link_options(rollcoater_options INTERFACE -Wl,-z,relro,-z,now)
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
function(rollcoater_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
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
