# The tests, included from CMakeLists.txt when BUILD_TESTING is on: unit
# tests beside their sources, end-to-end tests of the programs in tests/,
# and checks of the man pages and the package.

# Cross builds compile GoogleTest from the sources Debian ships.
option(BUNDLED_GTEST "Build GoogleTest from /usr/src/googletest" OFF)
if(BUNDLED_GTEST)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  get_directory_property(own_options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${own_options}")
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # Tests are listed when ctest runs them, so the build never starts the
  # emulator.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

# System services for the tests only (starting programs, the environment).
if(WIN32)
  add_library(pixtesting STATIC src/platform/win32_testing.cc src/platform/memory_directory.cc)
else()
  add_library(pixtesting STATIC src/platform/posix_testing.cc src/platform/memory_directory.cc)
endif()
target_link_libraries(pixtesting PUBLIC pixcore)

# GCC 12 at -O3 takes std::string's operator+ on a literal for a memcpy of
# 2^63 bytes that may overlap (-Wrestrict), a known false alarm of that
# compiler; the tests build expected output that way everywhere. The
# program's own code keeps the warning.
set(TEST_COMPILE_OPTIONS)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(TEST_COMPILE_OPTIONS -Wno-restrict)
endif()

# The program with the fault seam, for the tests that kill it or fail its
# writes at a chosen call (build/faults/zarizo and its two names); never
# installed. It kills itself with a POSIX signal: not built for Windows,
# where its tests skip.
if(NOT WIN32)
add_library(pixsystem_faults STATIC ${SYSTEM_SOURCES})
target_include_directories(pixsystem_faults PUBLIC src)
# Public: the unit tests that link it set their own plans.
target_compile_definitions(pixsystem_faults PUBLIC PIXOLAN_FAULT_SEAM)
add_executable(zarizo_faults src/driver/main.cc)
target_link_libraries(zarizo_faults PRIVATE pixcore pixsystem_faults)
set_target_properties(zarizo_faults PROPERTIES OUTPUT_NAME zarizo
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/faults)
foreach(link ${PROGRAM_LINKS})
  add_custom_command(TARGET zarizo_faults POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink zarizo ${link}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/faults)
endforeach()
endif()

set(UNIT_TESTS
  src/core/console_test.cc
  src/core/fault_test.cc
  src/core/file_entry_test.cc
  src/core/json_line_test.cc
  src/core/message_table_test.cc
  src/core/report_test.cc
  src/core/sjis_text_test.cc
  src/core/template_directives_test.cc
  src/core/usage_test.cc
  src/core/version_text_test.cc
  src/driver/command_line_test.cc
  src/driver/directory_walk_test.cc
  src/driver/file_list_test.cc
  src/driver/identify_file_test.cc
  src/driver/job_test.cc
  src/driver/option_completion_test.cc
  src/driver/progress_line_test.cc
  src/driver/tree_walk_test.cc
  src/formats/bmp_test.cc
  src/formats/cr3_test.cc
  src/formats/exif_test.cc
  src/formats/gif_test.cc
  src/formats/heif_test.cc
  src/formats/ifd_test.cc
  src/formats/iso_box_test.cc
  src/formats/jpeg_test.cc
  src/formats/jxl_test.cc
  src/formats/mag_test.cc
  src/platform/marker_scan_test.cc
  src/formats/mng_test.cc
  src/formats/other_jpeg_test.cc
  src/formats/orf_rw2_test.cc
  src/formats/pict_opcodes_test.cc
  src/formats/pict_pcx_test.cc
  src/formats/png_test.cc
  src/formats/raf_test.cc
  src/formats/tiff_test.cc
  src/formats/webp_test.cc
  src/formats/xcf_test.cc
  src/html/html_page_test.cc
  src/html/picture_src_test.cc
  src/platform/language_test.cc
  src/platform/paths_test.cc
  src/rename/counter_file_test.cc
  src/rename/number_lock_test.cc
  src/rename/picture_date_test.cc
  src/rename/reserved_names_test.cc
  src/rename/template_expand_test.cc
  src/rename/template_match_test.cc
  src/rename/undo_file_test.cc
)
set(TEST_PATH_PREFIX "")
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(TEST_PATH_PREFIX "Z:")  # wine's drive for the host's root
endif()
add_executable(unit_tests ${UNIT_TESTS} ${PLATFORM_TESTS})
# The source tree, for the checks that read README.md.
target_compile_definitions(unit_tests PRIVATE SOURCE_DIR="${TEST_PATH_PREFIX}${CMAKE_SOURCE_DIR}")
# On POSIX systems the unit tests link the system file with the fault seam
# (inert until a test sets a plan), so that they can make writes fail.
if(WIN32)
  set(UNIT_SYSTEM pixsystem)
else()
  set(UNIT_SYSTEM pixsystem_faults)
endif()
target_link_libraries(unit_tests PRIVATE pixcore ${UNIT_SYSTEM} pixtesting GTest::gtest GTest::gtest_main)
target_compile_options(unit_tests PRIVATE ${TEST_COMPILE_OPTIONS})
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60)

