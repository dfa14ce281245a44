# What `cmake --install` (and the package) puts in place: the program, its
# two other names as relative links, the man pages and the licence.
include(GNUInstallDirs)

install(TARGETS zarizo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(link ${PROGRAM_LINKS})
  # The build tree's links point to "zarizo" beside them; installing a link
  # copies it as a link, so the installed ones are relative too.
  install(FILES ${CMAKE_BINARY_DIR}/${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The manual: one page for the three names, with the version filled in and
# the list of template directives written from their table by a small
# program built here; the other two names' pages source it.
configure_file(man/zarizo.1.in ${CMAKE_BINARY_DIR}/man/zarizo.1.in @ONLY)
add_executable(directive_list man/directive_list.cc)
target_include_directories(directive_list PRIVATE src)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/man1/zarizo.1
  COMMAND directive_list ${CMAKE_BINARY_DIR}/man/zarizo.1.in ${CMAKE_BINARY_DIR}/man/man1/zarizo.1
  DEPENDS directive_list ${CMAKE_BINARY_DIR}/man/zarizo.1.in
  COMMENT "Writing the manual page zarizo.1")
add_custom_target(man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/man/man1/zarizo.1)
set(MAN_PAGES ${CMAKE_BINARY_DIR}/man/man1/zarizo.1)
foreach(link ${PROGRAM_LINKS})
  configure_file(man/${link}.1 ${CMAKE_BINARY_DIR}/man/man1/${link}.1 COPYONLY)
  list(APPEND MAN_PAGES ${CMAKE_BINARY_DIR}/man/man1/${link}.1)
endforeach()
install(FILES ${MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence, where Debian looks for it.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
