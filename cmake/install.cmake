# What `cmake --install` (and the package) puts in place: the program, its
# two other names as relative links, the man pages and the licence.
include(GNUInstallDirs)

install(TARGETS zarizo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(link ${PROGRAM_LINKS})
  # The build tree's links point to "zarizo" beside them; installing a link
  # copies it as a link, so the installed ones are relative too.
  install(FILES ${CMAKE_BINARY_DIR}/${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
