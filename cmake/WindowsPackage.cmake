# The Windows zip: build-windows/rollcoater-<version>-windows-x86_64.zip holds
# one folder of that name with the programs, README.txt and the licence.
# The programs it holds; the desktop program adds itself where it is built.
set(ROLLCOATER_WINDOWS_PROGRAMS rollcoater-cli rollcoater-sweep)
if(TARGET rollcoater)
  list(APPEND ROLLCOATER_WINDOWS_PROGRAMS rollcoater)
endif()

set(zip_name rollcoater-${PROJECT_VERSION}-windows-x86_64)
set(zip_stage ${PROJECT_BINARY_DIR}/zip)
set(zip_folder ${zip_stage}/${zip_name})
set(zip_file ${PROJECT_BINARY_DIR}/${zip_name}.zip)

# Windows' own Notepad and older viewers want CR LF.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${zip_stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/COPYING ${zip_stage}/COPYING.txt @ONLY NEWLINE_STYLE CRLF)

set(copy_programs)
set(program_files)
foreach(program IN LISTS ROLLCOATER_WINDOWS_PROGRAMS)
  # Without debugging information: the build folder keeps the full programs.
  list(APPEND copy_programs COMMAND ${CMAKE_STRIP} -o ${zip_folder}/${program}.exe $<TARGET_FILE:${program}>)
  list(APPEND program_files $<TARGET_FILE:${program}>)
endforeach()
add_custom_command(OUTPUT ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}
  ${copy_programs}
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_stage}/README.txt ${zip_stage}/COPYING.txt ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip "--mtime=2026-01-01 00:00:00 UTC" ${zip_name}
  WORKING_DIRECTORY ${zip_stage}
  DEPENDS ${ROLLCOATER_WINDOWS_PROGRAMS} ${program_files} ${zip_stage}/README.txt ${zip_stage}/COPYING.txt
  COMMENT "Packing ${zip_name}.zip"
  VERBATIM)
add_custom_target(rollcoater_windows_zip ALL DEPENDS ${zip_file})