set(E2E_TESTS
  tests/concurrent_runs_test.cc
  tests/diziv_formats_test.cc
  tests/diziv_test.cc
  tests/failures_said_test.cc
  tests/faults_test.cc
  tests/hostile_files_test.cc
  tests/hostile_folders_test.cc
  tests/json_output_test.cc
  tests/program_runner.cc
  tests/robustness_test.cc
  tests/trees_test.cc
  tests/verdicts_test.cc
  tests/windows_test.cc
  tests/zarizo_gif_bmp_test.cc
  tests/zarizo_heif_avif_test.cc
  tests/zarizo_jpeg_tiff_exif_test.cc
  tests/zarizo_mng_pict_pcx_test.cc
  tests/zarizo_terminal_test.cc
  tests/zarizo_test.cc
  tests/zarizo_webp_jxl_raw_test.cc
  tests/zuveve_test.cc
)
add_executable(e2e_tests ${E2E_TESTS})
target_link_libraries(e2e_tests PRIVATE pixcore pixsystem pixtesting GTest::gtest GTest::gtest_main)
target_compile_options(e2e_tests PRIVATE ${TEST_COMPILE_OPTIONS})
target_compile_definitions(e2e_tests PRIVATE
  PROGRAM_DIR="${TEST_PATH_PREFIX}${CMAKE_BINARY_DIR}"
  SOURCE_DIR="${TEST_PATH_PREFIX}${CMAKE_SOURCE_DIR}")
add_dependencies(e2e_tests zarizo)
if(NOT WIN32)
  add_dependencies(e2e_tests zarizo_faults)
endif()
gtest_discover_tests(e2e_tests DISCOVERY_TIMEOUT 60)

# The man pages render without a groff warning, and the undo file's shell
# replay that the page shows undoes a run (skipped without groff).
if(NOT WIN32)
add_test(NAME man_pages_render
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/man_pages_test.sh render ${CMAKE_BINARY_DIR}/man)
add_test(NAME man_pages_undo_replay
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/man_pages_test.sh replay ${CMAKE_BINARY_DIR}/man
          ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/samples)
set_tests_properties(man_pages_render man_pages_undo_replay PROPERTIES SKIP_RETURN_CODE 77)
# The bash completion, as bash calls it (skipped without bash).
add_test(NAME bash_completion
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/completion_test.sh ${CMAKE_BINARY_DIR}/completions/zarizo)
# --version names the commit built from (skipped outside a git checkout).
add_test(NAME source_revision
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/source_revision_test.sh ${CMAKE_BINARY_DIR}/zarizo
          ${CMAKE_SOURCE_DIR})
set_tests_properties(bash_completion source_revision PROPERTIES SKIP_RETURN_CODE 77)
# The demo of make demo over this build's program: every step runs, its
# temporary folder goes (also on Ctrl-C) and samples/ stays as it was.
add_test(NAME demo
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/demo_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/zarizo)
endif()

# The index page opened in headless Chromium: every picture of a tree with
# awkward names shows (skipped without Chromium).
if(NOT WIN32)
add_test(NAME page_in_browser
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/page_in_browser_test.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_SOURCE_DIR}/samples)
set_tests_properties(page_in_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# The Debian package, packed, unpacked and run, and linted; only in the plain build (the
# sanitizer build's program needs the sanitizer libraries, a cross build's
# cannot run here). Skipped without dpkg-deb and dpkg-shlibdeps.
if(NOT SANITIZE AND NOT FUZZ AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME package_deb
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package_test.sh ${CMAKE_CPACK_COMMAND}
            ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/samples ${PROJECT_VERSION})
  add_test(NAME package_lint
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package_lint_test.sh pack ${CMAKE_CPACK_COMMAND}
            ${CMAKE_BINARY_DIR})
  # Both run cpack, which first brings this build up to date: never two
  # builds in one folder at once.
  set_tests_properties(package_deb package_lint PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                       RESOURCE_LOCK build_folder)
endif()

# The Windows zip of make dist-windows, packed and read back: its files, and
# the version resource and manifest of its program (wrestool; skipped
# without it). Cross builds only: the check is a shell script.
if(WIN32 AND CMAKE_HOST_UNIX)
  add_test(NAME windows_dist
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/windows_dist_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
            ${PROJECT_VERSION})
  set_tests_properties(windows_dist PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
