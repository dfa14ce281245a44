# The manual: one page for the three names, with the version filled in and
# the list of template directives written from their table by a small
# program, directive_list, which reads only that table from the headers; a
# cross build compiles it for the build machine, so that no emulator runs
# during the build. In the build tree the other two names' pages source it
# (man -l build/man/man1/diziv.1).
configure_file(man/zarizo.1.in ${CMAKE_BINARY_DIR}/man/zarizo.1.in @ONLY)
if(CMAKE_CROSSCOMPILING)
  find_program(BUILD_MACHINE_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
  set(DIRECTIVE_LIST ${CMAKE_BINARY_DIR}/man/directive_list_build)
  add_custom_command(OUTPUT ${DIRECTIVE_LIST}
    COMMAND ${BUILD_MACHINE_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR}/src
            ${CMAKE_SOURCE_DIR}/man/directive_list.cc -o ${DIRECTIVE_LIST}
    DEPENDS man/directive_list.cc src/core/template_directives.h
    COMMENT "Building directive_list for the build machine")
else()
  add_executable(directive_list man/directive_list.cc)
  target_include_directories(directive_list PRIVATE src)
  set(DIRECTIVE_LIST directive_list)
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/man1/zarizo.1
  COMMAND ${DIRECTIVE_LIST} ${CMAKE_BINARY_DIR}/man/zarizo.1.in ${CMAKE_BINARY_DIR}/man/man1/zarizo.1
  DEPENDS ${DIRECTIVE_LIST} ${CMAKE_BINARY_DIR}/man/zarizo.1.in
  COMMENT "Writing the manual page zarizo.1")
foreach(link ${PROGRAM_LINKS})
  configure_file(man/${link}.1 ${CMAKE_BINARY_DIR}/man/man1/${link}.1 COPYONLY)
endforeach()
