// What --version prints after its first line ("Pixolan (NAME) Ver.VERSION"):
// the source revision the program was built from where the build knew it,
// the copyright and the licence, in plain ASCII English.
#pragma once

#include <string>
#include <string_view>

// The lines after the first, each ending in "\n": "Source revision
// REVISION" unless `revision` is empty, the copyright line and the licence
// line.
std::string version_details(std::string_view revision);

// The source revision this build was made from, as the build found it
// (git's commit, with "-modified" when tracked files differed from it), or
// the one the build was given (-DSOURCE_REVISION=...); empty when it knew
// none. Defined by the source file the build writes
// (cmake/source_revision.cmake).
std::string_view source_revision();
