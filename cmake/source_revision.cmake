# Writes the source file that defines source_revision() (core/version_text.h),
# run by the build at every build so that --version names the commit the
# program was built from:
#   cmake -DSOURCE_DIR=... -DOUTPUT=... [-DREVISION=...] -P source_revision.cmake
# REVISION, when given, is taken as it is; else git's commit of SOURCE_DIR,
# with "-modified" when tracked files differ from it; else none (a source
# tree without git). The file is rewritten only when its text changes, so an
# unchanged revision rebuilds nothing.
if(NOT REVISION)
  set(REVISION "")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND commit MATCHES "^[0-9a-f]+$")
      set(REVISION ${commit})
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
        OUTPUT_VARIABLE changes RESULT_VARIABLE status ERROR_QUIET)
      if(status EQUAL 0 AND NOT changes STREQUAL "")
        string(APPEND REVISION "-modified")
      endif()
    endif()
  endif()
endif()
# Only letters, digits and ".-+_" reach the C++ literal.
string(REGEX REPLACE "[^A-Za-z0-9.+_-]" "" REVISION "${REVISION}")

set(text "// Written by the build (cmake/source_revision.cmake): the source revision.
#include \"core/version_text.h\"

std::string_view source_revision() { return \"${REVISION}\"; }
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
