# What installs beside the two programs, and the Debian package that holds it all:
# `cpack -G DEB` in the build folder.
include(GNUInstallDirs)

# The man pages, which carry the project's version as written in docs/ (so the pages read the
# same there; the man page test keeps the two in step), go in compressed, as Debian wants them.
set(GRIDWARD_MAN_PAGES)
foreach(page gridward.1 gridward-map.1)
  configure_file(${CMAKE_SOURCE_DIR}/docs/${page} ${CMAKE_BINARY_DIR}/man/${page} COPYONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    VERBATIM)
  list(APPEND GRIDWARD_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(gridward_man_pages ALL DEPENDS ${GRIDWARD_MAN_PAGES})
install(FILES ${GRIDWARD_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/completion/gridward-map.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME gridward-map)

# The licence as the package's copyright file, in Debian's machine-readable form: the
# header, then the licence text after its title and copyright lines, indented, with a
# full stop for each empty line.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE GRIDWARD_LICENSE_LINES)
list(SUBLIST GRIDWARD_LICENSE_LINES 4 -1 GRIDWARD_LICENSE_LINES)
set(GRIDWARD_COPYRIGHT
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: GRIDWARD\n\nFiles: *\nCopyright: 2026 The GRIDWARD developers\n"
    "License: Expat\n\nLicense: Expat\n")
foreach(line IN LISTS GRIDWARD_LICENSE_LINES)
  if(line STREQUAL "")
    set(line ".")
  endif()
  list(APPEND GRIDWARD_COPYRIGHT " ${line}\n")
endforeach()
string(JOIN "" GRIDWARD_COPYRIGHT ${GRIDWARD_COPYRIGHT})
file(WRITE ${CMAKE_BINARY_DIR}/doc/copyright "${GRIDWARD_COPYRIGHT}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
configure_file(${CMAKE_SOURCE_DIR}/cmake/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(gridward_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README (compressed, as documentation this long is) and the example map beside it.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/README.md.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/README.md > ${CMAKE_BINARY_DIR}/doc/README.md.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md
  VERBATIM)
add_custom_target(gridward_readme ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/README.md.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/README.md.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/examples/AIRFIELD.DAT DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The programs are linked statically on purpose where the static libraries exist (the
# editor's first screen comes sooner, a call of gridward-map starts sooner; bench/ measures
# both), which lintian reports unless told so.
set(GRIDWARD_LINTIAN_OVERRIDES "")
if(GRIDWARD_LINKED_STATIC)
  string(APPEND GRIDWARD_LINTIAN_OVERRIDES
         "# Linked statically on purpose: the first screen comes sooner.\n"
         "gridward: statically-linked-binary [usr/bin/gridward]\n"
         "gridward: embedded-library ncurses [usr/bin/gridward]\n")
endif()
if(GRIDWARD_TOOL_LINKED_STATIC)
  string(APPEND GRIDWARD_LINTIAN_OVERRIDES
         "# Linked statically on purpose: each call starts sooner.\n"
         "gridward: statically-linked-binary [usr/bin/gridward-map]\n")
endif()
if(NOT GRIDWARD_LINTIAN_OVERRIDES STREQUAL "")
  file(WRITE ${CMAKE_BINARY_DIR}/doc/lintian-overrides "${GRIDWARD_LINTIAN_OVERRIDES}")
  install(FILES ${CMAKE_BINARY_DIR}/doc/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME gridward)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gridward)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The GRIDWARD developers")
set(CPACK_PACKAGE_CONTACT "GRIDWARD maintainers <maintainers@gridward.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Windrose Pilot Academy scenery map files")
set(CPACK_PACKAGE_DESCRIPTION
    "GRIDWARD is a full-screen, keyboard-driven terminal editor for the 256-byte
scenery map files of the flight trainer Windrose Pilot Academy. gridward-map
lists, exports, imports, diffs and draws the same files from the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The libraries the programs load, found by dpkg-shlibdeps (Debian's dpkg-dev).
find_program(GRIDWARD_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(GRIDWARD_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
