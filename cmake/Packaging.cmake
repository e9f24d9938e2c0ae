# The Debian packages: `cmake --build build --target package` (make package)
# writes build/rollcoater_<version>_<arch>.deb (the programs) and, with the
# Python module, build/python3-rollcoater_<version>_<arch>.deb from the install
# rules of the components `programs` and `python`.
include(GNUInstallDirs)

set(ROLLCOATER_MAINTAINER "Rollcoater developers <rollcoater@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

# Documentation every package carries: copyright and changelog, compressed
# reproducibly as Debian wants them.
find_program(GZIP_PROGRAM gzip)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/rollcoater)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
if(ROLLCOATER_PYTHON)
  set(python_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/python3-rollcoater)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${python_doc_dir} COMPONENT python)
endif()
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(rollcoater_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${doc_dir})
if(ROLLCOATER_PYTHON)
  install(FILES ${changelog_gz} DESTINATION ${python_doc_dir} COMPONENT python)
endif()

# The project has no public home yet: the homepage and the screenshots' addresses
# come from this setting.
set(ROLLCOATER_HOMEPAGE "https://example.org/rollcoater" CACHE STRING
    "Project home page; the screenshots are expected under it")
configure_file(${PROJECT_SOURCE_DIR}/packaging/rollcoater.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/io.github.rollcoater.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/io.github.rollcoater.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, made from each program's --help and --version.
find_program(HELP2MAN_PROGRAM help2man)
set(ROLLCOATER_MAN_PAGES
  "rollcoater-cli|calculate one reverse roll coater case and write its results file")
if(TARGET rollcoater)
  list(APPEND ROLLCOATER_MAN_PAGES "rollcoater|desktop calculator for the flow in the gap of a reverse roll coater")
endif()
if(TARGET rollcoater-sweep)
  list(APPEND ROLLCOATER_MAN_PAGES "rollcoater-sweep|run a parameter sweep of reverse roll coater cases into CSV")
endif()
if(TARGET rollcoater-view)
  list(APPEND ROLLCOATER_MAN_PAGES "rollcoater-view|plot reverse roll coater results files")
endif()
if(HELP2MAN_PROGRAM AND GZIP_PROGRAM AND NOT CMAKE_CROSSCOMPILING)  # help2man runs the programs
  set(man_files)
  foreach(entry IN LISTS ROLLCOATER_MAN_PAGES)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 program)
    list(GET parts 1 summary)
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${HELP2MAN_PROGRAM} --no-info --name=${summary} --section=1 --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP_PROGRAM} -9nf ${page}
      DEPENDS ${program}
      COMMENT "Writing the manual page of ${program}")
    list(APPEND man_files ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  add_custom_target(rollcoater_man_pages ALL DEPENDS ${man_files})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rollcoater)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ROLLCOATER_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Each package's description: its summary line, then the body.
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
"calculator for the liquid flow in a reverse roll coater
Solves the lubrication (Reynolds) equation through the gap of a reverse roll
coater: from the roll radii and speeds, the minimum gap, the inlet stagnation
point and the viscosity it finds the film-split point by a shooting search and
computes pressure, pressure gradient, velocity profiles and the film carried
over by the applicator roll, and writes them to a plain-text results file.

The package holds the desktop calculator, a command-line tool for the same
run, a parameter sweep to CSV and a results viewer with plots; the Python
module is in python3-rollcoater.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME rollcoater)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS fonts-ipafont-gothic)
if(ROLLCOATER_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SUGGESTS python3-rollcoater)
  # The module alone, no Qt: built for this interpreter's version, it hands out NumPy arrays.
  math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-rollcoater)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS python3-pandas)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS python3-distributed)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Python module for the liquid flow in a reverse roll coater
The Python 3 module rollcoater runs the calculation of the rollcoater
programs: one case into NumPy arrays, sweeps and lists of cases on threads,
the input that gives a wanted result, and the results file byte for byte.")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
